#pragma once
// `robot-rescue cipher encrypt|decrypt`: the maintainer's tool for the shipped texts.
// The text comes on standard input; the pass phrase comes from the build settings of the
// assets folder, never from the command line, where other users could read it.

#include "app/command_line.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace rr::app {

// Enciphers ("encrypt") or deciphers ("decrypt") all of `in` onto `out` with the pass
// phrase of <assets>/build-settings.json. 0 on success, 1 when the text cannot be
// enciphered or deciphered or there is no pass phrase (the reason on `err`).
int run_cipher_tool(const std::string& mode, const std::filesystem::path& assets, std::istream& in,
                    std::ostream& out, std::ostream& err);

// Declares the `cipher` subcommand on the command line.
void add_cipher_subcommand(CommandLine& command_line, std::istream& in, std::ostream& out,
                           std::ostream& err);

}  // namespace rr::app
