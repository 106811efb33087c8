/*
 * Adds to and reads the three balances directly in the settings store and keeps no copy, so a
 * change made elsewhere shows in the next read. The setters share add_to, while the getters read
 * with a default of 0. Which manager is the registered one is decided by SceneSingleton, working
 * on _instance.
 */
#include "state/player_pref_manager.hpp"

#include "state/balance_keys.hpp"

#include "engine/scene_singleton.hpp"

namespace rr {

namespace {
using Registration = platform::SceneSingleton<PlayerPrefManager>;
}  // namespace

platform::Ref<PlayerPrefManager> PlayerPrefManager::Instance() {
    return Registration::find(_instance);
}

void PlayerPrefManager::reset_registration() {
    Registration::reset(_instance);
}

void PlayerPrefManager::awake() {
    // A scene's own manager takes over from a stand-in; a second one in a scene goes.
    if (!Registration::claim(_instance, *this)) engine().destroy(game_object());
}

void PlayerPrefManager::start() {
    // A duplicate turned away in awake() does not hold the registration, so it logs nothing.
    if (_instance.get() == this) engine().log().info("initialized PlayerPrefManager");
}

void PlayerPrefManager::add_to(const char* key, std::int32_t amount) {
    auto& prefs = platform::prefs();
    // Wraps around like the 32-bit store value itself instead of overflowing.
    auto sum =
        static_cast<std::uint32_t>(prefs.get_int(key, 0)) + static_cast<std::uint32_t>(amount);
    // A negative amount subtracts: 50 with -20 stores 30. At the top of the range, 2147483647 plus
    // 1 stores -2147483648.
    prefs.set_int(key, static_cast<std::int32_t>(sum));
}

void PlayerPrefManager::SetGameCoins(std::int32_t coins) {
    add_to(prefkeys::kCoins, coins);
}
void PlayerPrefManager::SetGameDiamonds(std::int32_t diamond) {
    add_to(prefkeys::kDiamonds, diamond);
}
void PlayerPrefManager::SetGameGems(std::int32_t Gems) {
    add_to(prefkeys::kGems, Gems);
}

void PlayerPrefManager::SetGameReward(std::int32_t coins, std::int32_t diamond, std::int32_t Gems) {
    SetGameCoins(coins);
    SetGameDiamonds(diamond);
    SetGameGems(Gems);
}

std::int32_t PlayerPrefManager::GetGameCoins() const {
    return platform::prefs().get_int(prefkeys::kCoins, 0);
}
std::int32_t PlayerPrefManager::GetGameDiamonds() const {
    return platform::prefs().get_int(prefkeys::kDiamonds, 0);
}
std::int32_t PlayerPrefManager::GetGameGems() const {
    return platform::prefs().get_int(prefkeys::kGems, 0);
}

}  // namespace rr
