/*
 * Builds an engine on manual clocks with its log captured, and follows each scene load with one
 * frame so that tests see a scene already started.
 */
#include "support/engine_fixture.hpp"

#include <cstdlib>
#include "engine/run_statics.hpp"

namespace rr::testing {

TestEngine::TestEngine(platform::BuildList list, double fps)
    : engine_(std::make_unique<platform::Engine>(std::move(list))), fps_(fps) {
    engine_->set_real_clock(std::make_unique<platform::ManualRealClock>());
    engine_->set_utc_clock(std::make_unique<platform::ManualUtcClock>());
    engine_->log().add_sink(&capture_);
    // The shipped content (the level files), as ctest names it for every test program.
    if (const char* assets = std::getenv("RR_ASSETS")) engine_->app().set_assets_path(assets);
}

TestEngine::~TestEngine() {
    // capture_ is declared after engine_ and would be destroyed first, so the sink is detached
    // here.
    engine_->log().remove_sink(&capture_);
    // The engine goes before the statics are reset, so anything its teardown changes in them is
    // put back too.
    engine_.reset();
    platform::reset_run_statics();
}

void TestEngine::load(std::string_view name) {
    ASSERT_TRUE(engine_->load_scene(name)) << "no scene " << name;
    frame();
}

platform::Scene& TestEngine::scene_with(platform::SceneBuilder builder) {
    platform::BuildList list;
    list.add("Test", std::move(builder));
    engine_->set_build_list(std::move(list));
    engine_->load_scene(0);
    frame();
    return *engine_->active_scene();
}

}  // namespace rr::testing
