/*
 * Plays the player's seat from a game log by pressing the same buttons and cards a player would.
 * The play routine loops: it waits until the player may act and the hand is settled, does one step
 * (show, draw, drop, declaration or discard), then looks at the table afresh. update and the
 * turn-ended subscription keep the clocks from which the recorded delays are measured. When the
 * table does not allow what the log says, part notes the reason and the routine falls back to
 * another legal-looking move, so the game still goes on.
 */
#include "app/replay_pilot.h"

#include <algorithm>

#include "app/autopilot.h"
#include "app/game_recorder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "rules/notation.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/user.h"

namespace rummy {

using eng::Routine;

void ReplayPilot::start() {
    if (BoardManager* b = BoardManager::instance)
        turnSub_ = b->onTurnEnded.subscribe([this] {
            const BoardManager* board = BoardManager::instance;
            // Only the first turn end after a declaration sets the time, since the show's recorded
            // delay counts from there.
            if (board && board->isDecalred && declaredAt_ < 0) declaredAt_ = eng::Time::time();
            playerTurn_ = false;
        });
    startRoutine(play());
}

void ReplayPilot::update() {
    // The turn's clock starts the first frame a draw is offered, as the recorder's did.
    const User* u = User::instance;
    const BoardManager* b = BoardManager::instance;
    const bool offered =
        u && b && b->currentTurn == u->playerID && u->canDrawCard && !b->isDecalred;
    // playerTurn_ stays set after the draw until a turn ends, so the clock starts once a turn and
    // is not restarted.
    if (offered && !playerTurn_) {
        playerTurn_ = true;
        turnStart_ = eng::Time::time();
    }
}

// Keeps the first reason only: once the game has left its log, later differences merely follow
// from that one.
void ReplayPilot::part(const std::string& why) {
    if (!parted_.empty()) return;
    parted_ = why;
    eng::Log::write("Replay parted from its log: " + why);
}

double ReplayPilot::until(double since, int ms) const {
    return since + ms / 1000.0 - eng::Time::time();
}

// True means the click was sent, not that it had an effect. A missing or hidden button parts the
// replay, named by the turn in progress, which is the turns played plus one.
bool ReplayPilot::press(eng::Button* button, const char* what) {
    if (button && button->node().activeInHierarchy()) {
        button->click();
        return true;
    }
    const BoardManager* b = BoardManager::instance;
    part("turn " + std::to_string(b ? b->turnsPlayed() + 1 : 0) + ": " + what + " was not offered");
    return false;
}

// Lays the hand out in the recorded groups, or changes nothing and returns false when a named card
// is missing. No groups, or groups that already match, count as done.
bool ReplayPilot::arrange(User& user, const std::vector<std::vector<std::string>>& groups) {
    if (groups.empty() || playerGroups(user) == groups) return true;
    // Every card named must be in the hand, each used once, before anything moves.
    std::vector<std::vector<Card*>> rows;
    // Two packs hold equal cards, so the text alone is not enough: a card named twice must find
    // two different Card objects.
    std::vector<const Card*> used;
    for (const auto& g : groups) {
        std::vector<Card*>& row = rows.emplace_back();
        for (const std::string& text : g) {
            const auto it = std::find_if(user.cardsObj.begin(), user.cardsObj.end(), [&](Card* c) {
                return cardText(*c->cardValue) == text &&
                       std::find(used.begin(), used.end(), c) == used.end();
            });
            if (it == user.cardsObj.end()) {
                const BoardManager* b = BoardManager::instance;
                part("turn " + std::to_string(b ? b->turnsPlayed() + 1 : 0) + ": " + text +
                     " is not in the hand");
                return false;
            }
            used.push_back(*it);
            row.push_back(*it);
        }
    }
    // Each new group goes to the end of the row, so grouping them all in order lays the row
    // as recorded.
    for (const std::vector<Card*>& row : rows) {
        // Cards still selected from before would otherwise join this group.
        user.removeAllSelectedCards();
        for (Card* c : row) c->OnClick();
        user.OnGroupCards();
    }
    user.removeAllSelectedCards();
    return true;
}

Routine ReplayPilot::play() {
    for (;;) {
        const auto ready = [] { return playerMayAct() && handSettled(); };
        co_await eng::until(ready);
        co_await eng::nextFrame();
        // The state can change during the extra frame, so both conditions are checked again before
        // the table is touched.
        if (!playerMayAct() || !handSettled()) continue;
        BoardManager& board = *BoardManager::instance;

        // Another player declared: the recorded show.
        if (board.isDecalred) {
            if (log_.show) {
                const double wait =
                    until(declaredAt_ < 0 ? eng::Time::time() : declaredAt_, log_.show->endMs);
                if (wait > 0) co_await eng::seconds(static_cast<float>(wait));
                if (!playerMayAct()) continue;
                arrange(*User::instance, log_.show->groups);
            }
            press(User::instance->declareButton, "the show");
            if (!User::instance->declared) User::instance->OnDeclared();  // the game must end
            continue;
        }

        const int turn = board.turnsPlayed() + 1;
        const GameLogHumanTurn* h = humanTurnAt(log_, turn);
        // Without a logged turn the seat still plays: it draws from the stock and throws the card
        // it drew, with no recorded waits.
        if (!h) part("turn " + std::to_string(turn) + ": the player's turn is not in the log");

        if (User::instance->canDrawCard) {
            if (h) {
                const double wait = until(turnStart_, h->drawMs);
                if (wait > 0) co_await eng::seconds(static_cast<float>(wait));
                // The table may have moved on during the wait, so nothing seen before it is relied
                // on.
                if (!playerMayAct() || !User::instance->canDrawCard) continue;
            }
            User& u = *User::instance;
            if (h && h->dropped) {
                // Gave the hand up, as the DROP button and its confirmation do.
                if (board.canDrop(u.playerID))
                    board.dropSeat(u.playerID);
                else
                    part("turn " + std::to_string(turn) + ": the table allows no drop");
                continue;
            }
            // If the cards cannot be laid or the button is not there, control falls through to a
            // draw from the stock.
            if (h && h->pile == '-') {
                // Declared before drawing.
                if (arrange(u, h->groups) && press(u.declareButton, "the declaration")) continue;
            }
            const bool waste = h && h->pile == 'W';
            // When the recorded pile is not offered the other one is tried, so the turn can
            // continue.
            if (!press(waste ? u.faceupCardButton : u.newCardButton, "the recorded draw"))
                press(waste ? u.newCardButton : u.faceupCardButton, "a draw");
            if (u.canDrawCard) co_await eng::nextFrame();  // neither pile gave a card
            continue;
        }

        if (h) {
            // Counted from the start of the turn, not from the draw: with drawMs 2000 and endMs
            // 6500 the turn ends 4.5 seconds after the draw.
            const double wait = until(turnStart_, h->endMs);
            if (wait > 0) co_await eng::seconds(static_cast<float>(wait));
            if (!playerMayAct() || !User::instance->canDiscardCard) continue;
        }
        User& u = *User::instance;
        // The declaration below is pressed only if the recorded groups could be laid.
        const bool laid = h && arrange(u, h->groups);
        if (h && h->declared && laid && press(u.declareButton, "the declaration")) continue;
        Card* card = nullptr;
        if (h && !h->discard.empty())
            for (Card* c : u.cardsObj)
                if (cardText(*c->cardValue) == h->discard) card = c;
        if (!card) {
            if (h && !h->declared)
                part("turn " + std::to_string(turn) + ": " + h->discard + " is not in the hand");
            card = u.drawnCard();
        }
        // Last resort after the logged card and the drawn one: the card at the end of the row.
        if (!card && !u.cardsObj.empty()) card = u.cardsObj.back();
        if (!card) continue;
        // The discard must be the only card selected.
        u.removeAllSelectedCards();
        card->OnClick();
        if (press(u.discardCardButton, "the discard")) {
            const auto thrown = [] {
                const User* p = User::instance;
                return !p || p->isPlayed || !p->canDiscardCard;
            };
            // Holds the loop until the throw has taken effect, so the same turn is not played
            // twice; it also ends if the player object is gone.
            co_await eng::until(thrown);
        }
    }
}

}  // namespace rummy
