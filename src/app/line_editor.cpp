#include "app/line_editor.hpp"

#include "app/interrupt.hpp"
#ifdef RR_LIBEDIT_LIBRARY
#include "services/device/runtime_library.hpp"
#endif

#ifdef __EMSCRIPTEN__
#include <iostream>
#else
#include <histedit.h>
#endif
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cwchar>
#include <mutex>

namespace rr::app {

namespace {

#ifndef __EMSCRIPTEN__
// The libedit functions the line editor uses: loaded when a console first opens on a
// terminal (scripts and piped input never need them), or linked in.
struct Libedit {
    decltype(&el_init) init;
    decltype(&el_end) end;
    decltype(&el_set) set;
    decltype(&el_wset) wset;
    decltype(&el_get) get;
    decltype(&el_gets) gets;
    decltype(&el_reset) reset;
    decltype(&el_line) line;
    decltype(&el_deletestr) deletestr;
    decltype(&el_insertstr) insertstr;
    decltype(&::history_init) history_init;
    decltype(&::history_end) history_end;
    decltype(&::history) history;
};

struct LoadedLibedit {
    Libedit functions{};
    std::string error;  // empty once loaded
};

const LoadedLibedit& loaded_libedit() {
    static LoadedLibedit l;
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef RR_LIBEDIT_LIBRARY
        platform::RuntimeLibrary lib;
        if (!lib.open(RR_LIBEDIT_LIBRARY, l.error)) {
            l.error = "cannot load libedit: " + l.error;
            return;
        }
        Libedit& f = l.functions;
        lib.get(f.init, "el_init");
        lib.get(f.end, "el_end");
        lib.get(f.set, "el_set");
        lib.get(f.wset, "el_wset");
        lib.get(f.get, "el_get");
        lib.get(f.gets, "el_gets");
        lib.get(f.reset, "el_reset");
        lib.get(f.line, "el_line");
        lib.get(f.deletestr, "el_deletestr");
        lib.get(f.insertstr, "el_insertstr");
        lib.get(f.history_init, "history_init");
        lib.get(f.history_end, "history_end");
        lib.get(f.history, "history");
        if (!lib.missing().empty())
            l.error = std::string(RR_LIBEDIT_LIBRARY) + " has no " + lib.missing();
#else
        l.functions = {&el_init,  &el_end,  &el_set,      &el_wset,        &el_get,
                       &el_gets,  &el_reset, &el_line,    &el_deletestr,   &el_insertstr,
                       &::history_init,     &::history_end, &::history};
#endif
    });
    return l;
}

// Once an EditLineReader exists, the functions are there.
const Libedit& edit() {
    return loaded_libedit().functions;
}
#endif

}  // namespace

LineRead StreamLineReader::read() {
    if (out_ && !prompt_.empty()) *out_ << prompt_ << std::flush;
    std::string line;
    if (std::getline(in_, line)) return {LineRead::Kind::Line, std::move(line)};
    if (interrupt_pending()) {
        // A read cut short by Ctrl-C: the stream itself goes on.
        clear_interrupt();
        in_.clear();
        std::clearerr(stdin);
        return {LineRead::Kind::Interrupted, {}};
    }
    return {LineRead::Kind::End, {}};
}

#ifdef __EMSCRIPTEN__
// The browser has no terminal to edit lines on (its page has a console panel of its own):
// lines come as they are typed, from standard input.
struct EditLineReader::State {
    StreamLineReader lines{std::cin};
};

EditLineReader::EditLineReader(std::FILE*, std::FILE*, std::FILE*, std::string,
                               std::filesystem::path, CompletionSource)
    : state_(std::make_unique<State>()) {}
EditLineReader::~EditLineReader() = default;
LineRead EditLineReader::read() {
    return state_->lines.read();
}
#else
struct EditLineReader::State {
    EditLine* el = nullptr;
    History* history = nullptr;
    std::string prompt;
    std::filesystem::path history_path;
    CompletionSource words;
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
    int fd = 0;
    bool interrupted = false;
    bool history_failed = false;
    std::mbstate_t pending{};  // a character whose bytes are still arriving

    static State& of(EditLine* el) {
        void* data = nullptr;
        edit().get(el, EL_CLIENTDATA, &data);
        return *static_cast<State*>(data);
    }
    void save_history() {
        HistEvent ev;
        if (history_path.empty() || history_failed) return;
        if (edit().history(history, &ev, H_SAVE, history_path.c_str()) < 0) {
            history_failed = true;
            std::fprintf(err, "robot-rescue: cannot write the console history \"%s\"\n",
                         history_path.c_str());
        }
    }
};

namespace {

using State = EditLineReader::State;

extern "C" char* prompt_of(EditLine* el) {
    return State::of(el).prompt.data();
}

// Reads one character for libedit, and gives up on Ctrl-C. The signal may land on any
// thread: the wait watches the interrupt's wake-up pipe beside the terminal, and the flag
// is looked at before every wait, so a Ctrl-C just before one is not missed either.
extern "C" int read_character(EditLine* el, wchar_t* c) {
    State& s = State::of(el);
    for (;;) {
        if (interrupt_pending()) {
            s.interrupted = true;
            return -1;
        }
        pollfd p[2] = {{s.fd, POLLIN, 0}, {interrupt_wake_fd(), POLLIN, 0}};
        const int ready = ::poll(p, p[1].fd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            drain_interrupt_wakeups();  // the flag says whether it was a Ctrl-C
            continue;
        }
        char byte = 0;
        const ssize_t n = ::read(s.fd, &byte, 1);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return -1;
        }
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, &byte, 1, &s.pending);
        if (used == static_cast<std::size_t>(-2)) continue;  // more bytes to come
        if (used == static_cast<std::size_t>(-1)) {          // not a character: dropped
            s.pending = {};
            continue;
        }
        *c = wide;
        return 1;
    }
}

