#include "rules/best_arrangement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/random.h"
#include "rules/notation.h"

namespace rummy {
namespace {

using Cards = std::vector<CardValue*>;

// The fewest points over every partition of the hand into groups, each group classified by
// CheckMeld and the hand counted by CalculatePoints. A block that is not a meld counts exactly
// as its cards would loose, so only the blocks that are melds need choosing: the lowest card
// left is loose or starts one of the melds among the cards left. The melds of the whole hand
// are found once, so the hand less any one card is searched from the same list.
class EveryPartition {
  public:
    explicit EveryPartition(const Cards& hand) : hand_(hand), startingAt_(hand.size()) {
        const int n = static_cast<int>(hand.size());
        for (std::uint32_t sub = 1; sub < (1u << n); ++sub) {
            if (std::popcount(sub) < 3) continue;
            // Natural cards of two suits and two ranks are dead wood whatever else the group
            // holds (a sequence is of one suit, a set of one rank): CheckMeld need not be asked.
            std::uint32_t suits = 0, ranks = 0;
            for (int i = 0; i < n; ++i)
                if (sub >> i & 1 && !hand[static_cast<size_t>(i)]->isJoker()) {
                    suits |= 1u << hand[static_cast<size_t>(i)]->suit;
                    ranks |= 1u << hand[static_cast<size_t>(i)]->rank;
                }
            if (std::popcount(suits) > 1 && std::popcount(ranks) > 1) continue;
            CardValue* group[32];
            int size = 0;
            for (int i = 0; i < n; ++i)
                if (sub >> i & 1) group[size++] = hand[i];
            SortCards({group, static_cast<size_t>(size)});
            const MeldResult r = CheckMeld({group, static_cast<size_t>(size)}, GroupRules::Bot);
            if (!r.isMeld()) continue;
            startingAt_[std::countr_zero(sub)].push_back(
                {sub, std::vector<CardValue*>(group, group + size), r.meld, r.points});
        }
    }

    // The fewest points of the cards in `cards` (bits of the hand).
    int points(std::uint32_t cards) {
        best_ = kMaxHandPoints + 1;
        cards_ = cards;
        walk(cards);
        return best_;
    }
    int points() { return points((1u << hand_.size()) - 1); }
    // The fewest after giving up one card.
    int pointsAfterDiscard() {
        int best = kMaxHandPoints + 1;
        const std::uint32_t all = (1u << hand_.size()) - 1;
        for (size_t d = 0; d < hand_.size(); ++d) best = std::min(best, points(all & ~(1u << d)));
        return best;
    }

  private:
    struct Block {
        std::uint32_t cards;
        std::vector<CardValue*> sorted;
        Meld meld;
        int points;
    };

    void walk(std::uint32_t left) {
        if (left == 0) {
            groups_.clear();
            loose_.clear();
            std::uint32_t used = 0;
            for (const Block* b : chosen_) {
                groups_.push_back({b->sorted, b->meld, b->points});
                used |= b->cards;
            }
            for (size_t i = 0; i < hand_.size(); ++i)
                if ((cards_ & ~used) >> i & 1) loose_.push_back(hand_[i]);
            best_ = std::min(best_, CalculatePoints(groups_, loose_, HandTurn{}).points);
            return;
        }
        const int low = std::countr_zero(left);
        walk(left & ~(1u << low));
        for (const Block& b : startingAt_[static_cast<size_t>(low)])
            if ((b.cards & left) == b.cards) {
                chosen_.push_back(&b);
                walk(left & ~b.cards);
                chosen_.pop_back();
            }
    }

