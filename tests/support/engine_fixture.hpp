#pragma once
// A test engine on a manual clock, with its log captured. Each one is a run of the game:
// when it goes, the game's run-wide statics are put back as the program starts, so the
// next test (or the next engine of a test) begins a run of its own. What a test sets
// before it makes the engine, such as a stand-in found with no engine running, carries
// into that engine's run.

#include "engine/engine.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace rr::testing {

class TestEngine {
  public:
    explicit TestEngine(platform::BuildList list = {}, double fps = 60.0);
    ~TestEngine();

    platform::Engine& engine() { return *engine_; }
    platform::Engine* operator->() { return engine_.get(); }
    platform::CaptureLogSink& log() { return capture_; }

    // One frame of 1/fps real seconds.
    void frame() { engine_->step(1.0 / fps_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames covering `seconds` of real time.
    void run(double seconds) { engine_->run_for(seconds, fps_); }
    // Loads a scene from the build list (by name) and runs its first frame.
    void load(std::string_view name);
    // A fresh scene with one builder, loaded and past its first frame.
    platform::Scene& scene_with(platform::SceneBuilder builder);

    bool logged(std::string_view sub) const { return capture_.contains(sub); }
    bool logged_error(std::string_view sub) const { return capture_.contains_error(sub); }

  private:
    std::unique_ptr<platform::Engine> engine_;
    platform::CaptureLogSink capture_;
    double fps_;
};

}  // namespace rr::testing
