#pragma once
// The main menu's controller: the play buttons with their purse check, the exit (the exit
// button, or the back key released twice within 3 seconds; with a panel open the back key
// closes that panel instead), the rate-us link and the coin burst.
#include "engine/components.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace rummy {

class CoinBurst;
class MoreGames;

class MenuBehavior : public eng::Behaviour {
  public:
    static inline MenuBehavior* instance = nullptr;
    static constexpr float kExitWindow = 3;  // seconds between the two presses of the back key
    static constexpr float kBurstSeconds = 2;
    static constexpr const char* kExitToast = "Click Again To Exit Within 3 seconds";

    // The exit popup (with the more-apps list when a catalogue is cached).
    eng::CanvasGroup* TryMoreAppsPopUp = nullptr;
    // The exit popup's more-apps list, inside it: activated when a catalogue is cached.
    MoreGames* moreGames = nullptr;
    // The not-enough-coins notice, with the ways to coins.
    eng::Node* notice = nullptr;
    // Set by a table the purse could not cover again: the next menu opens on the notice.
    static inline bool noticeOnStart = false;
    // The coin burst.
    CoinBurst* CoinExplosion = nullptr;
    // Releases of the back key counted toward an exit: 0, 1 or 2.
    unsigned exitCount = 0;

    // 0, 1, 2: play with two, three or four players at the chooser's stake; 3: exit.
    void OnClick(int choice);
    // Whether the purse covers the stake 80 times over.
    static bool CanPlay(int points);
    void DoExit();
    void disableDoubleClick();
    void showTryMoreAppPopUp(bool state);
    void ShowCoinExplosion();
    void RateUs();

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    eng::Routine resetLater();
    eng::Routine burst();
    eng::RoutineHandle reset_;
    eng::RoutineHandle burst_;
};

}  // namespace rummy
