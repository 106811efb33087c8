#pragma once
// A scene component wrapping the settings store for the three balances. One per scene:
// a second one removes its own object. Not kept across scene loads.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"

#include <cstdint>

namespace rr {

class PlayerPrefManager : public platform::Component {
  public:
    // The registered manager; reads empty once its scene is gone.
    static inline platform::Ref<PlayerPrefManager> _instance;

    // The registered manager. When none is registered, the loaded scenes are searched
    // (the result may be empty); if the search itself fails, the failure is logged and
    // a stand-in manager that belongs to no scene object is registered.
    static platform::Ref<PlayerPrefManager> Instance();

    // Additions despite the names: stored value plus the argument, no bounds.
    void SetGameCoins(std::int32_t coins);
    void SetGameDiamonds(std::int32_t diamond);
    void SetGameGems(std::int32_t Gems);
    // Coins, then diamonds, then gems.
    void SetGameReward(std::int32_t coins, std::int32_t diamond, std::int32_t Gems);

    std::int32_t GetGameCoins() const;
    std::int32_t GetGameDiamonds() const;
    std::int32_t GetGameGems() const;

    void awake() override;
    void start() override;

    // Forgets the registration and frees any stand-in (tests running several engines).
    static void reset_registration();

    // Public so a stand-in can exist without an object; scenes use add_component.
    PlayerPrefManager() = default;

  private:
    static void add_to(const char* key, std::int32_t amount);
};

// Put back as the program starts, for every new run.
inline const bool player_pref_manager_run_start =
    platform::on_run_start(&PlayerPrefManager::reset_registration);

}  // namespace rr
