#!/usr/bin/env bash
# Makes the shipped content of the first scene under assets/StreamingAssets/<content folder>:
# the splash and consent pictures (drawn by tools/make_pictures.cpp) and the enciphered
# privacy text (assets/privacy-policy.txt enciphered with the pass phrase of
# assets/build-settings.json by `robot-rescue cipher encrypt`); and the pictures of the
# cross-promotion campaigns of assets/remote-config.json under
# assets/StreamingAssets/CrossPromotion; and the house ads under assets/HouseAds (drawn by
# tools/make_house_ads.cpp; their captions and links are in assets/HouseAds/house-ads.json).
#   scripts/make-content.sh [BUILD_DIR]   (default build/release; it must hold robot-rescue)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
folder=assets/StreamingAssets/RobotRescue
promo=assets/StreamingAssets/CrossPromotion
mkdir -p "$folder" "$promo"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
c++ -O2 -std=c++20 tools/make_pictures.cpp -o "$tmp/make_pictures"
"$tmp/make_pictures" "$folder" "$promo"
c++ -O2 -std=c++20 tools/make_house_ads.cpp -o "$tmp/make_house_ads"
"$tmp/make_house_ads" assets/HouseAds

"$build/robot-rescue" --assets assets cipher encrypt < assets/privacy-policy.txt > "$folder/UserContent.txt"
echo "content written to $folder, $promo and assets/HouseAds"
