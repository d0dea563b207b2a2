// The human's groups on screen: sorting into display positions, the stripe colour of each
// classification, cards moving between groups, the group that empties itself away, and the
// add-here button.
#include "table/card_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/notation.h"
#include "table_fixture.h"

namespace rummy {
namespace {

using eng::Color;

class CardGroupTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        holder = root.addChild("HandCards");
        holder->add<eng::HorizontalLayout>();
    }
    void TearDown() override {
        HandOwner::human = nullptr;
        ScreenTest::TearDown();
    }
    std::vector<Card*> cards(const char* text, int wild = 0) {
        std::vector<Card*> out;
        for (CardValue* v : pool.parse(text, wild)) out.push_back(makeCard(holder, v, true));
        return out;
    }
    CardGroup* group(const char* text, int wild = 0) {
        CardGroup* g = makeCardGroup(holder, &hand);
        g->addCards(cards(text, wild));
        hand.groupedCards.push_back(g);
        return g;
    }
    // The group's cards as the screen shows them, left to right (sibling order).
    static std::string shown(const CardGroup* g) {
        std::string s;
        for (auto& c : g->cardHolder->children()) {
            if (!s.empty()) s += ' ';
            s += cardText(*c->get<Card>()->cardValue);
        }
        return s;
    }

    CardPool pool;
    screentest::RecordingHand hand;
    eng::Node* holder = nullptr;
};

TEST_F(CardGroupTest, SortsClassifiesAndShowsEachCardAtItsDisplayPosition) {
    const Color primeRun{0, 1, 0, 1}, meld = Color::bytes(0, 255, 0, 180), white = Color::white();
    struct Case {
        const char* cards;
        int wild;
        Meld meld;
        int points;
        const char* shown;
        Color stripe;
    };
    const Case cases[] = {
        {"6H 4H 5H", 0, Meld::PrimeRun, 15, "4H 5H 6H", primeRun},
        {"3C AC 2C", 0, Meld::PrimeRun, 15, "AC 2C 3C", primeRun},  // the ace shown first
        {"6S JK 4S", 0, Meld::SecondRun, 10, "4S JK 6S", meld},     // the joker in its gap
        {"QC KC 2D", 2, Meld::SecondRun, 20, "QC KC 2D*", meld},
        {"7S JK 7H", 0, Meld::Set, 14, "JK 7H 7S", meld},
        {"KD AD 2D", 0, Meld::DeadWood, 22, "2D KD AD", white},
        {"9S", 0, Meld::DeadWood, 9, "9S", white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        CardGroup* g = group(c.cards, c.wild);
        EXPECT_EQ(g->meld, c.meld);
        EXPECT_EQ(g->points, c.points);
        EXPECT_EQ(shown(g), c.shown);
        EXPECT_EQ(g->stripe->color, c.stripe);
        for (Card* card : g->group) {
            EXPECT_EQ(card->groupParent.get(), &g->node());
            EXPECT_EQ(card->node().siblingIndex(), g->displayPosition(card));
        }
        // The group is as wide as its overlapped cards, and so is its stripe.
        const float width = Card::kWidth + (g->GetCardsCount() - 1) * CardGroup::kCardStep;
        EXPECT_EQ(g->node().size().x, width);
        EXPECT_EQ(g->stripe->node().size().x, width);
    }
}

TEST_F(CardGroupTest, CardsMoveBetweenGroupsAndAnEmptiedGroupLeavesTheHand) {
    CardGroup* a = group("4H 5H 6H");
    CardGroup* b = group("9C");
    eng::NodeRef bNode = &b->node();
    Card* nine = b->group[0];

    // 9C joins the run's group; its own group empties, leaves groupedCards and goes at the end
    // of the frame.
    a->addCards({nine});
    EXPECT_EQ(shown(a), "9C 4H 5H 6H");
    EXPECT_EQ(a->meld, Meld::DeadWood);
    EXPECT_EQ(nine->groupParent.get(), &a->node());
    EXPECT_EQ(hand.groupedCards, std::vector<CardGroup*>{a});
    EXPECT_TRUE(bNode->pendingDestroy());
    e.step(screentest::kDt);
    EXPECT_FALSE(bNode);
    EXPECT_TRUE(
        nine->node().isChildOf(a->cardHolder));  // the card went with the move, not the group

    // A dropped card (already in place) moves with addCard, and the hand recounts.
    CardGroup* c = group("2S 3S");
    Card* six = a->group[3];
    six->node().setParent(c->cardHolder);
    const int before = hand.recounts;
    c->addCard(six);
    EXPECT_EQ(shown(a), "9C 4H 5H");
    EXPECT_EQ(c->meld, Meld::DeadWood);
    EXPECT_EQ(c->GetCardsCount(), 3);
    EXPECT_EQ(hand.recounts, before + 1);
}

TEST_F(CardGroupTest, AGroupReceivingItsOwnCardKeepsItAndIsNotEmptied) {
    CardGroup* g = group("7D");
    eng::NodeRef gNode = &g->node();
    Card* seven = g->group[0];
    g->addCard(seven);
    g->addCards({seven});  // never listed twice
    e.step(screentest::kDt);
    ASSERT_TRUE(gNode);
    EXPECT_EQ(g->GetCardsCount(), 1);
    EXPECT_EQ(hand.groupedCards.size(), 1u);
    EXPECT_EQ(hand.recounts, 1);

    // Taking out the last card by hand empties it for good.
    g->removeCard(seven);
    EXPECT_FALSE(seven->groupParent);
    EXPECT_TRUE(hand.groupedCards.empty());
    e.step(screentest::kDt);
    EXPECT_FALSE(gNode);
}

TEST_F(CardGroupTest, TheAddHereButtonIsOfferedOnGroupsHoldingNoneOfTheSelection) {
    HandOwner::human = &hand;
    CardGroup* a = group("4H 5H");
    CardGroup* b = group("9C 9D");
    e.step(screentest::kDt);
    EXPECT_FALSE(a->addHereButton->activeSelf());
    EXPECT_FALSE(b->addHereButton->activeSelf());

    a->group[0]->OnClick();
    EXPECT_FALSE(a->addHereButton->activeSelf());
    EXPECT_TRUE(b->addHereButton->activeSelf());
    a->group[0]->OnClick();
    EXPECT_FALSE(b->addHereButton->activeSelf());
}

}  // namespace
}  // namespace rummy
