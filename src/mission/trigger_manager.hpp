#pragma once
// The trigger volumes of a mission: coins, parking zones, the pick-up point, hospitals
// and doctors, the car's boarding trigger and the finish. What an instance does depends
// only on its own object's name and the name of the object that enters, stays or leaves.
// The hand-overs between robot and car run as delayed steps of the same instance,
// behind the fade panel.

#include "engine/component.hpp"
#include "engine/run_statics.hpp"

#include <cstdint>
#include <string>

namespace rr::platform {
class Image;
}

namespace rr {

class MyGameManager;

class TriggerManager : public platform::Component {
  public:
    std::int32_t counter = 0;           // 2 once this "Cube1" parking has completed
    bool checking = false;              // the car stands in this "Cube1" and the fill runs
    std::int32_t roboDrivingCheck = 0;  // 1 once the robot has touched this "CAR"
    bool isGameOver = false;            // the car stands in this "Cube2" and the fill runs
    std::int32_t successCheck = 0;      // 1 once this "Cube2" parking has completed
    // Victims already picked up on the three-victim level; run-wide, set back to 0 when
    // that level starts.
    static inline std::int32_t level9Counter = 0;

    // Seconds from a switch trigger to the hand-over, and to the end of the fade.
    static constexpr double kHandOver = 2.5;
    static constexpr double kFadeEnd = 5.0;
    static constexpr float kFillPerSecond = 0.5f;

    TriggerManager();

    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_stay(platform::Collider& other) override;
    void on_trigger_exit(platform::Collider& other) override;
    void update() override;

    // The get-in and get-out buttons: the robot boards at this "CAR" as if it had walked
    // into it; the car parked in this "Cube1" is left at once, as a full fill would.
    void board();
    bool can_leave_car() const { return checking && counter == 0 && name() == "Cube1"; }
    void leave_car();

    void Fuccall();
    void Fading();
    void CTR();
    void AnimalInCar();
    void CarToRobot();
    void RoboPick();

  private:
    struct EntryRule;
    static const EntryRule kEntryRules[];

    // The entry rules' effects, one per row of kEntryRules.
    void robot_at_finish(MyGameManager* m);
    void opponent_at_finish(MyGameManager* m);
    void hospital_full(MyGameManager* m);
    void coin_picked(MyGameManager* m);
    void no_doctor(MyGameManager* m);
    void first_doctor(MyGameManager* m);
    void second_doctor(MyGameManager* m);
    void car_into_parking(MyGameManager* m);
    void robot_at_victim(MyGameManager* m);
    void car_into_delivery(MyGameManager* m);
    void robot_into_delivery(MyGameManager* m);
    void robot_at_car(MyGameManager* m);

    void message_step(const char* text);
    void switch_step(const char* step);
    void freeze_car(bool frozen);
    void complete_mission();
    void stay_or_leave(const std::string& entering, bool staying);
    void parked(MyGameManager& m, platform::Image& fill);

    bool robot_finished_ = false;  // the robot has reached this finish
};

// Put back as the program starts, for every new run.
inline const bool trigger_manager_run_start =
    platform::keep_run_start(TriggerManager::level9Counter);

}  // namespace rr
