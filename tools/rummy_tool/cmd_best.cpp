// rummy-tool best [--wild RANK] CARD...
// The best arrangement of a hand of 13 cards, or of 14 with the card to give up.
#include "rules/best_arrangement.h"
#include "tool.h"

namespace tool {

Json runBest(Args& args) {
    int wild = 0;
    const std::vector<std::string_view> words = wildAndCardWords(args, wild);
    rummy::CardPool pool;
    std::vector<rummy::CardValue*> hand;
    for (std::string_view w : words)
        for (rummy::CardValue* c : parseCards(pool, w, wild)) hand.push_back(c);
    if (hand.empty()) throw UsageError("missing value: no cards given");
    if (hand.size() != 13 && hand.size() != 14)
        throw UsageError("a hand holds 13 cards, or 14 after the draw; got " +
                         std::to_string(hand.size()));

    const bool afterDraw = hand.size() == 14;
    const rummy::Arrangement a =
        afterDraw ? rummy::bestDiscard(hand) : rummy::bestArrangement(hand);
    Json groups = Json::array();
    for (const rummy::ArrangedGroup& g : a.groups) {
        // In the order the hand shows the group.
        const rummy::MeldResult r = rummy::CheckMeld(g.cards.span());
        Json cards = Json::array();
        for (int p = 0; p < g.cards.size(); ++p)
            cards.push_back(rummy::cardText(*g.cards[r.display.at(p)]));
        groups.push_back(std::move(cards));
    }
    Json out;
    out["groups"] = std::move(groups);
    out["points"] = a.points;
    if (afterDraw) out["discard"] = rummy::cardText(*a.discard);
    return out;
}

}  // namespace tool
