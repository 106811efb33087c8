#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: when everything is already present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config       # the build
  libsqlite3-dev libssl-dev libcurl4-openssl-dev libstb-dev libjpeg62-turbo-dev
  nlohmann-json3-dev libglm-dev libutfcpp-dev libcli11-dev libfmt-dev
  libbox2d-dev                                       # the 2D contacts of the reward wheel
  libedit-dev                                        # the console's line editing
  libsdl2-dev libgl-dev libegl-dev libopengl-dev fonts-dejavu-core  # the window
  fonts-material-design-icons-iconfont               # the screens' icons
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0 xvfb xauth               # its tests: Mesa under Xvfb
  libgtest-dev libgmock-dev libbenchmark-dev         # tests and benchmarks
  hyperfine time                                     # the start-up benchmark: timings and peak memory
  libmcrypt-dev                                      # the cipher's reference in tests and benchmarks
  clang-14 libclang-rt-14-dev                        # the fuzzer: clang and its runtimes, one version
  python3                                            # the console's pseudo-terminal test
)

# `install-deps.sh web`: also what the browser build and its tests need (make web): Debian's
# emscripten, dpkg-dev and tcl to unpack the libraries' sources and make SQLite's
# amalgamation, and chromium for the tests (node and npm come with the machine).
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten dpkg-dev tcl chromium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || echo "install-deps: apt-get update failed; trying the cached package lists"
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
