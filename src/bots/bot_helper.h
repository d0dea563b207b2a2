#pragma once
// Stateless predicates with which a bot judges one card against its hand. "The hand" is the
// list of cards passed in (the bot passes its cardsObj); lookups by value take the first equal
// card in list order, so with two packs a second copy is never looked at.
#include <optional>
#include <span>

#include "bots/bot_card_group.h"

namespace rummy {

using GroupSpan = std::span<BotCardGroup* const>;
using CardPair = FixedList<CardValue, 2>;

struct BotHelper {
    // --- card state
    static bool isJoker(const BotCard* cards) { return cards->cardValue->isJoker(); }
    // In a group whose meld is neither None nor DeadWood.
    static bool isPartOfMeld(const BotCard* g) {
        return g->groupParent && g->groupParent->isMeld();
    }
    static bool isPartOfPureMeld(const BotCard* g) {
        return g->groupParent && g->groupParent->meld == Meld::PrimeRun;
    }
    static bool canMakeSequence(const BotCard* card) {
        return card->groupParent && card->groupParent->canBeSeq;
    }
    static bool canMakeSet(const BotCard* card) {
        return card->groupParent && card->groupParent->canBeSet;
    }
    static bool isAllJoker(const BotCardGroup* group) { return group->isAllJokers(); }

    // --- hand-wide tests
    // Two runs among the groups, at least one of them pure; sets never count.
    static bool hasRequiredMelding(GroupSpan groupedCards);
    static bool isRequired(const CardValue& cv, GroupSpan groupedCards);
    static bool hasDuplicateCards(const CardValue& cv, BotCardSpan hand);
    // Cards of cv's rank in another suit.
    static int hasThisRankedCards(const CardValue& cv, BotCardSpan hand);
    // Every value's first equal card exists and is not in a pure run.
    static bool hasThisCards(std::span<const CardValue> seq, BotCardSpan cardsObj);
    // cv's rank in the three other suits, in suit order; empty for a printed joker.
    static FixedList<CardValue, 3> getSetCardsValues(const CardValue& cv);
    // Ascending by suit, then rank; stable.
    static void SortCards(std::span<BotCard*> group);

    // --- three-card run partners
    static bool isMakingSeq(const CardValue& cv, BotCardSpan cardsObj);
    static std::optional<CardPair> getMakingSeq(const CardValue& cv, BotCardSpan cardsObj);

    // --- completion with a joker
    static bool isMakingSeqWithJoker(const CardValue& cv, BotCardSpan cardsObj);
    static bool isMakingSetWithJoker(const CardValue& cv, BotCardSpan cardsObj);

    // The two neighbours of cv in its suit (the ace sits between the king and the 2).
    static CardPair neighbours(const CardValue& cv);
    // First card of the hand equal to cv, or nullptr.
    static BotCard* firstEqual(const CardValue& cv, BotCardSpan hand);
};

}  // namespace rummy
