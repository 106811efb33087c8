/*
 * Runs a turn across frames: `TurnWheel` takes a try, charges the cost and picks the final angle,
 * then `update` eases the face there and, when the time is up, calls `GiveAwardByAngle`.
 * `_isStarted` marks the stretch in between and locks the button. Amounts change at once, while
 * their texts follow in count-up sequences running from the Previous to the Current fields. The
 * delta text shows the charge or the summed award until a delayed sequence hides it.
 */
#include "wheel/fortune_wheel_manager.hpp"

#include "engine/engine.hpp"
#include "wheel/try_manager.hpp"
#include "wheel/wheel_ads.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace rr {

using platform::Ref;
using platform::Sequence;

namespace {

using Amount = std::int32_t FortuneWheelManager::*;
using Label = Ref<platform::Text> FortuneWheelManager::*;

// Counts `label` from the previous amount to the current one over half a second,
// reading both every frame, so a prize paid meanwhile is counted too.
Sequence count_up(Ref<FortuneWheelManager> wheel, Label label, Amount current, Amount previous) {
    // Counting 1000 down to 700 shows 850 after a quarter second. The previous amount is written
    // only at the end, so a change midway moves the target but not the base. `wheel` is tested
    // again after each wait, since the component may be gone by then.
    double elapsed = 0.0;
    while (elapsed < FortuneWheelManager::kCountUpSeconds) {
        if (!wheel) co_return;
        FortuneWheelManager& w = *wheel;
        double share = std::min(1.0, elapsed / FortuneWheelManager::kCountUpSeconds);
        double shown = w.*previous + double(w.*current - w.*previous) * share;
        (w.*label)->text = std::to_string(static_cast<std::int64_t>(std::floor(shown)));
        elapsed += w.engine().delta_time();
        co_await platform::end_of_frame();
    }
    if (!wheel) co_return;
    FortuneWheelManager& w = *wheel;
    w.*previous = w.*current;
    (w.*label)->text = std::to_string(w.*current);
}

}  // namespace

// Rows match on whole degrees, cut toward zero: -90.0 finds -90 and gives 700, while -89.6 becomes
// -89, matches no row and gives `kUnlistedAward`.
std::int32_t FortuneWheelManager::award_for(float rest_angle) {
    const auto whole = static_cast<std::int32_t>(rest_angle);  // truncation
    for (const SectorAward& s : kSectorAwards)
        if (s.rest_angle == whole) return s.coins;
    return kUnlistedAward;
}

void FortuneWheelManager::awake() {
    PreviousCoinsAmount = CurrentCoinsAmount;
    CurrentCoinsText->text = std::to_string(CurrentCoinsAmount);
    engine().set_time_scale(1.0);
    on_message("TurnWheel", [this] { TurnWheel(); });
}

void FortuneWheelManager::TurnWheel() {
    auto* tries = engine().find_object_of_type<TryManager>();
    if (!tries) {
        engine().log().error("FortuneWheelManager: no TryManager in the scene to take a try");
        return;
    }
    if (tries->Tries < 1) {
        NotEnoughTries->set_active(true);
        return;
    }
    tries->OnSpin();
    if (CurrentCoinsAmount < TurnCost) return;  // the try is taken all the same

    _currentLerpRotationTime = 0.0f;
    for (std::size_t i = 0; i < _sectorsAngles.size(); ++i)
        _sectorsAngles[i] = 30.0f * static_cast<float>(i + 1);
    const int pick = engine().random().range(0, static_cast<int>(_sectorsAngles.size()));
    // Five full turns plus the sector's angle: pick 2 gives -(1800 + 90) = -1890, which rests at
    // -90.
    _finalAngle = -(kFullTurns + _sectorsAngles[static_cast<std::size_t>(pick)]);
    _isStarted = true;

    PreviousCoinsAmount = CurrentCoinsAmount;
    CurrentCoinsAmount -= TurnCost;
    // Starts a new sum for `show_award`, so the last turn's prizes are not added to this one's.
    awarded_ = 0;
    show_delta(fmt::format("-{}", TurnCost));
    start_sequence("HideCoinsDelta", HideCoinsDelta());
    start_sequence("UpdateCoinsAmount", UpdateCoinsAmount());
}

