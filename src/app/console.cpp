// Host: the console, the script language typed at a prompt.

#include "app/axes.hpp"
#include "app/commands.hpp"
#include "app/host.hpp"
#include "app/script_syntax.hpp"

#include <algorithm>
#include <string>

namespace rr::app {

namespace {

void print_help(std::ostream& out) {
    std::size_t width = 0;
    for (auto& h : command_help()) width = std::max(width, h.usage.size());
    out << "Commands (one a line; # starts a comment; texts go in double quotes with \\\" \\\\ "
           "\\n):\n";
    for (auto& h : command_help())
        out << "  " << h.usage << std::string(width - h.usage.size() + 2, ' ') << h.meaning << '\n';
    out << "  help" << std::string(width - 2, ' ') << "this list\n";
    out << "  quit" << std::string(width - 2, ' ') << "leave the game (so does the end of input)\n";
    out << "OBJ is a path: Name, Name/Child, Name/#k (child index k); quote names with spaces.\n"
           "The game only moves on while a command runs frames (load, frames, wait, wait-until).\n";
    out << "Axes (axis NAME VALUE, -1 to 1; north is up on the map):\n";
    std::size_t axis_width = 0;
    for (auto& a : known_axes()) axis_width = std::max(axis_width, bare_or_quoted(a.name).size());
    for (auto& a : known_axes()) {
        std::string name = bare_or_quoted(a.name);
        out << "  " << name << std::string(axis_width - name.size() + 2, ' ') << a.meaning << '\n';
    }
}

}  // namespace

int Host::run_console(std::istream& in) {
    real_time_waits_ = true;
    out_ << "Robot Rescue console: type help for the commands, quit to leave." << std::endl;
    std::string line;
    for (;;) {
        out_ << "> " << std::flush;
        if (!std::getline(in, line)) {
            out_ << std::endl;
            break;
        }
        std::string_view l = trim(line);
        if (l == "help") {
            print_help(out_);
            continue;
        }
        if (l == "quit" || l == "exit") break;

        std::optional<Command> command;
        try {
            command = parse_command(l);
        } catch (const ScriptError& e) {
            out_ << "error: " << e.what() << std::endl;
            continue;
        }
        if (!command) continue;
        Outcome o = execute(*command);
        if (o.status == Status::Failed)
            out_ << "expect failed: " << o.message << std::endl;
        else if (o.status == Status::Error)
            out_ << "error: " << o.message << std::endl;
        else if (command->check)
            out_ << "ok" << std::endl;
        if (engine_->app().quit_requested()) {
            out_ << "The game quit." << std::endl;
            break;
        }
    }
    real_time_waits_ = false;
    return 0;
}

}  // namespace rr::app
