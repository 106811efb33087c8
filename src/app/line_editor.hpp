#pragma once
// Where the console's lines come from: a plain stream (piped input: no prompt, no
// editing), or a terminal edited with libedit (the BSD-licensed line editor: emacs-style
// keys, Up and Down through the history kept in the data folder, Tab completion).

#include "app/completion.hpp"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace rr::app {

struct LineRead {
    enum class Kind {
        Line,         // `text` holds the line, without its newline
        Interrupted,  // Ctrl-C at the prompt
        End,          // the end of input (Ctrl-D on an empty line)
    };
    Kind kind = Kind::End;
    std::string text;
};

class LineReader {
  public:
    virtual ~LineReader() = default;
    virtual LineRead read() = 0;
};

// Lines of a stream, as they come, each after `prompt` on `out` when there is one.
class StreamLineReader : public LineReader {
  public:
    explicit StreamLineReader(std::istream& in, std::string prompt = "",
                              std::ostream* out = nullptr)
        : in_(in), prompt_(std::move(prompt)), out_(out) {}
    StreamLineReader(std::istream& in, std::string prompt, std::ostream& out)
        : StreamLineReader(in, std::move(prompt), &out) {}
    LineRead read() override;

  private:
    std::istream& in_;
    std::string prompt_;
    std::ostream* out_;
};

// The words Tab may complete, gathered when it is pressed.
using CompletionSource = std::function<CompletionWords()>;

// A terminal on `in`/`out` edited with libedit. `history` is loaded at start and rewritten
// after every line (empty: no history file). Problems with the file are reported on `err`
// once and never stop the console.
class EditLineReader : public LineReader {
  public:
    // Whether libedit can be had (it is loaded by the first call); false with why.
    static bool available(std::string& why);
    // Only once available() said so.
    EditLineReader(std::FILE* in, std::FILE* out, std::FILE* err, std::string prompt,
                   std::filesystem::path history, CompletionSource words);
    ~EditLineReader() override;
    EditLineReader(const EditLineReader&) = delete;
    EditLineReader& operator=(const EditLineReader&) = delete;

    LineRead read() override;

    struct State;  // what libedit's callbacks reach

  private:
    std::unique_ptr<State> state_;
};

}  // namespace rr::app
