#pragma once
// The value of one card. Values are shared by reference: the Deck of a game owns every value
// (see deck.h) and hands, groups, piles and screen cards hold non-owning `CardValue*`, so
// marking a value as a joker marks it wherever it is shown or held.
#include <string>
#include <string_view>

namespace rummy {

// Suit codes; 0 is the printed joker's.
enum SuitCode : int { kJokerSuit = 0, kClub = 1, kDiamond = 2, kHeart = 3, kSpade = 4 };
// Rank codes: 0 printed joker, 2..10, 11 jack, 12 queen, 13 king, 14 ace (the ace is never 1).
enum RankCode : int { kJokerRank = 0, kJack = 11, kQueen = 12, kKing = 13, kAce = 14 };

class CardValue {
  public:
    int suit = 0;
    int rank = 0;

    CardValue() = default;  // the blank value: suit 0, rank 0, not a joker
    CardValue(int s, int r) : suit(s), rank(r) {}
    // Printed jokers are jokers from the moment they are made.
    static CardValue printedJoker() {
        CardValue v(kJokerSuit, kJokerRank);
        v._isJoker = true;
        return v;
    }

    // True for a printed joker, and for every card of the wild rank once the joker is turned.
    bool isJoker() const { return _isJoker; }
    void setIsJoker(bool on) { _isJoker = on; }

    // Sort order of a group: 2 / -2 when this suit is greater / smaller; within a suit
    // 1, 0, -1 by rank. The joker flag plays no part.
    int IsGreterThan(const CardValue& cv) const {
        if (suit != cv.suit) return suit > cv.suit ? 2 : -2;
        if (rank == cv.rank) return 0;
        return rank > cv.rank ? 1 : -1;
    }
    // Same suit and rank; the joker flag is ignored (two packs give equal twins).
    bool equals(const CardValue& cv) const { return suit == cv.suit && rank == cv.rank; }
    // 0 for any joker, the number for 2..9, 10 for ten to ace.
    int GetPoints() const {
        if (suit == kJokerSuit || _isJoker) return 0;
        return rank < 10 ? rank : 10;
    }
    // A wild joker: an ordinary card marked as joker (shows its own face with the badge).
    bool isWildJoker() const { return _isJoker && suit != kJokerSuit; }

  private:
    bool _isJoker = false;
};

// Diagnostic name texts (the player never sees them).
// getSuit: 1 "Club", 2 "Diamond", 3 "Heart", 4 "Spade", anything else its decimal digits.
std::string getSuit(int suit);
// getRank: 0 "Joker", 11 "Jack", 12 "Queen", 13 "King", 14 "Ace", 15 "<color=red>NC</color>",
// anything else its decimal digits.
std::string getRank(int rank);
// The same name without building a string (`digits` holds the text of a number).
std::string_view rankName(int rank, char (&digits)[12]);

// Index of a card's face in a face set: clubs 0..12, diamonds 13..25, hearts 26..38,
// spades 39..51, the joker face 52; -1 (no picture) for a suit outside 0..4.
constexpr int cardFaceIndex(int suit, int rank) {
    switch (suit) {
        case kJokerSuit:
            return 52;
        case kClub:
            return rank - 2;
        case kDiamond:
            return rank + 11;
        case kHeart:
            return rank + 24;
        case kSpade:
            return rank + 37;
        default:
            return -1;
    }
}

}  // namespace rummy
