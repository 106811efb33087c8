/*
 * Drives run_cipher_tool with string streams in place of standard input, output and error, and
 * checks its exit code and texts. The tool is given a folder of the test's own, where settings()
 * writes the pass phrase it works with. The phrase has to be written before run(), and writing it
 * again changes it for the runs that follow.
 */
#include "app/cipher_tool.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rr::app {
namespace {

namespace fs = std::filesystem;

class CipherTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("rr-cipher-tool-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void settings(const std::string& pass_phrase) {
        // The phrase goes into the JSON unescaped, so it must hold no quote or backslash. The
        // temporary stream closes at the end of the statement, so the file is complete before
        // run() starts.
        std::ofstream(dir_ / "build-settings.json")
            << R"({"privacy_pass_phrase": ")" << pass_phrase << R"("})";
    }
    int run(const std::string& mode, const std::string& input, std::string& out, std::string& err) {
        std::istringstream in(input);
        std::ostringstream o, e;
        int code = run_cipher_tool(mode, dir_, in, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    fs::path dir_;
};

TEST_F(CipherTool, RoundTripsThroughStandardInputWithThePassPhraseOfTheBuild) {
    settings("Abcdefgh12345678");
    std::string enc, dec, err;
    ASSERT_EQ(run("encrypt", "Privacy ünd more\n", enc, err), 0) << err;
    EXPECT_EQ(enc.find('\n'), std::string::npos);
    // An editor's trailing newline on the enciphered file is tolerated by the tool.
    ASSERT_EQ(run("decrypt", enc + "\r\n", dec, err), 0) << err;
    EXPECT_EQ(dec, "Privacy ünd more\n");
    // Like the game, nothing but white space at the end.
    EXPECT_EQ(run("decrypt", "\n" + enc, dec, err), 1);
    EXPECT_NE(err.find("not valid Base64"), std::string::npos) << err;
    EXPECT_EQ(err.find("Abcdefgh12345678"), std::string::npos);

    settings("Zyxwvuts87654321");
    // Text enciphered under the first phrase must fail under another and leave the output empty,
    // not half deciphered.
    EXPECT_EQ(run("decrypt", enc, dec, err), 1);
    EXPECT_NE(err.find("StringCipher"), std::string::npos);
    EXPECT_EQ(dec, "");
}

TEST_F(CipherTool, RefusesToWorkWithoutAPassPhrase) {
    std::string out, err;
    EXPECT_EQ(run("encrypt", "text", out, err), 1);  // no settings file at all
    EXPECT_NE(err.find("no pass phrase"), std::string::npos);
    settings("");
    EXPECT_EQ(run("encrypt", "text", out, err), 1);
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace rr::app
