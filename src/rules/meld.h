#pragma once
// The meld rules of one group of cards, over card values. The human's CardGroup and the bots'
// BotCardGroup both classify through these functions; `GroupRules` selects the few display
// differences between the two. Nothing here allocates: lists live in fixed buffers of
// kMaxGroupCards (a hand never holds more than 14 cards). A group larger than that is not
// classified (DeadWood, shown as sorted) rather than overrunning a buffer.
//
// Terms: a natural card has isJoker() false; a joker is a printed or a wild joker.
// Functions named after the group's methods take the group's cards in group order.
#include <cstdint>
#include <span>

#include "rules/card_value.h"
#include "rules/enums.h"
#include "rules/fixed_list.h"

namespace rummy {

inline constexpr int kMaxGroupCards = 16;

using CardSpan = std::span<CardValue* const>;
using CardList = FixedList<CardValue*, kMaxGroupCards>;
using SeqList = FixedList<CardValue, kMaxGroupCards>;

// The human's groups and the bots' groups differ only in where CanBeRun shows the ace (and the
// human's writes a log line).
enum class GroupRules { Hand, Bot };

// Which card of the sorted group sits at each display position. Moves follow the screen's
// "set sibling index" rule: the card is taken out and put back at the position, the cards in
// between shift by one.
struct DisplayOrder {
    std::uint8_t slot[kMaxGroupCards];  // only [0, count) is ever read
    int count = 0;

    // Index (into the sorted group) of the card shown at display position `pos`; positions
    // past `count` (an oversized group) show the card with that index.
    int at(int pos) const { return pos < count ? slot[pos] : pos; }
    // Display position of the card with sorted index `index`.
    int positionOf(int index) const;
    void reset(int n);
    void moveTo(int index, int pos);
};

// Outcome of classifying one group: what CardGroup keeps in `meld` and `points`, and the order
// to show the cards in (the stripe's colour is the view's, ui/meld_colours.h).
struct MeldResult {
    Meld meld = Meld::None;
    int points = 0;
    int cards = 0;
    DisplayOrder display;
    bool isMeld() const { return rummy::isMeld(meld); }
};

// --- Evaluation ------------------------------------------------------------------------------

// Sorts in place ascending by suit, then rank (IsGreterThan); stable, so equal twins keep
// their order. Display position i is index i afterwards.
void SortCards(std::span<CardValue*> group);
// Sorts, then classifies: the group's update minus removing an empty group.
MeldResult updateGroup(std::span<CardValue*> group, GroupRules rules = GroupRules::Hand);
// Classifies a sorted group: pure run (ace high or low) > run with jokers > set > set with
// jokers > dead wood, the first that holds decides.
MeldResult CheckMeld(CardSpan group, GroupRules rules = GroupRules::Hand);
// The same classification worked through the card values by the rules below, one at a time:
// the plain form CheckMeld's one-read scan speeds up, taken for values no deck deals (and by
// the test that holds the two to the same answers).
MeldResult checkMeldGeneral(CardSpan group, GroupRules rules = GroupRules::Hand);
// Sum of GetPoints of all cards, whatever the classification.
int CountPoints(CardSpan group);

// 3+ cards, each the suit of the one before and one rank higher (joker flag ignored).
bool IsPureRun(CardSpan group);
// 3+ cards 2, 3, ..., ace of one suit in sort order; then the ace is shown first.
bool IsRunWithAce(CardSpan group, DisplayOrder* display = nullptr);
// 3+ cards whose jokers exactly fill the gaps of a one-suit run of its naturals (or jokers
// only). On success the run is shown in its order: each joker in its gap, an ace-led run with
// its ace first (Bot: only when the first natural is 9 or lower, else the ace stays last and
// the other naturals keep their sort order). The display is left alone on failure.
bool CanBeRun(CardSpan group, GroupRules rules = GroupRules::Hand, DisplayOrder* display = nullptr);
// 3+ cards of one rank, no two equal (jokers count by their own value).
bool IsSet(CardSpan group);
// 3+ cards: one natural plus jokers, jokers only, or naturals of one rank without twins plus
// at least one joker.
bool canBeSet(CardSpan group);
// The bots' spelling of the same rule.
inline bool CanBeSet(CardSpan group) {
    return canBeSet(group);
}

// --- Queries ---------------------------------------------------------------------------------

CardList getNonJokerCards(CardSpan group);
CardList getJokersCards(CardSpan group);
int getJokersCount(CardSpan group);
// More than one card of `hand` equals cv.
bool hasDuplicateCards(const CardValue& cv, CardSpan hand);
// Some card of `hand` equals cv.
bool hasThisCard(const CardValue& cv, CardSpan hand);
// Lowest / highest card, moving from the first card only within its suit; nullptr if empty.
CardValue* GetMinCard(CardSpan hand);
CardValue* GetMaxCard(CardSpan hand);
// Like GetMaxCard, but never moving onto a card equal to cv (the first card is the start
// even when it equals cv).
CardValue* GetMaxCardLessThan(CardSpan hand, const CardValue& cv);
// The run from min to max in min's suit that a group of `groupSize` cards would need, at least
// groupSize entries: ace low when the highest other card of `hand` (GetMaxCardLessThan) is
// below 10, ace high otherwise; padded at the top, then below the lowest once past the ace.
// Empty when min and max differ in suit. The human group passes its naturals as `hand`, the
// bots' GetPossibleSeqFrom passes the whole group.
SeqList GetSeqFrom(const CardValue& min, const CardValue& max, CardSpan hand, int groupSize);

}  // namespace rummy
