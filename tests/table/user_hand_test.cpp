// The player's hand in the real game scene, driven through the pointer as a finger would:
// selection and the buttons it offers, grouping and add-here, the draw and the discard, and
// dragging between groups and onto the discard area.
#include "game_fixture.h"
#include "object_description.h"
#include "rules/match_rules.h"
#include "table/card_drag.h"

using namespace rummy;
using rummy::gametest::GameTest;

namespace {
// Sorted by suit: [JK] [2C 3C 4C 7C] [7D] [5H 7H] [8S 9S 10S JS QS]; the first stock card is
// the ace of spades, the joker a six.
constexpr const char* kHand = "JK 2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS AS 6D";

bool lifted(Card* c) {
    return c->card_image->localPosition().y == Card::kLift;
}
}  // namespace

// Neighbouring groups leave a gap between them, and each group's verdict and add-here pill
// stay inside its own width, so nothing of one runs into the next.
static void expectGroupsApart(User& u) {
    const float scale = u.handCard->localScale().x;
    float lastRight = -1e9f;
    for (const auto& child : u.handCard->children()) {
        auto* g = child->get<CardGroup>();
        if (!g || !child->activeSelf() || child->pendingDestroy()) continue;
        const float half = child->size().x * scale / 2, x = child->position().x;
        EXPECT_GT(x - half, lastRight + 5) << child->name();
        lastRight = x + half;
        for (eng::Node* part : {&g->verdict->node(), g->addHereButton})
            EXPECT_LE(part->size().x * scale, child->size().x * scale + 0.01f) << part->name();
    }
}

TEST_F(GameTest, SelectionOffersTheButtonsAndAddHereEmptiesAGroup) {
    open(2, 10, kHand);
    untilMyTurn();
    EXPECT_EQ(groups(),
              (std::vector<std::string>{"JK", "2C 3C 4C 7C", "7D", "5H 7H", "8S 9S 10S JS QS"}));
    // One card before the draw: lifted, but neither group nor discard is offered.
    tap(card("7C"));
    EXPECT_TRUE(lifted(card("7C")));
    EXPECT_FALSE(shown(user().GroupCardButton));
    EXPECT_FALSE(shown(user().discardCardButton));
    // Tapping again puts it back as it was.
    tap(card("7C"));
    EXPECT_FALSE(lifted(card("7C")));
    EXPECT_TRUE(user().selectedCards.empty());

    // A group of one card: six groups now, two of them lone cards side by side, still apart.
    tap(card("7C"));
    user().OnGroupCards();
    EXPECT_EQ(groups().size(), 6u);
    expectGroupsApart(user());
    EXPECT_EQ(groupOf("2C"), "2C 3C 4C");

    // Two cards of two groups: group, not discard; add-here on every group holding neither.
    tap(card("7D"));
    tap(card("7H"));
    EXPECT_TRUE(shown(user().GroupCardButton));
    EXPECT_FALSE(shown(user().discardCardButton));
    for (const char* c : {"JK", "2C", "8S", "7C"})
        EXPECT_TRUE(card(c)->group()->addHereButton->activeSelf()) << c;
    for (const char* c : {"7D", "5H"})
        EXPECT_FALSE(card(c)->group()->addHereButton->activeSelf()) << c;

    // Add here: the lone 7D leaves an empty group, which goes; five groups.
    tap(at(card("7C")->group()->addHereButton));
    step();
    EXPECT_EQ(groupOf("7C"), "7C 7D 7H");
    EXPECT_EQ(card("7C")->group()->meld, Meld::Set);
    EXPECT_EQ(groups().size(), 5u);
    expectGroupsApart(user());
    EXPECT_TRUE(user().selectedCards.empty());
    // Two pure sequences and a set: only 5H counts (the joker is worth nothing).
    EXPECT_EQ(user().points, 5);
    EXPECT_EQ(user().pointsText->text(), "5");
    EXPECT_EQ(user().pureRunCheckbox->color, eng::Color::bytes(0, 255, 0));
    EXPECT_EQ(user().seconRunCheckbox->color, eng::Color::bytes(0, 255, 0));
    EXPECT_GE(played(Sound::CardGroup), 1);

    // The rules panel shows for three seconds.
    press(user().meldInfoButton);
    EXPECT_TRUE(shown("Game/MeldInfo"));
    run(2.9f);
    EXPECT_TRUE(shown("Game/MeldInfo"));
    run(0.2f);
    EXPECT_FALSE(shown("Game/MeldInfo"));
}

