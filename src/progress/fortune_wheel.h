#pragma once
// The main menu's prize wheel. A reward video buys one spin ("isSpinAvailable" in the store,
// so a bought spin survives a restart); a spin turns the wheel five times plus a sector drawn on
// the menus' random stream, eased over four seconds, and pays that sector's prize once, in the
// frame it stops. The drawn prize is stored with the spin, so a spin the app never finished is
// paid at the next start.
#include <array>
#include <string>

#include "engine/components.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "rules/wheel_rules.h"

namespace rummy {

class FortuneWheelManager : public eng::Behaviour {
  public:
    static inline FortuneWheelManager* instance = nullptr;

    eng::Node* Spinner = nullptr;
    bool isStarted = false;
    std::array<float, WheelRules::kSectors> sectorsAngles{};
    float finalAngle = 0;
    float startAngle = 0;
    float currentLerpRotationTime = 0;
    eng::Node* spinnButton = nullptr;
    eng::Node* watchVideo = nullptr;
    // The turning wheel; its first child holds the twelve sector labels.
    eng::Node* Circle = nullptr;
    eng::Label* RewardedCoinText = nullptr;
    int PreviousCoinsAmount = 0;
    int CurrentCoinsAmount = 0;
    static constexpr const char* Isspinavailable = "isSpinAvailable";
    static inline bool isSpinAvailable = false;
    bool Adstarted = false;
    std::array<int, WheelRules::kSectors> rewardAmout{};

    void ShowWheel(bool state);
    void OnClickSpinner();
    void CheckDate();
    void TurnWheel();
    void WatchAd();
    void AvailSpin();
    void setPrizes();
    static void setText(int prize, eng::Node* label);
    void RewardCoins(int awardCoins);
    void GiveAwardByAngle();
    // Pays the prize a spin drew and never paid (the app stopped while the wheel turned);
    // returns the coins paid, 0 when nothing was owed.
    static int PayUnfinishedSpin();
    // Coins PayUnfinishedSpin paid that the player has not been told of yet (the wheel's start
    // tells them).
    static inline int paidAtStart = 0;

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    eng::Routine UpdateCoinsAmount();
    void showButtons();
};

}  // namespace rummy
