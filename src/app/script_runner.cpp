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
#include <utility>

namespace rr::app {

// An empty file is a valid script: copying no characters sets the fail bit on `text`, not on
// `file`, so the result is an empty string rather than nothing.
std::optional<std::string> Host::read_script_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    if (!file || file.bad()) {
        note(fmt::format("cannot read the script \"{}\"", path));
        return std::nullopt;
    }
    return text.str();
}

int Host::run_script_file(const std::string& path) {
    const std::optional<std::string> text = read_script_file(path);
    return text ? run_script(*text, path) : 2;
}

int Host::run_script(std::string_view text, std::string_view name) {
    ScriptRun run(*this, text, name);
    // With a go_on that always agrees, resume cannot pause, so its answer always holds a code.
    return *run.resume([] { return true; });
}

void Host::report_script_line(std::string_view name, int line, std::string_view source,
                              std::string_view what) {
    err_ << name << ':' << line << ": " << source << "\n  " << what << std::endl;
}

// The whole text is parsed before any command runs, so a syntax error on the last line keeps even
// the first command from running.
ScriptRun::ScriptRun(Host& host, std::string_view text, std::string_view name)
    : host_(host), name_(name) {
    // A UTF-8 byte order mark would otherwise stick to the first word of the script.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line_number = 0;
    // The comparison includes the end, so "a\n" is read as the lines "a" and ""; after the last
    // piece pos is size + 1 and the loop stops.
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        try {
            if (auto c = parse_command(line, line_number)) commands_.push_back(std::move(*c));
        } catch (const ScriptError& e) {
            host_.report_script_line(name_, line_number, trim(line),
                                     fmt::format("error: {}", e.what()));
            // With the code set, resume returns at once. Lockstep has not been touched yet, so
            // there is nothing to restore.
            code_ = 2;
            return;
        }
    }
    was_lockstep_ = host_.lockstep();
    host_.set_lockstep(true);
}

// Restores lockstep for a run dropped halfway; a run that ended has already done so and left the
// value empty.
ScriptRun::~ScriptRun() {
    if (was_lockstep_) host_.set_lockstep(*was_lockstep_);
}

// Progress lives in next_, running_ and frames_done_, so a call after a pause goes on with the
// same command at the same frame.
std::optional<int> ScriptRun::resume(const std::function<bool()>& go_on) {
    auto end = [this](int code) {
        code_ = code;
        running_.reset();
        // Taking the value out keeps the destructor from restoring lockstep a second time over a
        // later change.
        if (was_lockstep_) host_.set_lockstep(*std::exchange(was_lockstep_, std::nullopt));
        return code_;
    };
    if (code_) return code_;
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_];
        if (!running_) {
            running_ = std::make_unique<Outcome>(host_.begin_command(c));
            frames_done_ = 0;
        }
        while (running_->then) {
            // A finished step may hand back an outcome with a further `then`, so the loop runs
            // until none is left. go_on is asked only after a frame that left the step unfinished.
            if (auto o = host_.command_frame(*running_->then, frames_done_))
                *running_ = std::move(*o);
            else if (!go_on())
                return std::nullopt;
        }
        const Outcome o = host_.end_command(std::move(*running_));
        running_.reset();
        ++next_;
        if (o.status != Status::Ok) {
            const bool failed = o.status == Status::Failed;
            // The JUnit headline is found by searching the report for "expect failed: " and
            // "error: ", so these prefixes must stay in step with it.
            const char* what = failed                            ? "expect failed: "
                               : o.status == Status::Interrupted ? "interrupted "
                                                                 : "error: ";
            host_.report_script_line(name_, c.line, c.source, what + o.message);
            host_.print_screen_at_failure();
            return end(failed ? 1 : 2);
        }
        if (host_.engine_->app().quit_requested()) {
            host_.note(fmt::format("the game asked to quit at line {}; the script goes on", c.line));
            // Without clearing the request, every later command would report the same quit again.
            host_.engine_->app().clear_quit();
        }
    }
    return end(0);
}

void Host::print_screen_at_failure() {
    err_ << "  the screen when it stopped:\n";
    // Collected in a string first so that each line can be indented under the error.
    std::ostringstream look;
    print_look(*engine_, look);
    if (auto objective = objective_line(*engine_)) look << "objective " << *objective << '\n';
    std::istringstream lines(look.str());
    for (std::string line; std::getline(lines, line);) err_ << "    " << line << '\n';
    err_.flush();
}

}  // namespace rr::app
