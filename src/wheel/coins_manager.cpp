/*
 * Runs the money side of the wheel screen: it picks and shows one game variant, charges spins,
 * pays prizes and starts the wheel's count-ups from the old amount to the new. The settings store
 * is the authority; the balance members are copies, read again before a charge or a prize. Prizes
 * meet in pay(), which works from a PrizeKind table entry and is reached through named messages,
 * compare() or the wheel's pay_award callback. start() has to run before the first spin, as it
 * sets the wheel's price and amounts.
 */
#include "wheel/coins_manager.hpp"

#include "engine/engine.hpp"
#include "state/balance_keys.hpp"
#include "wheel/pointers.hpp"
#include "wheel/fortune_wheel_manager.hpp"
#include "wheel/wheel_ads.hpp"
#include "wheel/wheel_keys.hpp"

#include <string>

namespace rr {

using platform::game_log;
using platform::prefs;

namespace {

// One kind of prize: the balance it adds to, its key, and the wheel's fields and count-up
// that show it.
struct PrizeKind {
    // Pointers to members let one pay() serve all three currencies; the object is supplied at the
    // time of use.
    std::int32_t Coins_manager::*balance;
    const char* key;
    std::int32_t FortuneWheelManager::*previous;
    std::int32_t FortuneWheelManager::*current;
    platform::Sequence (FortuneWheelManager::*count_up)();
    // The name the count-up is started under. TaptoSpin() spells out the same name for coins, so
    // the two must be changed together.
    const char* sequence;
};

constexpr PrizeKind kCoinPrize{&Coins_manager::coins,
                               prefkeys::kCoins,
                               &FortuneWheelManager::PreviousCoinsAmount,
                               &FortuneWheelManager::CurrentCoinsAmount,
                               &FortuneWheelManager::UpdateCoinsAmount,
                               "UpdateCoinsAmount"};
constexpr PrizeKind kDiamondPrize{&Coins_manager::diamonds,
                                  prefkeys::kDiamonds,
                                  &FortuneWheelManager::PreviousAmountDiamonds,
                                  &FortuneWheelManager::CurrentAmountDiamonds,
                                  &FortuneWheelManager::UpdateDiamondsAmount,
                                  "UpdateDiamondsAmount"};
constexpr PrizeKind kGemPrize{&Coins_manager::Gems,
                              prefkeys::kGems,
                              &FortuneWheelManager::PreviousAmountGems,
                              &FortuneWheelManager::CurrentAmountGems,
                              &FortuneWheelManager::UpdateGemsAmount,
                              "UpdateGemsAmount"};

void pay(Coins_manager& m, const PrizeKind& kind, std::int32_t amount) {
    FortuneWheelManager& wheel = *m.FortuneWheelManager;
    // Reading first matters: adding to an old copy would overwrite whatever was stored since. With
    // 500 stored and a prize of 100, previous becomes 500, and the balance, the store and current
    // become 600.
    m.read_balances();
    wheel.*kind.previous = m.*kind.balance;
    m.*kind.balance += amount;
    prefs().set_int(kind.key, m.*kind.balance);
    wheel.*kind.current = m.*kind.balance;
    // Started only after previous and current are set, as they are the two ends of the count.
    m.start_sequence(kind.sequence, (wheel.*kind.count_up)());
    // The member pointer tells the kinds apart; only a coin prize is also announced as an award.
    if (kind.balance == &Coins_manager::coins) wheel.show_award(amount);
}

// sync_balances() matches these by index with its held array, so the order coins, diamonds, gems
// must be the same in both.
constexpr const PrizeKind* kKinds[] = {&kCoinPrize, &kDiamondPrize, &kGemPrize};

}  // namespace

void Coins_manager::awake() {
    instance = this;
    on_message("TaptoSpin", [this] { TaptoSpin(); });
    on_message("OnWinCoins", [this] { OnWinCoins(); });
    on_message("OnWinDiamonds", [this] { OnWinDiamonds(); });
    on_message("OnWin10Diamonds", [this] { OnWin10Diamonds(); });
    on_message("OnWinGems", [this] { OnWinGems(); });
    on_message("compare", [this] { compare(); });
    on_message("NotEnoughCoins", [this] { NotEnoughCoins(); });
}

void Coins_manager::start() {
    no = MiniGamesIndex;
    // -1 asks for a random variant. The upper bound of range is exclusive, so the draw ends at the
    // last index.
    if (no == -1) no = engine().random().range(0, static_cast<int>(Games.size()));
    // The balances come first: a variant may pay a prize as it is shown.
    if (prefs().get_int(wheelkeys::kFirstTime, 0) != 0) {
        read_balances();
    } else {
        // The first visit's gift comes on top of what was earned before it.
        prefs().set_int(wheelkeys::kFirstTime, 1);
        read_balances();
        coins += kFirstVisitCoins;
        prefs().set_int(prefkeys::kCoins, coins);
    }
    // The wheel counts and charges the stored balance, at this variant's own price, so the
    // turn button is usable exactly when a spin can be paid for.
    rr::FortuneWheelManager& wheel = *FortuneWheelManager;
    // For the cheap variant this replaces the wheel's own price; for the others spin_cost()
    // returns TurnCost itself, so nothing changes.
    wheel.TurnCost = spin_cost();
    // Previous and current start out equal, which leaves nothing to count up when the screen
    // opens.
    for (const PrizeKind* kind : kKinds)
        wheel.*kind->previous = wheel.*kind->current = this->*kind->balance;
    show_balances();
    // Must follow the loop above: a prize paid while the variant is activated sets previous and
    // current, and filling them afterwards would undo that.
    ActiveGame();
    // A variant with pointers pays by the tags they meet; the plain wheel pays the face's
    // award into the store.
    bool pointers = false;
    // ActiveGame() only logs an index outside the list, so the range is tested again before Games
    // is indexed. In that case pointers stays false and the face pays.
    if (no >= 0 && static_cast<std::size_t>(no) < Games.size()) {
        const platform::GameObject& game = *Games[static_cast<std::size_t>(no)];
        pointers = game.get_component_in_children<Spin_wheel_1>(true) ||
                   game.get_component_in_children<PrioritiesWheel>(true);
    }
    wheel.set_face_pays(!pointers);
    // The wheel keeps this callback, so it holds a Ref and tests it, and an award arriving after
    // the manager is gone is dropped.
    platform::Ref<Coins_manager> self(this);
    wheel.pay_award = [self](std::int32_t award) {
        if (self) pay(*self, kCoinPrize, award);
    };
}

void Coins_manager::sync_balances() {
    if (!FortuneWheelManager) return;  // nothing shows the balances
    // Copied before read_balances() overwrites the members, as this is the only record of what was
    // known before.
    const std::int32_t held[] = {coins, diamonds, Gems};
    read_balances();
    rr::FortuneWheelManager& wheel = *FortuneWheelManager;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        const PrizeKind* kind = kKinds[i];
        if (this->*kind->balance == held[i]) continue;
        // The count starts from the amount the wheel last aimed at: with current at 200 and 250
        // now stored, it runs from 200 to 250. Unchanged balances are skipped above and start no
        // count.
        wheel.*kind->previous = wheel.*kind->current;
        wheel.*kind->current = this->*kind->balance;
        start_sequence(kind->sequence, (wheel.*kind->count_up)());
    }
}

