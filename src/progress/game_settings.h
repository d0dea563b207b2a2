#pragma once
// The settings panel of the game scene: a panel that slides in and out under its button, and
// the quit confirmation (the back key, the panel's exit button or closing the window). Leaving a
// game before it is decided costs the player's unmelded points times the stake; while the
// confirmation shows, game time stands still.
#include <cstdint>
#include <string>

#include "engine/components.h"
#include "engine/node.h"
#include "engine/render_list.h"
#include "engine/routine.h"

namespace rummy {

// What leaving costs: `points` × `betPoints` while the player holds points and has not
// declared, else nothing.
std::int64_t leavingCost(int points, bool declared, int betPoints);
// The confirmation's text for that cost (the amount marked red).
std::string quitConfirmationText(std::int64_t cost);

class GameSettings final : public eng::Behaviour {
  public:
    static inline GameSettings* instance = nullptr;
    static constexpr const char* kAreYouSure = "Are You Sure You Want To Quit!";
    static constexpr float kSlideSeconds = 0.25f;  // real time: the panel moves at time scale 0

    // The panel is slid in; kept from one game to the next while the app runs.
    static inline bool slideIn = false;

    // The panel that slides, with where it rests when in and when out.
    eng::Node* animator = nullptr;
    eng::Vec3 slidInAt, slidOutAt;
    eng::Picture* settinButtonImage = nullptr;
    eng::SpritePtr slideInImg, slideOutImg;
    eng::Node* Overlay = nullptr;
    eng::Label* warningText = nullptr;
    eng::Node* exit = nullptr;

    void Toggle();
    // Shows the confirmation (the back key, the panel's exit button) and runs OnExitClick.
    void ShowExit();
    // Fills in the confirmation's text, stops game time and hides the banner.
    void OnExitClick();
    void DoConfirmQuitYes();
    void DoConfirmQuitNo();
    bool exitShown() const { return exit && exit->activeSelf(); }
    // The cost shown by the open confirmation.
    std::int64_t pendingCost() const { return cost_; }

    // The window's close button at the table: the first request opens the confirmation, a
    // second one (or Yes after it) leaves as Yes does and quits. False when no game is on.
    static bool OnWindowClose();
    // The app is being stopped (SIGTERM at a logout): at the table it leaves at once as Yes
    // does, so a stop costs what leaving costs; a game already decided and shown is settled
    // first, and a replay costs nothing. False when no game is on.
    static bool OnStop();

  protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void place(bool in, bool animate);
    eng::Routine slide(eng::Vec3 to);
    std::int64_t cost_ = 0;
    bool quitAfterLeaving_ = false;
    bool leaving_ = false;
    eng::RoutineHandle sliding_;
};

}  // namespace rummy
