// The card on screen and its pictures: which picture a card shows under the chosen theme, the
// wild-joker badge, the selection lift and the switches.
#include <gtest/gtest.h>

#include <filesystem>

#include "art/card_art.h"
#include "art/card_sprites.h"
#include "store/user_prefs.h"
#include "table/card.h"
#include "table_fixture.h"

namespace rummy {
namespace {

using screentest::ScreenTest;

// Each test gets a scene root holding one CardModel, which the cards made later take their
// pictures from.
class CardView : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // These are statics that outlive a test: the theme test ends with cardBack at 40, which
        // would otherwise carry over to whichever test runs next in the process.
        CardSpriteHolder::cardFace = CardSpriteHolder::cardBack = 0;
        model = root.addChild("CardModel")->add<CardModel>();
    }
    CardModel* model = nullptr;
};

TEST_F(CardView, FaceSetBackAndTableFollowTheChosenTheme) {
    // cardFace 1..6 picks sets 2..7; 0 and anything else the first set.
    const struct {
        int cardFace, set;
    } faces[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 1}, {-1, 1}};
    for (auto c : faces) {
        CardSpriteHolder::cardFace = c.cardFace;
        // Addresses are compared, so the getter has to return the very set faceSet() holds, not an
        // equal copy.
        EXPECT_EQ(&CardSpriteHolder::GetFaceSprite(), &CardSpriteHolder::faceSet(c.set))
            << "cardFace " << c.cardFace;
    }

    // The holder copies the preferences when it is made.
    UserPrefs::CardFace = 3;
    UserPrefs::CardBack = 2;
    UserPrefs::Background = 4;
    // The loop above left cardFace at -1, so the 3 read below can only have come from the
    // preference.
    root.addChild("Holder")->add<CardSpriteHolder>();
    EXPECT_EQ(CardSpriteHolder::cardFace, 3);
    EXPECT_EQ(CardSpriteHolder::cardBack, 2);
    EXPECT_EQ(CardSpriteHolder::background, 4);
    EXPECT_EQ(CardSpriteHolder::GetBackSprite(), CardSpriteHolder::CardBackSprite.at(2));

    // The model takes its set and back when it starts and keeps them.
    e.step(screentest::kDt);
    // The model was added in SetUp, but no frame had run until the step above, so it starts with
    // the values the holder has just copied: cardFace 3 gives set 4.
    EXPECT_EQ(model->cardFaces, &CardSpriteHolder::faceSet(4));
    // Suit 3, rank 12 lands at 36, which is 2 * 13 + 10: two full suits come first, then rank 12
    // stands ten places after rank 2. The joker (0, 0) follows the 52 plain cards, at index 52.
    EXPECT_EQ(model->getCardFace(3, 12), CardSpriteHolder::faceSet(4).at(36));
    EXPECT_EQ(model->getCardFace(0, 0), CardSpriteHolder::faceSet(4).at(52));
    // By the same sum suit 5, rank 3 would be 53, one past the joker; a suit outside the range
    // must give null, not a neighbouring picture.
    EXPECT_EQ(model->getCardFace(5, 3), nullptr);
    EXPECT_EQ(model->getCardFace(-1, 3), nullptr);
    EXPECT_EQ(model->getCardBack(), CardSpriteHolder::CardBackSprite.at(2));
    CardSpriteHolder::cardBack = 0;
    EXPECT_EQ(model->getCardBack(), CardSpriteHolder::CardBackSprite.at(2));

    // The table is read from the preference at each call; an index the list lacks shows the
    // first table instead of nothing.
    UserPrefs::Tabel = 3;
    // Background is still 4 here, so getting table 3 shows that the sprite follows Tabel and not
    // the copied background.
    EXPECT_EQ(CardSpriteHolder::getTableSprite(), CardSpriteHolder::tableSprite.at(3));
    UserPrefs::Tabel = 1;
    EXPECT_EQ(CardSpriteHolder::getTableSprite(), CardSpriteHolder::tableSprite.at(1));
    UserPrefs::Tabel = 99;
    EXPECT_EQ(CardSpriteHolder::getTableSprite(), CardSpriteHolder::tableSprite.at(0));
    CardSpriteHolder::cardBack = 40;
    EXPECT_EQ(CardSpriteHolder::GetBackSprite(), CardSpriteHolder::CardBackSprite.at(0));
}

TEST_F(CardView, PicturesComeFromTheGeneratedFilesOfTheirSetAndIndex) {
    // One file stands for the whole generated set: without it the test is skipped, since missing
    // art is not a failure of the lookup.
    if (!std::filesystem::exists(cardFacePath(0, 0))) GTEST_SKIP() << "no generated card art";
    for (int n = 1; n <= CardSpriteHolder::kFaceSets; ++n) {
        const LazySprites& set = CardSpriteHolder::faceSet(n);
        // First picture, one from the middle, and the joker at the end. Sets count from 1 but
        // their files from 0, so set 4 must point at cardFacePath(3, i).
        for (int i : {0, 36, 52})
            EXPECT_EQ(set.at(i)->path, cardFacePath(n - 1, i)) << n << " " << i;
        EXPECT_EQ(set.at(53), nullptr);
    }
    EXPECT_EQ(CardSpriteHolder::CardBackSprite.at(5)->path, cardBackPath(5));
    EXPECT_EQ(CardSpriteHolder::tableSprite.at(4)->path, cardTablePath(4));
    EXPECT_EQ(CardSpriteHolder::jokerBadge()->path, jokerBadgePath());
    // Sizes are known without decoding the file.
    EXPECT_EQ(CardSpriteHolder::faceSet(1).at(0)->width, kCardWidth);
}

