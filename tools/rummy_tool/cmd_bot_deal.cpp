// rummy-tool bot-deal [--wild RANK] CARD x13
// The bot's hand after the deal-complete event, and with --wild after the joker of that rank
// is announced.
#include "bot_commands.h"

namespace tool {

Json runBotDeal(Args& args) {
    int wild = 0;
    const std::vector<std::string_view> words = wildAndCardWords(args, wild);
    // Dealt before the joker is turned: only printed jokers are jokers yet.
    rummy::CardPool pool;
    std::vector<rummy::CardValue*> hand;
    for (std::string_view w : words)
        for (rummy::CardValue* c : parseCards(pool, w, 0)) hand.push_back(c);
    checkDealtHand(hand);

    rummy::BotHand bot;
    for (rummy::CardValue* c : hand) bot.addCard(c);
    bot.OnCardDealt();
    Json out;
    out["deal"] = botStateJson(bot);
    if (wild != 0) {
        bot.OnJokerSelected(rummy::CardValue(rummy::kClub, wild));
        out["wild"] = rankText(wild);
        out["joker"] = botStateJson(bot);
    }
    return out;
}

}  // namespace tool
