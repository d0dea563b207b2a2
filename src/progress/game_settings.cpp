#include "progress/game_settings.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "services/admanager.h"
#include "services/localization_manager.h"
#include "services/scene_controller.h"
#include "store/purse.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/user.h"

namespace rummy {

std::int64_t leavingCost(int points, bool declared, int betPoints) {
    if (points <= 0 || declared) return 0;
    // Widened before the multiplication, so a large stake cannot overflow int: 80 points at a
    // stake of 50 cost 4000.
    return static_cast<std::int64_t>(points) * betPoints;
}

namespace {
// A recorded game played back costs nothing to leave and shows no advertisement.
bool playingBack() {
    return BoardManager::instance && BoardManager::instance->playback;
}
}  // namespace

std::string quitConfirmationText(std::int64_t cost) {
    if (cost <= 0) return LocalizationManager::Text("settings.leave_sure");
    return LocalizationManager::Format("settings.leave_cost", {std::to_string(cost)});
}

void GameSettings::awake() {
    eng::SingleInstance<GameSettings>::claim(this);
}

void GameSettings::onDestroy() {
    eng::SingleInstance<GameSettings>::release(this);
}

void GameSettings::start() {
    if (settinButtonImage) settinButtonImage->sprite = slideIn ? slideInImg : slideOutImg;
    // slideIn is static and outlives the scene, so the panel starts, without moving, where the
    // last game left it.
    place(slideIn, false);
    if (Overlay) Overlay->setActive(false);
    if (exit) exit->setActive(false);
    Admanager& ads = *Admanager::Instance;
    if (ads.Adsenabled && !playingBack()) {
        ads.bannerpos = Admanager::AdPosition::TopRight;
        ads.bannersize = Admanager::AdSize::Banner;
        ads.RequestBanner();
    }
}

void GameSettings::update() {
    // The back key asks; pressed again over the question, it backs out of it, as No does.
    if (!eng::Engine::current().input().backPressed()) return;
    if (exitShown())
        DoConfirmQuitNo();
    else
        ShowExit();
}

void GameSettings::Toggle() {
    slideIn = !slideIn;
    place(slideIn, true);
    if (settinButtonImage) settinButtonImage->sprite = slideIn ? slideInImg : slideOutImg;
    if (Overlay) Overlay->setActive(slideIn);
    if (playingBack()) return;
    Admanager& ads = *Admanager::Instance;
    if (slideIn)
        ads.HideBanner();
    else if (ads.Adsenabled)
        ads.ShowBanner();
}

void GameSettings::ShowExit() {
    if (exit) exit->setActive(true);
    OnExitClick();
}

namespace {
// A pool or deals match: its hands move no coins, and leaving forfeits the entry it took.
bool matchTable() {
    return BoardManager::variant && BoardManager::variant->kind != VariantKind::Points;
}
int leavingStake() {
    return matchTable() ? 0 : BoardManager::betPoints;
}
}  // namespace

void GameSettings::OnExitClick() {
    const User* user = User::instance;
    cost_ = user && !playingBack() ? leavingCost(user->points, user->declared, leavingStake()) : 0;
    if (warningText) warningText->setText(quitConfirmationText(cost_));
    eng::Time::setTimeScale(0);
    if (!playingBack()) Admanager::Instance->HideBanner();
}

void GameSettings::DoConfirmQuitYes() {
    eng::Time::setTimeScale(1);
    if (leaving_) return;  // a second tap while the overlay comes up pays nothing more
    leaving_ = true;
    if (matchTable() && !playingBack())
        eng::Prefs::global().setString(PrefKeys::VariantMatch, "");  // the match is given up
    if (cost_ > 0) Purse::add(-cost_);                               // the purse stops at 0
    const bool free = playingBack();
    Admanager& ads = *Admanager::Instance;
    const platform::AdNetwork* net = ads.network();
    const bool advert =
        !free && ads.Adsenabled && net && ads._interstitialAd && net->isLoaded(ads._interstitialAd);
    if (advert) {
        // The advert covers the screen: the menu loads behind it, so closing the advert shows
        // the menu, not the old table and its quit panel under the loading overlay.
        ads.DestroyBanner();
        ads.ShowInterstitial(nullptr);
        eng::Engine::current().loadScene(SceneController::MAINMENU);
    } else {
        SceneController::Load(SceneController::MAINMENU);
        if (!free) {
            ads.DestroyBanner();
            if (ads.Adsenabled) ads.ShowInterstitial(nullptr);  // asks for the next one
        }
    }
    if (quitAfterLeaving_) eng::Engine::current().requestQuit();
}

void GameSettings::DoConfirmQuitNo() {
    eng::Time::setTimeScale(1);
    // Forgets an earlier window close, so a later Yes from the back key leads to the menu without
    // ending the program.
    quitAfterLeaving_ = false;
    if (exit) exit->setActive(false);
    if (Admanager::Instance->Adsenabled && !playingBack()) Admanager::Instance->ShowBanner();
}

bool GameSettings::OnWindowClose() {
    GameSettings* gs = instance;
    if (!gs || !gs->isActiveAndEnabled()) return false;
    if (gs->leaving_) {
        eng::Engine::current().requestQuit();  // already paid, on the way out
        return true;
    }
    // If the back key already opened the confirmation, even the first close request counts as Yes.
    gs->quitAfterLeaving_ = true;
    if (!gs->exitShown())
        gs->ShowExit();
    else
        gs->DoConfirmQuitYes();
    return true;
}

bool GameSettings::OnStop() {
    // A decided game whose shows are done is settled as the score board would settle it.
    if (BoardManager::instance) BoardManager::instance->FinishGame();
    GameSettings* gs = instance;
    if (!gs) return false;
    eng::Time::setTimeScale(1);
    if (gs->leaving_) return true;  // already paid, on the way out
    gs->leaving_ = true;
    const User* user = User::instance;
    const bool over = BoardManager::instance && BoardManager::instance->gameOver();
    const std::int64_t cost = user && !playingBack() && !over
                                  ? leavingCost(user->points, user->declared, leavingStake())
                                  : 0;
    if (cost > 0) Purse::add(-cost);
    eng::Log::write("Left the table on a stop, paying " + std::to_string(cost));
    return true;
}

void GameSettings::place(bool in, bool animate) {
    if (!animator) return;
    // Two slides running at once would both set the position each frame.
    stopRoutine(sliding_);
    const eng::Vec3 to = in ? slidInAt : slidOutAt;
    if (animate)
        sliding_ = startRoutine(slide(to));
    else
        animator->setLocalPosition(to);
}

eng::Routine GameSettings::slide(eng::Vec3 to) {
    // Starting from the current position lets a toggle in mid-slide turn back without a jump.
    const eng::Vec3 from = animator->localPosition();
    const double begin = eng::Time::realtimeSinceStartup();
    while (true) {
        const float t = std::min(
            1.f, static_cast<float>((eng::Time::realtimeSinceStartup() - begin) / kSlideSeconds));
        // Fast at first, then slowing: halfway through the time (t = 0.5) the panel has covered
        // 0.75 of the way.
        const float eased = 1 - (1 - t) * (1 - t);
        animator->setLocalPosition(from + (to - from) * eased);
        if (t >= 1) break;
        co_await eng::nextFrame();
    }
}

}  // namespace rummy