// Tab: one fitting word is written out (with a space after it), several are written as
// far as they agree, and when that adds nothing they are listed under the line.
extern "C" unsigned char complete_word(EditLine* el, int) {
    State& s = State::of(el);
    if (!s.words) return CC_REFRESH_BEEP;
    const LineInfo* line = edit().line(el);
    Completion c = complete(
        std::string_view(line->buffer, static_cast<std::size_t>(line->cursor - line->buffer)),
        s.words());
    if (c.candidates.empty()) return CC_REFRESH_BEEP;
    // The typed word gives way to the candidate, which may have gained quotes.
    auto replace_word = [&](const std::string& with) {
        int characters = 0;
        for (char b : c.word) characters += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
        if (characters > 0) edit().deletestr(el, characters);
        edit().insertstr(el, with.c_str());
    };
    if (c.candidates.size() == 1) {
        replace_word(c.candidates.front() + " ");
        return CC_REFRESH;
    }
    std::string shared = common_prefix(c.candidates);
    if (shared.size() > c.word.size() && shared.starts_with(c.word)) {
        replace_word(shared);
        return CC_REFRESH;
    }
    std::fputc('\n', s.out);
    std::size_t column = 0;
    for (const std::string& w : c.candidates) {
        if (column > 0 && column + w.size() + 2 > 78) {
            std::fputc('\n', s.out);
            column = 0;
        }
        std::fprintf(s.out, "%s  ", w.c_str());
        column += w.size() + 2;
    }
    std::fputc('\n', s.out);
    return CC_REDISPLAY;
}

}  // namespace

bool EditLineReader::available(std::string& why) {
    const LoadedLibedit& l = loaded_libedit();
    if (!l.error.empty()) why = l.error;
    return l.error.empty();
}

EditLineReader::EditLineReader(std::FILE* in, std::FILE* out, std::FILE* err, std::string prompt,
                               std::filesystem::path history, CompletionSource words)
    : state_(std::make_unique<State>()) {
    // libedit shows and reads characters by the user's locale (UTF-8 names and texts).
    std::setlocale(LC_CTYPE, "");
    State& s = *state_;
    s.prompt = std::move(prompt);
    s.history_path = std::move(history);
    s.words = std::move(words);
    s.out = out;
    s.err = err;
    s.fd = ::fileno(in);

    HistEvent ev;
    s.history = edit().history_init();
    edit().history(s.history, &ev, H_SETSIZE, 1000);
    if (!s.history_path.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(s.history_path, ec) &&
            edit().history(s.history, &ev, H_LOAD, s.history_path.c_str()) < 0)
            std::fprintf(err, "robot-rescue: cannot read the console history \"%s\"\n",
                         s.history_path.c_str());
    }

    s.el = edit().init("robot-rescue", in, out, err);
    edit().set(s.el, EL_CLIENTDATA, &s);
    edit().set(s.el, EL_EDITOR, "emacs");
    edit().set(s.el, EL_SIGNAL, 0);  // Ctrl-C is the console's own (see InterruptGuard)
    edit().set(s.el, EL_PROMPT, prompt_of);
    edit().set(s.el, EL_HIST, edit().history, s.history);
    edit().set(s.el, EL_GETCFN, read_character);
    // The wide form keeps these (static) names as they are; the narrow one copies them
    // and never frees the copies.
    edit().wset(s.el, EL_ADDFN, L"rr-complete", L"complete the word", complete_word);
    edit().set(s.el, EL_BIND, "^I", "rr-complete", nullptr);
}

EditLineReader::~EditLineReader() {
    edit().end(state_->el);
    edit().history_end(state_->history);
}

LineRead EditLineReader::read() {
    State& s = *state_;
    s.interrupted = false;
    int count = 0;
    const char* got = edit().gets(s.el, &count);
    if (!got || count <= 0) {
        if (s.interrupted) {
            clear_interrupt();
            edit().reset(s.el);
            std::fputc('\n', s.out);
            std::fflush(s.out);
            return {LineRead::Kind::Interrupted, {}};
        }
        std::fputc('\n', s.out);
        return {LineRead::Kind::End, {}};
    }
    std::string line(got, static_cast<std::size_t>(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // A line repeated straight after itself is kept once. (libedit's own H_SETUNIQUE loses
    // the copy it drops.)
    HistEvent last;
    const bool repeated =
        edit().history(s.history, &last, H_FIRST) == 0 && last.str &&
        std::string_view(last.str).substr(0, std::string_view(last.str).find('\n')) == line;
    if (line.find_first_not_of(" \t") != std::string::npos && !repeated) {
        HistEvent ev;
        edit().history(s.history, &ev, H_ENTER, line.c_str());
        s.save_history();
    }
    return {LineRead::Kind::Line, std::move(line)};
}

#endif

}  // namespace rr::app
