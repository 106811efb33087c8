/*
 * Registers the two bot subcommands and ties their options to the functions that run them. Each
 * one keeps its argument struct in a shared pointer: the options write into it during parsing, and
 * the callback reads it when the command runs and returns the exit code. Both commands take their
 * host options through bot_host_options, which sets the slower frame rate.
 */
#include "bot/commands.hpp"

#include "bot/autoplay.hpp"
#include "bot/monkey.hpp"
#include "scenes/build_list.hpp"

#include <CLI/CLI.hpp>

#include <memory>

namespace rr::bot {

namespace {

// The bot looks and acts once a frame: ten times a second of game time, about as often
// as a player reacts, unless --fps says otherwise.
constexpr int kBotFps = 10;

// Called from the callbacks and not during registration, so that it sees the parsed command line.
app::HostOptions bot_host_options(const app::CommandLine& command_line) {
    app::HostOptions o = command_line.options();
    if (!command_line.given("--fps")) o.fps = kBotFps;
    return o;
}

// mode 0 and level -1 stand for not given. Level needs a negative mark because 0 is a real level.
struct AutoplayArgs {
    int mode = 0, level = -1;
    AutoplayOptions options;
};

void add_autoplay(app::CommandLine& command_line, std::ostream& out, std::ostream& err) {
    // The options hold references into this struct, so it must outlive this function; the copy of
    // the pointer in the callback keeps it alive.
    auto args = std::make_shared<AutoplayArgs>();
    CLI::App& sub = command_line.add_subcommand(
        "autoplay", "the bot plays missions with the on-screen controls and reports each",
        [&command_line, args, &out, &err] {
            AutoplayOptions o = args->options;
            if (args->mode > 0) o.mode = args->mode;
            if (args->level >= 0) o.level = args->level;
            return run_autoplay(bot_host_options(command_line), scenes::game_build_list(), o, out,
                                err);
        });
    sub.add_option("--mode", args->mode, "only this mode (1 people, 2 race, 3 animals)")
        ->option_text("M")
        ->check(CLI::Range(1, 3));
    sub.add_option("--level", args->level, "only this level of each mode")
        ->option_text("L")
        ->check(CLI::Range(0, 9));
    sub.add_flag("--from-menu", args->options.from_menu,
                 "start at the splash and go through the menus to each level");
    sub.add_flag("--trace", args->options.trace, "print the bot's plan and every action");
}

void add_monkey(app::CommandLine& command_line, std::ostream& out, std::ostream& err) {
    auto options = std::make_shared<MonkeyOptions>();
    CLI::App& sub = command_line.add_subcommand(
        "monkey", "tap at random through the game until something breaks, or N taps",
        [&command_line, options, &out, &err] {
            return run_monkey(bot_host_options(command_line), scenes::game_build_list(), *options,
                              out, err);
        });
    sub.add_option("--seed", options->seed, "seed of the taps (and of the game, unless given)")
        ->option_text("S")
        ->capture_default_str();
    // At least one tap is required, which is why the monkey's replay line never prints 0.
    sub.add_option("--taps", options->taps, "how many taps")
        ->option_text("N")
        ->check(CLI::Range(1L, 100000000L))
        ->capture_default_str();
    sub.add_flag("--trace", options->trace, "print every action as it is taken");
}

}  // namespace

void add_bot_subcommands(app::CommandLine& command_line, std::ostream& out, std::ostream& err) {
    add_autoplay(command_line, out, err);
    add_monkey(command_line, out, err);
}

}  // namespace rr::bot
