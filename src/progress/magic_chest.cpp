/*
 * Runs the chest as a loop: BegainTimer starts the count-down, bieginTimer ticks it through
 * timeTick and ends in OnTressureChestFull, and OnCollectTreaure pays, moves to the next stage and
 * calls BegainTimer again. lastCollectTime indexes rewards, minitue and rewardsGameObj alike, so
 * the three must keep the same order. elapsedTime carries the progress within a stage, and
 * canCollect is true only between a full chest and its collection.
 */
#include "progress/magic_chest.h"

#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "motion/coin_burst.h"
#include "rules/wheel_rules.h"
#include "services/admanager.h"
#include "services/localization_manager.h"
#include "services/sound_manager.h"
#include "store/purse.h"
#include "store/user_prefs.h"

namespace rummy {
namespace {
// A null node, a path not found or a child without a Label is passed over silently.
void setChildText(eng::Node* n, const char* path, const std::string& text) {
    if (!n) return;
    eng::Node* t = n->find(path);
    if (auto* l = t ? t->get<eng::Label>() : nullptr) l->setText(text);
}
void setActive(eng::Node* n, bool on) {
    if (n) n->setActive(on);
}
void play(Sound s) {
    if (SoundManager::instance) SoundManager::instance->Play(s);
}
}  // namespace

// The stored stage goes through clamp because it later indexes rewards and minitue with no further
// check.
void MagicChest::awake() {
    if (!eng::SingleInstance<MagicChest>::claim(this)) return;
    rewards.assign(ChestRules::rewards.begin(), ChestRules::rewards.end());
    minitue.assign(ChestRules::minutes.begin(), ChestRules::minutes.end());
    // Read once, as the menu is made: a new day's reset written after this shows next visit.
    lastCollectTime = ChestRules::clamp(eng::Prefs::global().getInt(PrefKeys::lastTimerCollect));
}

// The stage times are written before BegainTimer, whose count-down then writes over the current
// stage's text.
void MagicChest::start() {
    for (size_t i = 0; i < rewardsGameObj.size() && i < rewards.size(); ++i) {
        setChildText(rewardsGameObj[i], "Timer/text", ChestRules::stageTime(static_cast<int>(i)));
        setChildText(rewardsGameObj[i], "Coins/text", std::to_string(rewards[i]));
    }
    if (coinExplosion) coinExplosion->node().setActive(false);
    setActive(Panel, false);
    BegainTimer();
}

void MagicChest::onDestroy() {
    eng::SingleInstance<MagicChest>::release(this);
}

void MagicChest::ShowWindow(bool state) {
    setActive(Panel, state);
}

// Leaves elapsedTime as it is, so the call from start resumes a stage begun earlier in the run.
// With lastCollectTime 2, display 1 turns white again and display 2 takes currentColor.
void MagicChest::BegainTimer() {
    setActive(TimerButon, true);
    setActive(collectButton, false);
    const int n = static_cast<int>(rewardsGameObj.size());
    auto paint = [&](int i, eng::Color c) {
        if (i < 0 || i >= n || !rewardsGameObj[i]) return;
        if (auto* p = rewardsGameObj[i]->get<eng::Picture>()) p->color = c;
    };
    if (lastCollectTime > 0) {
        paint(lastCollectTime - 1, eng::Color::white());
        // The stage just paid shows its fill time again, not its spent count-down.
        if (lastCollectTime - 1 < n)
            setChildText(rewardsGameObj[lastCollectTime - 1], "Timer/text",
                         ChestRules::stageTime(lastCollectTime - 1));
    }
    paint(lastCollectTime, currentColor);
    // Two routines at once would both advance the shared elapsedTime and make the count-down run
    // too fast.
    stopRoutine(timer_);
    timer_ = startRoutine(bieginTimer(minitue[lastCollectTime]));
}

// Each second is counted before it is waited for: a 1-minute stage shows 59 first and 0 last, then
// waits one more second before the chest is full. Resumed with elapsedTime at 45, it starts at 14.
// At 60, as when a full chest was left uncollected, the loop is skipped and the chest is full at
// once.
eng::Routine MagicChest::bieginTimer(int time) {
    const int total = time * 60;
    while (elapsedTime < total) {
        ++elapsedTime;
        timeTick(total - elapsedTime);
        co_await eng::realtimeSeconds(1);  // real time: the chest ignores the game clock
    }
    OnTressureChestFull();
}

void MagicChest::timeTick(int time) {
    const std::string text = ChestRules::tick(time);
    setChildText(TimerButon, "text", text);
    if (lastCollectTime < static_cast<int>(rewardsGameObj.size()))
        setChildText(rewardsGameObj[lastCollectTime], "Timer/text", text);
}

void MagicChest::OnTressureChestFull() {
    play(Sound::MagicChestFull);
    if (chest) chest->sprite = chestFull;
    setActive(TimerButon, false);
    setActive(closeWindowButton, false);
    setActive(collectWindowButton, true);
    const std::string amount = std::to_string(rewards[lastCollectTime]);
    setChildText(collectButton, "text", amount);
    if (infoText) infoText->setText(LocalizationManager::Text("reward_message") + " " + amount);
    setActive(collectButton, true);
    canCollect = true;
}

// canCollect is cleared first, so a second press does nothing until the next stage fills.
void MagicChest::OnCollectTreaure() {
    if (!canCollect) return;
    canCollect = false;
    const int paid = rewards[lastCollectTime];
    const int nextStage = ChestRules::next(lastCollectTime);
    // The stage's coins and the move to the next stage together: a stage never pays twice.
    eng::Prefs::global().batch([&] {
        Purse::add(paid);
        eng::Prefs::global().setInt(PrefKeys::lastTimerCollect, nextStage);
    });
    eng::Log::write("MagicChest paid " + std::to_string(paid));
    setActive(collectWindowButton, false);
    setActive(closeWindowButton, true);
    if (coinExplosion) {
        coinExplosion->node().setActive(true);
        coinExplosion->Play();
    }
    play(Sound::CoinCollect);
    // The stage and the count must both change before BegainTimer uses them; an elapsedTime left
    // at the old total would count toward the new stage.
    lastCollectTime = nextStage;
    elapsedTime = 0;
    BegainTimer();
    if (chest) chest->sprite = chestEmpty;
    // A close still waiting from an earlier collection is dropped, so it cannot cut this one
    // short.
    stopRoutine(ad_);
    ad_ = startRoutine(ShowAd());
}

void MagicChest::closeWindow() {
    setActive(Panel, false);
    if (coinExplosion) {
        coinExplosion->Stop();
        coinExplosion->node().setActive(false);
    }
}

eng::Routine MagicChest::ShowAd() {
    co_await eng::realtimeSeconds(kCloseSeconds);  // real time, like the count-down
    Admanager& ads = *Admanager::Instance;
    if (ads.Adsenabled) {
        // With no interstitial ready the manager drops this: the window stays, its close shown.
        eng::NodeRef self(&node());
        // The callback may run after the chest is gone, so `self` is tested before `this` is used.
        ads.ShowInterstitial([this, self] {
            if (self) closeWindow();
        });
    } else {
        closeWindow();
    }
}

}  // namespace rummy
