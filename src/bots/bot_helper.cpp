/*
 * Answers the questions a bot asks about a card value against its hand or groups: whether it
 * completes a run, whether it sits one joker away from a run or set, and whether the melds held
 * suffice. Nothing is stored between calls; only SortCards changes what it is given, the rest just
 * read. The run tests go from candidate ranks to values of one suit, which are then looked up in
 * the hand by firstEqual and turned down when the card found is already tied up in a meld.
 */
#include "bots/bot_helper.h"

namespace rummy {

// Two runs are needed and at least one must be a PrimeRun: two PrimeRuns pass, one of each kind
// passes, two SecondRuns do not. Other melds count for nothing.
bool BotHelper::hasRequiredMelding(GroupSpan groupedCards) {
    int runs = 0;
    bool pure = false;
    for (const BotCardGroup* g : groupedCards) {
        if (g->meld == Meld::PrimeRun) {
            pure = true;
            ++runs;
        } else if (g->meld == Meld::SecondRun) {
            ++runs;
        }
    }
    return pure && runs >= 2;
}

bool BotHelper::isRequired(const CardValue& cv, GroupSpan groupedCards) {
    for (const BotCardGroup* g : groupedCards)
        if (g->isRequired(cv)) return true;
    return false;
}

bool BotHelper::hasDuplicateCards(const CardValue& cv, BotCardSpan hand) {
    return BotCardGroup::hasDuplicateCards(cv, hand);
}

// Counts cards, not suits: for a seven of clubs, a hand with two sevens of hearts and another
// seven of clubs gives 2.
int BotHelper::hasThisRankedCards(const CardValue& cv, BotCardSpan hand) {
    int n = 0;
    for (const BotCard* c : hand)
        if (c->cardValue->rank == cv.rank && c->cardValue->suit != cv.suit) ++n;
    return n;
}

BotCard* BotHelper::firstEqual(const CardValue& cv, BotCardSpan hand) {
    for (BotCard* c : hand)
        if (c->cardValue->equals(cv)) return c;
    return nullptr;
}

// Cards in a meld that is not pure still count as available here, so a pure run may be built by
// breaking one up. An empty `seq` gives true.
bool BotHelper::hasThisCards(std::span<const CardValue> seq, BotCardSpan cardsObj) {
    for (const CardValue& v : seq) {
        const BotCard* c = firstEqual(v, cardsObj);
        if (!c || isPartOfPureMeld(c)) return false;
    }
    return true;
}

// The same rank in the other suits. A joker gives an empty list, which isMakingSetWithJoker relies
// on to turn it down.
FixedList<CardValue, 3> BotHelper::getSetCardsValues(const CardValue& cv) {
    FixedList<CardValue, 3> out;
    if (cv.rank == kJokerRank || cv.suit == kJokerSuit) return out;
    for (int s = kClub; s <= kSpade; ++s)
        if (s != cv.suit) out.push_back(CardValue(s, cv.rank));
    return out;
}

// Insertion sort in place. Only a strictly greater card is shifted, so equal cards keep their
// order.
void BotHelper::SortCards(std::span<BotCard*> group) {
    for (size_t i = 1; i < group.size(); ++i) {
        BotCard* cur = group[i];
        size_t j = i;
        while (j > 0 && group[j - 1]->cardValue->IsGreterThan(*cur->cardValue) > 0) {
            group[j] = group[j - 1];
            --j;
        }
        group[j] = cur;
    }
}

namespace {

// Partner ranks for a three-card run, in order of trial.
struct RankPair {
    int first, second;
};
// The order matters, since getMakingSeq takes the first pair that fits. A 7 tries 8-9, then 6-5,
// then 8-6.
FixedList<RankPair, 3> partnerRanks(int r) {
    FixedList<RankPair, 3> out;
    switch (r) {
        case 2:
            out.push_back({kAce, 3});
            out.push_back({3, 4});
            break;
        case 3:
            out.push_back({kAce, 2});
            out.push_back({2, 4});
            out.push_back({4, 5});
            break;
        case kKing:
            out.push_back({kAce, kQueen});
            out.push_back({kJack, kQueen});
            break;
        case kAce:
            out.push_back({kKing, kQueen});
            out.push_back({2, 3});
            break;
        default:  // 4 to 12, and a printed joker, which finds no partners
            out.push_back({r + 1, r + 2});
            out.push_back({r - 1, r - 2});
            out.push_back({r + 1, r - 1});
            break;
    }
    return out;
}

}  // namespace

// Returns values, not the hand's cards. For a 7 with 5, 6 and 8 of its suit free, 8-9 fails and
// 6-5 is returned; 8-6 is never tried.
std::optional<CardPair> BotHelper::getMakingSeq(const CardValue& cv, BotCardSpan cardsObj) {
    for (const RankPair& p : partnerRanks(cv.rank)) {
        CardPair pair;
        pair.push_back(CardValue(cv.suit, p.first));
        pair.push_back(CardValue(cv.suit, p.second));
        if (hasThisCards(pair.span(), cardsObj)) return pair;
    }
    return std::nullopt;
}

bool BotHelper::isMakingSeq(const CardValue& cv, BotCardSpan cardsObj) {
    return getMakingSeq(cv, cardsObj).has_value();
}

// Always two entries, which isMakingSeqWithJoker indexes unchecked. An ace has a neighbour at
// either end, king and 2.
CardPair BotHelper::neighbours(const CardValue& cv) {
    CardPair out;
    const int s = cv.suit;
    if (cv.rank == kAce) {
        out.push_back(CardValue(s, kKing));
        out.push_back(CardValue(s, 2));
    } else if (cv.rank == 2) {
        out.push_back(CardValue(s, kAce));
        out.push_back(CardValue(s, 3));
    } else {
        out.push_back(CardValue(s, cv.rank - 1));
        out.push_back(CardValue(s, cv.rank + 1));
    }
    return out;
}

// Looks for one adjacent card only; whether a joker is at hand to fill the run is not checked
// here.
bool BotHelper::isMakingSeqWithJoker(const CardValue& cv, BotCardSpan cardsObj) {
    if (firstEqual(cv, cardsObj)) return false;  // no second copy wanted
    const CardPair n = neighbours(cv);
    for (const BotCard* c : cardsObj)
        if (c->cardValue->equals(n[0]) || c->cardValue->equals(n[1])) return !isPartOfMeld(c);
    return false;
}

bool BotHelper::isMakingSetWithJoker(const CardValue& cv, BotCardSpan cardsObj) {
    if (firstEqual(cv, cardsObj)) return false;
    const FixedList<CardValue, 3> others = getSetCardsValues(cv);
    if (others.size() != 3) return false;
    for (const BotCard* c : cardsObj)
        for (const CardValue& v : others)
            if (c->cardValue->equals(v)) return !isPartOfMeld(c);
    return false;
}

}  // namespace rummy
