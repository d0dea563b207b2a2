#pragma once
// The table chooser of the main menu: how many sit at the table (the player-count toggles) and
// the stake kept for each table size, raised and lowered by steps that grow with the stake and
// saved in "point2p", "point3p" and "point4p"; and the fixed tables, each with its own stake and
// a purse of 140 times it needed to sit down. The rules are StakeRules (rules/stakes.h).
//
// The stakes and `player` are static: they outlive the menu (the play buttons and the next
// menu read them); each new chooser reloads the stakes from the preferences.
#include <array>
#include <cstdint>
#include <string>

#include "engine/components.h"
#include "engine/node.h"

namespace rummy {

class CustomeTable : public eng::Behaviour {
  public:
    static inline CustomeTable* instance = nullptr;
    static inline int player = 2;
    static inline int twoPlayerPoints = 10;
    static inline int threePlayerPoints = 10;
    static inline int fourPlayerPoints = 10;
    // The step count a raise (+) or lower (−) control passes. At 50 a press from 10 lands on
    // 60, which the rules turn into 50, and the next on 100: from there every press moves the
    // stake on, so holding + climbs through every step size to what the purse covers, and −
    // comes back to 10. A count that divides 50 would keep landing on 60 and cycle 50…59.
    static constexpr int kStepCount = 50;

    // Each stake's text: "250* pt".
    eng::Label* twoPlayerPointText = nullptr;
    eng::Label* threePlayerPointText = nullptr;
    eng::Label* fourPlayerPointText = nullptr;
    // The player-count toggles for 2, 3 and 4 players: the chosen one is shown on.
    std::array<eng::Node*, 3> toggleOn{};

    // A player-count toggle: player = p and the dealer's noOfPlayer = p (2 to 4; others ignored).
    void OnTogggleChange(int p);
    // Raise (value > 0) or lower (value < 0) a stake by value steps, against the purse; shown and
    // saved at once.
    void IncrTwoPlayerPoints(int value);
    void IncrThreePlayerPoints(int value);
    void IncrFourPlayerPoints(int value);

    // Each stake from its preference, 10 when never chosen.
    static void LoadStakes();
    // The stake kept for a table of `players` (2 to 4); 0 for any other count.
    static int stakeFor(int players);

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    void showStakes();
    void showToggles();
};

// One fixed table of the list.
class CustomeTableItem : public eng::Behaviour {
  public:
    std::string title;
    int points = 0;
    std::int64_t minCoins = 0;  // points × 140, set when it starts
    eng::Label* titleText = nullptr;
    eng::Label* pointsText = nullptr;
    eng::Label* minCoinsText = nullptr;
    eng::Button* playButton = nullptr;

    // The play control: with too small a purse only logs; otherwise sets the stake and loads
    // the table with the current number of players.
    void OnSelectClick();

  protected:
    void start() override;
    void update() override;
};

}  // namespace rummy
