// Card objects kept for reuse: a kept card comes back exactly as the template makes a new one,
// it is gone for whoever held it, and a card that something was added to is never kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "art/card_sprites.h"
#include "engine/components.h"
#include "object_description.h"
#include "table/card.h"
#include "table/card_drag.h"
#include "table_fixture.h"

namespace rummy {
namespace {

using eng::Node;
using eng::NodeRef;
using screentest::kDt;
using screentest::ScreenTest;

class CardStoreTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CardSpriteHolder::cardFace = CardSpriteHolder::cardBack = 0;
        root.addChild("CardModel")->add<CardModel>();
        store = root.addChild("CardStore")->add<CardStore>();
        hand = root.addChild("hand");
        pile = root.addChild("pile");
        wild.setIsJoker(true);
        e.step(kDt);
    }
    CardStore* store = nullptr;
    Node* hand = nullptr;
    Node* pile = nullptr;
    CardValue seven{2, 7}, wild{1, 5};
};

TEST_F(CardStoreTest, KeptCardComesBackAsTheTemplateMakesANewOne) {
    // Everything the table does to a card while it is in play.
    const auto play = [this](Card* c) {
        c->isFaceUp = true;
        c->ViewCard();  // the wild badge shows
        c->card_image->setLocalPosition({0, Card::kLift, 0});
        c->picture()->color = eng::Color(0, 1, 1, 1);
        c->picture()->raycastTarget = false;
        c->setClickable(false);
        c->setDraggable(false);
        c->saveGroupParent(hand);
        c->node().setName("5D");
        c->node().setTag("thrown");
        c->node().setLocalPosition({300, 20, 0});
        c->node().setLocalEuler({0, 180, 30});
        c->node().setLocalScale(0.5f);
    };
    Card* used = makeCard(hand, &wild, false);
    play(used);
    const NodeRef ref = &used->node(), imageRef = used->card_image;
    dropCard(used);
    EXPECT_TRUE(ref);  // on its way out until the end of the frame
    EXPECT_TRUE(used->node().pendingDestroy());
    e.step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(imageRef);
    EXPECT_EQ(hand->childCount(), 0u);

    for (const bool faceUp : {true, false}) {
        ASSERT_EQ(store->kept(), 1u);
        Card* again = makeCard(pile, &seven, faceUp);
        EXPECT_EQ(again, used);  // the kept object
        EXPECT_EQ(store->kept(), 0u);
        Card* fresh = makeCard(pile, &seven, faceUp);  // nothing kept now: a new one
        ASSERT_NE(fresh, again);
        EXPECT_EQ(pile->child(pile->childCount() - 2), &again->node());
        EXPECT_TRUE(again->node().activeInHierarchy());
        EXPECT_EQ(test::describeTree(again->node()), test::describeTree(fresh->node()))
            << "face up " << faceUp;
        play(again);
        dropCard(again);
        eng::destroy(&fresh->node());
        e.step(kDt);
    }
}

TEST_F(CardStoreTest, CardsThatCannotBeKeptAreDestroyed) {
    const struct {
        const char* what;
        std::function<void(Card*)> drop;
    } cases[] = {
        {"a part added",
         [](Card* c) {
             c->node().add<Draggable>();
             dropCard(c);
         }},
        {"a child added",
         [](Card* c) {
             c->node().addChild("tap");
             dropCard(c);
         }},
        {"its row destroyed in the same frame",
         [this](Card* c) {
             dropCard(c);
             eng::destroy(hand);
         }},
        {"no store in the scene",
         [this](Card* c) {
             eng::destroy(&store->node());
             e.step(kDt);
             dropCard(c);
         }},
    };
    for (const auto& c : cases) {
        if (!hand) hand = root.addChild("hand");
        Card* card = makeCard(hand, &seven, true);
        const NodeRef ref = &card->node();
        c.drop(card);
        e.step(kDt);
        EXPECT_FALSE(ref) << c.what;
        if (CardStore::instance) {
            EXPECT_EQ(store->kept(), 0u) << c.what;
        }
        if (!root.find("hand")) hand = nullptr;
    }
}

}  // namespace
}  // namespace rummy
