/*
 * Runs a whole text from one stream to another through the string cipher, in either direction. The
 * pass phrase is loaded from the build settings first, then the input is read to its end, and the
 * result is computed before any of it is written, so a failed run puts nothing on the output. The
 * subcommand ties this to the command line: parsing fills in the mode, and running it later calls
 * the tool.
 */
#include "app/cipher_tool.hpp"

#include "app/environment.hpp"
#include "services/device/build_settings_file.hpp"
#include "state/cipher/string_cipher.hpp"

#include <CLI/CLI.hpp>

#include <iostream>
#include <iterator>
#include <memory>

namespace rr::app {

namespace {

// Sends the settings loader's complaints (not its progress notes) to the error stream.
class StreamSink : public platform::LogSink {
  public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    void write(const platform::LogLine& line) override {
        if (line.level == platform::LogLevel::Error) out_ << line.text << '\n';
    }

  private:
    std::ostream& out_;
};

}  // namespace

int run_cipher_tool(const std::string& mode, const std::filesystem::path& assets, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    platform::Log log;
    StreamSink sink(err);
    log.add_sink(&sink);
    platform::BuildSettings settings =
        platform::load_build_settings(build_settings_path(assets), log);
    // Tested before the input is touched, so a missing pass phrase is reported without waiting for
    // standard input.
    if (settings.privacy_pass_phrase.empty()) {
        err << "robot-rescue cipher: the build settings in " << assets.string()
            << " hold no pass phrase\n";
        return 1;
    }
    // Stream-buffer iterators keep blanks and newlines, so a final newline in the input is
    // enciphered as part of the text.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        if (mode == "encrypt") {
            // No newline after the Base64: the game reads the file as one strict text.
            out << EncryptStringSample::StringCipher::Encrypt(text, settings.privacy_pass_phrase);
        } else {
            out << EncryptStringSample::StringCipher::Decrypt(text, settings.privacy_pass_phrase);
        }
    } catch (const std::exception& e) {
        err << "robot-rescue cipher: " << e.what() << '\n';
        return 1;
    }
    out.flush();
    return 0;
}

void add_cipher_subcommand(CommandLine& command_line, std::istream& in, std::ostream& out,
                           std::ostream& err) {
    // Shared with the callback, which runs after this function has returned; the parser writes the
    // chosen word into the same string.
    auto mode = std::make_shared<std::string>();
    CLI::App& sub = command_line.add_subcommand(
        "cipher", "encipher or decipher a shipped text (standard input to standard output)",
        [&command_line, mode, &in, &out, &err] {
            return run_cipher_tool(*mode, command_line.options().assets, in, out, err);
        });
    sub.add_option("mode", *mode, "encrypt or decrypt")
        ->required()
        ->check(CLI::IsMember({"encrypt", "decrypt"}));
}

}  // namespace rr::app