TEST_F(GameTest, TheDrawnCardStandsAloneAndADiscardEndsTheTurnOnce) {
    open(2, 10, kHand);
    untilMyTurn();
    const int stockBefore = Dealer::instance->deck.getDeckCount();
    press(user().newCardButton);
    EXPECT_FALSE(user().canDrawCard);
    ASSERT_TRUE(runUntil([&] { return !user().busy() && user().drawnCard(); }, 2));
    Card* ace = card("AS");
    ASSERT_NE(ace, nullptr);
    EXPECT_EQ(Dealer::instance->deck.getDeckCount(), stockBefore - 1);
    // Alone at the right end, lifted and selected; only the discard is offered.
    EXPECT_EQ(groups().back(), "AS");
    EXPECT_TRUE(lifted(ace));
    EXPECT_EQ(user().selectedCards, std::vector<Card*>{ace});
    EXPECT_TRUE(shown(user().discardCardButton));
    EXPECT_FALSE(shown(user().newCardButton));
    EXPECT_FALSE(shown(user().faceupCardButton));
    EXPECT_EQ(user().cardsObj.size(), 14u);

    press(user().discardCardButton);
    // A second press while the card flies throws nothing more.
    EXPECT_FALSE(user().OnDiscardCard());
    ASSERT_TRUE(runUntil([&] { return user().isPlayed; }, 2));
    EXPECT_EQ(Waste::instance->getCardValue()->rank, kAce);
    EXPECT_EQ(user().cardsObj.size(), 13u);
    EXPECT_EQ(user().myHand.size(), 13u);
    EXPECT_EQ(board().currentTurn, 1);
    EXPECT_FALSE(user().canDiscardCard);
    int aces = 0;
    for (CardValue* v : Waste::instance->wastePile) aces += v->suit == kSpade && v->rank == kAce;
    EXPECT_EQ(aces, 1);
}

TEST_F(GameTest, DraggingMovesCardsBetweenGroupsAndOntoTheDiscardArea) {
    open(2, 10, kHand);
    untilMyTurn();
    eng::Node* discard = find("Game/DiscardArea");

    // Mid-drag the card rides in "HandCards", over everything, grown, letting hits through.
    Card* seven = card("7C");
    drag(tapPoint(seven), at(card("5H")->group()->cardHolder), [&] {
        EXPECT_EQ(seven->node().parent(), user().dragLayer);
        EXPECT_EQ(seven->node().siblingIndex(),
                  static_cast<int>(user().dragLayer->childCount()) - 1);
        EXPECT_FALSE(seven->picture()->raycastTarget);
        EXPECT_GT(seven->node().localScale().x, 1.f);
    });
    // From a group of four onto a group of two: both re-sorted and re-classified.
    EXPECT_EQ(groupOf("7C"), "7C 5H 7H");
    EXPECT_EQ(groupOf("2C"), "2C 3C 4C");
    EXPECT_EQ(card("2C")->group()->meld, Meld::PrimeRun);
    EXPECT_TRUE(seven->picture()->raycastTarget);
    run(0.3f);
    EXPECT_EQ(seven->node().localScale().x, 1.f);

    // The only card of a group let go on its own group stays where it was.
    CardGroup* alone = card("7D")->group();
    drag(tapPoint(card("7D")), at(alone->cardHolder));
    EXPECT_EQ(card("7D")->group(), alone);
    EXPECT_EQ(groupOf("7D"), "7D");

    // Let go over bare table after an earlier drop: back to the group it now belongs to.
    drag(tapPoint(card("7C")), {640, 560});
    EXPECT_EQ(groupOf("7C"), "7C 5H 7H");

    // The last card of a group dragged onto another: the emptied group goes, the gap stays
    // until the hand next adjusts it.
    const float gap = user().handCard->get<eng::HorizontalLayout>()->spacing();
    drag(tapPoint(card("7D")), at(card("7C")->group()->cardHolder));
    step();
    EXPECT_EQ(groupOf("7D"), "7C 7D 5H 7H");
    EXPECT_EQ(groups().size(), 4u);
    EXPECT_EQ(user().handCard->get<eng::HorizontalLayout>()->spacing(), gap);

    // The discard area before the draw: the card goes back to its place.
    drag(tapPoint(card("2C")), at(discard));
    run(0.5f);
    EXPECT_EQ(groupOf("2C"), "2C 3C 4C");
    EXPECT_EQ(user().cardsObj.size(), 13u);

    // After the draw it is thrown and the turn ends.
    press(user().newCardButton);
    ASSERT_TRUE(runUntil([&] { return !user().busy() && user().drawnCard(); }, 2));
    drag(tapPoint(card("QS")), at(discard));
    ASSERT_TRUE(runUntil([&] { return user().isPlayed; }, 2));
    EXPECT_EQ(Waste::instance->getCardValue()->suit, kSpade);
    EXPECT_EQ(Waste::instance->getCardValue()->rank, kQueen);
    EXPECT_EQ(card("QS"), nullptr);
    EXPECT_EQ(board().currentTurn, 1);
}

