#pragma once
// Plays the human's seat by itself (`rummy --autopilot`): it presses what a person would press
// (the draw buttons, taps on cards, the group, discard and declare buttons) and chooses its
// moves with the bots' rules, through a shadow BotHand dealt the same cards each time it has to
// decide. Between steps it waits a short while of game time, so a watched game can be followed.
#include <memory>
#include <vector>

#include "bots/expert_mind.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace rummy {

class BotHand;
class Card;
class CardValue;
class User;

// Something for the player to do: show the hand after another's declaration, draw, or discard.
bool playerMayAct();
// Nothing is moving: the dealt hand revealed and sorted, the joker turned, no card flying.
bool handSettled();

class Autopilot final : public eng::Behaviour {
  public:
    // Set by --autopilot before the game scene is built.
    static inline bool enabled = false;
    // Plays as the expert opponent would (an ExpertMind fed by the table as each turn ends, the
    // hand grouped by the solver) instead of by the bots' rules: rummy-tool simulate's
    // --player-level 2, to set the expert against the other levels at a table of two.
    static inline bool expert = false;
    // Game time between two steps of a turn.
    float thinkSeconds = 0.35f;

    // Decisions made so far (tests and the simulator read them).
    int draws = 0, discards = 0, declarations = 0, regroups = 0;
    // Steps that found the button they wanted hidden (the button rules and the autopilot
    // disagree); 0 in a sound game.
    int hiddenPresses = 0;

  protected:
    void start() override;
    void onDestroy() override;

  private:
    eng::Routine play();
    // A shadow hand of the human's cards, arranged as a bot arranges its dealt hand; with
    // `drawn`, that card then joins it as a bot's drawn card does.
    std::unique_ptr<BotHand> shadowOf(User& user, CardValue* drawn);
    // Regroups the human's hand into the shadow's groups, group by group.
    void mirror(User& user, BotHand& shadow);
    // Taps a button of the hand; false, counted in hiddenPresses, when it is not shown (a
    // person could not press it either). The next pass then decides again.
    bool press(eng::Button* button);
    // The expert's shadow: the human's cards grouped by the solver (of 14, the best after a
    // throw, with the card thrown alone).
    std::unique_ptr<BotHand> solvedShadowOf(User& user);
    std::vector<int> facesOf(const User& user) const;

    std::unique_ptr<ExpertMind> mind_;
    eng::Subscription seenSub_, jokerSub_;
    int taken_ = -1;  // the open card's face taken this turn, -1 after a stock draw

    std::vector<Card*> mirrored_;
    // The shadow the draw was chosen with, and what it was arranged from: the shadow with the
    // drawn card starts from the same arrangement when the same cards, in the same order and
    // with the same marks, are held at the same turn.
    struct Dealt {
        const CardValue* value;
        int suit, rank;
        bool joker;
        bool operator==(const Dealt&) const = default;
    };
    std::unique_ptr<BotHand> beforeDraw_;
    std::vector<Dealt> beforeDealt_, dealtNow_;
    int beforeTurn_ = -1;
};

}  // namespace rummy
