/*
 * Writes a bot's hand as JSON and checks that a dealt hand could come from two packs. The bot is
 * only read, so the commands can take its state after the deal and again after later steps. The
 * hand check runs before the bot is given any card and reports a bad hand by throwing UsageError.
 */
#include <string>

#include "bot_commands.h"

namespace tool {

namespace {

Json botCards(std::span<rummy::BotCard* const> cards) {
    Json a = Json::array();
    for (const rummy::BotCard* c : cards) a.push_back(rummy::cardText(*c->cardValue));
    return a;
}

Json groupStateJson(const rummy::BotHand& bot, const rummy::BotCardGroup& g) {
    Json display = Json::array();
    // "cards" keeps the group's own order, while "display" is sorted by displayPos: each position
    // is looked up in turn, and a card whose position lies outside 0 to count - 1 is left out.
    for (int pos = 0; pos < g.GetCardsCount(); ++pos)
        for (const rummy::BotCard* c : g.group)
            if (c->displayPos == pos) display.push_back(rummy::cardText(*c->cardValue));
    Json missing = Json::array();
    for (const rummy::CardValue& v : g.missingCards) missing.push_back(rummy::cardText(v));
    Json j;
    j["cards"] = botCards(g.group.span());
    j["position"] = bot.displayPosition(&g);
    j["display"] = std::move(display);
    j["meld"] = rummy::meldName(g.meld);
    j["points"] = g.points;
    j["missingCards"] = std::move(missing);
    j["requiredJoker"] = g.requiredJoker;
    j["canBeSeq"] = g.canBeSeq;
    j["canBeSet"] = g.canBeSet;
    j["discardCard"] = botCards(g.discardCard.span());
    return j;
}

}  // namespace

Json botStateJson(const rummy::BotHand& bot) {
    Json groups = Json::array();
    for (const rummy::BotCardGroup* g : bot.groupedCards) groups.push_back(groupStateJson(bot, *g));
    Json j;
    j["groups"] = std::move(groups);
    j["points"] = bot.points;
    j["discardCards"] = botCards(bot.discardCards.span());
    j["availableJokers"] = botCards(bot.availableJokers.span());
    j["pureSeq"] = bot.pureSeq;
    j["seconSeq"] = bot.seconSeq;
    return j;
}

// Cut from the end because the rank may be two characters long, as in "10"; the club suit is only
// there to make a card.
std::string rankText(int rank) {
    std::string s = rummy::cardText(rummy::CardValue(rummy::kClub, rank));
    s.pop_back();  // the suit letter
    return s;
}

void checkDealtHand(const std::vector<rummy::CardValue*>& hand) {
    if (hand.size() != 13)
        throw UsageError("a bot is dealt 13 cards, not " + std::to_string(hand.size()));
    int printed = 0;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (hand[i]->suit == rummy::kJokerSuit) {
            if (++printed > 4) throw UsageError("more than four printed jokers in two packs");
            // Printed jokers have their own limit of four, so they skip the two-copies rule.
            continue;
        }
        int copies = 0;
        // The card also counts itself, so a pair gives 2 and passes, and a third copy gives 3.
        for (const rummy::CardValue* c : hand)
            if (c->equals(*hand[i])) ++copies;
        if (copies > 2)
            throw UsageError("more than two of '" + rummy::cardText(*hand[i]) + "' in two packs");
    }
}

}  // namespace tool
