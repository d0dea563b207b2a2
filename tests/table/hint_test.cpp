// The hint at the table: the hand put into its best arrangement as one step to take back, the
// card to give up marked, the hint line's advice, and the setting that switches it all off.
#include "game_fixture.h"
#include "rules/best_arrangement.h"
#include "ui/on_off_switch.h"

using namespace rummy;
using rummy::gametest::GameTest;

namespace {
// Dealt: 2C 3C 4C 7C 7D 7H 5H 8S..KS, sorted by suit into four groups; the first stock card is
// the ace of spades, the joker a six.
constexpr const char* kHintHand = "2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS AS 6D";

class HintTest : public GameTest {
  protected:
    std::string hintLine() {
        run(0.05f);
        return find("Game/Hint/Text")->get<eng::Label>()->text();
    }
    void draw() {
        press(user().newCardButton);
        ASSERT_TRUE(runUntil([&] { return !user().busy() && user().drawnCard(); }, 2));
    }
};
}  // namespace

TEST_F(HintTest, ArrangesTheHandAsOneStepToTakeBack) {
    open(2, 10, kHintHand);
    untilMyTurn();
    const std::vector<std::string> dealt = groups();
    ASSERT_TRUE(shown(user().hintButton));
    press(user().hintButton);
    EXPECT_EQ(groups(),
              (std::vector<std::string>{"2C 3C 4C", "8S 9S 10S JS QS KS", "7C 7D 7H", "5H"}));
    EXPECT_EQ(user().points, 5);
    EXPECT_EQ(hintLine(), "Missing for a declaration: 1 card outside groups");
    EXPECT_EQ(user().undoSteps(), 1u);

    // Any change of the selection ends the advice; the undo puts the dealt groups back.
    press(user().undoButton);
    EXPECT_EQ(groups(), dealt);
    EXPECT_EQ(hintLine(), "Your turn: draw from the stock or pick the open card");
    EXPECT_EQ(user().undoSteps(), 0u);
}

TEST_F(HintTest, AfterTheDrawWeighsTheOpenCardAndMarksTheDiscard) {
    open(2, 10, kHintHand);
    untilMyTurn();
    // What the open card would have done, counted here from the hand as the table holds it.
    std::vector<CardValue*> hand;
    for (Card* c : user().cardsObj) hand.push_back(c->cardValue);
    const int before = bestPoints(hand);
    hand.push_back(Waste::instance->getCardValue());
    const int withOpen = bestPointsAfterDiscard(hand);
    draw();
    EXPECT_EQ(hintLine(), User::openCardText(before, withOpen, false));

    press(user().hintButton);
    // The ace joins the spades; the five of hearts is given up: alone, last, lifted and selected.
    EXPECT_EQ(groups(),
              (std::vector<std::string>{"2C 3C 4C", "8S 9S 10S JS QS KS AS", "7C 7D 7H", "5H"}));
    Card* five = card("5H");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(user().selectedCards, std::vector<Card*>{five});
    EXPECT_GT(five->card_image->localPosition().y, 0);
    EXPECT_TRUE(shown(user().discardCardButton));
    EXPECT_TRUE(shown(user().declareButton));
    EXPECT_EQ(hintLine(), "Your hand is complete: press DECLARE");
    // Ringed while it is the hint's choice; the ring goes with the next change of selection.
    ASSERT_NE(five->card_image->find("HintMark"), nullptr);
    tap(five);
    step(2);
    EXPECT_EQ(five->card_image->find("HintMark"), nullptr);
}

TEST_F(HintTest, TheSettingSwitchesTheControlAndTheAdviceOff) {
    open(2, 10, kHintHand);
    untilMyTurn();
    ASSERT_TRUE(shown(user().hintButton));
    press(find("Game/Settings/Button")->get<eng::Button>());
    run(0.5f);
    auto* toggle = find("Game/Settings/Panel/Hints")->get<ui::OnOffSwitch>();
    ASSERT_TRUE(toggle->isOn());
    tap(at(&toggle->node()));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(eng::Prefs::global().getInt(PrefKeys::HintsOff), 1);
    EXPECT_FALSE(shown(user().hintButton));
    press(find("Game/Settings/Button")->get<eng::Button>());
    run(0.5f);

    draw();
    EXPECT_EQ(hintLine(), "Tap DISCARD to throw the selected card");
    user().OnHint();  // refused while off
    EXPECT_EQ(user().undoSteps(), 0u);
}

TEST(HintText, SaysWhatIsMissingAndWhatTheOpenCardDid) {
    CardPool pool;
    struct Case {
        const char* hand;
        const char* line;
    } cases[] = {
        {"2S 5S 8S JS 3H 6H 9H QH 4D 7D 10D KD AC",
         "Missing for a declaration: a pure sequence, a second sequence, 13 cards outside "
         "groups"},
        {"2S 3S 4S 8H 9H KD KC 2C 5C 7D 9D JD AD",
         "Missing for a declaration: a second sequence, 10 cards outside groups"},
        {"2S 3S 4S 8H 9H JK KD KC 5C 7D 9D JD AD",
         "Missing for a declaration: 6 cards outside groups"},
        {"2S 3S 4S 5H 6H 7H JK 9C 9D 9H QC KC AC", "Nothing is missing: you can declare"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(User::missingText(bestArrangement(pool.parse(c.hand))), c.line) << c.hand;
    EXPECT_EQ(User::openCardText(34, 22, false),
              "The open card would have lowered your best points from 34 to 22");
    EXPECT_EQ(User::openCardText(34, 34, false),
              "The open card would not have lowered your best points (34)");
    EXPECT_EQ(User::openCardText(34, 22, true),
              "The open card lowered your best points from 34 to 22");
    EXPECT_EQ(User::openCardText(34, 40, true),
              "The open card did not lower your best points (34)");
}
