// Host: the console, the script language typed at a prompt.

#include "app/axes.hpp"
#include "app/commands.hpp"
#include "app/completion.hpp"
#include "app/host.hpp"
#include "app/interrupt.hpp"
#include "app/line_editor.hpp"
#include "app/object_path.hpp"
#include "app/script_syntax.hpp"
#include "engine/engine.hpp"
#include "services/device/regular_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace rr::app {

namespace {

// The console's own commands, beside the script language's.
struct ConsoleCommand {
    const char* usage;
    const char* meaning;
};
constexpr ConsoleCommand kConsoleCommands[] = {
    {"run FILE", "run a script file; it stops at its first failure, as with --script"},
    {"help", "this list"},
    {"quit", "leave the game (so do the end of input and Ctrl-C twice)"},
};

// Works in two passes for each table: the first finds the widest entry, the second pads to it, so
// the meanings line up in one column.
void print_help(std::ostream& out) {
    std::size_t width = 0;
    for (auto& h : command_help()) width = std::max(width, h.usage.size());
    out << "Commands (one a line; # starts a comment; texts go in double quotes with \\\" \\\\ "
           "\\n):\n";
    // With a width of 20, an 8 character usage gets 14 spaces. The subtraction is unsigned, so a
    // usage may be at most two characters longer than the width, which is measured over the script
    // commands alone.
    auto row = [&](std::string_view usage, std::string_view meaning) {
        out << "  " << usage << std::string(width - usage.size() + 2, ' ') << meaning << '\n';
    };
    for (auto& h : command_help()) row(h.usage, h.meaning);
    for (auto& c : kConsoleCommands) row(c.usage, c.meaning);
    out << "OBJ is a path: Name, Name/Child, Name/#k (child index k); quote names with spaces.\n"
           "The game only moves on while a command runs frames (load, frames, wait, wait-until);\n"
           "Ctrl-C stops the one running.\n";
    out << "Axes (axis NAME VALUE, -1 to 1; north is up on the map, +z in the world):\n";
    std::size_t axis_width = 0;
    // Measured on the written form, since quotes added to a name take up columns too.
    for (auto& a : known_axes()) axis_width = std::max(axis_width, bare_or_quoted(a.name).size());
    for (auto& a : known_axes()) {
        std::string name = bare_or_quoted(a.name);
        out << "  " << name << std::string(axis_width - name.size() + 2, ' ') << a.meaning << '\n';
    }
    out << "Keys in a window (--window):\n";
    for (auto& k : window_keys()) {
        std::string keys;
        for (std::string_view key : k.keys) keys += (keys.empty() ? "" : " ") + std::string(key);
        // Keys are padded to 18 columns: 5 characters get 13 spaces. From 18 characters on a
        // single space is left, which keeps the meaning apart and the subtraction from going below
        // zero.
        out << "  " << keys << std::string(keys.size() < 18 ? 18 - keys.size() : 1, ' ')
            << k.meaning << '\n';
    }
}

// Everything Tab may offer, as the game stands when it is pressed.
CompletionWords completion_words(const platform::Engine& engine) {
    CompletionWords w;
    // A set, because several usages may start with the same word and it should be gathered once.
    // The first word is cut at the first space; for a usage with none, such as "help", find gives
    // npos and substr keeps the whole text.
    std::set<std::string> commands;
    for (auto& h : command_help()) commands.insert(h.usage.substr(0, h.usage.find(' ')));
    for (auto& c : kConsoleCommands) {
        std::string usage = c.usage;
        commands.insert(usage.substr(0, usage.find(' ')));
    }
    w.commands.assign(commands.begin(), commands.end());
    w.expect_kinds = expect_kinds();
    for (auto& e : engine.build_list().entries()) {
        w.scenes.push_back(e.name);
        // A scene can be completed by an alias as well as by its name. Repeats do no harm here, as
        // complete() sorts the candidates and drops duplicates.
        w.scenes.insert(w.scenes.end(), e.aliases.begin(), e.aliases.end());
    }
    for (auto& a : known_axes()) w.axes.emplace_back(a.name);
    // Objects in different scenes or under different parents can share a name, which the set keeps
    // once. These are bare names, not paths; what follows a slash comes from children_of.
    std::set<std::string> names;
    for (const platform::Scene* scene : engine.loaded_scenes())
        scene->for_each_object([&](platform::GameObject& o) { names.insert(o.name()); });
    w.objects.assign(names.begin(), names.end());
    // Called by complete() with the text before the last unquoted slash: typing Canvas/Bu asks for
    // the children of Canvas. The engine is captured by reference, so it must outlive the returned
    // words.
    w.children_of = [&engine](std::string_view path) {
        std::vector<std::string> children;
        try {
            std::vector<Token> tokens = tokenize(path);
            // The path has to be exactly one token, quoted or bare; otherwise there are no
            // children to offer.
            if (tokens.size() != 1) return children;
            if (const platform::GameObject* o = ObjectPath::parse(tokens[0]).resolve(engine))
                for (const auto& child : o->children()) children.push_back(child->name());
        } catch (const ScriptError&) {
            // A path still being typed names nothing yet.
        }
        return children;
    };
    return w;
}

}  // namespace

