// Run-wide statics: what a header registers comes back to the value it held as the
// program started, at every new run, and a test's engine puts it back when it goes.

#include "engine/run_statics.hpp"
#include "support/engine_fixture.hpp"

#include <string>

namespace rr::platform {
namespace {

using testing::TestEngine;

struct Kept {
    static inline int count = 3;
    static inline std::string name = "start";
    static inline Ref<GameObject> found;
    static inline int steps = 0;  // how often the reset step below has run
};
inline const bool kept_run_start = keep_run_start(Kept::count, Kept::name, Kept::found);
inline const bool step_run_start = on_run_start([] { ++Kept::steps; });

TEST(RunStatics, EveryRunStartsFromTheValuesTheProgramStartedWith) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const int steps = Kept::steps;
        {
            TestEngine t;
            GameObject& o = *t.scene_with([](Scene& s) { s.create("Found"); }).roots().front();
            Kept::count = 10 + run;
            Kept::name = "changed";
            Kept::found = o;

            // Put back while the engine still runs: the reference lets go of a live object.
            reset_run_statics();
            EXPECT_EQ(Kept::count, 3);
            EXPECT_EQ(Kept::name, "start");
            EXPECT_FALSE(Kept::found);
            EXPECT_NE(t->find("Found"), nullptr);
            EXPECT_EQ(Kept::steps, steps + 1);

            Kept::count = 20 + run;
            Kept::found = o;
        }
        // The engine's end is the run's end.
        EXPECT_EQ(Kept::count, 3);
        EXPECT_FALSE(Kept::found.expired()) << "left set to the destroyed object";
        EXPECT_EQ(Kept::steps, steps + 2);
    }
}

}  // namespace
}  // namespace rr::platform
