#pragma once
// A computer opponent as the table sees it: the match starts its turns and asks for its show,
// seating names it, the score board reads its points, name, picture and hand. How an opponent
// plays is not the table's business: the wiring above both (app/game_table.h) answers for the
// bots, on the same object as the bot.
#include <string>
#include <vector>

#include "engine/routine.h"
#include "table/table_state.h"

namespace eng {
class Node;
class Picture;
}  // namespace eng

namespace rummy {

class Opponent {
  public:
    virtual ~Opponent() = default;

    // Starts the opponent's turn; the handle ends with the turn.
    virtual eng::RoutineHandle startTurn() = 0;
    // Whether the opponent has shown its hand after a declaration.
    virtual bool hasDeclared() const = 0;
    // Shows the hand once someone has declared.
    virtual void showHand() = 0;
    // Gives the seat its name and avatar.
    virtual void seatAs(std::string name, int avatar) = 0;

    // The hand's points as last counted.
    virtual int handPoints() const = 0;
    virtual const std::string& name() const = 0;
    // The seat's avatar picture, or nullptr when the seat has none.
    virtual const eng::Picture* avatar() const = 0;
    // The object holding the hand's groups; the score board lays it out for show.
    virtual eng::Node* handNode() const = 0;
    // The hand's groups as they lie, left to right, for the table's state dump.
    virtual void snapshotHand(SeatSnapshot& seat) const = 0;
    // The cards the opponent holds, for its drop rule; none when it cannot say.
    virtual std::vector<CardValue*> heldCards() const { return {}; }
};

}  // namespace rummy