int Host::run_console(std::istream& in) {
    const bool terminal = options_.terminal.input && options_.terminal.output;
    std::string no_editing;
    if (terminal && !options_.window && !EditLineReader::available(no_editing))
        note(no_editing + "; the console reads lines without editing or history");
    // An empty no_editing stands for "the editor can be used", but only together with the two
    // tests before it, since the availability check is skipped when either fails.
    if (terminal && !options_.window && no_editing.empty()) {
        std::filesystem::path history;
        if (!options_.data_dir.empty())
            history = std::filesystem::path(options_.data_dir) / "console-history";
        // The line editor opens the history by name: a FIFO there would hold the console.
        if (std::string why;
            !history.empty() && !platform::regular_file_or_nothing(history.string(), why)) {
            std::fprintf(stderr,
                         "robot-rescue: the console history \"%s\" is %s; no history is kept "
                         "this run\n",
                         history.c_str(), why.c_str());
            // The reader still gets a path, now an empty one, the same as when there is no data
            // directory.
            history.clear();
        }
        // The words are gathered by a callback rather than once here, so completion follows scenes
        // loaded and objects created during the session.
        EditLineReader reader(stdin, stdout, stderr, "> ", history,
                              [this] { return completion_words(*engine_); });
        return run_console(reader);
    }
    // Prompts are left out unless both input and output are terminals, so piped output holds none.
    StreamLineReader reader(in, terminal ? "> " : "", out_);
    return run_console(reader);
}

int Host::run_console(LineReader& reader) {
    InterruptGuard ctrl_c;
    // Kept so that leaving the console puts back the mode it was entered with; the other flags are
    // simply switched off again.
    const bool was_lockstep = lockstep_;
    set_lockstep(false);
    real_time_waits_ = true;
    interruptible_ = true;
    status_.enable(options_.terminal.output);
    out_ << "Robot Rescue console: type help for the commands, quit to leave." << std::endl;
    if (options_.seed)
        out_ << fmt::format("random seed {} (replay this run with --seed {})", *options_.seed,
                            *options_.seed)
             << std::endl;

    // A Ctrl-C at the prompt right after another one (or after one that stopped a
    // command) leaves; any line in between starts the count again.
    bool armed = false;
    while (!stop_requested()) {
        LineRead read = reader.read();
        if (read.kind == LineRead::Kind::End) break;
        if (read.kind == LineRead::Kind::Interrupted) {
            if (armed) break;
            armed = true;
            out_ << "(Ctrl-C again to leave, or type quit)" << std::endl;
            continue;
        }
        // Has to come before the line is run: run_console_line sets the flag again when Ctrl-C
        // stopped the command, and the next Ctrl-C at the prompt then leaves at once.
        armed = false;
        if (!run_console_line(read.text, armed)) break;
        // Asked after the line has run, since a command's frames may have made the game itself
        // quit.
        if (engine_->app().quit_requested()) {
            out_ << "The game quit." << std::endl;
            break;
        }
    }
    status_.clear();
    status_.enable(false);
    interruptible_ = false;
    real_time_waits_ = false;
    set_lockstep(was_lockstep);
    // Failed lines were reported as they happened and do not change the result.
    return 0;
}

// One line typed at the prompt; false when it asks to leave.
bool Host::run_console_line(const std::string& text, bool& armed) {
    auto say_error = [&](std::string_view what) { out_ << out_palette_.error(what) << std::endl; };
    std::string_view l = trim(text);
    // Compared with the whole trimmed line, so "help" followed by anything else goes on to the
    // parser.
    if (l == "help") {
        print_help(out_);
        return true;
    }
    if (l == "quit" || l == "exit") return false;

    try {
        std::vector<Token> words = tokenize(l);
        // Only a bare run is the console's own; a quoted one goes to parse_command. The empty test
        // guards words[0] on a blank line.
        if (!words.empty() && words[0].text == "run" && !words[0].any_quoted()) {
            // Caught at the end of this function, so a wrong call prints an error and the prompt
            // comes back.
            if (words.size() != 2) throw ScriptError("usage: run FILE");
            // A script that stops early ends only itself: its exit code is printed and the console
            // stays open.
            const int code = run_script_file(words[1].text);
            out_ << fmt::format("{}: {}", words[1].text,
                                code == 0 ? std::string("passed")
                                          : fmt::format("stopped (exit code {})", code))
                 << std::endl;
            return true;
        }
        std::optional<Command> command = parse_command(l);
        if (!command) return true;
        Outcome o = execute(*command);
        switch (o.status) {
            case Status::Failed:
                say_error("expect failed: " + o.message);
                break;
            case Status::Error:
                say_error("error: " + o.message);
                break;
            case Status::Interrupted:
                out_ << "interrupted " << o.message << std::endl;
                armed = true;
                break;
            case Status::Ok:
                // Only checks confirm success; other commands finish without a word.
                if (command->check) out_ << "ok" << std::endl;
                break;
        }
    } catch (const ScriptError& e) {
        say_error(std::string("error: ") + e.what());
    }
    return true;
}

}  // namespace rr::app
