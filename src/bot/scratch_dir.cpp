/*
 * Makes a temporary folder, removes it at the end, and points an unattended run's settings store
 * at it. A folder that cannot be made leaves the path empty, which prepare_unattended_run reports
 * only if no data folder was given. The ScratchDir must outlive the run that uses it.
 */
#include "bot/scratch_dir.hpp"

#include <stdlib.h>

#include <system_error>
#include <vector>

namespace rr::bot {

ScratchDir::ScratchDir(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the six X's, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path_ = buf.data();
}

ScratchDir::~ScratchDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool prepare_unattended_run(app::HostOptions& options, const ScratchDir& scratch, const char* tool,
                            std::ostream& err) {
    if (options.data_dir.empty()) {
        if (scratch.path().empty()) {
            err << "robot-rescue " << tool
                << ": no temporary folder for the settings store; pass --data-dir DIR\n";
            return false;
        }
        options.data_dir = scratch.path().string();
    }
    options.quiet = true;
    options.scripts.clear();
    options.script.clear();
    return true;
}

}  // namespace rr::bot
