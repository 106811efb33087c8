// robot-rescue: the game on its console, or scripts played through it.

#include "app/cipher_tool.hpp"
#include "app/command_line.hpp"
#include "app/environment.hpp"
#include "scenes/build_list.hpp"
#include "window/front_end.hpp"

#include <iostream>

int main(int argc, char** argv) {
    const auto assets =
        rr::app::default_assets_dir(rr::app::executable_path(), RR_BUILD_TREE_ASSETS);
    rr::app::CommandLine command_line(assets.string(), RR_VERSION);
    // Subcommands (`robot-rescue NAME ...`) are declared here, before parsing.
    rr::app::add_cipher_subcommand(command_line, std::cin, std::cout, std::cerr);
    rr::window::install_front_end(command_line);
    if (auto code = command_line.parse(argc, argv, std::cout, std::cerr)) return *code;
    return command_line.run(rr::scenes::game_build_list(), std::cin, std::cout, std::cerr,
                            rr::app::detect_terminal());
}
