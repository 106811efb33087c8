/*
 * Obtains the window front end when it is first needed and runs the host with it. FrontEndSource
 * starts from a module file or a linked entry, and get turns either into one FrontEnd pointer and
 * remembers the outcome. A windowed run asks for it at once, while a console or script run is
 * given a capture object that asks only at its first screenshot.
 */
#include "app/front_end.hpp"

#include "app/host.hpp"
#include "app/screen_capture.hpp"
#include "services/device/runtime_library.hpp"

#include <system_error>

namespace rr::app {

namespace fs = std::filesystem;

FrontEndSource FrontEndSource::module(fs::path file) {
    FrontEndSource s;
    s.file_ = std::move(file);
    return s;
}

FrontEndSource FrontEndSource::linked(FrontEndEntry entry) {
    FrontEndSource s;
    s.entry_ = entry;
    return s;
}

FrontEnd* FrontEndSource::get(std::string& error) {
    if (!tried_) {
        // Set before the attempt so that a failure is remembered as well: later calls skip this
        // block and hand out the stored error_ again.
        tried_ = true;
        if (!entry_) {
            platform::RuntimeLibrary module;
            if (!module.open(file_.c_str(), error_)) {
                error_ = "cannot load the window front end: " + error_;
            } else {
                module.get(entry_, kFrontEndEntry);
                if (!entry_)
                    error_ = "the window front end " + file_.string() + " has no " +
                             kFrontEndEntry;
            }
        }
        if (entry_) front_end_ = &entry_();
    }
    if (!front_end_) error = error_;
    return front_end_;
}

fs::path front_end_module_path(const fs::path& executable, const std::string& file_name,
                               const std::string& installed_dir) {
    const fs::path folder = executable.parent_path();
    std::error_code ec;
    if (fs::is_regular_file(folder / file_name, ec)) return folder / file_name;
    return folder.parent_path() / installed_dir / file_name;
}

namespace {

// Screenshots of a headless run: the front end is loaded when the first is asked for.
class OffscreenOnDemand : public ScreenCapture {
  public:
    OffscreenOnDemand(FrontEndSource& source, int width, int height)
        : source_(source), width_(width), height_(height) {}
    bool save_png(const platform::Engine& engine, const std::string& path,
                  std::string& error) override {
        // A failed load leaves capture_ null, so the next screenshot asks the source again and
        // gets its remembered answer. Once made, the same capture serves every later screenshot.
        if (!capture_) {
            FrontEnd* front_end = source_.get(error);
            if (!front_end) {
                error = "no screenshots: " + error;
                return false;
            }
            capture_ = front_end->offscreen_capture(width_, height_);
        }
        return capture_->save_png(engine, path, error);
    }

  private:
    FrontEndSource& source_;
    int width_, height_;
    std::unique_ptr<ScreenCapture> capture_;
};

}  // namespace

int run_with_front_end(Host& host, std::istream& in, FrontEndSource& source) {
    if (host.options().window) {
        std::string error;
        FrontEnd* front_end = source.get(error);
        if (!front_end) {
            host.note(error + "; without --window the game runs on its console");
            return 2;
        }
        return front_end->play_in_window(host, in);
    }
    OffscreenOnDemand capture(source, host.options().width, host.options().height);
    host.set_screen_capture(&capture);
    const int code = host.run(in);
    // The host was given the address of a local object, so it is taken back before that object is
    // destroyed on return.
    host.set_screen_capture(nullptr);
    return code;
}

}  // namespace rr::app
