/*
 * Trades a watched video for one spin, turns the wheel and pays the prize it rests on. WatchAd and
 * update turn a closed, rewarded video into a stored spin through AvailSpin; TurnWheel spends it,
 * draws the sector and records the prize as owed. From then on update moves the wheel frame by
 * frame until GiveAwardByAngle pays and clears the debt in one batch. That stored debt ties the
 * two ends together: PayUnfinishedSpin settles it when a turn was cut short.
 */
#include "progress/fortune_wheel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "progress/wheel_prizes.h"
#include "services/admanager.h"
#include "services/localization_manager.h"
#include "services/toast.h"
#include "store/purse.h"
#include "store/achievements.h"
#include "store/user_prefs.h"

namespace rummy {
namespace {
void setActive(eng::Node* n, bool on) {
    if (n) n->setActive(on);
}
}  // namespace

void FortuneWheelManager::awake() {
    if (!eng::SingleInstance<FortuneWheelManager>::claim(this)) return;
    rewardAmout = wheelPrizes();
}

void FortuneWheelManager::onDestroy() {
    eng::SingleInstance<FortuneWheelManager>::release(this);
}

void FortuneWheelManager::start() {
    // A spin the last run never finished: paid now, or already at the app's start; said once.
    PayUnfinishedSpin();
    // Taking the amount and zeroing it in one step keeps a later start from announcing the same
    // coins again.
    const int paid = std::exchange(paidAtStart, 0);
    if (paid > 0) {
        Toast::ShowToast(LocalizationManager::Format("toast.spin_paid", {std::to_string(paid)}),
                         Toast::POSITION::BOTTOM, Toast::LENGTH::MEDIUM);
    }
    CheckDate();
    showButtons();
    setPrizes();
}

void FortuneWheelManager::showButtons() {
    setActive(spinnButton, isSpinAvailable);
    setActive(watchVideo, !isSpinAvailable);
}

void FortuneWheelManager::ShowWheel(bool state) {
    setActive(Spinner, state);
    if (RewardedCoinText) RewardedCoinText->setText("0");
}

void FortuneWheelManager::OnClickSpinner() {
    PreviousCoinsAmount = 0;
    CheckDate();
}

// No calendar is involved: the stored flag decides, and the shared isSpinAvailable is refreshed
// from it.
void FortuneWheelManager::CheckDate() {
    isSpinAvailable = eng::Prefs::global().getInt(Isspinavailable) > 0;
    showButtons();
}

void FortuneWheelManager::AvailSpin() {
    isSpinAvailable = true;
    // The flag is set to 1, not counted up, so a second reward before the spin is used still
    // leaves one spin.
    eng::Prefs::global().setInt(Isspinavailable, 1);
    showButtons();
}

void FortuneWheelManager::setPrizes() {
    eng::Node* labels =
        Circle && !Circle->children().empty() ? Circle->children()[0].get() : nullptr;
    if (!labels) return;
    for (int i = 0; i < WheelRules::kSectors && i < static_cast<int>(labels->children().size());
         ++i)
        setText(rewardAmout[i], labels->children()[i].get());
}

void FortuneWheelManager::setText(int prize, eng::Node* label) {
    if (!label) return;
    eng::Label* l = label->get<eng::Label>();
    if (!l) l = label->getInChildren<eng::Label>();
    if (l) l->setText(std::to_string(prize));
}

void FortuneWheelManager::TurnWheel() {
    currentLerpRotationTime = 0;
    sectorsAngles = WheelRules::sectorAngles();
    const int d = eng::Random::menus().range(0, WheelRules::kSectors);
    isStarted = true;
    finalAngle = WheelRules::finalAngle(d);
    eng::Log::write("Wheel draw " + std::to_string(d));
    startRoutine(UpdateCoinsAmount());
    isSpinAvailable = false;
    showButtons();
    // The spin is spent and its prize owed in one transaction, before the wheel turns: a spin
    // that never finishes is paid at the next start.
    const int prize = rewardAmout[WheelRules::prizeIndex(WheelRules::restAngle(finalAngle))];
    // The prize comes from the same restAngle and prizeIndex steps that lead to GiveAwardByAngle,
    // so the amount owed equals the amount paid.
    eng::Prefs& prefs = eng::Prefs::global();
    prefs.batch([&] {
        prefs.setInt(Isspinavailable, 0);
        prefs.setInt(PrefKeys::SpinPrize, prize);
        AchievementInterface::Increment("Spiner");
    });
}

// Call it only while no wheel turns: TurnWheel has already recorded the running spin's prize,
// which would be paid here and again when the wheel stops.
int FortuneWheelManager::PayUnfinishedSpin() {
    eng::Prefs& prefs = eng::Prefs::global();
    int due = 0;
    prefs.batch([&] {
        // A stored amount outside 0 to kMaxWheelPrize is cut to that range: -5 gives 0, so nothing
        // is paid, yet the record is still cleared below.
        due = std::clamp(prefs.getInt(PrefKeys::SpinPrize), 0, kMaxWheelPrize);
        if (prefs.getInt(PrefKeys::SpinPrize) == 0) return;
        if (due > 0) Purse::add(due);
        prefs.setInt(PrefKeys::SpinPrize, 0);
    });
    if (due > 0) eng::Log::write("Wheel paid " + std::to_string(due) + " of a spin left unfinished");
    paidAtStart += due;
    return due;
}

void FortuneWheelManager::WatchAd() {
    Admanager& ads = *Admanager::Instance;
    if (!ads.Adsenabled) {
        Toast::ShowToast(LocalizationManager::Text("toast.no_video"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::MEDIUM);
        return;
    }
    // The video may close after this node is gone, so the callback tests the reference before it
    // touches the member.
    eng::NodeRef self(&node());
    ads.ShowRewardedvideo([this, self] {
        eng::Log::write("Wheel video closed");
        if (self) Adstarted = true;
    });
}

void FortuneWheelManager::update() {
    Admanager& ads = *Admanager::Instance;
    // Closing and reward arrive as separate flags, so the spin waits until both are set; clearing
    // both makes one video worth one spin.
    if (Adstarted && ads.isrewarded) {
        Adstarted = false;
        ads.isrewarded = false;
        AvailSpin();
        CheckDate();
    }
    if (!isStarted) return;
    currentLerpRotationTime += eng::Time::deltaTime();
    if (currentLerpRotationTime > WheelRules::kSpinSeconds) {
        currentLerpRotationTime = WheelRules::kSpinSeconds;
        isStarted = false;
        // Must be set before the award, which reads the sector from startAngle; it is also where
        // the next turn begins.
        startAngle = WheelRules::restAngle(finalAngle);
        GiveAwardByAngle();
    }
    // On the finishing frame the ease is exactly 1, so the wheel shows the final angle.
    const float angle = WheelRules::angleAt(startAngle, finalAngle, currentLerpRotationTime);
    if (Circle) Circle->setLocalEuler({0, 0, isStarted ? angle : finalAngle});
}

void FortuneWheelManager::GiveAwardByAngle() {
    const int prize = WheelRules::prizeIndex(startAngle);
    eng::Log::write("Wheel rests at " + std::to_string(static_cast<int>(startAngle)) + ", prize " +
                    std::to_string(prize));
    // Paid, and no longer owed, together.
    eng::Prefs& prefs = eng::Prefs::global();
    prefs.batch([&] {
        RewardCoins(rewardAmout[prize]);
        prefs.setInt(PrefKeys::SpinPrize, 0);
    });
}

void FortuneWheelManager::RewardCoins(int awardCoins) {
    CurrentCoinsAmount += awardCoins;
    Purse::add(awardCoins);
    eng::Log::write("Wheel paid " + std::to_string(awardCoins));
    if (RewardedCoinText) RewardedCoinText->setText(std::to_string(awardCoins));
    startRoutine(UpdateCoinsAmount());
}

// Counts the label from the previous total to the current one in half a second: going from 100 to
// 300, at 0.25 s it shows 100 + 200 * 2 * 0.25 = 200.
eng::Routine FortuneWheelManager::UpdateCoinsAmount() {
    float elapsed = 0;
    while (elapsed < 0.5f) {
        const int shown = static_cast<int>(std::floor(
            PreviousCoinsAmount + (CurrentCoinsAmount - PreviousCoinsAmount) * 2 * elapsed));
        if (RewardedCoinText) RewardedCoinText->setText(std::to_string(shown));
        elapsed += eng::Time::deltaTime();
        co_await eng::endOfFrame();
    }
    // The loop can end short of the full total, so the exact figure is written once more.
    PreviousCoinsAmount = CurrentCoinsAmount;
    if (RewardedCoinText) RewardedCoinText->setText(std::to_string(CurrentCoinsAmount));
}

}  // namespace rummy
