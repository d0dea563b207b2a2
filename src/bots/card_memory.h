#pragma once
// What a player at the table can know of the cards without seeing a hidden one: the faces that
// came up (the open card, every throw, the turned joker), who took which open card, who passed
// on which, and the stock's order once it was made again from the open pile (face down, but in
// the order the pile lay). Faces are kept, never card objects: an object that has left sight
// could be read later, when it is hidden again.
//
// Faces are cardFaceIndex numbers: 0..51 the ordinary faces, 52 the printed joker.
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "rules/card_value.h"
#include "rules/deal.h"

namespace rummy {

inline constexpr int kFaces = 53;
inline constexpr int kPrintedJokerFace = 52;

using FaceCounts = std::array<std::uint8_t, kFaces>;
using FaceSet = std::bitset<kFaces>;

inline int faceOf(const CardValue& cv) {
    return cardFaceIndex(cv.suit, cv.rank);
}
inline int faceSuit(int face) {
    return face == kPrintedJokerFace ? kJokerSuit : face / 13 + 1;
}
inline int faceRank(int face) {
    return face == kPrintedJokerFace ? kJokerRank : face % 13 + 2;
}
// Copies of a face in the game's packs: two of each ordinary face, four printed jokers.
int facesDealt(int face);

// One seat's turn as everyone at the table saw it.
struct SeenTurn {
    int seat = 0;
    bool tookOpen = false;  // the open card; otherwise the stock
    int taken = -1;         // the open card's face when it was taken
    int thrown = -1;        // the face thrown, -1 for none
    // The stock ran out with this turn and is made again from the open pile, all but its top.
    bool refilled = false;
};

class CardMemory {
  public:
    // A new game at a table of `seats`, remembered by the player in seat `self`.
    void start(int seats, int self);
    void setWild(int rank) { wildRank_ = rank; }
    // The first open card, turned after the deal.
    void opened(int face);
    void saw(const SeenTurn& turn);

    int seats() const { return seats_; }
    int self() const { return self_; }
    int wildRank() const { return wildRank_; }
    bool isJoker(int face) const {
        return face == kPrintedJokerFace || (face >= 0 && faceRank(face) == wildRank_);
    }
    // The seat after `seat`, the one that may take its throw.
    int nextSeat(int seat) const { return seat % seats_ + 1; }

    // The open pile, bottom first.
    const std::vector<int>& pile() const { return pile_; }
    // The stock from its next card, as far as it is known (after a refill).
    const std::deque<int>& knownStock() const { return stock_; }
    // Faces `seat` is known to hold: open cards it took, stock cards known when it drew them,
    // less what it threw since.
    const FaceCounts& held(int seat) const { return held_[seat]; }
    int heldCount(int seat) const;
    // Faces `seat` threw, or left lying when it could have taken them.
    const FaceSet& unwanted(int seat) const { return unwanted_[seat]; }

    // Copies of each face whose place is not known: not in `hand` (the player's own faces), not
    // on the open pile, not in the known stock, not in a hand known to hold it.
    FaceCounts unseen(std::span<const int> hand) const;

  private:
    void forget(int seat, int face);

    int seats_ = 2, self_ = 1, wildRank_ = 0;
    std::vector<int> pile_;
    std::deque<int> stock_;
    std::array<FaceCounts, kMaxSeats + 1> held_{};
    std::array<FaceSet, kMaxSeats + 1> unwanted_{};
};

}  // namespace rummy
