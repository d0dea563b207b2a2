#include "progress/menu_behavior.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"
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
    if (eng::Engine::current().sceneName() != "MainMenu") return;
    showTryMoreAppPopUp(false);
    if (std::exchange(noticeOnStart, false) && notice) notice->setActive(true);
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

namespace {
// The close control of the panel drawn on top (the last shown one in drawing order), outside
// the exit popup, which keeps the back key's own meaning.
eng::Button* topmostClose(eng::Node& n, const eng::Node* exitPopup) {
    if (!n.activeInHierarchy() || &n == exitPopup) return nullptr;
    for (auto it = n.children().rbegin(); it != n.children().rend(); ++it)
        if (eng::Button* b = topmostClose(**it, exitPopup)) return b;
    eng::Button* b = n.name() == "Close" ? n.get<eng::Button>() : nullptr;
    if (!b || !b->interactable || !eng::ScriptRunner::isShown(&n)) return nullptr;
    // A panel slid out of view (the settings) keeps its controls active off the screen.
    const eng::Vec3 p = n.position();
    const bool onScreen =
        p.x >= 0 && p.x <= eng::Engine::kWidth && p.y >= 0 && p.y <= eng::Engine::kHeight;
    return onScreen ? b : nullptr;
}
}  // namespace

void MenuBehavior::update() {
    eng::Engine& engine = eng::Engine::current();
    const eng::Input& in = engine.input();
    // With a panel open the back key closes it, as on a phone, and counts nothing toward leaving.
    if (in.backReleased()) {
        eng::Node* menu = engine.findPath("MainMenu");
        const eng::Node* popup = TryMoreAppsPopUp ? &TryMoreAppsPopUp->node() : nullptr;
        if (eng::Button* close = menu ? topmostClose(*menu, popup) : nullptr) {
            close->click();
            return;
        }
    }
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