void FortuneWheelManager::update() {
    const bool locked = _isStarted || CurrentCoinsAmount < TurnCost;
    if (TurnButton) {
        TurnButton->interactable = !locked;
        if (auto* image = TurnButton->game_object().get_component<platform::Image>())
            image->color.a = locked ? 0.5f : 1.0f;  // faded, in the face's own colour
    }
    if (!_isStarted) return;

    _currentLerpRotationTime += static_cast<float>(engine().delta_time());
    if (_currentLerpRotationTime > kTurnSeconds) {
        _currentLerpRotationTime = static_cast<float>(kTurnSeconds);
        _isStarted = false;
        // Drops the full turns and keeps the sign: -1890 becomes -90, and -2160 becomes zero, the
        // 1000-coin row. This must come before the award, which reads `_startAngle`; the next turn
        // also begins from it.
        _startAngle = std::fmod(_finalAngle, 360.0f);
        GiveAwardByAngle();
        start_sequence("HideCoinsDelta", HideCoinsDelta());
    }
    const float p = _currentLerpRotationTime / static_cast<float>(kTurnSeconds);
    // Halfway, p = 0.5 gives 0.125 * 4 = 0.5; the speed is zero at both ends.
    const float e = std::clamp(p * p * p * (p * (6.0f * p - 15.0f) + 10.0f), 0.0f, 1.0f);
    // On the stopping frame e is 1 and the start angle cancels out, so having just changed it
    // causes no jump.
    set_face_angle(_startAngle + (_finalAngle - _startAngle) * e);
}

void FortuneWheelManager::GiveAwardByAngle() {
    // Under pointers the face's amounts are not prizes: the pointers pay.
    if (face_pays_) {
        const std::int32_t award = award_for(_startAngle);
        if (pay_award)
            pay_award(award);
        else
            RewardCoins(award);
    }
    // The count is tested before it is raised, so 0, 2 and 4 bring the interstitial.
    // `Spin_wheel_1` raises the same count on its contacts.
    if (SpinCount % 2 == 0) {
        engine().log().info("SpinCount   " + std::to_string(SpinCount));
        wheel::show_mini_game_interstitial();
    }
    SpinCount += 1;
}

void FortuneWheelManager::RewardCoins(std::int32_t awardCoins) {
    CurrentCoinsAmount += awardCoins;
    show_award(awardCoins);
    start_sequence("UpdateCoinsAmount", UpdateCoinsAmount());
}

void FortuneWheelManager::show_award(std::int32_t coins) {
    // Several prizes of one stop (two rule sets, coins then gems) read as their sum.
    awarded_ += coins;
    show_delta(fmt::format("+{}", awarded_));
    // Ends the pending hide, which would otherwise cut short the second this sum stays visible.
    stop_sequence("HideCoinsDelta");
    start_sequence("HideCoinsDelta", HideCoinsDelta());
}

void FortuneWheelManager::set_face_pays(bool pays) {
    face_pays_ = pays;
    for (auto& label : AwardLabels)
        if (label) label->set_active(pays);
    for (auto& label : TagLabels)
        if (label) label->set_active(!pays);
}

Sequence FortuneWheelManager::HideCoinsDelta() {
    // Held as a Ref and tested after the wait, because the component can be destroyed meanwhile.
    Ref<FortuneWheelManager> self(this);
    co_await platform::wait_seconds(1.0);
    if (self && self->CoinsDeltaText) self->CoinsDeltaText->game_object().set_active(false);
}

Sequence FortuneWheelManager::UpdateCoinsAmount() {
    return count_up(Ref<FortuneWheelManager>(this), &FortuneWheelManager::CurrentCoinsText,
                    &FortuneWheelManager::CurrentCoinsAmount,
                    &FortuneWheelManager::PreviousCoinsAmount);
}

Sequence FortuneWheelManager::UpdateDiamondsAmount() {
    return count_up(Ref<FortuneWheelManager>(this), &FortuneWheelManager::Diamonds,
                    &FortuneWheelManager::CurrentAmountDiamonds,
                    &FortuneWheelManager::PreviousAmountDiamonds);
}

Sequence FortuneWheelManager::UpdateGemsAmount() {
    return count_up(Ref<FortuneWheelManager>(this), &FortuneWheelManager::Gems,
                    &FortuneWheelManager::CurrentAmountGems,
                    &FortuneWheelManager::PreviousAmountGems);
}

void FortuneWheelManager::show_delta(std::string text) {
    CoinsDeltaText->text = std::move(text);
    CoinsDeltaText->game_object().set_active(true);
}

void FortuneWheelManager::set_face_angle(float degrees) {
    // Not wrapped to one turn: it can run down to -2160.
    shown_angle_ = degrees;
    Circle->transform().set_local_euler_angles({0.0f, 0.0f, degrees});
}

}  // namespace rr
