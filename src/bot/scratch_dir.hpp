#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// this goes. The bot and the monkey keep their settings store there unless told where,
// so a player's own progress is never touched.

#include <filesystem>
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

}  // namespace rr::bot
