#pragma once
// The best arrangement of a hand: the grouping of its cards that leaves the fewest points as the
// hand's rules count them (CalculatePoints: the cards outside melds when the groups hold a pure
// sequence and a second sequence, otherwise every card, at most 80), and for a hand after the
// draw the card to give up that leaves the fewest.
//
// Exact, not a heuristic: every grouping the meld rules classify is weighed (tests hold it to a
// search over all partitions of the hand). Pure functions over card values; nothing is drawn
// and nothing is allocated. A 13-card hand takes a few microseconds (bench/solver_bench.cpp).
//
// Used by the table's hint and by anything that needs to know how good a hand is
// (bestPoints is the cheap form). The answer assumes hands a deal makes: every card of the
// wild rank is a joker, at most 14 cards. A larger hand is not arranged (one dead-wood group).
#include <array>
#include <span>

#include "rules/fixed_list.h"
#include "rules/hand_rules.h"
#include "rules/meld.h"

namespace rummy {

// Most cards a hand can hold: 13, and one more between the draw and the discard.
inline constexpr int kMaxArrangedCards = 14;

// One group of an arrangement, its cards sorted (SortCards) and classified by CheckMeld.
struct ArrangedGroup {
    CardList cards;
    Meld meld = Meld::None;
    int points = 0;  // CountPoints of the group
    bool isMeld() const { return rummy::isMeld(meld); }
};

struct Arrangement {
    // The melds (pure sequences first, then other sequences, then sets), then at most one
    // group of the cards left over. Every card of the arranged hand is in exactly one group.
    FixedList<ArrangedGroup, kMaxArrangedCards> groups;
    int points = 0;       // what CalculatePoints counts for these groups: at most 80
    int outside = 0;      // cards in groups that are not melds (jokers included)
    bool pure = false;    // a PrimeRun among the groups
    bool second = false;  // two runs or more (PrimeRun or SecondRun)
    bool required() const { return pure && second; }
    // bestDiscard only: the card given up (not in `groups`) and its index in the hand.
    CardValue* discard = nullptr;
    int discardIndex = -1;

    // Index of the dead-wood group, -1 when every card is in a meld.
    int leftoverGroup() const;
};

// The grouping of all the cards of `hand` with the fewest points. When no grouping reaches the
// required melding (so every card counts), the grouping shown is the one closest to it: a pure
// sequence if there can be one, then the most points in melds.
Arrangement bestArrangement(CardSpan hand);

// One card given up, the rest arranged: the card whose discard leaves the fewest points. Among
// equal answers a natural card goes before a joker, then the arrangement closer to declaring,
// then the card worth more. A hand of one card or none gives up nothing.
Arrangement bestDiscard(CardSpan hand);

// The points alone, without building the groups (a little cheaper).
int bestPoints(CardSpan hand);
int bestPointsAfterDiscard(CardSpan hand);

// How far the best grouping is from a declaration, for weighing hands that both count every
// card: the points of the cards outside its melds, uncapped, and which of the two sequences of
// the required melding it holds. A hand that may declare has deadwood 0, pure and second.
// `weights` (indexed by rank, 2..14) counts a natural card otherwise than by its points, for a
// player that minds how many cards are left out more than what they are worth.
struct HandProgress {
    int deadwood = 0;
    bool pure = false;
    bool second = false;
};
using RankWeights = std::array<int, 15>;
HandProgress bestProgress(CardSpan hand, const RankWeights* weights = nullptr);

}  // namespace rummy
