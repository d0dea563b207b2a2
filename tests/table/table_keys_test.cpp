// The table by keyboard: the focus frame over the cards, and keys that do what a tap on their
// control would do, nothing when the tap would reach nothing.
#include "engine/input.h"
#include "game_fixture.h"
#include "table/table_keys.h"

using namespace rummy;
using rummy::gametest::GameTest;

namespace {
// Dealt and sorted by suit: 2C 3C 4C 7C | 7D | 5H 7H | 8S..KS.
constexpr const char* kKeysHand = "2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS AS 6D";

class TableKeysTest : public GameTest {
  protected:
    TableKeys& keys() { return *find("Game/KeyFocus")->get<TableKeys>(); }
    void key(const char* name, int times = 1) {
        eng::KeyPress k;
        ASSERT_TRUE(eng::parseKeyName(name, k)) << name;
        for (int i = 0; i < times; ++i) {
            e().input().keyPress(k);
            step();
        }
    }
    std::string focusedText() {
        Card* c = keys().focused();
        return c ? cardText(CardValue(c->cardValue->suit, c->cardValue->rank)) : "";
    }
};
}  // namespace

TEST_F(TableKeysTest, ArrowsWalkTheCardsAcrossGroupsAndStopAtTheEnds) {
    open(2, 10, kKeysHand);
    untilMyTurn();
    EXPECT_EQ(keys().focused(), nullptr);
    EXPECT_FALSE(keys().mark()->activeSelf());
    key("right");  // the first arrow only shows the focus
    EXPECT_EQ(focusedText(), "2C");
    EXPECT_TRUE(keys().mark()->activeSelf());
    key("left");
    EXPECT_EQ(focusedText(), "2C");
    key("right", 4);
    EXPECT_EQ(focusedText(), "7D");  // past the end of a group into the next
    key("left");
    EXPECT_EQ(focusedText(), "7C");
    key("down", 9);
    EXPECT_EQ(focusedText(), "8S");  // the last group, at most as far in as the groups passed
    key("up");
    EXPECT_EQ(focusedText(), "5H");
    // The frame sits on the focused card and rises with its selection.
    const float before = keys().mark()->position().y;
    key("space");
    EXPECT_EQ(user().selectedCards, std::vector<Card*>{card("5H")});
    step();
    EXPECT_GT(keys().mark()->position().y, before);
    key("space");
    EXPECT_TRUE(user().selectedCards.empty());
}

TEST_F(TableKeysTest, AKeyDoesNothingWhereATapWouldReachNothing) {
    open(2, 10, kKeysHand);
    untilMyTurn();
    const std::vector<std::string> dealt = groups();
    // Hidden controls: nothing to take back, nothing to throw before the draw.
    key("right");
    key("space");
    key("u");
    key("ctrl+z");
    key("d");
    EXPECT_EQ(groups(), dealt);
    EXPECT_EQ(user().cardsObj.size(), 13u);
    key("space");

    // The quit panel over the table: neither the cards nor the controls answer the keys.
    e().input().backKey();
    e().input().backKeyUp();
    run(0.5f);
    key("right");
    key("space");
    EXPECT_TRUE(user().selectedCards.empty());
    key("n");
    EXPECT_TRUE(user().canDrawCard);
    EXPECT_EQ(user().cardsObj.size(), 13u);
}

TEST_F(TableKeysTest, TheLetterKeysPressTheTablesControls) {
    open(2, 10, kKeysHand);
    untilMyTurn();
    for (const char* c : {"right", "right", "right", "right", "space", "down", "space", "down",
                          "right", "space", "g"})
        key(c);
    run(0.1f);
    EXPECT_EQ(groupOf("7C"), "7C 7D 7H");
    EXPECT_EQ(user().undoSteps(), 1u);
    key("u");
    run(0.1f);
    EXPECT_EQ(user().undoSteps(), 0u);
    key("n");
    ASSERT_TRUE(runUntil([&] { return !user().busy() && user().drawnCard(); }, 2));
    EXPECT_EQ(user().cardsObj.size(), 14u);
    key("h");
    EXPECT_EQ(user().selectedCards, std::vector<Card*>{card("5H")});
    key("d");
    ASSERT_TRUE(runUntil([&] { return user().cardsObj.size() == 13u && !user().busy(); }, 3));
    EXPECT_EQ(card("5H"), nullptr);
}
