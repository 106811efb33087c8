#pragma once
// The mission's outcome and pause controller: turns the outcome flags into the win,
// fail and all-levels-done panels, records progress on a win, handles the panel buttons
// by name, resets the car, and keeps memory tidy while the mission runs. A mission has
// one outcome: once it has failed or been won, nothing turns it into the other.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"

#include <string>

namespace rr {

class GAME_MANAGER : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static inline platform::Ref<GAME_MANAGER> instance;

    ObjectRef pausePanal;
    ObjectRef GameWin;
    ObjectRef GameFail;
    ObjectRef ExitPanal;
    ObjectRef GameFinish;
    // Outcome flags; they live for the whole run.
    static inline bool isGameOver = false;
    static inline bool isGameFail = false;
    platform::Ref<platform::Text> NoGo;  // the count of the race start
    ObjectRef sound;                     // finish sound
    // Set once the cross-promotion dialogue has been opened in this run.
    static inline bool once = false;
    // Opens the cross-promotion dialogue, once per run, over whatever scene is open.
    static void ShowCP();
    platform::Ref<platform::Button> resetBtn;

    GAME_MANAGER();

    void awake() override;
    void start() override;
    void update() override;

    void GameComplete();
    void OnButtunClick(const std::string& ButtonName);
    void CarResetButton(platform::Button& btn);
    void ButtonOn();
    void collectUnused();

    enum class Outcome { open, won, failed };
    Outcome outcome() const { return outcome_; }

  private:
    void end_countdown();

    Outcome outcome_ = Outcome::open;
};

// Put back as the program starts, for every new run.
inline const bool game_manager_run_start =
    platform::keep_run_start(GAME_MANAGER::instance, GAME_MANAGER::isGameOver,
                             GAME_MANAGER::isGameFail, GAME_MANAGER::once);

}  // namespace rr
