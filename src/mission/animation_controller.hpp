#pragma once
// The steps the level cut-scenes call at set points: the end step of each rescue level,
// which closes its cut-scene and opens the level for play, two mid-scene steps that set
// other figures of the cut-scene walking, and a two-stage swap of one object for another.
// It sits on an object of the cut-scene's group; siblings are the group's children.

#include "engine/component.hpp"

namespace rr {

class AnimationController : public platform::Component {
  public:
    // The animators' cross-fade time for the clips these steps start.
    static constexpr float kFade = 0.25f;

    AnimationController();

    void Level1();
    void Level2();
    void Level3();
    void Level4();
    void Level5();
    void Level6();
    void Level7();
    void Level8();
    void Level9();
    void Level10();
    void Level4Half();
    void Level5Half();
    void Cat();
    void CallCat();

  private:
    void open_level();
    void place_car();
    platform::GameObject* level_child(int k);
    platform::GameObject* sibling(int k);
    void walk(platform::GameObject* o, bool follow, const char* clip);
};

}  // namespace rr
