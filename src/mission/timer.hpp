#pragma once
// The mission countdown: whole seconds left of the level's time limit, shown as M:SS,
// and the failure flag raised when it runs out. `ispause` starts and stops it.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr {

class TIMER : public platform::Component {
  public:
    std::vector<std::int32_t> play_time;  // time limit of each level, in seconds
    std::int32_t PT = 0;                  // seconds left
    float TL = 0.0f;                      // seconds left as shown
    platform::Ref<platform::Text> timetext;
    // True while the countdown runs (the name notwithstanding); true when the program
    // starts.
    static inline bool ispause = true;

    void awake() override;
    void start() override;
    void update() override;

    platform::Sequence LoseTime();
    // Ends the countdown of a decided mission: whatever sets `ispause` later, no second
    // is lost and the time does not run out.
    void StopForGood();

  private:
    bool stopped_for_good_ = false;
    // The text last written and the time it shows, so it is formatted once a second.
    int shown_minutes_ = -1, shown_seconds_ = -1;
    // The minutes and seconds of the countdown as last worked out, and the count they are of.
    int clock_of_ = 0, clock_minutes_ = 0, clock_seconds_ = 0;
    bool clock_read_ = false;
    char shown_[32] = {};
    std::size_t shown_size_ = 0;
};

// Put back as the program starts, for every new run.
inline const bool timer_run_start = platform::keep_run_start(TIMER::ispause);

}  // namespace rr
