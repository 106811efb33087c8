#pragma once
// A small reward-wheel scene: the prize manager, the wheel with its texts and button, the
// tries, the mini-game interstitial's cover, and a pointer over one tagged sector that a
// test shows to begin a contact.

#include "ads/placements.hpp"
#include "engine/physics/physics.hpp"
#include "engine/random.hpp"
#include "engine/ui/ui.hpp"
#include "state/balance_keys.hpp"
#include "support/engine_fixture.hpp"
#include "wheel/coins_manager.hpp"
#include "wheel/fortune_wheel_manager.hpp"
#include "wheel/pointers.hpp"
#include "wheel/reward_video_prizes.hpp"
#include "wheel/try_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rr::testing {

struct Balances {
    int coins, diamonds, gems;
    friend bool operator==(const Balances&, const Balances&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Balances& b) {
    return os << "{coins " << b.coins << ", diamonds " << b.diamonds << ", gems " << b.gems << "}";
}

class WheelRig;
struct WheelOptions {
    int variant = 0;
    int variants = 9;
    int tries = 3;
    bool visited = true;          // "first_time" already set
    Balances stored{1000, 0, 0};  // in the store before the visit; the wheel counts them
    bool mini_game_ads = true;  // the interstitial component and its cover
    std::function<void(platform::Scene&, WheelRig&)> more;  // extra scene content
};

class WheelRig {
  public:
    using Options = WheelOptions;

    explicit WheelRig(Options o = Options(), double fps = 50.0) : t({}, fps) {
        if (o.visited) t->prefs().set_int("first_time", 1);
        t->prefs().set_int(prefkeys::kCoins, o.stored.coins);
        t->prefs().set_int(prefkeys::kDiamonds, o.stored.diamonds);
        t->prefs().set_int(prefkeys::kGems, o.stored.gems);
        Coins_manager::MiniGamesIndex = o.variant;
        t.scene_with([this, o](platform::Scene& s) { build(s, o); });
    }

    Balances stored() {
        auto& p = t->prefs();
        return {p.get_int(prefkeys::kCoins, 0), p.get_int(prefkeys::kDiamonds, 0),
                p.get_int(prefkeys::kGems, 0)};
    }
    Balances held() const { return {manager->coins, manager->diamonds, manager->Gems}; }

    // The sector comes into view under the pointer with this tag: a contact begins.
    void touch(const std::string& tag) {
        sector->get_component<SectorTag>()->tag = tag;
        sector->set_active(true);
        t.frame();
        note_interstitial();
        sector->set_active(false);
        t.frame();
    }

    // When the mini-game interstitial has just covered the screen, notes the count it came
    // at and lets it run its three seconds.
    void note_interstitial() {
        if (!cover || !cover->active_self()) return;
        interstitials.push_back(wheel->SpinCount);
        t.run(3.1);
    }

    // `n` draws of the coin prize from a random engine seeded like the game's.
    static int coin_prizes(std::uint64_t seed, int n) {
        platform::Random r(seed);
        int sum = 0;
        for (int i = 0; i < n; ++i)
            sum += r.range(Coins_manager::kMinCoinPrize, Coins_manager::kMaxCoinPrize + 1);
        return sum;
    }

    TestEngine t;
    Coins_manager* manager = nullptr;
    FortuneWheelManager* wheel = nullptr;
    TryManager* tries = nullptr;
    platform::GameObject* pointer = nullptr;
    platform::GameObject* sector = nullptr;
    std::vector<platform::GameObject*> games;
    platform::GameObject* cover = nullptr;  // the mini-game interstitial's loading panel
    std::vector<int> interstitials;         // SpinCount when each covered the screen

  private:
    void build(platform::Scene& s, const Options& o) {
        manager = &s.create("Coins_manager").add_component<Coins_manager>();
        auto& tm = s.create("TryManager").add_component<TryManager>();
        tm.IntialTries = o.tries;
        tries = &tm;
        auto& face = s.create("Circle");
        auto& ui = s.create("Canvas");
        auto text = [&ui](const char* name) -> platform::Text& {
            return ui.add_child(name).add_component<platform::Text>();
        };
        auto& w = ui.add_child("FortuneWheelManager").add_component<FortuneWheelManager>();
        w.Circle = face;
        w.CurrentCoinsText = text("CurrentCoinsText");
        w.Diamonds = text("Diamonds");
        w.Gems = text("Gems");
        auto& delta = ui.add_child("CoinsDeltaText");
        w.CoinsDeltaText = delta.add_component<platform::Text>();
        delta.set_active(false);
        auto& button = ui.add_child("TurnButton");
        button.add_component<platform::Image>();
        w.TurnButton = button.add_component<platform::Button>();
        auto& no_tries = ui.add_child("NotEnoughTries");
        no_tries.set_active(false);
        w.NotEnoughTries = no_tries;
        wheel = &w;
        manager->FortuneWheelManager = w;
        auto& no_coins = ui.add_child("No_Enough_Coins");
        no_coins.set_active(false);
        manager->No_Enough_Coins = no_coins;
        for (int i = 0; i < o.variants; ++i) {
            auto& g = s.create("Games[" + std::to_string(i) + "]");
            g.set_active(false);
            games.push_back(&g);
            manager->Games.emplace_back(g);
        }
        sector = &s.create("Sector");
        sector->add_component<platform::BoxCollider2D>();
        sector->add_component<SectorTag>();
        sector->set_active(false);
        pointer = &s.create("Pointer");
        auto& tip = pointer->add_component<platform::CircleCollider2D>();
        tip.is_trigger = true;
        tip.radius = 0.05f;
        if (o.mini_game_ads) {
            auto& ads = s.create("MiniGamesAds");
            ads.add_component<platform::Canvas>();
            cover = &ads.add_child("loadingPanal");
            ads.add_component<MiniGamesAds>().loadingPanal = *cover;
        }
        if (o.more) o.more(s, *this);
    }
};

}  // namespace rr::testing
