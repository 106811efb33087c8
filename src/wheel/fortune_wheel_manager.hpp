#pragma once
// The reward wheel's turning face of twelve 30-degree sectors, with its tries, its turn
// cost and award, the three balance texts and their count-ups. A turn takes a try, costs
// `TurnCost` of the wheel's own coin amount and turns the face for 4 s on a smootherstep
// from its resting angle to -(1800 + a random sector angle); where it rests decides the
// award. Every second award brings the mini-game interstitial.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace rr {

class FortuneWheelManager : public platform::Component {
  public:
    static constexpr double kTurnSeconds = 4.0;
    static constexpr double kCountUpSeconds = 0.5;
    static constexpr float kFullTurns = 1800.0f;
    static constexpr std::int32_t kUnlistedAward = 300;
    // The award for each rest angle of the face.
    struct SectorAward {
        std::int32_t rest_angle;
        std::int32_t coins;
    };
    static constexpr std::array<SectorAward, 12> kSectorAwards{{{-30, 100},
                                                                {-60, 300},
                                                                {-90, 700},
                                                                {-120, 100},
                                                                {-150, 200},
                                                                {-180, 900},
                                                                {-210, 100},
                                                                {-240, 300},
                                                                {-270, 500},
                                                                {-300, 100},
                                                                {-330, 200},
                                                                {0, 1000}}};
    // The coins for a rest angle (truncated to whole degrees).
    static std::int32_t award_for(float rest_angle);

    platform::Ref<platform::GameObject> NotEnoughTries;
    bool _isStarted = false;
    std::array<float, 12> _sectorsAngles{};
    float _finalAngle = 0.0f;
    float _startAngle = 0.0f;
    float _currentLerpRotationTime = 0.0f;
    platform::Ref<platform::Button> TurnButton;
    platform::Ref<platform::GameObject> Circle;
    platform::Ref<platform::Text> CoinsDeltaText;
    platform::Ref<platform::Text> CurrentCoinsText;
    std::int32_t TurnCost = 300;
    std::int32_t CurrentCoinsAmount = 0;
    std::int32_t PreviousCoinsAmount = 0;
    platform::Ref<platform::Text> Diamonds;
    platform::Ref<platform::Text> Gems;
    std::int32_t CurrentAmountGems = 0;
    std::int32_t PreviousAmountGems = 0;
    std::int32_t CurrentAmountDiamonds = 0;
    std::int32_t PreviousAmountDiamonds = 0;
    std::int32_t SpinCount = 0;
    // The face's labels: each sector's coin award, and its prize tag.
    std::vector<platform::Ref<platform::GameObject>> AwardLabels;
    std::vector<platform::Ref<platform::GameObject>> TagLabels;
    // Pays the face's award into the stored balance; without it the award only counts on
    // the wheel's own amount.
    std::function<void(std::int32_t)> pay_award;

    void awake() override;
    void update() override;

    void TurnWheel();
    void RewardCoins(std::int32_t awardCoins);
    void GiveAwardByAngle();

    // The count-ups, for this component or another one to run.
    platform::Sequence UpdateCoinsAmount();
    platform::Sequence UpdateDiamondsAmount();
    platform::Sequence UpdateGemsAmount();
    platform::Sequence HideCoinsDelta();

    // Whether the face's award by angle is paid (the plain wheel) or the pointers over it
    // decide the prizes; the face then labels its sectors with their prize tags.
    void set_face_pays(bool pays);
    bool face_pays() const { return face_pays_; }
    // Shows coins paid since the turn began as one "+N".
    void show_award(std::int32_t coins);

    // The face's angle as this frame set it.
    float shown_angle() const { return shown_angle_; }

  private:
    void show_delta(std::string text);
    void set_face_angle(float degrees);
    float shown_angle_ = 0.0f;
    bool face_pays_ = true;
    std::int32_t awarded_ = 0;  // coins shown as paid since the turn began
};

}  // namespace rr
