#pragma once
// The vehicle showroom: models browsed one at a time, owned by the name of their object,
// bought with coins (or a timed "not enough coins" dialogue), and the neighbouring
// scenes in build order as the ways on and back.

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui.hpp"

#include <memory>
#include <string>
#include <vector>

namespace rr::platform {

class SceneLoadOperation;

}  // namespace rr::platform

namespace rr::menus {

class TruckSelectionScript : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    // The models under one parent; each object's name is its ownership key.
    std::vector<ObjectRef> Trucks;
    std::vector<int> UnlockPrice;  // coins, parallel to Trucks
    std::vector<ObjectRef> specs;
    ObjectRef LockImg, priceTag;
    platform::Ref<platform::Text> LockInfo;  // the price and " $"
    ObjectRef BuyBtn, NextBtn;
    ObjectRef LeftButton, RightButton;
    ObjectRef InsufficientCashDialogue;
    ObjectRef loading;
    platform::Ref<platform::Text> CoinText;
    platform::Ref<platform::AudioSource> Music;
    int counter = 0;
    std::shared_ptr<platform::SceneLoadOperation> async;

    // How long the "not enough coins" dialogue stays up.
    static constexpr double kDialogueSeconds = 5.0;

    TruckSelectionScript();
    void start() override;
    void update() override;

    void RightClickMethod();
    void LeftClickMethod();
    void UnlockGun();
    void SelectButton();
    void BackBtn();
    void Ok(platform::GameObject& D);
    void offPanel();
    void LoadScene(const std::string& scene);

  private:
    void step_to(int next);
    void show_ownership();
    void leave_for(int build_index);
    platform::Sequence LoadLater(std::string scene);
    int last_index() const { return static_cast<int>(Trucks.size()) - 1; }
};

}  // namespace rr::menus
