#pragma once
// The table of one game as one value: the seats' hands as groups of cards, the stock, the open
// (waste) pile, the joker, the turn and its phase, the declaration, the stake and the seat count.
// Copy it, compare it, print it, read the print back, and advance it with apply(move); every rule
// the table enforces is here, so a solver, a sampling opponent, a replay that jumps to a turn and
// a simulator without pictures can all stand on it. Nothing here draws or reads a global: the
// layer check keeps this folder to the rules and the random streams.
//
// Cards are held by value (CardValue copies, the wild mark included), so a copy shares nothing
// with the table it came from.
//
// The turn: the human (the last seat) plays first, then seats 1, 2, ... in order. A turn is a
// draw (stock or open pile) and a discard; a seat may declare instead of discarding, giving up
// one card or none, or before its draw with a hand that already counts nothing. When the stock is
// empty at the end of a turn the open pile is turned over into it (its top card, the last
// discard, first) and the top card of the new stock opens the pile again. After a declaration
// every other seat shows its hand; then the game is over and settle() says what each seat pays.
// A seat may drop (the variant tables say when and what it costs): the turn passes it by from
// then on, and the last seat left in play wins with nothing to show.
//
// Text form (print() and parse()):
//
//   table players 3 stake 10 turn 3 phase draw winner 0 turns 0
//   joker 7H*
//   stock 79: 5D 2C* ...                 (top first)
//   waste 1: 9S                          (bottom first, top last)
//   seat 1
//     group: 2C 3C 4C
//     loose: 5H 7H*
//   seat 3 shown                         (or "dropped", or both)
//
// Moves print as "SEAT VERB ..." ("3 draw stock", "3 discard 7H", "3 group 2C 3C 4C",
// "3 move 7H to 2", "3 arrange 2C 3C 4C | 9H KD", "3 declare 7H", "1 show", "2 pass", "2 drop"); a card may
// name the group it is taken from ("7H@2", "7H@loose") where the hand holds its twin elsewhere.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "rules/card_value.h"
#include "rules/deal.h"
#include "rules/deck.h"
#include "rules/enums.h"
#include "rules/fixed_list.h"
#include "rules/match_rules.h"
#include "rules/meld.h"

namespace rummy {

// Cards of a full game: kDeckCount packs.
inline constexpr int kTableCards = kDeckCount * Deck::kPackSize;
// Most cards one hand holds: 13, one more between the draw and the discard, and room for a
// hand read from a text that holds a few more (refused by nothing but the room).
inline constexpr int kMaxSeatCards = kMaxGroupCards;

// Same suit, rank and wild mark.
inline bool sameCard(const CardValue& a, const CardValue& b) {
    return a.suit == b.suit && a.rank == b.rank && a.isJoker() == b.isJoker();
}

using SeatCards = FixedList<CardValue, kMaxSeatCards>;
using GroupSizes = FixedList<std::uint8_t, kMaxSeatCards>;

// One seat's hand: its groups as they lie, left to right, then the cards in no group.
struct SeatHand {
    SeatCards cards;  // group 1's cards, group 2's, ..., then the loose ones
    GroupSizes groups;
    // Declared or showed its hand: it holds still from then on.
    bool shown = false;
    // Gave up the hand (the variant tables' drop, or a seat out of the match): its cards are out
    // of play and the turn passes it by.
    bool dropped = false;
    bool inPlay() const { return !dropped; }

    int size() const { return cards.size(); }
    int groupCount() const { return groups.size(); }
    // Cards of group g (0-based), in the order they lie.
    std::span<const CardValue> group(int g) const;
    std::span<const CardValue> loose() const;
    // Index into `cards` where group g starts; groupCount() gives where the loose cards start.
    int groupStart(int g) const;
    // Group (0-based) of the card at `index`, -1 for a loose card.
    int groupOf(int index) const;

    friend bool operator==(const SeatHand& a, const SeatHand& b);
};

enum class TurnPhase : int { Draw = 0, Discard = 1, Showing = 2, Over = 3 };
std::string_view phaseName(TurnPhase p);

struct TableMove {
    enum class Kind : int {
        DrawStock,
        DrawWaste,
        Group,     // cards: they leave their groups and lie as a new group at the right end
        MoveCard,  // cards[0] to group toGroup (1-based, as the groups lie now; 0 a new group)
        Arrange,   // cards with groups: the whole hand laid out again (its cards, any order)
        Discard,   // cards[0]
        Declare,   // cards[0] given up, or no card
        Show,
        Pass,  // both piles empty: the turn goes by without a draw
        Drop,  // the seat gives up the hand (before its draw, when it is its turn)
    };
    Kind kind = Kind::Pass;
    int seat = 0;
    SeatCards cards;
    // Per card of `cards`: the group it is taken from (1-based), -1 loose, 0 wherever it is first
    // found (group order, then the loose cards).
    FixedList<std::int8_t, kMaxSeatCards> from;
    GroupSizes groups;  // Arrange: the sizes of the new groups; cards past them lie loose
    int toGroup = 0;    // MoveCard

