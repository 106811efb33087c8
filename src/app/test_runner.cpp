#include "app/test_runner.hpp"

#include "app/host.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <streambuf>
#include <system_error>

namespace rr::app {

namespace {

namespace fs = std::filesystem;

// Passes everything on to another stream and keeps a copy.
class TeeBuffer : public std::streambuf {
  public:
    explicit TeeBuffer(std::streambuf* through) : through_(through) {}
    const std::string& copy() const { return copy_; }

  protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        copy_.push_back(static_cast<char>(c));
        return through_->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        copy_.append(s, static_cast<std::size_t>(n));
        return through_->sputn(s, n);
    }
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
        std::string pattern = (fs::temp_directory_path(ec) / "robot-rescue-XXXXXX").string();
        if (ec) return;
        if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

ScriptResult run_one(const std::string& path, const HostOptions& base,
                     const platform::BuildList& build_list, std::ostream& out, std::ostream& err,
                     const ScriptPlayer& play) {
    ScriptResult result{path, 2, 0, {}};
    TeeBuffer tee(err.rdbuf());
    std::ostream script_err(&tee);
    const auto began = std::chrono::steady_clock::now();
    {
        HostOptions options = base;
        options.script = path;
        std::optional<ScratchFolder> scratch;  // only when no data folder is given
        if (options.data_dir.empty()) {
            options.data_dir = scratch.emplace().path();
            if (options.data_dir.empty())
                script_err << "robot-rescue: cannot make a data folder for " << path << '\n';
        }
        if (!options.data_dir.empty()) {
            Host host(std::move(options), build_list, out, script_err);
            if (host.start()) result.code = play ? play(host) : host.run_script_file(path);
        }
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    script_err.flush();
    result.report = tee.copy();
    return result;
}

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
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') out += c;
        }
    }
    return out;
}

// The line of a report that says what went wrong.
std::string headline(const std::string& report) {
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

int run_scripts(const HostOptions& options, const platform::BuildList& build_list,
                std::ostream& out, std::ostream& err, const ScriptPlayer& play) {
    std::vector<ScriptResult> results;
    int worst = 0, passed = 0;
    for (const std::string& path : options.scripts) {
        ScriptResult r = run_one(path, options, build_list, out, err, play);
        worst = std::max(worst, r.code);
        if (r.code == 0) {
            ++passed;
            out << fmt::format("PASS {} ({:.1f} s)", path, r.seconds) << std::endl;
        } else {
            out << fmt::format("FAIL {} ({}, exit {})", path,
                               r.code == 1 ? "an expect failed" : "an error", r.code)
                << std::endl;
        }
        results.push_back(std::move(r));
    }
    out << fmt::format("{} passed, {} failed", passed, results.size() - passed) << std::endl;

    if (!options.junit.empty()) {
        std::ofstream file(options.junit, std::ios::binary | std::ios::trunc);
        file << junit_report(results);
        file.close();
        if (!file) {
            err << "robot-rescue: cannot write the JUnit report \"" << options.junit << "\""
                << std::endl;
            return 2;
        }
    }
    return worst;
}

}  // namespace rr::app
