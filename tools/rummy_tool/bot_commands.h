#pragma once
// rummy-tool's bot commands: the state of a bot's hand after the deal, and its turns.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bots/bot_hand.h"
#include "tool.h"

namespace tool {

Json runBotDeal(Args& args);
Json runBotTurn(Args& args);

// The bot's groups in group-list order, then its points and turn lists.
Json botStateJson(const rummy::BotHand& bot);
// Exactly 13 cards, at most two of each card and four printed jokers (two packs).
void checkDealtHand(const std::vector<rummy::CardValue*>& hand);
// "5", "10", "Q", "A".
std::string rankText(int rank);

}  // namespace tool
