// robot-rescue: the game on its console, or scripts played through it.

#include "app/cipher_tool.hpp"
#include "app/command_line.hpp"
#include "app/environment.hpp"
#include "app/front_end.hpp"
#include "bot/commands.hpp"
#include "scenes/build_list.hpp"
#ifndef RR_WINDOW_MODULE
#include "window/front_end.hpp"
#endif

#include <iostream>

// Under LeakSanitizer: SDL's start-up (in the window's module) leaves the session bus
// library's own buffer behind, which is no leak of ours. Nothing else is suppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
#ifdef RR_START_UP_FLOOR
    // The start-up benchmark's floor: the whole program is linked in, and leaves at once.
    if (argc > 0) return 0;
#endif
    const auto self = rr::app::executable_path();
    const auto assets = rr::app::default_assets_dir(self, RR_BUILD_TREE_ASSETS);
    rr::app::CommandLine command_line(assets.string(), RR_VERSION);
    // Subcommands (`robot-rescue NAME ...`) are declared here, before parsing.
    rr::app::add_cipher_subcommand(command_line, std::cin, std::cout, std::cerr);
    rr::bot::add_bot_subcommands(command_line, std::cout, std::cerr);
#ifdef RR_WINDOW_MODULE
    // The window's libraries come with the module, only when a window or a picture is
    // asked for.
    auto front_end = rr::app::FrontEndSource::module(
        rr::app::front_end_module_path(self, RR_WINDOW_MODULE, RR_WINDOW_MODULE_INSTALL_DIR));
#else
    auto front_end = rr::app::FrontEndSource::linked(rr_window_front_end);
#endif
    command_line.set_front_end([&front_end](rr::app::Host& host, std::istream& in) {
        return rr::app::run_with_front_end(host, in, front_end);
    });
    if (auto code = command_line.parse(argc, argv, std::cout, std::cerr)) return *code;
    return command_line.run(rr::scenes::game_build_list(), std::cin, std::cout, std::cerr,
                            rr::app::detect_terminal());
}
