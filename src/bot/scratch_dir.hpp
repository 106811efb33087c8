#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// this goes. The bot and the monkey keep their settings store there unless told where,
// so a player's own progress is never touched.

#include "app/options.hpp"

#include <filesystem>
#include <ostream>
#include <string>

namespace rr::bot {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Gets `options` ready for a tool's own unattended run: quiet, no scripts, and the
// settings store in `scratch` unless a data folder was given. False (with the reason on
// `err`) when no scratch folder could be made.
bool prepare_unattended_run(app::HostOptions& options, const ScratchDir& scratch, const char* tool,
                            std::ostream& err);

}  // namespace rr::bot
