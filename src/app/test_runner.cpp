/*
 * Plays a list of scripts one after the other, each on its own Host, and sums up the results.
 * ScriptRuns::resume calls begin for the next path, lets the script play in slices, then calls
 * finish, which closes the host, prints the PASS or FAIL line and stores the result. Whatever the
 * host writes to its error stream passes through a TeeBuffer, whose copy becomes the report that
 * junit_report later quotes. run_scripts is the same loop without pauses.
 */
#include "app/test_runner.hpp"

#include "app/host.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <streambuf>
#include <system_error>

namespace rr::app {

namespace {

namespace fs = std::filesystem;

// Passes everything on to another stream and keeps a copy.
class TeeBuffer : public std::streambuf {
  public:
    // The target buffer is borrowed and must outlive this one.
    explicit TeeBuffer(std::streambuf* through) : through_(through) {}
    const std::string& copy() const { return copy_; }

  protected:
    // No put area is ever set up, so single characters arrive here one by one. An eof argument
    // means there is nothing to write and must still count as success.
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        copy_.push_back(static_cast<char>(c));
        return through_->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        copy_.append(s, static_cast<std::size_t>(n));
        return through_->sputn(s, n);
    }
    // Flushes are passed on, so std::endl on the host's stream reaches the real one.
    int sync() override { return through_->pubsync(); }

  private:
    std::streambuf* through_;
    std::string copy_;
};

// A data folder of its own for one script, removed with it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        // mkdtemp replaces the six X in place, so it needs a writable buffer. When it fails path_
        // stays empty, which begin checks for.
        std::string pattern = (fs::temp_directory_path(ec) / "robot-rescue-XXXXXX").string();
        if (ec) return;
        if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing when something cannot be removed.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Text for an XML attribute or element: the five entities escaped, and control characters
// (which XML 1.0 cannot carry) dropped.
std::string xml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Without the cast, bytes of UTF-8 sequences would be negative where char is
                // signed and would be dropped with the control characters.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') out += c;
        }
    }
    return out;
}

// The line of a report that says what went wrong.
std::string headline(const std::string& report) {
    // The first key is searched through the whole report before the second is tried, so a failed
    // expect wins even over an earlier error line. With neither present the first line of the
    // report is used.
    for (std::string_view key : {"expect failed: ", "error: "}) {
        auto at = report.find(key);
        if (at == std::string::npos) continue;
        auto end = report.find('\n', at);
        return report.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    auto end = report.find('\n');
    return report.substr(0, end);
}

}  // namespace

