// robot-rescue: the game on its console or in a window, or a script played through it.

#include "app/cipher_tool.hpp"
#include "app/command_line.hpp"
#include "scenes/build_list.hpp"
#include "window/front_end.hpp"

#include <iostream>

int main(int argc, char** argv) {
    rr::app::CommandLine command_line(RR_DEFAULT_ASSETS);
    // Subcommands (`robot-rescue NAME ...`) are declared here, before parsing.
    rr::app::add_cipher_subcommand(command_line, std::cin, std::cout, std::cerr);
    rr::window::install_front_end(command_line);
    if (auto code = command_line.parse(argc, argv, std::cout, std::cerr)) return *code;
    return command_line.run(rr::scenes::game_build_list(), std::cin, std::cout, std::cerr);
}
