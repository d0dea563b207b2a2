#pragma once
// How the expert opponent decides a turn: plain code over faces (card_memory.h), apart from
// any screen or table, so tests and tools can ask it directly.
//
// It never looks at a hidden card. What it cannot see it samples from the faces whose place it
// does not know (CardMemory::unseen), or takes from the stock it knows after a refill, and plays
// each sample forward: the stock card it may draw now, then the cards it may draw in the next
// turns. A
// hand is weighed by the solver (bestProgress): the points outside its melds plus what the
// missing sequences of the required melding cost; a throw is weighed also by how much it would
// help the next seat, judged from the cards that seat took and left.
#include <array>
#include <span>

#include "bots/card_memory.h"
#include "engine/random.h"
#include "rules/card_value.h"
#include "rules/fixed_list.h"

namespace rummy {

class ExpertMind {
  public:
    CardMemory memory;

    // Before the draw, with the 13 faces of the hand: whether to take the open card (the top
    // of memory.pile()) rather than the stock's.
    bool takeOpen(std::span<const int> hand, eng::RandomStream& rng);
    // After the draw, with the 14 faces of the hand: the index of the face to throw. `taken` is
    // the face just taken from the open pile (-1 after a stock draw); it is not thrown back
    // while another card can go. A hand that can declare throws the card that lets it.
    int throwIndex(std::span<const int> hand, int taken, eng::RandomStream& rng);

    // The weight of 13 faces: 0 for a hand that may declare, more the further it is from one.
    int cost(std::span<const int> hand);
    // The help a throw of `face` would give the next seat, in the same units.
    int danger(int face) const;

  private:
    using Faces = FixedList<int, 16>;
    struct Choice {
        int index = -1;
        double value = 0;
    };
    void prepare(std::span<const int> hand, eng::RandomStream& rng);
    // The best throw from 14 faces (never `forbid` while another face can go), weighed a draw
    // ahead for the `wide` best of them.
    Choice bestThrow(std::span<const int> hand, int forbid, int wide);
    // The weight of 13 faces played forward: on each sampled stock order the hand draws its
    // next few cards, keeping each where it helps most (or leaving it), and the mean weight
    // along the way is taken: a hand that gets there sooner weighs less.
    double ahead(std::span<const int> hand);
    // The faces of `hand` outside the melds of its best grouping (every face when it has no
    // required melding): the cards a drawn card may take the place of.
    FaceSet loose(std::span<const int> hand);
    bool touches(std::span<const int> hand, int face) const;

    std::array<CardValue, kFaces> values_{};
    int weighed_ = 0;  // hands weighed by the solver in this decision
    using Path = FixedList<int, 8>;
    FixedList<Path, 32> paths_;
    FixedList<int, 128> unknown_;  // the faces whose place is not known, a copy each
};

}  // namespace rummy
