// Host: running a script file or text.

#include "app/commands.hpp"
#include "app/host.hpp"
#include "app/printers.hpp"
#include "app/script_syntax.hpp"
#include "app/world_view.hpp"
#include "engine/engine.hpp"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace rr::app {

int Host::run_script_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    if (!file || file.bad()) {
        note(fmt::format("cannot read the script \"{}\"", path));
        return 2;
    }
    return run_script(text.str(), path);
}

int Host::run_script(std::string_view text, std::string_view name) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    auto report = [&](int line, std::string_view source, std::string_view what) {
        err_ << name << ':' << line << ": " << source << "\n  " << what << std::endl;
    };

    // The whole script is read first, so a mistake on a late line runs nothing.
    std::vector<Command> commands;
    int line_number = 0;
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        try {
            if (auto c = parse_command(line, line_number)) commands.push_back(std::move(*c));
        } catch (const ScriptError& e) {
            report(line_number, trim(line), fmt::format("error: {}", e.what()));
            return 2;
        }
    }

    // In lock-step, also when the console runs it, so it plays as it does with --script.
    const bool was_lockstep = lockstep_;
    set_lockstep(true);
    struct Restore {
        Host& host;
        bool lockstep;
        ~Restore() { host.set_lockstep(lockstep); }
    } restore{*this, was_lockstep};
    for (const Command& c : commands) {
        Outcome o = execute(c);
        if (o.status != Status::Ok) {
            const bool failed = o.status == Status::Failed;
            const char* what = failed                            ? "expect failed: "
                               : o.status == Status::Interrupted ? "interrupted "
                                                                 : "error: ";
            report(c.line, c.source, what + o.message);
            print_screen_at_failure();
            return failed ? 1 : 2;
        }
        if (engine_->app().quit_requested()) {
            note(fmt::format("the game asked to quit at line {}; the script goes on", c.line));
            engine_->app().clear_quit();
        }
    }
    return 0;
}

void Host::print_screen_at_failure() {
    err_ << "  the screen when it stopped:\n";
    std::ostringstream look;
    print_look(*engine_, look);
    if (auto objective = objective_line(*engine_)) look << "objective " << *objective << '\n';
    std::istringstream lines(look.str());
    for (std::string line; std::getline(lines, line);) err_ << "    " << line << '\n';
    err_.flush();
}

}  // namespace rr::app
