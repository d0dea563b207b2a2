#include "services/loading.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/random.h"
#include "services/admanager.h"
#include "services/localization_manager.h"
#include "services/scene_controller.h"
#include "services/toast.h"

namespace rummy {

bool LoadingBar::advance() {
    value = std::min(value + kStep, 1.f);
    // From a start of 0.2 the bar passes 0.7 after about 100 calls; later calls still grow it but
    // return false.
    if (done || !(value > kHandOverAbove)) return false;
    done = true;
    return true;
}

float loadingStart() {
    return eng::Random::menus().range(LoadingBar::kLowestStart, LoadingBar::kHighestStart);
}

void Loading::awake() {
    bar_.value = 0;
    if (fill_) fillLeft_ = fill_->localPosition().x - fill_->size().x / 2;
    show();
    // Kept as a member: leaving the scene destroys it, and a late answer greets nobody. With
    // the check switched off the player is told so, once a start, instead of "no internet".
    const bool off = !platform::connectionCheckOn();
    check_ = platform::ConnectivityCheck::start(platform::probeHttpsUrl(), [off](bool reached) {
        Toast::ShowToast(LocalizationManager::Text(off       ? "toast.check_off"
                                                   : reached ? "toast.welcome"
                                                             : "toast.no_internet"),
                         Toast::POSITION::BOTTOM, Toast::LENGTH::MEDIUM);
    });
}

void Loading::start() {
    bar_.value = loadingStart();
    show();
}

void Loading::update() {
    if (bar_.advance()) startRoutine(handOver());
    show();
}

void Loading::show() {
    if (!fill_) return;
    const float w = std::max(bar_.value * fullWidth_, 0.f);
    const eng::Vec3 p = fill_->localPosition();
    fill_->setLocalPosition({fillLeft_ + w / 2, p.y, p.z});
    fill_->setSize({w, fill_->size().y});
}

eng::Routine Loading::handOver() {
    co_await eng::seconds(kHandOverSeconds);
    // Straight to the menu, without the controller's overlay: this screen is the overlay.
    eng::Engine::current().loadScene(SceneController::MAINMENU);
    bar_.value = 1;
    show();
    // The switch is read after the wait, so a value fetched meanwhile counts.
    if (Admanager::Instance->Adsenabled) Admanager::Instance->ShowSplashInterstitial(nullptr);
}

}  // namespace rummy
