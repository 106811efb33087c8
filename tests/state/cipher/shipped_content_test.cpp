// The privacy text shipped in the streaming-assets folder is assets/privacy-policy.txt
// enciphered under the build's pass phrase: remaking one without the other shows here.

#include "services/device/build_settings_file.hpp"
#include "engine/log.hpp"
#include "state/cipher/string_cipher.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace rr::EncryptStringSample {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, which the byte-for-byte comparison needs. A
// file that can't be opened records a failure but still returns an empty string.
std::string read_whole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << p;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedContent, UserContentIsThePrivacyPolicyUnderTheBuildsPassPhrase) {
    const char* assets = std::getenv("RR_ASSETS");
    ASSERT_NE(assets, nullptr);
    const fs::path root(assets);
    platform::CaptureLogSink capture;
    platform::Log log;
    log.add_sink(&capture);
    const platform::BuildSettings settings =
        platform::load_build_settings(root / "build-settings.json", log);
    ASSERT_FALSE(capture.contains_error(""));
    // StringCipher accepts an empty pass phrase, so a missing setting would otherwise show up only
    // as a confusing decipher failure.
    ASSERT_FALSE(settings.privacy_pass_phrase.empty());

    const std::string plain = read_whole(root / "privacy-policy.txt");
    // Stops here if the read failed, since read_whole carries on with an empty text.
    ASSERT_FALSE(plain.empty());
    const std::string shipped =
        read_whole(root / "StreamingAssets" / "RobotRescue" / "UserContent.txt");
    std::string deciphered;
    ASSERT_NO_THROW(deciphered = StringCipher::Decrypt(shipped, settings.privacy_pass_phrase));
    // The comparison is exact, so even a changed line ending in the policy calls for a newly
    // enciphered file.
    EXPECT_EQ(deciphered, plain);
}

}  // namespace
}  // namespace rr::EncryptStringSample
