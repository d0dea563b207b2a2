/*
 * Keeps a running record of where each face lies, built from what the table showed. A game begins
 * with start and opened, after which saw applies one finished turn at a time to the pile, the
 * known stock and the tallies per seat. Turns must arrive in playing order, because each draw is
 * read off the pile and stock the previous turns left behind. From that record unseen works out
 * what is still hidden.
 */
#include "bots/card_memory.h"

#include <algorithm>

namespace rummy {

int facesDealt(int face) {
    return face == kPrintedJokerFace ? 4 : 2;
}

// Wild rank 0 matches no ordinary face, whose ranks begin at 2, so setWild has to come after this
// call.
void CardMemory::start(int seats, int self) {
    seats_ = std::clamp(seats, 2, kMaxSeats);
    self_ = self;
    wildRank_ = 0;
    pile_.clear();
    stock_.clear();
    held_ = {};
    unwanted_ = {};
}

void CardMemory::opened(int face) {
    pile_.clear();
    if (face >= 0 && face < kFaces) pile_.push_back(face);
}

// A seat may throw a card nobody saw it take; the count then stays at 0 instead of wrapping to
// 255.
void CardMemory::forget(int seat, int face) {
    if (held_[seat][face] > 0) --held_[seat][face];
}

int CardMemory::heldCount(int seat) const {
    int n = 0;
    for (std::uint8_t c : held_[seat]) n += c;
    return n;
}

void CardMemory::saw(const SeenTurn& t) {
    if (t.seat < 1 || t.seat > seats_) return;
    const bool other = t.seat != self_;
    if (t.tookOpen) {
        if (!pile_.empty()) pile_.pop_back();
        if (other && t.taken >= 0 && t.taken < kFaces) ++held_[t.seat][t.taken];
    } else {
        // Leaving the open card is saying it is not wanted.
        if (!pile_.empty()) unwanted_[t.seat].set(static_cast<size_t>(pile_.back()));
        // An empty list means the order is unknown and the draw stays hidden. The player's own
        // draw only shortens the list, as unseen gets that hand separately.
        if (!stock_.empty()) {
            if (other) ++held_[t.seat][stock_.front()];
            stock_.pop_front();
        }
    }
    if (t.thrown >= 0 && t.thrown < kFaces) {
        if (other) forget(t.seat, t.thrown);
        unwanted_[t.seat].set(static_cast<size_t>(t.thrown));
        pile_.push_back(t.thrown);
    }
    if (t.refilled && !pile_.empty()) {
        // The pile is turned over top first and its top dealt open again: the stock is the
        // rest of the pile from the card under the top down to the bottom.
        stock_.clear();
        // A pile of 5, 9, 20, 31 with 31 on top gives a stock of 20, 9, 5 and leaves 31 open.
        for (auto it = pile_.rbegin() + 1; it != pile_.rend(); ++it) stock_.push_back(*it);
        pile_.erase(pile_.begin(), pile_.end() - 1);
    }
}

FaceCounts CardMemory::unseen(std::span<const int> hand) const {
    std::array<int, kFaces> n{};
    for (int f = 0; f < kFaces; ++f) n[f] = facesDealt(f);
    auto take = [&n](int f) {
        if (f >= 0 && f < kFaces) --n[f];
    };
    for (int f : hand) take(f);
    for (int f : pile_) take(f);
    for (int f : stock_) take(f);
    for (int s = 1; s <= seats_; ++s)
        if (s != self_)
            for (int f = 0; f < kFaces; ++f) n[f] -= held_[s][f];
    FaceCounts out{};
    for (int f = 0; f < kFaces; ++f) out[f] = static_cast<std::uint8_t>(std::max(0, n[f]));
    return out;
}

}  // namespace rummy
