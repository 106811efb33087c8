#include "mission/timer.hpp"

#include "engine/engine.hpp"
#include "mission/game_manager.hpp"
#include "state/progress_keys.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace rr {

void TIMER::awake() {
    // The countdown is armed when the timer is created, not before its first frame: the
    // dialogue controller stops it again before its own first frame, and every first
    // frame of the scene comes after every creation, whichever component was registered
    // first. So the countdown starts only when the opening dialogue is closed.
    ispause = true;
}

void TIMER::start() {
    engine().app().set_never_sleep(true);
    const int level = platform::prefs().get_int(prefkeys::kClevels, 0);
    if (level >= 0 && static_cast<std::size_t>(level) < play_time.size() &&
        play_time[static_cast<std::size_t>(level)] >= 0) {
        PT = play_time[static_cast<std::size_t>(level)];
    } else {
        engine().log().errorf("TIMER: no time limit for level {}; the countdown starts at 0",
                              level);
        PT = 0;
    }
    start_sequence("LoseTime", LoseTime());
}

void TIMER::StopForGood() {
    stopped_for_good_ = true;
    ispause = false;
    stop_sequence("LoseTime");
}

platform::Sequence TIMER::LoseTime() {
    for (;;) {
        co_await platform::wait_seconds(1.0);
        if (ispause) --PT;
    }
}

void TIMER::update() {
    TL = static_cast<float>(PT);
    if (!clock_read_ || clock_of_ != PT) {  // the count changes once a second
        clock_minutes_ = static_cast<int>(TL) / 60;
        clock_seconds_ = static_cast<int>(std::lround(std::fmod(TL, 60.0f)));
        clock_of_ = PT;
        clock_read_ = true;
    }
    const int minutes = clock_minutes_, seconds = clock_seconds_;
    if (auto* t = timetext.get()) {
        // The time shown changes once a second: format it only then, and write the text
        // only when it differs from what it shows.
        if (minutes != shown_minutes_ || seconds != shown_seconds_) {
            const auto r = fmt::format_to_n(shown_, sizeof shown_, "{}:{:02}", minutes, seconds);
            shown_size_ = std::min(r.size, sizeof shown_);
            shown_minutes_ = minutes;
            shown_seconds_ = seconds;
        }
        const std::string_view now(shown_, shown_size_);
        if (t->text != now) t->text.assign(now);
    }
    if (TL < 0.0f) TL = 0.0f;
    if (ispause && TL <= 0.0f && !stopped_for_good_) {
        stop_sequence("LoseTime");
        GAME_MANAGER::isGameFail = true;
        ispause = false;
    }
}

}  // namespace rr
