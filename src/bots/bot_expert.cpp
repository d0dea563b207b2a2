// The expert level of the screen bot: its hand grouped by the solver, its draw and throw asked
// of its ExpertMind. Nothing here reads a card the bot could not see: its own cards, the open
// card, and what the table told it as each turn ended.
#include "bots/bot.h"
#include "engine/random.h"
#include "rules/best_arrangement.h"

namespace rummy {

void groupAsSolved(BotHand& hand) {
    CardValue* values[BotHand::kCardStore];
    int n = 0;
    for (BotCard* c : hand.cardsObj)
        if (n < BotHand::kCardStore) values[n++] = c->cardValue;
    const CardSpan cardsHeld(values, static_cast<size_t>(n));
    const Arrangement a =
        n == kMaxArrangedCards ? bestDiscard(cardsHeld) : bestArrangement(cardsHeld);
    auto cardOf = [&hand](const CardValue* v) -> BotCard* {
        for (BotCard* c : hand.cardsObj)
            if (c->cardValue == v) return c;
        return nullptr;
    };
    BotCardList cards;
    for (const ArrangedGroup& g : a.groups) {
        cards.clear();
        for (CardValue* v : g.cards)
            if (BotCard* c = cardOf(v)) cards.push_back(c);
        hand.createGroup(cards.span());
    }
    if (a.discard)
        if (BotCard* c = cardOf(a.discard)) hand.createGroup(BotCardSpan(&c, 1));
}

void Bot::arrangeAsSolved() {
    reclaimGroups();
    clearSelectedCards();
    groupAsSolved(*this);
    CalculatePoints();
    isUpdatedCards = true;
}

void Bot::rearrange() {
    if (mind_)
        arrangeAsSolved();
    else
        UpdateRequiredCards();
}

DrawChoice Bot::expertDraw(const CardValue* top) {
    if (!top) return DrawChoice::StockPile;
    CardMemory& memory = mind_->memory;
    // The open card is in plain sight; a table that told nothing of the turns leaves the
    // memory's pile behind it.
    if (memory.pile().empty() || memory.pile().back() != faceOf(*top)) memory.opened(faceOf(*top));
    int faces[kCardStore];
    int n = 0;
    for (const BotCard* c : cardsObj)
        if (n < kCardStore) faces[n++] = faceOf(*c->cardValue);
    const bool take =
        mind_->takeOpen(std::span<const int>(faces, static_cast<size_t>(n)), eng::Random::expert());
    return take ? DrawChoice::WastePile : DrawChoice::StockPile;
}

BotCard* Bot::expertThrow() {
    int faces[kCardStore];
    int n = 0;
    for (const BotCard* c : cardsObj)
        if (n < kCardStore) faces[n++] = faceOf(*c->cardValue);
    const int i = mind_->throwIndex(std::span<const int>(faces, static_cast<size_t>(n)),
                                    takenFace_, eng::Random::expert());
    clearSelectedCards();
    return i >= 0 && i < cardsObj.size() ? cardsObj[i] : nullptr;
}

}  // namespace rummy
