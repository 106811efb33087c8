#pragma once
// The script runner: several scripts, each on a fresh host and (unless a data folder is
// given) a fresh data folder, one result line each, a closing "N passed, N failed" and an
// optional JUnit report.

#include "app/options.hpp"
#include "engine/scene.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace rr::app {

struct ScriptResult {
    std::string path;
    int code = 0;        // the script's exit code: 0 passed, 1 an expect failed, 2 an error
    double seconds = 0;  // real time it took
    std::string report;  // what it printed on the error stream
};

class Host;
// How a started host plays its script (its options' `script`); by default
// Host::run_script_file. The window front end plays it in a window, or takes its pictures.
using ScriptPlayer = std::function<int(Host&)>;

// Runs `options.scripts` in order over copies of `build_list`. The exit code is the worst
// script's: 0 when all passed, else 1 or 2. With `options.junit` set the report is written
// there too; a report that cannot be written is an error (2).
int run_scripts(const HostOptions& options, const platform::BuildList& build_list,
                std::ostream& out, std::ostream& err, const ScriptPlayer& play = {});

// The same, played a slice at a time (the web page returns to the browser between slices
// to show the frame): resume() plays on until every script has ended, its answer then
// run_scripts' exit code, or until `go_on` answers false between two frames. A player
// plays its script whole.
class ScriptRuns {
  public:
    ScriptRuns(HostOptions options, const platform::BuildList& build_list, std::ostream& out,
               std::ostream& err, ScriptPlayer play = {});
    ~ScriptRuns();
    ScriptRuns(const ScriptRuns&) = delete;
    ScriptRuns& operator=(const ScriptRuns&) = delete;

    std::optional<int> resume(const std::function<bool()>& go_on);
    // The host of the script that plays now, else null.
    Host* host();
    // Called with each script's host when its script has ended, before the host closes.
    void on_script_end(std::function<void(Host&)> seen) { on_end_ = std::move(seen); }

  private:
    struct Current;
    void begin(const std::string& path);
    void finish();

    HostOptions options_;
    platform::BuildList build_list_;
    std::ostream& out_;
    std::ostream& err_;
    ScriptPlayer play_;
    std::function<void(Host&)> on_end_;
    std::unique_ptr<Current> current_;
    std::vector<ScriptResult> results_;
    std::size_t next_ = 0;
    int worst_ = 0, passed_ = 0;
    std::optional<int> code_;
};

// The JUnit XML of a run: one test suite, one test case per script.
std::string junit_report(const std::vector<ScriptResult>& results);

}  // namespace rr::app
