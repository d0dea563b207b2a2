#pragma once
// Hand-level rules of the human player, over the classified groups of the hand and its
// ungrouped cards. The screen User gathers a HandGroup per CardGroup (its cards, meld and
// points) and calls these; it then shows the points, the indicators and the declare button.
#include <span>

#include "rules/meld.h"

namespace rummy {

// Points of a hand never exceed this.
inline constexpr int kMaxHandPoints = 80;

// One classified group of the hand.
struct HandGroup {
    CardSpan cards;
    Meld meld = Meld::None;
    int points = 0;
    bool isMeld() const { return rummy::isMeld(meld); }
};

// The turn as the hand sees it.
struct HandTurn {
    bool myTurn = false;          // the match's currentTurn is this player's seat
    bool canDiscardCard = false;  // between the draw and the discard (14 cards)
    bool declared = false;        // this player has declared
    bool otherDeclared = false;   // another player has declared (the match's isDecalred)
};

struct RequiredMelding {
    bool pure = false;                        // at least one PrimeRun
    int runs = 0;                             // PrimeRun and SecondRun groups
    bool second = false;                      // runs >= 2
    bool required = false;                    // pure and second: sets never count
};

RequiredMelding hasRequiredMelding(std::span<const HandGroup> groups);

// The right to declare on `turn`, given the hand's freshly counted `points`: before the draw
// only with 0 points; after it when at most one card lies outside the melds.
bool canDeclare(std::span<const HandGroup> groups, CardSpan loose, const HandTurn& turn,
                int points);

// The declare button shows when the player may declare with the required melding and has not
// declared, or when someone else declared and this player has not yet.
bool declareButtonVisible(bool canDeclare, bool requiredMelding, const HandTurn& turn);

struct HandPoints {
    int points = 0;  // capped at kMaxHandPoints; shown as its decimal text
    RequiredMelding melding;
    bool canDeclare = false;
    bool declareButton = false;
};

// With the required melding only the non-meld groups and the loose cards count, otherwise
// every card; the total is capped at 80. Writes "You Can Declare Game Now" when the player may
// declare.
HandPoints CalculatePoints(std::span<const HandGroup> groups, CardSpan loose, const HandTurn& turn);

// A card in a meld group; `group` is the card's group, nullptr for a loose card.
inline bool isPartOfMeld(const HandGroup* group) {
    return group && group->isMeld();
}

// The card given up at declaration: the one natural card outside the melds, if there is
// exactly one. `group` is its index in `groups` (-1 for a loose card), `index` its position
// there; card is nullptr when there are none or several.
struct UnmeldedCard {
    CardValue* card = nullptr;
    int group = -1;
    int index = -1;
};
UnmeldedCard findUnmeldedCard(std::span<const HandGroup> groups, CardSpan loose);

}  // namespace rummy
