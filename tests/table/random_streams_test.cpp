// Each part draws from its own stream: a new draw in the menus, the looks or the bots never
// changes what a seed deals.
#include <string>
#include <vector>

#include "rules/deal.h"
#include "rules/match_rules.h"
#include "game_fixture.h"

namespace rummy::gametest {
namespace {

// Draws as the menus (loading bar, wheel, quests), the looks and the bots would.
void drawElsewhere() {
    eng::Random::menus().range(0.1f, 0.3f);
    for (int i = 0; i < 5; ++i) eng::Random::menus().range(0, 8);
    shuffledAvatars(20);
    eng::Random::bots().next64();
}

std::vector<std::string> dealOf(std::uint64_t seed, bool drawFirst) {
    eng::Random::seed(seed);
    if (drawFirst) drawElsewhere();
    Deck deck(kDeckCount);
    const DealResult d = dealGame(deck, 4);
    std::vector<std::string> out;
    for (int seat = 1; seat <= 4; ++seat)
        for (const CardValue* cv : d.hand(seat)) out.push_back(cardText(*cv));
    for (const CardValue* cv : deck.cardValuesList()) out.push_back(cardText(*cv));
    return out;
}

class RandomStreams : public GameTest {
  protected:
    std::vector<std::string> tableAfterDeal() {
        untilMyTurn();
        std::vector<std::string> out;
        for (const CardValue* cv : Dealer::instance->deck.cardValuesList())
            out.push_back(cardText(*cv));
        for (Card* c : user().looseCards()) out.push_back(cardText(*c->cardValue));
        for (const auto& g : user().handGroups())
            for (const CardValue* cv : g.cards) out.push_back(cardText(*cv));
        return out;
    }
};

}  // namespace

TEST(RandomStreamsDeal, MenuLookAndBotDrawsLeaveTheDealAlone) {
    for (std::uint64_t seed : {1u, 7u, 1234u})
        EXPECT_EQ(dealOf(seed, false), dealOf(seed, true)) << seed;
    EXPECT_NE(dealOf(1, false), dealOf(2, false));
}

TEST_F(RandomStreams, TwoSeededGamesDealTheSameWhenAMenuDrawsFirst) {
    open(3, 10, "", 10000, false, 21);
    const auto plain = tableAfterDeal();
    ASSERT_GT(plain.size(), 60u);
    afterSeed = drawElsewhere;
    open(3, 10, "", 10000, false, 21);
    EXPECT_EQ(tableAfterDeal(), plain);
}

}  // namespace rummy::gametest
