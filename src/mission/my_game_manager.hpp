#pragma once
// The mission's set-up controller: switches on the stored level of the stored mode,
// puts the robot on the level's start marker with the chosen look, and owns the scene
// references the other mission components work on. One per mission scene, reached
// through `ins`.

#include "engine/animation.hpp"
#include "engine/assets.hpp"
#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace rr {

class MyGameManager : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using Objects = std::vector<ObjectRef>;
    using Textures = std::vector<std::shared_ptr<platform::Texture>>;

    static inline platform::Ref<MyGameManager> ins;

    ObjectRef objectivePanel;
    ObjectRef Container;
    Objects Animal;                 // per level: the animals of a mode-3 level
    Objects Human;                  // per level: the people of a mode-1 level
    Objects robot;                  // body, camera, on-screen controls
    Objects carObjects;             // body, driving camera, driving controls
    Objects animalPickByRobot;      // at least 12
    Objects RealAnimalpickByRobot;  // per level
    Objects animalPickByCar;        // per level
    Objects RoboPositions;          // per level
    platform::Ref<platform::Image> parkingImage;
    std::int32_t currentLevel = 0;
    ObjectRef activePlayer;
    Objects levels;   // level roots of modes 1 and 3
    Objects levels2;  // level roots of mode 2
    Objects carPositions;
    ObjectRef PickUpCarCollider;
    ObjectRef fadePnnel;
    ObjectRef miniMap;
    Objects playerPartical;
    Objects playerFlyPartical;
    ObjectRef flyButton;
    ObjectRef flyButton1;
    ObjectRef reSpanPosition;
    Objects tutorials;
    std::shared_ptr<platform::Material> headMaterial;
    std::shared_ptr<platform::Material> bodyMaterial;
    Textures headTexture;  // one per robot look 0..4
    Textures bodyTexture;
    platform::Ref<platform::Slider> runPower;
    ObjectRef runButton;
    ObjectRef jumpButton;
    ObjectRef joystickButton;
    platform::Ref<platform::AudioSource> coinSound;
    ObjectRef Traffic;
    Objects Players;  // the selectable robot looks

    MyGameManager();

    void awake() override;
    void start() override;

    void Setting();
    void SplinSetting();
    void RunSpeedDown();
    void RunSpeedUp();

    // Robot and car switching.
    void ControllSwitchToCar();
    void PickAnimalsByRobot();
    void PickAnimalsByCar();
    // The robot camera buttons: orbit, or trail behind.
    void CameraSwitching();
    void CameraSwitchingtoSmoothFollow();

  private:
    void place_robot(platform::GameObject* root);
    void robot_camera(bool orbit);
};

// Put back as the program starts, for every new run.
inline const bool my_game_manager_run_start = platform::keep_run_start(MyGameManager::ins);

}  // namespace rr
