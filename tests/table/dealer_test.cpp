// The dealer, the stock and the waste pile running their real routines on a headless engine:
// the order of the deal, the stock counter, the waste card and the joker turn with their
// flights and sounds, turning the waste pile over, and draws from empty piles.
#include "table/dealer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "rules/notation.h"
#include "table_fixture.h"

namespace rummy {
namespace {

using eng::Node;

// A seat that records what it is dealt, and the engine time and deal order of each card.
struct RecordingSeat : TablePlayer {
    int seat = 0;
    std::vector<int>* order = nullptr;
    std::vector<CardValue*> cards;
    void addCard(CardValue* cv) override {
        cards.push_back(cv);
        order->push_back(seat);
    }
};

class DealerTest : public screentest::ScreenTest {
  protected:
    void TearDown() override {
        Dealer::noOfPlayer = 2;
        ScreenTest::TearDown();
    }
    void seat(int players) {
        Dealer::noOfPlayer = players;
        t = buildDealerTable(root);
        for (int s = 1; s <= players; ++s) {
            Node* n = root.addChild("Seat" + std::to_string(s));
            n->setLocalPosition({200.f * s, 100, 0});
            seats[s - 1].seat = s;
            seats[s - 1].order = &order;
            seats[s - 1].handCard = n->addChild("handCard");
            t.dealer->players[s - 1] = &seats[s - 1];
        }
        e.step(screentest::kDt);  // starts: the card model, the stock
    }
    // Runs the deal to the end of the joker turn.
    void deal(Deck deck) {
        t.dealer->DistributeToAll(std::move(deck));
        ASSERT_TRUE(runUntil([&] { return t.dealer->joker->node().activeSelf(); }));
        run(0.6f);
    }
    std::string counter() const { return t.dealer->cardsCounter->text(); }
    // A deck in the order given, then the rest of one pack of the suits 1..4 to fill it.
    Deck deckOf(const std::vector<CardValue>& top, int fill) {
        std::vector<CardValue> order = top;
        for (int i = 0; static_cast<int>(order.size()) < fill; ++i)
            order.push_back(CardValue(1 + (i / 13) % 4, 2 + i % 13));
        return Deck::fromOrder(order);
    }

    DealerTable t;
    RecordingSeat seats[4];
    std::vector<int> order;
    eng::Log::Capture log;
};

struct DealCase {
    int players;
    std::vector<int> pass;
    const char* afterDeal;
};
void PrintTo(const DealCase& c, std::ostream* os) {
    *os << c.players << " players";
}
class DealOrder : public DealerTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealOrder, ThirteenPassesFromTheSeatAfterTheDealerWithAFlightAndASoundEach) {
    const DealCase& c = GetParam();
    seat(c.players);
    t.dealer->DistributeToAll();
    EXPECT_EQ(counter(), "108");
    const std::vector<CardValue*> stock(t.dealer->deck.cardValuesList().begin(),
                                        t.dealer->deck.cardValuesList().end());

    // Nothing for 1.5 s, then one card per flight of 0.075 s: never two in one frame.
    run(1.45f);
    EXPECT_TRUE(order.empty());
    int dealtEvents = 0;
    auto sub = Dealer::OnCardDealt.subscribe([&] {
        ++dealtEvents;
        EXPECT_EQ(order.size(), 13u * c.players);
        EXPECT_TRUE(t.waste->wastePile.empty());  // the waste card comes after the event
    });
    size_t last = 0;
    int framesBetween = 0, minFrames = 1000;
    while (order.size() < 13u * c.players) {
        e.step(screentest::kDt);
        ++framesBetween;
        if (order.size() != last) {
            if (last) minFrames = std::min(minFrames, framesBetween);
            EXPECT_EQ(order.size(), last + 1);
            last = order.size();
            framesBetween = 0;
        }
    }
    EXPECT_GE(minFrames, 5);  // 0.075 s at 60 frames a second, and the frame after landing

    ASSERT_TRUE(runUntil([&] { return t.dealer->joker->node().activeSelf(); }));
    run(0.6f);
    EXPECT_EQ(dealtEvents, 1);

    // Each pass runs from seat 2 round to the dealer; each seat got the deck's cards in order.
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_EQ(order[i], c.pass[i % c.pass.size()]) << "card " << i;
        EXPECT_EQ(seats[order[i] - 1].cards[i / c.pass.size()], stock[i]);
    }
    // Then the next card opens the waste pile, and the stock counter is what is left.
    ASSERT_EQ(t.waste->wastePile.size(), 1u);
    EXPECT_EQ(t.waste->wastePile[0], stock[13 * c.players]);
    EXPECT_TRUE(t.waste->wastePileObjects[0]->isFaceUp);
    EXPECT_EQ(counter(), c.afterDeal);
    EXPECT_EQ(t.dealer->deck.getDeckCount(), std::stoi(c.afterDeal));
    EXPECT_EQ(played(Sound::CardDeal), 13 * c.players);
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2], Sound::CardFlick);  // the waste card
    EXPECT_EQ(sounds.back(), Sound::CardFlick);              // the joker
    // The flown stand-ins are gone; only the real cards remain.
    EXPECT_EQ(t.dealer->cardLayer->childCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seats, DealOrder,
                         ::testing::Values(DealCase{2, {2, 1}, "80"}, DealCase{3, {2, 3, 1}, "67"},
                                           DealCase{4, {2, 3, 4, 1}, "54"}),
                         [](const auto& info) {
                             return std::to_string(info.param.players) + "Players";
                         });

