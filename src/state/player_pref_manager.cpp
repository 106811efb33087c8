#include "state/player_pref_manager.hpp"

#include "state/balance_keys.hpp"

#include <iostream>
#include <memory>

namespace rr {

namespace {
// The stand-in registered when the scene search fails. It has no object, so nothing
// in a scene owns it; it lives here until the registration is reset or the program ends.
std::unique_ptr<PlayerPrefManager>& stand_in() {
    static std::unique_ptr<PlayerPrefManager> holder;
    return holder;
}

bool is_stand_in(const PlayerPrefManager* m) {
    return m && m == stand_in().get();
}
}  // namespace

platform::Ref<PlayerPrefManager> PlayerPrefManager::Instance() {
    if (!_instance) {
        try {
            _instance = platform::engine().find_object_of_type<PlayerPrefManager>();
        } catch (const std::exception& e) {
            if (platform::Engine::has_current())
                platform::game_log().error(e.what());
            else
                std::cerr << e.what() << '\n';
            stand_in() = std::make_unique<PlayerPrefManager>();
            _instance = stand_in().get();
        }
    }
    return _instance;
}

void PlayerPrefManager::reset_registration() {
    _instance.reset();
    stand_in().reset();
}

void PlayerPrefManager::awake() {
    PlayerPrefManager* current = _instance.get();
    if (current == this) return;  // already found by a look-up
    // A scene's own manager takes over from a stand-in; a second one in a scene goes.
    if (!current || is_stand_in(current))
        _instance = this;
    else
        engine().destroy(game_object());
}

void PlayerPrefManager::start() {
    if (_instance.get() == this) engine().log().info("initialized PlayerPrefManager");
}

void PlayerPrefManager::add_to(const char* key, std::int32_t amount) {
    auto& prefs = platform::prefs();
    // Wraps around like the 32-bit store value itself instead of overflowing.
    auto sum =
        static_cast<std::uint32_t>(prefs.get_int(key, 0)) + static_cast<std::uint32_t>(amount);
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
