#pragma once
// The window front end as the program sees it: playing in a window, and drawing
// screenshots offscreen. Both need SDL2 and OpenGL, which a headless run never touches,
// so the front end normally lives in a module the program loads on first use; a build
// without modules links it in and hands its entry over instead.

#include <filesystem>
#include <istream>
#include <memory>
#include <string>

namespace rr::app {

class Host;
class ScreenCapture;

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Plays the started host in a window until it closes or the game ends: the exit code.
    virtual int play_in_window(Host& host, std::istream& in) = 0;
    // Screenshots drawn into an offscreen context of the given size.
    virtual std::unique_ptr<ScreenCapture> offscreen_capture(int width, int height) = 0;
};

// The one symbol the front end's module exports: it returns the front end, which lives
// as long as the program.
using FrontEndEntry = FrontEnd& (*)();
inline constexpr char kFrontEndEntry[] = "rr_window_front_end";

// Where the front end comes from: a module file, loaded the first time it is asked for
// (and kept loaded), or an entry linked into the program.
class FrontEndSource {
  public:
    static FrontEndSource module(std::filesystem::path file);
    static FrontEndSource linked(FrontEndEntry entry);

    // The front end; null, with one line of why in `error`, when the module cannot be
    // loaded (asking again gives the same answer without trying again).
    FrontEnd* get(std::string& error);
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    FrontEndEntry entry_ = nullptr;
    FrontEnd* front_end_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

// The module beside the program in the build tree, else where the install puts it
// (`installed_dir`, relative to the folder above the program's own).
std::filesystem::path front_end_module_path(const std::filesystem::path& executable,
                                            const std::string& file_name,
                                            const std::string& installed_dir);

// Runs the started host: in the window with --window, else the console or the script,
// with screenshots drawn offscreen by the front end from the first one asked for.
int run_with_front_end(Host& host, std::istream& in, FrontEndSource& source);

}  // namespace rr::app