TEST_F(GameTest, DeclaringAfterTheDrawGivesUpTheOneCardLeftOver) {
    // [2C 3C 4C] [5H] [8S..KS] and the set of sevens once grouped; the ace completes the spades.
    open(2, 10, "2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS AS 6D");
    untilMyTurn();
    for (const char* c : {"7C", "7D", "7H"}) tap(card(c));
    press(user().GroupCardButton);
    EXPECT_FALSE(shown(user().declareButton));  // 5 points before the draw
    press(user().newCardButton);
    ASSERT_TRUE(runUntil([&] { return !user().busy() && user().drawnCard(); }, 2));
    drag(tapPoint(card("AS")), at(card("8S")->group()->cardHolder));
    ASSERT_TRUE(shown(user().declareButton));
    press(user().declareButton);
    EXPECT_EQ(board().winner, 2);
    EXPECT_EQ(user().points, 0);
    EXPECT_TRUE(user().declared);
    for (Card* c : user().cardsObj) EXPECT_FALSE(c->clickable());
    ASSERT_TRUE(runUntil([&] { return Waste::instance->getCardValue()->rank == 5; }, 1));
    EXPECT_EQ(card("5H"), nullptr);
    EXPECT_EQ(user().cardsObj.size(), 13u);
    // No more taps or drops on the hand.
    tap(card("2C"));
    EXPECT_TRUE(user().selectedCards.empty());
    EXPECT_FALSE(card("2C")->group()->node().get<DropZone>()->accepting());
}

// A group that empties is kept and serves as the next new group: it must look and take taps
// and drops exactly as a group made new.
TEST_F(GameTest, AKeptGroupServesAsANewOne) {
    open(2, 10, kHand);
    untilMyTurn();
    eng::Node* shelf = user().node().find("SpareGroups");
    ASSERT_NE(shelf, nullptr);
    for (auto& kept : shelf->children()) eng::destroy(kept.get());
    step();
    ASSERT_EQ(shelf->childCount(), 0u);

    // 7C alone in a new group, then back where it was: the emptied group is kept.
    tap(card("7C"));
    user().OnGroupCards();
    CardGroup* made = card("7C")->group();
    const std::string fresh = test::describeTree(made->node());
    tap(card("7C"));
    tap(at(card("2C")->group()->addHereButton));
    step();
    EXPECT_EQ(groupOf("7C"), "2C 3C 4C 7C");
    ASSERT_EQ(shelf->childCount(), 1u);

    tap(card("7C"));
    user().OnGroupCards();
    CardGroup* again = card("7C")->group();
    EXPECT_EQ(again, made);
    EXPECT_EQ(shelf->childCount(), 0u);
    EXPECT_EQ(test::describeTree(again->node()), fresh);

    // Its add-here button and its drop area work as a new group's.
    tap(card("7D"));
    EXPECT_TRUE(again->addHereButton->activeSelf());
    tap(at(again->addHereButton));
    step();
    EXPECT_EQ(groupOf("7C"), "7C 7D");
    drag(tapPoint(card("7H")), at(again->cardHolder));
    step();
    EXPECT_EQ(groupOf("7C"), "7C 7D 7H");
    EXPECT_EQ(again->meld, Meld::Set);

    // Emptied once more, it goes as any group does.
    const size_t before = groups().size();
    for (const char* c : {"7C", "7D", "7H"}) tap(card(c));
    user().OnGroupCards();
    step();
    EXPECT_EQ(groups().size(), before);
    EXPECT_NE(card("7C")->group(), again);
    EXPECT_EQ(shelf->childCount(), 1u);
}
