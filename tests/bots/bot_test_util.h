#pragma once
// Bot hands from readable strings: "5H 6H 7H" per group, "JK" a printed joker, "5S*" a wild
// joker (or pass the wild rank).
#include <memory>
#include <string>
#include <vector>

#include "bots/bot_hand.h"
#include "rules/notation.h"

namespace rummy::test {

// A BotHand with the values it holds (the hand is large, so it lives on the heap).
struct TestHand {
    CardPool pool;
    std::unique_ptr<BotHand> owned = std::make_unique<BotHand>();
    BotHand& hand = *owned;
    int wild = 0;

    // Cards joining the hand as dealt cards, in no group yet.
    std::vector<BotCard*> add(const std::string& text) {
        std::vector<BotCard*> out;
        for (CardValue* v : pool.parse(text, wild)) out.push_back(hand.addCard(v));
        return out;
    }
    // A group of new cards, appended to the group list and the display.
    BotCardGroup* group(const std::string& text) {
        const auto cards = add(text);
        BotCardList list;
        for (BotCard* c : cards) list.push_back(c);
        return hand.createGroup(list.span());
    }
    // The 13 cards dealt, then the deal-complete event.
    void deal(const std::string& text) {
        add(text);
        hand.OnCardDealt();
    }
    // The first card of the hand shown as `text`.
    BotCard* card(const std::string& text) const {
        for (BotCard* c : hand.cardsObj)
            if (cardText(*c->cardValue) == text) return c;
        return nullptr;
    }
    BotCardGroup* groupOf(const std::string& text) const {
        BotCard* c = card(text);
        return c ? c->groupParent : nullptr;
    }
};

inline std::string text(std::span<BotCard* const> cards) {
    std::string s;
    for (const BotCard* c : cards) {
        if (!s.empty()) s += ' ';
        s += cardText(*c->cardValue);
    }
    return s;
}
inline std::string text(const BotCardGroup& g) {
    return text(g.group.span());
}
inline std::string text(std::span<const CardValue> values) {
    std::string s;
    for (const CardValue& v : values) {
        if (!s.empty()) s += ' ';
        s += cardText(v);
    }
    return s;
}
// The group's cards left to right as shown.
inline std::string shown(const BotCardGroup& g) {
    std::string s;
    for (int pos = 0; pos < g.GetCardsCount(); ++pos)
        for (const BotCard* c : g.group)
            if (c->displayPos == pos) {
                if (!s.empty()) s += ' ';
                s += cardText(*c->cardValue);
            }
    return s;
}
// "[3H 4H 5H] [KC KD]" in group-list order, or display order.
inline std::string groupsText(std::span<BotCardGroup* const> groups) {
    std::string s;
    for (const BotCardGroup* g : groups) {
        if (!s.empty()) s += ' ';
        s += "[" + text(*g) + "]";
    }
    return s;
}
inline std::string listed(const BotHand& h) {
    return groupsText(h.groupedCards.span());
}
inline std::string displayed(const BotHand& h) {
    return groupsText(h.displayOrder.span());
}

}  // namespace rummy::test