std::string junit_report(const std::vector<ScriptResult>& results) {
    int failures = 0, errors = 0;
    double total = 0;
    for (const ScriptResult& r : results) {
        // The comparisons add 0 or 1: codes 0, 1 and 2 give one failure and one error, matching
        // the element names chosen below.
        failures += r.code == 1;
        errors += r.code != 0 && r.code != 1;
        total += r.seconds;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string counts =
        fmt::format("tests=\"{}\" failures=\"{}\" errors=\"{}\" time=\"{:.3f}\"", results.size(),
                    failures, errors, total);
    out += fmt::format("<testsuites {}>\n  <testsuite name=\"robot-rescue\" {}>\n", counts, counts);
    for (const ScriptResult& r : results) {
        out += fmt::format(
            "    <testcase classname=\"robot-rescue\" name=\"{}\" file=\"{}\" "
            "time=\"{:.3f}\"",
            xml(fs::path(r.path).filename().string()), xml(r.path), r.seconds);
        if (r.code == 0) {
            out += "/>\n";
            continue;
        }
        const char* kind = r.code == 1 ? "failure" : "error";
        out += fmt::format(">\n      <{} message=\"{}\">{}</{}>\n    </testcase>\n", kind,
                           xml(headline(r.report)), xml(r.report), kind);
    }
    out += "  </testsuite>\n</testsuites>\n";
    return out;
}

// One script on its way: its host, its data folder and a copy of what it reports.
struct ScriptRuns::Current {
    // Members are destroyed from the bottom up: the run before the host it refers to, and the host
    // before the stream it writes to.
    ScriptResult result;
    TeeBuffer tee;
    std::ostream err;
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    std::optional<ScratchFolder> scratch;  // only when no data folder is given
    std::unique_ptr<Host> host;            // goes before its folder
    std::unique_ptr<ScriptRun> run;

    // The code starts at 2, so a script that fails before it can play counts as an error without
    // further work.
    Current(const std::string& path, std::ostream& through)
        : result{path, 2, 0, {}}, tee(through.rdbuf()), err(&tee) {}
};

ScriptRuns::ScriptRuns(HostOptions options, const platform::BuildList& build_list,
                       std::ostream& out, std::ostream& err, ScriptPlayer play)
    : options_(std::move(options)),
      build_list_(build_list),
      out_(out),
      err_(err),
      play_(std::move(play)) {}

ScriptRuns::~ScriptRuns() = default;

// Null between scripts, and also while the current script has no host, as when its data folder
// could not be made.
Host* ScriptRuns::host() {
    return current_ ? current_->host.get() : nullptr;
}

// Each early return leaves `run` empty, and resume then goes straight to finish with the code as
// it stands.
void ScriptRuns::begin(const std::string& path) {
    current_ = std::make_unique<Current>(path, err_);
    Current& c = *current_;
    // A fresh copy for each script, so that one script's scratch folder never becomes the data
    // folder of the next.
    HostOptions options = options_;
    options.script = path;
    if (options.data_dir.empty()) {
        options.data_dir = c.scratch.emplace().path();
        if (options.data_dir.empty())
            c.err << "robot-rescue: cannot make a data folder for " << path << '\n';
    }
    // An empty data_dir means the default folder to a host, so going on would use the settings
    // kept there instead of fresh ones.
    if (options.data_dir.empty()) return;
    c.host = std::make_unique<Host>(std::move(options), build_list_, out_, c.err);
    if (!c.host->start()) return;
    // A player has played the whole script when it returns; `run` stays empty so that resume does
    // not play it again.
    if (play_) {
        c.result.code = play_(*c.host);
        return;
    }
    if (const std::optional<std::string> text = c.host->read_script_file(path))
        c.run = std::make_unique<ScriptRun>(*c.host, *text, path);
}

// The order matters: the code is read before the run goes, the run goes before on_end_ so that
// lockstep is restored when the callback sees the host, and the host closes before its folder is
// removed. The report is copied last and so includes what the host prints while closing.
void ScriptRuns::finish() {
    Current& c = *current_;
    if (c.run) c.result.code = c.run->code().value_or(2);
    c.run.reset();
    if (c.host && on_end_) on_end_(*c.host);
    c.host.reset();
    c.scratch.reset();
    c.result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - c.began).count();
    c.err.flush();
    c.result.report = c.tee.copy();
    // Moved out first, because the result lives inside the object that the next line destroys.
    ScriptResult r = std::move(c.result);
    current_.reset();

    // Taking the maximum lets an error (2) outrank a failed expect (1).
    worst_ = std::max(worst_, r.code);
    if (r.code == 0) {
        ++passed_;
        out_ << fmt::format("PASS {} ({:.1f} s)", r.path, r.seconds) << std::endl;
    } else {
        out_ << fmt::format("FAIL {} ({}, exit {})", r.path,
                            r.code == 1 ? "an expect failed" : "an error", r.code)
             << std::endl;
    }
    results_.push_back(std::move(r));
}

std::optional<int> ScriptRuns::resume(const std::function<bool()>& go_on) {
    // Once the run is over, later calls repeat the answer without printing the totals or writing
    // the report again.
    if (code_) return code_;
    while (next_ < options_.scripts.size()) {
        if (!current_) begin(options_.scripts[next_]);
        // On a pause current_ and next_ stay as they are, so the next call goes on with this
        // script instead of beginning it anew.
        if (current_->run && !current_->run->resume(go_on)) return std::nullopt;
        finish();
        ++next_;
    }
    out_ << fmt::format("{} passed, {} failed", passed_, results_.size() - passed_) << std::endl;
    code_ = worst_;
    if (!options_.junit.empty()) {
        std::ofstream file(options_.junit, std::ios::binary | std::ios::trunc);
        file << junit_report(results_);
        // Closed before the check, because a failed write of buffered data may only show when it
        // is flushed.
        file.close();
        if (!file) {
            err_ << "robot-rescue: cannot write the JUnit report \"" << options_.junit << "\""
                 << std::endl;
            code_ = 2;
        }
    }
    return code_;
}

int run_scripts(const HostOptions& options, const platform::BuildList& build_list,
                std::ostream& out, std::ostream& err, const ScriptPlayer& play) {
    ScriptRuns runs(options, build_list, out, err, play);
    // The go_on never asks for a pause, so an exit code is always there.
    return *runs.resume([] { return true; });
}

}  // namespace rr::app
