#pragma once
// The commands of the script language and the console, one a line.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::app {

class Host;

enum class Status {
    Ok,
    Failed,       // an expect did not hold (exit code 1)
    Error,        // a usage or unknown-object error (exit code 2)
    Interrupted,  // stopped by Ctrl-C on the console (exit code 2 in a script)
};

struct Outcome;

// The frames a command asks for once it has done its own part: `count` frames (paced: at
// the pace of real time where the host waits for it). `check`, when given, is asked before
// each frame and once after the last (`last` true then); an outcome from it ends the
// command there. The host runs the frames, so a script can leave between two of them.
struct FrameRun {
    long count = 0;
    bool paced = false;
    bool counted = true;  // the progress line shows the count
    std::function<std::optional<Outcome>(Host&, bool last)> check;
};

struct Outcome {
    Status status = Status::Ok;
    std::string message;  // for Failed: what was found instead
    std::optional<FrameRun> then = std::nullopt;  // for Ok: frames still to run
};

struct Command {
    int line = 0;
    std::string source;  // the line as written
    bool check = false;  // an expect or wait-until
    // Whether what it does or reads may depend on work the game has in hand (pictures,
    // texts, answers still to land); false only for what no hand-back can change before the
    // next frame, such as which scene is loaded.
    bool sees_work = true;
    std::function<Outcome(Host&)> run;
};

// Parses one line; nothing for a blank or comment line. Throws ScriptError.
std::optional<Command> parse_command(std::string_view line, int line_number = 0);

struct CommandHelp {
    std::string usage;
    std::string meaning;
};
// Every command with its arguments and meaning, in the order `help` lists them.
const std::vector<CommandHelp>& command_help();
// The words that may follow `expect`, in the order `help` lists them.
const std::vector<std::string>& expect_kinds();

}  // namespace rr::app