TEST_F(CardView, ViewCardShowsFaceOrBackAndTheBadgeOfAWildJokerOnly) {
    CardValue seven(3, 7), printed = CardValue::printedJoker(), wild(2, 7);
    wild.setIsJoker(true);
    struct Case {
        const char* name;
        CardValue* value;
        bool faceUp;
        // badgeShown is the badge node's own active flag, badgeSeen what badgeVisible() reports.
        // They part on a face-down wild joker, where the node is active but the badge doesn't
        // count as visible.
        bool badgeShown, badgeSeen;
    };
    const Case cases[] = {
        {"plain card", &seven, true, false, false},
        {"printed joker", &printed, true, false, false},
        {"wild joker", &wild, true, true, true},
        {"wild joker face down keeps its secret", &wild, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Card* card = makeCard(&root, c.value, c.faceUp);
        EXPECT_FALSE(card->jokerImage->activeSelf());  // hidden in the template
        card->ViewCard();
        EXPECT_EQ(card->picture()->sprite, c.faceUp
                                               ? model->getCardFace(c.value->suit, c.value->rank)
                                               : model->getCardBack());
        EXPECT_EQ(card->jokerImage->activeSelf(), c.badgeShown);
        EXPECT_EQ(card->badgeVisible(), c.badgeSeen);
    }
}

TEST_F(CardView, TheBadgeIsNeverHiddenAgainAndTheLiftIsUndone) {
    CardValue five(4, 5);
    Card* card = makeCard(&root, &five, true);
    // The value is marked after the card was made; the card holds a pointer to it, so the next
    // ViewCard picks up the change.
    five.setIsJoker(true);
    card->ViewCard();
    ASSERT_TRUE(card->badgeVisible());
    five.setIsJoker(false);
    card->isFaceUp = false;
    card->ViewCard();
    // Turned face up again because badgeVisible() is false for a face-down card, which would hide
    // what is being checked.
    card->isFaceUp = true;
    card->ViewCard();
    EXPECT_TRUE(card->badgeVisible());

    card->card_image->setLocalPosition({0, Card::kLift, 0});
    card->ViewCard();
    EXPECT_EQ(card->card_image->localPosition(), (eng::Vec3{0, 0, 0}));
}

TEST_F(CardView, TappingTogglesTheSelectionAndTheLift) {
    screentest::RecordingHand hand;
    // A static pointer to a local: it has to be cleared before the test returns, or later code
    // would reach a dead hand.
    HandOwner::human = &hand;
    int raised = 0;
    auto sub = HandOwner::OnUserSelctCard.subscribe([&] { ++raised; });
    CardValue v(1, 9);
    Card* card = makeCard(&root, &v, true);

    card->OnClick();
    EXPECT_TRUE(hand.isSelected(card));
    EXPECT_EQ(card->card_image->localPosition().y, Card::kLift);
    EXPECT_TRUE(card->lifted());
    card->OnClick();
    EXPECT_TRUE(hand.selectedCards.empty());
    EXPECT_EQ(card->card_image->localPosition().y, 0);
    // Once for selecting and once for deselecting.
    EXPECT_EQ(raised, 2);

    // Switched off, the card takes no taps (the pointer passes to whatever lies below).
    card->setClickable(false);
    EXPECT_FALSE(card->wantsClick());
    HandOwner::human = nullptr;
    card->OnClick();  // no human hand: nothing to select, nothing lifts
    EXPECT_FALSE(card->lifted());
}

struct RecordingDrag : CardDrag {
    int saves = 0;
    eng::Node* home = nullptr;
    void savePreviousParrent() override {
        ++saves;
        // Taken at the moment of the call, so the test can tell whether the card had already moved
        // to its new parent.
        home = node().parent();
    }
};

TEST_F(CardView, TheDragPartFollowsTheGroupAndTheSwitch) {
    CardValue v(1, 9);
    Card* card = makeCard(&root, &v, true);
    auto* drag = card->node().add<RecordingDrag>();
    eng::Node* group = root.addChild("Group");
    // The move comes before saveGroupParent, because that call makes the drag part record the
    // parent the card has right then.
    card->node().setParent(group);
    card->saveGroupParent(group);
    EXPECT_EQ(card->groupParent.get(), group);
    EXPECT_EQ(drag->saves, 1);
    EXPECT_EQ(drag->home, group);

    card->setDraggable(false);
    EXPECT_FALSE(card->draggable());
    EXPECT_FALSE(drag->enabled());
    card->setDraggable(true);
    EXPECT_TRUE(drag->enabled());
}

}  // namespace
}  // namespace rummy
