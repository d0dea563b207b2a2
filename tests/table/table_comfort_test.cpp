// Large cards and the left-handed layout: off, the table is as built; on (from the stored
// setting or the switch), the hand is larger and the player's controls and seat mirrored, the
// deal untouched; off again, everything is back where it was.
#include "app/table_comfort.h"
#include "game_fixture.h"

using namespace rummy;
using rummy::gametest::GameTest;

namespace {
constexpr const char* kComfortHand = "2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS AS 6D";

class TableComfortTest : public GameTest {
  protected:
    float x(const char* path) { return find(path)->position().x; }
    float handScale() { return user().handCard->localScale().x; }
    std::string hand() {
        std::string s;
        for (Card* c : user().cardsObj) s += cardText(*c->cardValue) + " ";
        return s;
    }
};
}  // namespace

TEST_F(TableComfortTest, StoredSettingsMirrorTheControlsAndEnlargeTheHandAndTurnBack) {
    open(2, 10, kComfortHand);
    untilMyTurn();
    const float declare = x("Game/Buttons/Declare"), player = x("Game/Player"),
                sort = x("Game/Buttons/Sort"), stock = x("Game/Buttons/DrawStock"),
                row = x("Game/HandCards/handCard");
    const float plain = handScale();
    const std::string dealt = hand();

    afterSeed = [] {
        eng::Prefs::global().setInt(PrefKeys::LargeCards, 1);
        eng::Prefs::global().setInt(PrefKeys::LeftHanded, 1);
    };
    open(2, 10, kComfortHand);
    untilMyTurn();
    EXPECT_TRUE(largeCardsOn() && leftHandedOn());
    EXPECT_EQ(hand(), dealt);  // the same deal, whatever the layout
    EXPECT_FLOAT_EQ(x("Game/Buttons/Declare"), eng::Engine::kWidth - declare);
    EXPECT_FLOAT_EQ(x("Game/Player"), eng::Engine::kWidth - player);
    EXPECT_FLOAT_EQ(x("Game/Buttons/Sort"), eng::Engine::kWidth - sort);
    EXPECT_FLOAT_EQ(x("Game/HandCards/handCard"), eng::Engine::kWidth - row);
    EXPECT_FLOAT_EQ(x("Game/Buttons/DrawStock"), stock);  // over its pile, never moved
    EXPECT_GT(handScale(), plain * 1.1f);

    // The switches act at once and are kept.
    setLeftHanded(false);
    setLargeCards(false);
    step();
    EXPECT_FLOAT_EQ(x("Game/Buttons/Declare"), declare);
    EXPECT_FLOAT_EQ(x("Game/Player"), player);
    EXPECT_FLOAT_EQ(x("Game/HandCards/handCard"), row);
    EXPECT_FLOAT_EQ(handScale(), plain);
    EXPECT_FALSE(largeCardsOn() || leftHandedOn());
}

TEST_F(TableComfortTest, TheLargeHandStillFitsItsRowWhenItGrows) {
    afterSeed = [] { eng::Prefs::global().setInt(PrefKeys::LargeCards, 1); };
    open(2, 10, kComfortHand);
    untilMyTurn();
    user().newCardButton->click();
    run(1.5f);
    float left = 1e9f, right = -1e9f;
    for (Card* c : user().cardsObj) {
        const float cx = c->card_image->position().x;
        left = std::min(left, cx - Card::kWidth * handScale() / 2);
        right = std::max(right, cx + Card::kWidth * handScale() / 2);
    }
    EXPECT_LE(right - left, User::kLargeHandRowWidth + 1);
    // Clear of the seat on the left and the buttons' column on the right.
    EXPECT_GE(left, 140);
    EXPECT_LE(right, 1112);
}
