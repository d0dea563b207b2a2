#include "progress/menu_behavior.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "motion/coin_burst.h"
#include "platform/store_page.h"
#include "progress/custome_table.h"
#include "progress/menu_ports.h"
#include "progress/more_games.h"
#include "rules/seats.h"
#include "rules/stakes.h"
#include "services/localization_manager.h"
#include "services/toast.h"
#include "store/storage_handler.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"

namespace rummy {

void MenuBehavior::awake() {
    instance = this;
    eng::Time::setTimeScale(1);
}

void MenuBehavior::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MenuBehavior::start() {
    if (eng::Engine::current().sceneName() == "MainMenu") showTryMoreAppPopUp(false);
}

bool MenuBehavior::CanPlay(int points) {
    return StakeRules::canPlay(points, UserPrefs::Coins);
}

void MenuBehavior::OnClick(int choice) {
    if (choice == 3) {
        DoExit();
        return;
    }
    if (choice < 0 || choice > 2) return;
    const int players = choice + 2;
    const int stake = CustomeTable::stakeFor(players);
    if (!CanPlay(stake)) {
        if (notice) notice->setActive(true);
        return;
    }
    Seats::noOfPlayer = players;
    BoardManager::betPoints = stake;
    MenuPorts::LoadScene("Game");
}

void MenuBehavior::update() {
    const eng::Input& in = eng::Engine::current().input();
    if (in.backReleased()) {
        ++exitCount;
        Toast::ShowToast(LocalizationManager::Text("toast.exit"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::MEDIUM);
        if (!reset_.running()) reset_ = startRoutine(resetLater());
    }
    if (exitCount == 2) {
        stopRoutine(reset_);
        reset_ = {};
        DoExit();
    }
}

eng::Routine MenuBehavior::resetLater() {
    co_await eng::seconds(kExitWindow);  // game time; the menu runs at time scale 1
    disableDoubleClick();
}

void MenuBehavior::disableDoubleClick() {
    exitCount = 0;
}

void MenuBehavior::DoExit() {
    eng::Log::write("DoExit");
    exitCount = 0;
    if (!MenuPorts::InternetAvailable()) {
        showTryMoreAppPopUp(true);
        return;
    }
    if (!StorageUtilities::StorageHandler().LoadData("App_Data")) {
        MenuPorts::Quit();
        return;
    }
    // A catalogue is cached: the exit popup, which lists it. Activating the list makes it.
    if (TryMoreAppsPopUp) TryMoreAppsPopUp->node().setActive(true);
    if (moreGames) moreGames->node().setActive(true);
    showTryMoreAppPopUp(true);
    MoreGames::isLoaded = true;
    MoreGames::startLoading = true;
}

void MenuBehavior::showTryMoreAppPopUp(bool state) {
    if (!state && moreGames) moreGames->node().setActive(false);
    if (!TryMoreAppsPopUp) return;
    TryMoreAppsPopUp->alpha = state ? 1.f : 0.f;
    TryMoreAppsPopUp->interactable = state;
    TryMoreAppsPopUp->blocksRaycasts = state;
}

void MenuBehavior::ShowCoinExplosion() {
    if (!CoinExplosion) return;
    stopRoutine(burst_);
    burst_ = startRoutine(burst());
}

eng::Routine MenuBehavior::burst() {
    CoinBurst* b = CoinExplosion;
    b->node().setActive(true);
    b->Play();
    co_await eng::seconds(kBurstSeconds);
    b->Stop();
    // Coins in the air finish their fall before the burst hides.
    co_await eng::until([b] { return b->airborne() == 0; });
    b->node().setActive(false);
}

void MenuBehavior::RateUs() {
    MenuPorts::OpenUrl(platform::storePageAddress(platform::appPackageId()));
    UserPrefs::RateUs = 1;
}

}  // namespace rummy