    const Cards& hand_;
    std::vector<std::vector<Block>> startingAt_;
    std::vector<const Block*> chosen_;
    std::vector<HandGroup> groups_;
    Cards loose_;
    std::uint32_t cards_ = 0;
    int best_ = 0;
};

int everyPartitionPoints(const Cards& hand) {
    return EveryPartition(hand).points();
}

int everyDiscardPoints(const Cards& hand) {
    return EveryPartition(hand).pointsAfterDiscard();
}

// The arrangement holds every card of `hand` once (the discard aside), its groups are
// classified as CheckMeld classifies them and its points are what CalculatePoints counts.
void expectHonest(const Cards& hand, const Arrangement& a, const std::string& text) {
    Cards seen;
    std::vector<HandGroup> groups;
    std::vector<Cards> sorted;
    for (const ArrangedGroup& g : a.groups) sorted.emplace_back(g.cards.begin(), g.cards.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
        SortCards(sorted[i]);
        const MeldResult r = CheckMeld(sorted[i], GroupRules::Bot);
        EXPECT_EQ(r.meld, a.groups[static_cast<int>(i)].meld) << text;
        groups.push_back({sorted[i], r.meld, r.points});
        seen.insert(seen.end(), sorted[i].begin(), sorted[i].end());
    }
    if (a.discard) seen.push_back(a.discard);
    Cards want = hand;
    std::sort(seen.begin(), seen.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(seen, want) << text;
    const HandPoints counted = CalculatePoints(groups, {}, HandTurn{});
    EXPECT_EQ(counted.points, a.points) << text;
    EXPECT_EQ(counted.melding.pure, a.pure) << text;
    EXPECT_EQ(counted.melding.second, a.second) << text;
}

// Hands of random cards. A plain deal rarely holds more than one meld, so most hands come from
// a narrow slice of the two packs (few suits, few ranks) with jokers mixed in, where melds
// overlap and the choice between them matters.
class Hands {
  public:
    explicit Hands(std::uint64_t seed) : rng_(seed) {}

    Cards deal(int count) {
        const int wild = rng_.range(0, 3) == 0 ? 0 : rng_.range(2, 15);
        std::vector<CardValue> stock;
        if (rng_.range(0, 3) == 0) {
            for (int pack = 0; pack < 2; ++pack) {
                for (int s = kClub; s <= kSpade; ++s)
                    for (int r = 2; r <= kAce; ++r) stock.emplace_back(s, r);
                stock.push_back(CardValue::printedJoker());
                stock.push_back(CardValue::printedJoker());
            }
        } else {
            const int suits = rng_.range(1, 3);
            const int firstSuit = rng_.range(kClub, kSpade + 2 - suits);
            const int low = rng_.range(2, 8), high = std::min<int>(kAce, low + rng_.range(4, 9));
            for (int pack = 0; pack < 2; ++pack)
                for (int s = firstSuit; s < firstSuit + suits; ++s)
                    for (int r = low; r <= high; ++r) stock.emplace_back(s, r);
            // The ace, the other suits' cards of a few ranks (sets) and up to four printed jokers.
            for (int s = kClub; s <= kSpade; ++s) stock.emplace_back(s, kAce);
            const int setRank = rng_.range(low, high + 1);
            for (int s = kClub; s <= kSpade; ++s) stock.emplace_back(s, setRank);
            for (int j = rng_.range(0, 5); j > 0; --j) stock.push_back(CardValue::printedJoker());
        }
        for (CardValue& v : stock)
            if (wild && v.rank == wild) v.setIsJoker(true);
        Cards hand;
        for (int i = 0; i < count && !stock.empty(); ++i) {
            const int at = rng_.range(0, static_cast<int>(stock.size()));
            hand.push_back(&values_.emplace_back(stock[static_cast<size_t>(at)]));
            stock.erase(stock.begin() + at);
        }
        return hand;
    }

  private:
    eng::RandomStream rng_;
    std::deque<CardValue> values_;
};

std::string textOf(const Cards& hand) {
    return cardsText(hand);
}

TEST(BestArrangement, ThirteenCardsMatchEveryPartition) {
    Hands hands(13);
    for (int i = 0; i < 3000; ++i) {
        const Cards hand = hands.deal(13);
        const std::string text = textOf(hand);
        const int want = everyPartitionPoints(hand);
        ASSERT_EQ(bestPoints(hand), want) << text;
        const Arrangement a = bestArrangement(hand);
        ASSERT_EQ(a.points, want) << text;
        expectHonest(hand, a, text);
    }
}

TEST(BestArrangement, FourteenCardsMatchEveryDiscardAndPartition) {
    Hands hands(14);
    for (int i = 0; i < 300; ++i) {
        const Cards hand = hands.deal(14);
        const std::string text = textOf(hand);
        const int want = everyDiscardPoints(hand);
        ASSERT_EQ(bestPointsAfterDiscard(hand), want) << text;
        const Arrangement a = bestDiscard(hand);
        ASSERT_EQ(a.points, want) << text;
        ASSERT_NE(a.discard, nullptr) << text;
        EXPECT_EQ(hand[static_cast<size_t>(a.discardIndex)], a.discard) << text;
        expectHonest(hand, a, text);
    }
}

TEST(BestArrangement, NamedHands) {
    struct Case {
        const char* hand;
        int wild;
        int points;
        bool pure, second;
    } cases[] = {
        // Declarable: every card in a meld.
        {"2S 3S 4S 5H 6H 7H JK 9C 9D 9H QC KC AC", 0, 0, true, true},
        // A long run cut in two gives the second sequence.
        {"2S 3S 4S 5S 6S 7S KH QD JC 9C 8D 9H KD", 0, 66, true, true},
        // No pure sequence can be made: every card counts, at most 80.
        {"2S 5S 8S JS 3H 6H 9H QH 4D 7D 10D KD AC", 0, 80, false, false},
        {"2S 5S 8S 3H 6H 9H 4D 7D 2C 3C 5C 6C 8C", 0, 68, false, false},
        // One natural and two jokers make the second sequence.
        {"4H 5H 6H 8S 8C 8D 2D 2S 2H 9C JK JK 7S*", 7, 0, true, true},
        // A wild joker in its own place keeps a sequence pure (3 4 5 6 of spades), and the
        // printed joker does more with the queen and king than with the 8 and 9.
        {"4S 5S* 6S 8H 9H JK 2C 2D 2H QD KD JC 3S", 5, 27, true, true},
    };
    for (const Case& c : cases) {
        CardPool pool;
        const Cards hand = pool.parse(c.hand, c.wild);
        const Arrangement a = bestArrangement(hand);
        EXPECT_EQ(a.points, c.points) << c.hand;
        EXPECT_EQ(a.points, everyPartitionPoints(hand)) << c.hand;
        EXPECT_EQ(a.pure, c.pure) << c.hand;
        EXPECT_EQ(a.second, c.second) << c.hand;
        expectHonest(hand, a, c.hand);
    }
}

TEST(BestArrangement, DiscardGivesUpTheCardThatLeavesFewest) {
    CardPool pool;
    // After drawing the 8 of hearts the hand is declarable once the king of diamonds goes.
    const Cards hand = pool.parse("2S 3S 4S 5H 6H 7H 9C 9D 9H QC KC AC KD 8H");
    const Arrangement a = bestDiscard(hand);
    EXPECT_EQ(a.points, 0);
    ASSERT_NE(a.discard, nullptr);
    EXPECT_EQ(cardText(*a.discard), "KD");
    EXPECT_EQ(a.outside, 0);
    EXPECT_EQ(a.leftoverGroup(), -1);
}

TEST(BestArrangement, SmallAndOversizedHands) {
    CardPool pool;
    EXPECT_EQ(bestArrangement({}).points, 0);
    EXPECT_TRUE(bestArrangement({}).groups.empty());
    const Cards two = pool.parse("KD QS");
    EXPECT_EQ(bestArrangement(two).points, 20);
    const Arrangement one = bestDiscard(two);
    EXPECT_EQ(one.points, 10);
    // More cards than a hand holds are left as they are, counted in full.
    const Cards big = pool.parse("2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS AS 2H 3H");
    const Arrangement a = bestArrangement(big);
    EXPECT_EQ(a.points, 80);
    ASSERT_EQ(a.groups.size(), 1);
    EXPECT_EQ(a.groups[0].cards.size(), 15);
}

}  // namespace
}  // namespace rummy
