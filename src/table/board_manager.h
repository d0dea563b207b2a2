#pragma once
// The match of one game scene: the seated players, whose turn it is, the declaration and its
// winner, the turn loop with its waits, the end of the game (the shows, the score board, the
// games-played count and the rate-us prompt) and the start of another game.
//
// Seat k is at index k - 1 of Players: the computer opponents first in seat order, the human
// last (seat noOfPlayer). The stake `betPoints` and the seat count (Dealer::noOfPlayer) are
// statics that outlive the scene; everything else is rebuilt when the scene reloads.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "model/table_model.h"
#include "rules/deck.h"
#include "rules/variants.h"
#include "table/table_ports.h"
#include "table/table_state.h"

namespace rummy {

class Opponent;
class User;

class BoardManager : public eng::Behaviour {
  public:
    static BoardManager* instance;
    // The stake: coins per point of a hand.
    static inline int betPoints = 10;
    // A deck in a chosen order for the next deal instead of a shuffled one (scripted checks and
    // tests); used once.
    static inline std::optional<Deck> preparedDeck;
    // A new game needs this many times the stake in the purse.
    static constexpr int kRestartFactor = 80;
    static constexpr float kShowSeconds = 1.2f;        // between the bots' shows, real time
    static constexpr float kScoreBoardSeconds = 1.0f;  // before the score board, real time

    // The variant table the scene plays (nullptr: the points game as it always was), set
    // before the scene loads; for a pool or deals match, its standing before this hand, whose
    // out seats sit the hand out.
    static inline const VariantRules* variant = nullptr;
    static inline std::optional<MatchStanding> match;
    // The opponents' level, for their drop rule (the bots' own setting, set by the scene).
    static inline int opponentLevel = 0;

    // --- state
    std::vector<eng::Node*> Players;  // seat k at k - 1
    int currentTurn = 0;
    bool isDecalred = false;
    int winner = 0;

    // --- scene parts
    eng::Label* betPointsText = nullptr;
    eng::Label* userCoinsText = nullptr;
    eng::Node* rateUsPopup = nullptr;
    eng::Node* warningPopup = nullptr;
    eng::Node* discardTransform = nullptr;
    // The screen's root object, named "Canvas": declaration banners fly to its position.
    eng::Node* canvas = nullptr;
    // The declaration banner template: builds a banner under the given parent.
    std::function<eng::Node*(eng::Node& parent)> declareBannerTemplate;

    // --- the players
    User* user() const;
    // The computer opponent of a seat below the human's, or nullptr.
    Opponent* opponent(int seat) const;
    int seats() const { return static_cast<int>(Players.size()); }

    void OnCardDealt();
    eng::Routine StartGame();
    // Settles a game that is decided and shown (the score board, the purse, the counters, the
    // log); the turn loop calls it a second after the last show, a stop of the app at once.
    // False when the game is not there yet or was settled already.
    bool FinishGame();
    void ChangeTurn();
    void SetupComplete();
    void OnRestartClick();
    // What the next-game button does at a pool or deals table instead (the match's next hand,
    // its rejoin or its result board), set by the scene.
    std::function<void()> onNextHand;
    static std::string GetStringFromCoin(std::int64_t pcoins);
    eng::Node* makeDeclareBanner(eng::Node* parent);

    // --- the drop (variant tables only)
    // Whether the seat holds cards in this hand: not out of the match, not dropped.
    bool inHand(int seat) const;
    int seatsInHand() const;
    // Whether the seat may give up the hand now: its turn, before its draw, at a table that
    // allows it with this many seats in.
    bool canDrop(int seat) const;
    // How a drop by the seat now would count (first before its first draw, then middle).
    DropKind dropKindFor(int seat) const;
    int dropCostFor(int seat) const;
    // The seat gives up the hand: its cards leave the game; the last seat left wins it.
    void dropSeat(int seat);
    DropKind droppedAs(int seat) const;
    // The points the seat counts at the score board: a drop's cost, else its hand's.
    int countedPoints(int seat) const;
    // Raised with the seat after it dropped.
    eng::Event<int> onDropped;
    // Turns the seat has played in this hand.
    int ownTurns(int seat) const;

    // True once the turn loop has reached its end (after the score board and the counters).
    bool gameOver() const { return gameOver_; }
    // Turns played so far (each TurnHandler that ended).
    int turnsPlayed() const { return turns_; }
    // Raised after each turn, before the stock is refilled: the game's log, the simulation's
    // invariants and tests listen side by side, each holding its own subscription.
    eng::Event<> onTurnEnded;
    // Raised once the game is settled (the score board shown), just before gameOver() turns true.
    eng::Event<> onGameSettled;
    // A recorded game played back: it pays nothing, counts no game, advances no goal and shows
    // no advertisement. Set by the scene before the first frame.
    bool playback = false;
    // The played-back game's purse before its deal, which its score board settles against
    // without paying; -1 when the log does not say.
    std::int64_t playbackPurse = -1;

    // What the scene above answers for the table (set while the scene is built; tests set it).
    TablePorts ports;

    // --- the table as one value
    // Dealt from the dealer's deck when the deal starts and advanced by every move the players
    // make on screen (the human's hand, and the bots through their table port), so it holds
    // what the screen shows: what a thinking opponent, the state dump or a check reads.
    const TableModel& model() const { return model_; }
    bool modelDealt() const { return modelDealt_; }
    // Makes a move of the screen on the model. A move the model refuses is written to the log
    // and counted (a screen and a model that part are a fault), and left out.
    bool applyToModel(const TableMove& move);
    // Lays the seat's hand out on the model as it lies on screen; `alsoHeld`, a card the screen
    // has let go of already (a bot's discard in flight), is laid with it, loose.
    void syncModelHand(int seat, const CardValue* alsoHeld = nullptr);
    // The moves made on the model since the last turn ended (read while onTurnEnded is raised).
    const std::vector<TableMove>& turnMoves() const { return turnMoves_; }
    int modelRefusals() const { return modelRefusals_; }
    const std::string& firstModelRefusal() const { return firstRefusal_; }
    // "" when the model holds the screen's cards (each hand, the piles, the joker), else the
    // first difference. An empty stock not yet turned over on screen is taken as turned over.
    std::string modelDifference() const;
    // A seat's groups and loose cards as they lie on screen (names and points left out).
    SeatSnapshot seatOnScreen(int seat) const;

  protected:
    // The scene hands its parts over after adding the behaviour, so they are used from start().
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    eng::Subscription dealtSub_;
    bool gameOver_ = false;
    bool settling_ = false;
    bool started_ = false;
    int turns_ = 0;
    std::vector<DropKind> dropped_;  // seat k at k - 1; sized at the first turn
    std::vector<int> ownTurns_;
    void sizeSeats();
    // An opponent's drop rule, before its turn; true when it dropped.
    bool opponentDropsNow(int seat);
    TableModel model_;
    std::vector<TableMove> turnMoves_;
    bool modelDealt_ = false;
    int modelRefusals_ = 0;
    std::string firstRefusal_;
};

}  // namespace rummy
