/*
 * Carries out the steps a level's cut-scene calls by name, switching objects of the scene on and
 * off. The end steps go through open_level, which shows the objective panel and starts the
 * dialogue typing, and then reveal what that level needs to be played. Objects are found by
 * position: level_child counts within the current level's object, sibling within the cut-scene's
 * own group, so reordering children in the scene changes what these steps act on. MyGameManager
 * and dailogs must have set their instances before an end step runs.
 */
#include "mission/animation_controller.hpp"

#include "mission/dailogs.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/scene_refs.hpp"
#include "engine/animation.hpp"
#include "kit/minimap.hpp"
#include "kit/waypoint_follower.hpp"
#include "state/progress_keys.hpp"

namespace rr {

namespace {
constexpr const char* kMe = "AnimationController";

using mission::child;
using mission::entry;
using mission::hide;
using mission::ref;
using mission::show;
using platform::GameObject;

int stored_mode() {
    return platform::prefs().get_int(prefkeys::kMode, 0);
}

// A null object is passed over quietly, so callers can hand on a failed lookup.
void show_marker(GameObject* o) {
    if (o) show(platform::minimap_marker_of(*o));
}
}  // namespace

AnimationController::AnimationController() {
    on_message("Level1", [this] { Level1(); });
    on_message("Level2", [this] { Level2(); });
    on_message("Level3", [this] { Level3(); });
    on_message("Level4", [this] { Level4(); });
    on_message("Level5", [this] { Level5(); });
    on_message("Level6", [this] { Level6(); });
    on_message("Level7", [this] { Level7(); });
    on_message("Level8", [this] { Level8(); });
    on_message("Level9", [this] { Level9(); });
    on_message("Level10", [this] { Level10(); });
    on_message("Level4Half", [this] { Level4Half(); });
    on_message("Level5Half", [this] { Level5Half(); });
    on_message("Cat", [this] { Cat(); });
    on_message("CallCat", [this] { CallCat(); });
}

// Looks the level up through MyGameManager at each call, so it does not depend on the cut-scene's
// group and still works once that group is hidden.
GameObject* AnimationController::level_child(int k) {
    MyGameManager* m = ref(MyGameManager::ins, kMe, "MyGameManager::ins");
    if (!m) return nullptr;
    return child(entry(m->levels, m->currentLevel, kMe, "levels"), k, kMe);
}

GameObject* AnimationController::sibling(int k) {
    GameObject* group = game_object().parent();
    if (!group) {
        engine().log().errorf("{}: \"{}\" has no parent", kMe, game_object().name());
        return nullptr;
    }
    return child(group, k, kMe);
}

// The two halves are independent: without a manager the dialogue still starts, and without a
// dialogue the panel still shows.
void AnimationController::open_level() {
    if (MyGameManager* m = ref(MyGameManager::ins, kMe, "MyGameManager::ins"))
        show(ref(m->objectivePanel, kMe, "objectivePanel"));
    if (dailogs* d = ref(dailogs::instance, kMe, "dailogs::instance")) d->OnPanelOn();
}

void AnimationController::place_car() {
    MyGameManager* m = ref(MyGameManager::ins, kMe, "MyGameManager::ins");
    if (!m) return;
    GameObject* car = entry(m->carObjects, 0, kMe, "carObjects");
    GameObject* spot = entry(m->carPositions, m->currentLevel, kMe, "carPositions");
    // The car is shown before the position is checked, so with no entry for this level it appears
    // where it already stood.
    show(car);
    if (!car || !spot) return;
    car->transform().set_position(spot->transform().position());
    car->transform().set_rotation(spot->transform().rotation());
}

// Sets a figure moving: `follow` turns on its waypoint follower, and a null `clip` leaves its
// animation as it is. A missing follower is logged but does not stop the clip from starting.
void AnimationController::walk(GameObject* o, bool follow, const char* clip) {
    if (!o) return;
    if (follow) {
        if (auto* path = o->get_component<platform::WaypointFollower>())
            path->set_enabled(true);
        else
            engine().log().errorf("{}: \"{}\" has no waypoint follower", kMe, o->name());
    }
    if (!clip) return;
    if (auto* anim = o->get_component<platform::Animator>())
        anim->cross_fade(clip, kFade);
    else
        engine().log().errorf("{}: \"{}\" has no animator", kMe, o->name());
}

void AnimationController::Level1() {
    open_level();
    show(level_child(3));
    show(level_child(4));
    hide(level_child(7));
}

void AnimationController::Level2() {
    open_level();
    show(level_child(3));
    GameObject* pick = level_child(4);
    show(pick);
    show_marker(pick);
    hide(level_child(7));
    // Uses get() rather than ref(), since open_level has already logged a missing manager.
    if (MyGameManager* m = MyGameManager::ins.get()) show(ref(m->flyButton, kMe, "flyButton"));
}

// Hides just this object, while most of the later end steps hide the whole group through its
// parent.
void AnimationController::Level3() {
    hide(&game_object());
    open_level();
    show(level_child(4));
}

void AnimationController::Level4() {
    open_level();
    place_car();
    // The parent holds this object too, so the whole cut-scene group goes with it.
    hide(game_object().parent());
    // The revealed child depends on the stored mode: mode 1 shows child 3, mode 3 shows child 8,
    // and other modes show neither.
    switch (stored_mode()) {
        case 1:
            show(level_child(3));
            break;
        case 3:
            show(level_child(8));
            break;
        default:
            break;
    }
}

void AnimationController::Level5() {
    open_level();
    hide(game_object().parent());
    show(level_child(3));
    place_car();
}

void AnimationController::Level6() {
    open_level();
    hide(game_object().parent());
    show(level_child(3));
    // The object is kept in a variable because its minimap marker has to be shown as well as the
    // object itself.
    GameObject* pick = level_child(4);
    show(pick);
    show_marker(pick);
}

void AnimationController::Level7() {
    open_level();
    hide(game_object().parent());
    show(level_child(3));
    place_car();
}

void AnimationController::Level8() {
    open_level();
    hide(game_object().parent());
    show(level_child(3));
    show(level_child(4));
}

void AnimationController::Level9() {
    open_level();
    hide(game_object().parent());
    show(level_child(3));
    show(level_child(6));
}

void AnimationController::Level10() {
    open_level();
    hide(&game_object());
    place_car();
}

// The first sibling walks in every mode; in mode 3 another one also plays a clip in place, without
// following a path.
void AnimationController::Level4Half() {
    walk(sibling(0), true, "Walk");
    if (stored_mode() == 3) walk(sibling(2), false, "4LegsDeath");
}

void AnimationController::Level5Half() {
    walk(sibling(2), true, "walk");
    switch (stored_mode()) {
        case 1:
            // No clip is given, so this figure starts along its path with its current animation.
            walk(sibling(1), true, nullptr);
            break;
        case 3:
            walk(sibling(4), true, "Idle");
            break;
        default:
            break;
    }
}

// First stage of the swap: the exchange itself waits 0.9 seconds and is then called by name, so
// the name must stay the one registered in the constructor.
void AnimationController::Cat() {
    invoke("CallCat", 0.9);
}

void AnimationController::CallCat() {
    // Child 7 is also what Level1 and Level2 hide when they open their level, so the swap is
    // visible only before that.
    GameObject* holder = level_child(7);
    hide(child(holder, 1, kMe));
    show(child(holder, 2, kMe));
}

}  // namespace rr