void Coins_manager::read_balances() {
    diamonds = prefs().get_int(prefkeys::kDiamonds, 0);
    coins = prefs().get_int(prefkeys::kCoins, 0);
    Gems = prefs().get_int(prefkeys::kGems, 0);
}

void Coins_manager::show_balances() {
    rr::FortuneWheelManager& wheel = *FortuneWheelManager;
    // Written straight into the texts, without a count-up.
    wheel.CurrentCoinsText->text = std::to_string(coins);
    wheel.Gems->text = std::to_string(Gems);
    wheel.Diamonds->text = std::to_string(diamonds);
}

void Coins_manager::ActiveGame() {
    if (no < 0 || static_cast<std::size_t>(no) >= Games.size()) {
        game_log().errorf("Coins_manager: there is no variant {} of {}", no, Games.size());
        return;
    }
    Games[static_cast<std::size_t>(no)]->set_active(true);
}

std::int32_t Coins_manager::spin_cost() const {
    return no == kCheapVariant ? kCheapSpinCost : FortuneWheelManager->TurnCost;
}

void Coins_manager::TaptoSpin() {
    rr::FortuneWheelManager& wheel = *FortuneWheelManager;
    read_balances();
    // Set before the charge so the display counts down from the old amount: 500 coins at a price
    // of 100 give previous 500, and 400 both in current and in the store.
    wheel.PreviousCoinsAmount = coins;
    coins -= spin_cost();
    prefs().set_int(prefkeys::kCoins, coins);
    wheel.CurrentCoinsAmount = coins;
    start_sequence("UpdateCoinsAmount", wheel.UpdateCoinsAmount());
}

void Coins_manager::OnWinCoins() {
    // The + 1 makes kMaxCoinPrize itself a possible prize, since the upper bound is exclusive.
    pay(*this, kCoinPrize, engine().random().range(kMinCoinPrize, kMaxCoinPrize + 1));
}

void Coins_manager::OnWinDiamonds() {
    game_log().info("here diamonds");
    pay(*this, kDiamondPrize, 1);
}

void Coins_manager::OnWin10Diamonds() {
    game_log().info("here 10 diamonds");
    pay(*this, kDiamondPrize, 10);
}

void Coins_manager::OnWinGems() {
    game_log().info("here gems");
    pay(*this, kGemPrize, 10);
}

void Coins_manager::compare() {
    rr::FortuneWheelManager& wheel = *FortuneWheelManager;
    game_log().error("Count " + std::to_string(wheel.SpinCount));
    game_log().info("Better Luck Next Time");
    // SpinCount is raised at the end of this method, so the value here excludes the present
    // comparison. The interstitial is asked for at the count of 1 alone, and only in the cheap
    // variant.
    if (wheel.SpinCount == 1 && no == kCheapVariant) {
        game_log().error("Count " + std::to_string(kCheapVariant));
        wheel::show_mini_game_interstitial();
    }
    // Only two equal tags pay; an unequal pair just adds to the count.
    if (string1 == string2) {
        if (string1 == "Jewels") {
            OnWinGems();
        } else if (string1 == "Coins") {
            OnWinCoins();
        } else if (string1 == "Gift") {
            // One of three, evenly.
            void (Coins_manager::*gifts[])() = {&Coins_manager::OnWinCoins,
                                                &Coins_manager::OnWinGems,
                                                &Coins_manager::OnWinDiamonds};
            (this->*gifts[engine().random().range(0, 3)])();
        } else {
            // An equal pair with any other tag pays all three kinds: a random coin prize, 10 gems
            // and 1 diamond.
            OnWinCoins();
            OnWinGems();
            OnWinDiamonds();
        }
    }
    wheel.SpinCount += 1;
}

void Coins_manager::NotEnoughCoins() {
    No_Enough_Coins->set_active(true);
}

}  // namespace rr