TEST_F(DealerTest, PrintedJokersTurnedUpGoToTheBottomInOrderAndTheNextCardIsTheJoker) {
    seat(4);
    // 52 dealt, the waste card, two printed jokers, then the 7 of hearts.
    std::vector<CardValue> top;
    for (int i = 0; i < 52; ++i) top.push_back(CardValue(1 + i % 4, 2 + (i / 4) % 5));
    top.push_back(CardValue(2, 12));  // the waste card
    top.push_back(CardValue::printedJoker());
    top.push_back(CardValue::printedJoker());
    top.push_back(CardValue(3, 7));
    top.push_back(CardValue(1, 7));  // a seven left in the stock
    Deck deck = deckOf(top, 70);
    const auto list = deck.cardValuesList();
    CardValue* firstJoker = list[53];
    CardValue* secondJoker = list[54];
    CardValue* seven = list[55];
    CardValue* stockSeven = list[56];

    CardValue turned(0, 0);
    auto sub = Dealer::OnJokerSelected.subscribe([&](const CardValue& cv) { turned = cv; });
    deal(std::move(deck));

    EXPECT_TRUE(turned.equals(*seven));
    EXPECT_EQ(log.count("<color=red>Joker Was Selected As Joker</color>"), 2);
    const auto stock = t.dealer->deck.cardValuesList();
    ASSERT_GE(stock.size(), 2u);
    EXPECT_EQ(stock[stock.size() - 2], firstJoker);
    EXPECT_EQ(stock.back(), secondJoker);
    EXPECT_EQ(counter(), std::to_string(stock.size()));
    // Every seven of the stock is wild now, in every suit.
    EXPECT_TRUE(stockSeven->isJoker());
    // The joker display shows the turned card face up with its badge, at rest where it lies.
    Card* display = t.dealer->joker;
    EXPECT_EQ(display->cardValue, seven);
    EXPECT_TRUE(seven->isJoker());
    EXPECT_TRUE(display->badgeVisible());
    EXPECT_EQ(display->node().position(), t.dealer->jokerTrans->position());
}

TEST_F(DealerTest, AWasteCardOfTheJokersRankIsMarkedAndShowsTheBadge) {
    seat(2);
    std::vector<CardValue> top;
    for (int i = 0; i < 26; ++i) top.push_back(CardValue(1 + i % 4, 2 + i % 3));  // no nines
    top.push_back(CardValue(4, 9));                                               // the waste card
    top.push_back(CardValue(2, 9));                                               // the joker
    deal(deckOf(top, 60));

    ASSERT_EQ(t.waste->wastePileObjects.size(), 1u);
    Card* open = t.waste->wastePileObjects[0];
    EXPECT_TRUE(t.waste->wastePile[0]->isJoker());
    EXPECT_TRUE(open->badgeVisible());
    EXPECT_FALSE(open->clickable());
    EXPECT_FALSE(open->draggable());
}

TEST_F(DealerTest, TheWastePileTurnedOverDealsTheLastDiscardFirst) {
    seat(2);
    t.dealer->deck = Deck();
    CardPool pool;
    for (CardValue* v : pool.parse("7H 3C 9S")) t.waste->addCard(v);
    Node* stockPile = t.stock->stock;
    EXPECT_EQ(t.stock->drawCard(), nullptr);  // the empty stock hides itself
    EXPECT_FALSE(stockPile->activeSelf());
    sounds.clear();

    t.dealer->restoreStockCards();
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::CardShuffleCut});
    EXPECT_TRUE(stockPile->activeSelf());
    EXPECT_TRUE(t.waste->wastePile.empty());  // empty while its new top card flies back
    run(0.6f);
    ASSERT_EQ(t.waste->wastePile.size(), 1u);
    EXPECT_EQ(cardText(*t.waste->getCardValue()), "9S");
    EXPECT_EQ(t.waste->wastePileObjects.size(), 1u);
    EXPECT_EQ(cardText(*t.stock->drawCard()), "3C");
    EXPECT_TRUE(stockPile->activeSelf());
    EXPECT_EQ(cardText(*t.stock->drawCard()), "7H");
    EXPECT_FALSE(stockPile->activeSelf());  // hidden with its last card
    EXPECT_EQ(counter(), "0");

    // A stock that still holds cards is not refilled.
    CardValue extra(2, 5);
    t.dealer->deck.addCardValue(&extra);
    t.waste->addCard(pool.parse("4D")[0]);
    t.dealer->restoreStockCards();
    EXPECT_EQ(t.waste->wastePile.size(), 2u);
    EXPECT_EQ(t.dealer->deck.getDeckCount(), 1);
}

TEST_F(DealerTest, DrawsFromEmptyPilesLogAndGiveNothing) {
    seat(2);
    t.dealer->deck = Deck();
    EXPECT_EQ(t.stock->drawCard(), nullptr);
    EXPECT_EQ(t.waste->drawCard(), nullptr);
    EXPECT_EQ(t.waste->getCardValue(), nullptr);
    EXPECT_EQ(log.count("No More Cards"), 2);

    // Both piles empty: there is nothing to turn over, so the stock stays hidden.
    t.dealer->restoreStockCards();
    EXPECT_FALSE(t.stock->stock->activeSelf());
    run(0.6f);
    EXPECT_TRUE(t.waste->wastePile.empty());
}

TEST_F(DealerTest, TheStockShowsTheCardBackAndCounterASecondAfterItStarts) {
    seat(2);  // one frame run
    auto* picture = t.stock->stock->get<eng::Picture>();
    EXPECT_FALSE(picture->enabled());
    EXPECT_FALSE(t.dealer->cardsCounter->node().activeSelf());
    run(1.0f);
    EXPECT_TRUE(picture->enabled());
    EXPECT_EQ(picture->sprite, CardModel::instance->getCardBack());
    EXPECT_TRUE(t.dealer->cardsCounter->node().activeSelf());
}

}  // namespace
}  // namespace rummy
