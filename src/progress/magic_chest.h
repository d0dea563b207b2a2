#pragma once
// The main menu's treasure chest: it fills on a count-down of real seconds, stage by stage
// (ChestRules), and pays its stage when collected from its window. The count-down lives only
// while the menu is shown: `elapsedTime` outlives the menu within a run, the stage lives in the
// store ("lastTimerCollect") and is read once, when the chest is made.
#include <vector>

#include "engine/components.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace rummy {

class CoinBurst;

class MagicChest : public eng::Behaviour {
  public:
    static inline MagicChest* instance = nullptr;
    static constexpr float kCloseSeconds = 2;  // from a collection to the window closing

    eng::Node* Panel = nullptr;
    eng::SpritePtr chestFull, chestEmpty;
    eng::Picture* chest = nullptr;
    eng::Label* infoText = nullptr;
    // One display per stage; each has "Timer/text" and "Coins/text".
    std::vector<eng::Node*> rewardsGameObj;
    eng::Node* TimerButon = nullptr;
    eng::Node* collectButton = nullptr;
    eng::Node* collectWindowButton = nullptr;
    eng::Node* closeWindowButton = nullptr;
    CoinBurst* coinExplosion = nullptr;
    std::vector<int> rewards;
    std::vector<int> minitue;
    int lastCollectTime = 0;
    bool canCollect = false;
    eng::Color currentColor = eng::Color::bytes(0, 255, 240, 255);
    // Whole seconds counted in the current stage, this run.
    static inline int elapsedTime = 0;

    void BegainTimer();
    void timeTick(int time);
    void OnTressureChestFull();
    void OnCollectTreaure();
    // Opens (true) or closes the window.
    void ShowWindow(bool state);

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    eng::Routine bieginTimer(int time);
    eng::Routine ShowAd();
    void closeWindow();
    eng::RoutineHandle timer_;
    eng::RoutineHandle ad_;
};

}  // namespace rummy