    static TableMove drawStock(int seat) { return make(Kind::DrawStock, seat); }
    static TableMove drawWaste(int seat) { return make(Kind::DrawWaste, seat); }
    static TableMove discard(int seat, const CardValue& card, int fromGroup = 0);
    static TableMove declare(int seat) { return make(Kind::Declare, seat); }
    static TableMove declare(int seat, const CardValue& giveUp, int fromGroup = 0);
    static TableMove show(int seat) { return make(Kind::Show, seat); }
    static TableMove pass(int seat) { return make(Kind::Pass, seat); }
    static TableMove drop(int seat) { return make(Kind::Drop, seat); }
    static TableMove group(int seat, std::span<const CardValue> cards);
    static TableMove moveCard(int seat, const CardValue& card, int toGroup, int fromGroup = 0);
    // `layout`: the groups, each its cards; `loose` the cards in none.
    static TableMove arrange(int seat, const std::vector<std::vector<CardValue>>& layout,
                             std::span<const CardValue> loose = {});

    std::string text() const;
    // nullopt for a text that is no move; `why` says what is wrong with it.
    static std::optional<TableMove> parse(std::string_view text, std::string* why = nullptr);

    friend bool operator==(const TableMove& a, const TableMove& b);

  private:
    static TableMove make(Kind k, int seat) {
        TableMove m;
        m.kind = k;
        m.seat = seat;
        return m;
    }
};

// What apply() did: ok, or refused with the reason (and the table left as it was).
struct MoveResult {
    std::string refused;  // empty when the move was made
    explicit operator bool() const { return refused.empty(); }
};

class TableModel {
  public:
    int players = 0;  // seats 1..players; the human has the last
    int stake = 0;
    int turn = 0;  // the seat to play, or the seat whose turn was last ended after a declaration
    TurnPhase phase = TurnPhase::Draw;
    int winner = 0;  // the declarer's seat; 0 before a declaration
    int turns = 0;   // turns ended so far
    std::optional<CardValue> joker;
    FixedList<CardValue, kTableCards> stock;  // top first
    FixedList<CardValue, kTableCards> waste;  // bottom first, the open card last
    std::array<SeatHand, kMaxSeats> seats{};  // seat k at k - 1

    // A game dealt from `deck` as the dealer deals it (dealGame): each seat's thirteen cards lie
    // loose in the order they came; the human (the last seat) is to draw. The deck is used up.
    static TableModel deal(Deck& deck, int players, int stake);
    // The same from `kDeckCount` fresh packs shuffled with `rng`, as the dealer's deck is.
    static TableModel deal(eng::RandomStream& rng, int players, int stake);

    SeatHand& hand(int seat) { return seats[seat - 1]; }
    const SeatHand& hand(int seat) const { return seats[seat - 1]; }
    int humanSeat() const { return players; }
    bool over() const { return phase == TurnPhase::Over; }
    // The open card, if the pile has one.
    const CardValue* openCard() const { return waste.empty() ? nullptr : &waste.back(); }

    // Makes the move if the table allows it; otherwise leaves everything as it was and says why.
    MoveResult apply(const TableMove& move);
    // Whether apply() would make it (apply on a copy).
    MoveResult check(const TableMove& move) const;
    // The moves of the turn that the table allows now: the draws (or the pass), each discard,
    // each declaration, the shows. Arrangements are left out (a hand has too many).
    std::vector<TableMove> legalMoves() const;

    // Classification and points of group g of a seat, as the hand's rules count them.
    MeldResult groupMeld(int seat, int g) const;
    // The seat's points as they lie (the cards outside melds once the groups hold the required
    // melding, otherwise every card, at most 80); the declarer's are 0.
    int points(int seat) const;
    // Every seat's points, seat k at k - 1.
    std::vector<int> allPoints() const;
    // The settlement of a game that is over, against the human's purse.
    Settlement settle(std::int64_t purse) const;

    std::string print() const;
    // nullopt for a text that is not a table; `why` names the line that is wrong.
    static std::optional<TableModel> parse(std::string_view text, std::string* why = nullptr);

    friend bool operator==(const TableModel& a, const TableModel& b);

  private:
    void endTurn();
    // The next seat after `seat` still in play.
    int nextInPlay(int seat) const;
    // Every seat in play has shown (or declared).
    bool allShown() const;
    MoveResult takeCards(SeatHand& h, const TableMove& m, SeatCards& taken) const;
};

}  // namespace rummy
