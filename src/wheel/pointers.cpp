/*
 * Turns a pointer's contact with a sector into prizes. A single pointer looks the sector's tag up
 * in a table of rules, pays through `Coins_manager`, raises the wheel's `SpinCount` and may then
 * show an interstitial. The pointers of a two-pointer wheel pay nothing here: they store their
 * tags in the manager, and one of them schedules its `compare`. Both kinds need
 * `Coins_manager::instance` to be set before a contact.
 */
#include "wheel/pointers.hpp"

#include "engine/engine.hpp"
#include "wheel/coins_manager.hpp"
#include "wheel/fortune_wheel_manager.hpp"
#include "wheel/wheel_ads.hpp"

#include <array>
#include <string>

namespace rr {

using platform::game_log;

namespace {

enum class Prize { Coins, Diamond, TenDiamonds, Gems };
enum class Rules { Random, Diamonds, Star };

constexpr std::size_t kMaxPrizes = 3;
// Only the first `count` prizes are paid; the remaining slots are value-initialised to `Coins` and
// must not be read as prizes. A row with a null tag has to come last in its rule set, or it would
// hide the rows after it.
struct Row {
    Rules rules;
    const char* tag;  // nullptr: any tag not listed before it for these rules
    const char* line;
    std::array<Prize, kMaxPrizes> prizes;
    std::size_t count;
};

constexpr char kBetterLuck[] = "Better Luck Next Time";
constexpr char kWonCoins[] = "You Won coins";

// In rule order; within one rule set the first matching row pays.
constexpr Row kRows[] = {
    {Rules::Random, "Coins", "You Won Coins", {Prize::Coins}, 1},
    {Rules::Random, nullptr, kBetterLuck, {}, 0},
    {Rules::Diamonds, "10", "You Won", {Prize::TenDiamonds}, 1},
    {Rules::Diamonds, "Diamonds", "You Won", {Prize::Diamond}, 1},
    {Rules::Diamonds, "Jewels", "You Won", {Prize::Gems}, 1},
    {Rules::Diamonds, "Coins", kWonCoins, {Prize::Coins}, 1},
    {Rules::Diamonds, nullptr, kBetterLuck, {}, 0},
    {Rules::Star, "Empty", kBetterLuck, {}, 0},
    {Rules::Star, "Coins", kWonCoins, {Prize::Coins}, 1},
    {Rules::Star, nullptr, kWonCoins, {Prize::Coins, Prize::TenDiamonds, Prize::Gems}, 3},
};

// Which variants follow a pointer's payout with an interstitial.
struct InterstitialRow {
    std::int32_t variant;
    std::int32_t every;      // SpinCount a multiple of this ...
    std::int32_t remainder;  // ... plus this
    bool logs;               // "Count " + the variant, at error level
};
// Tested against the count after this contact was added: 6 matches variant 2, since 6 % 3 is 0,
// and 5 matches variants 5 and 7, since 5 % 2 is 1.
constexpr InterstitialRow kInterstitials[] = {{2, 3, 0, true}, {5, 2, 1, false}, {7, 2, 1, true}};

void pay(Coins_manager& m, Prize p) {
    switch (p) {
        case Prize::Coins:
            m.OnWinCoins();
            break;
        case Prize::Diamond:
            m.OnWinDiamonds();
            break;
        case Prize::TenDiamonds:
            m.OnWin10Diamonds();
            break;
        case Prize::Gems:
            m.OnWinGems();
            break;
    }
}

// Pays at most one row per call. "Gift" under `Star` matches no named row, so it falls to the
// null-tag row and pays coins, ten diamonds and gems in that order.
void apply(Coins_manager& m, Rules rules, const std::string& tag) {
    for (const Row& row : kRows) {
        if (row.rules != rules || (row.tag && tag != row.tag)) continue;
        game_log().info(row.line);
        for (std::size_t i = 0; i < row.count; ++i) pay(m, row.prizes[i]);
        return;
    }
}

}  // namespace

const std::string& SectorTag::of(const platform::Collider& sector) {
    // Static, so the returned reference stays valid for a collider that has no tag component.
    static const std::string none;
    auto* t = sector.game_object().get_component<SectorTag>();
    return t ? t->tag : none;
}

void Spin_wheel_1::on_trigger_enter_2d(platform::Collider& other) {
    Coins_manager& m = *Coins_manager::instance;
    FortuneWheelManager& wheel = *m.FortuneWheelManager;
    const std::string tag = SectorTag::of(other);
    game_log().info("Spin Count  " + std::to_string(wheel.SpinCount));
    game_log().info(tag);
    // The flags are independent: with two of them set, "Coins" pays coins once for each rule set.
    const std::pair<bool, Rules> sets[] = {{random_spinwheel, Rules::Random},
                                           {diamonds_Spin_wheel, Rules::Diamonds},
                                           {WheelStar, Rules::Star}};
    for (auto [set, rules] : sets)
        if (set) apply(m, rules, tag);
    wheel.SpinCount += 1;
    for (const InterstitialRow& row : kInterstitials) {
        if (row.variant != m.no || wheel.SpinCount % row.every != row.remainder) continue;
        if (row.logs) game_log().error("Count " + std::to_string(row.variant));
        wheel::show_mini_game_interstitial();
    }
}

void PrioritiesWheel::on_trigger_enter_2d(platform::Collider& other) {
    Coins_manager& m = *Coins_manager::instance;
    const std::string tag = SectorTag::of(other);
    game_log().info(tag);
    if (string1) {
        game_log().info("True");
        m.string1 = tag;
        // The delay gives the other pointer a second to store its tag in `string2`, whichever of
        // the two contacts begins first.
        m.invoke("compare", 1.0);
    } else {
        m.string2 = tag;
        game_log().info("else  False");
    }
}

}  // namespace rr
