#pragma once
// The back-key quit confirmation of scenes that have no quit panel of their own: the back key
// freezes the scene's game time and shows the panel; Yes goes back to the main menu, No
// resumes exactly where the scene stood. The app never quits from here.
#include "engine/components.h"
#include "engine/node.h"

namespace rummy {

class WindowManager final : public eng::Behaviour {
  public:
    eng::CanvasGroup* QuitCanvas = nullptr;

    void DoQuit();
    void DoConfirmQuitYes();
    void DoConfirmQuitNo();
    bool showing() const { return QuitCanvas && QuitCanvas->alpha > 0; }

  protected:
    void awake() override { DoConfirmQuitNo(); }
    void update() override;
};

}  // namespace rummy
