#pragma once
// The reward wheel's prize manager: the three balances of this visit, the variant shown,
// the charge of a spin and every prize. Each charge and prize is stored at once, and the
// wheel's texts count up to the new balance.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class FortuneWheelManager;

class Coins_manager : public platform::Component {
  public:
    static constexpr std::int32_t kFirstVisitCoins = 2000;
    static constexpr std::int32_t kCheapVariant = 4;  // its spins cost 50
    static constexpr std::int32_t kCheapSpinCost = 50;
    static constexpr std::int32_t kMinCoinPrize = 100;
    static constexpr std::int32_t kMaxCoinPrize = 1499;

    std::int32_t coins = 0;
    std::int32_t diamonds = 0;
    std::int32_t Gems = 0;
    static inline platform::Ref<Coins_manager> instance;
    platform::Ref<rr::FortuneWheelManager> FortuneWheelManager;
    std::string string1;
    std::string string2;
    std::vector<platform::Ref<platform::GameObject>> Games;
    platform::Ref<platform::GameObject> No_Enough_Coins;
    // The variant to show; -1 picks one at random.
    static inline std::int32_t MiniGamesIndex = -1;
    std::int32_t no = 0;

    void awake() override;
    void start() override;
    void update() override { sync_balances(); }

    void TaptoSpin();
    // What one spin costs on this variant.
    std::int32_t spin_cost() const;
    void OnWinCoins();
    void OnWinDiamonds();
    void OnWin10Diamonds();
    void OnWinGems();
    void compare();
    void NotEnoughCoins();
    void ActiveGame();

    // Takes the balances as stored now. Every charge and prize starts from them, so coins
    // the store gained meanwhile (a rewarded video's) are not written over.
    void read_balances();
    // Takes the balances as stored now and, where the store changed since they were last
    // read (a rewarded video's coins), counts the wheel's texts and amounts to them.
    void sync_balances();

  private:
    void show_balances();
};

// Put back as the program starts, for every new run.
inline const bool coins_manager_run_start =
    platform::keep_run_start(Coins_manager::instance, Coins_manager::MiniGamesIndex);

}  // namespace rr
