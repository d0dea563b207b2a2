// A bot's turn: the draw rules, placing the drawn card, the discard choice, points and the right
// to show, all on BotHand; then the Bot's turn routine through the engine at a scripted table:
// its waits, joker throw-backs, piles that give nothing, and the show.
#include <gtest/gtest.h>

#include <set>

#include "../support/frame_time.h"
#include "bot_test_util.h"
#include "bots/bot.h"
#include "bots/scripted_table.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "rules/deal.h"
#include "rules/deck.h"

using namespace rummy;
using rummy::test::TestHand;
using rummy::test::text;

namespace {
// A hand of groups after a full pass, as a turn finds it.
struct Arranged : TestHand {
    explicit Arranged(std::vector<const char*> groups, int wildRank = 0) {
        wild = wildRank;
        for (const char* g : groups) group(g);
        hand.UpdateRequiredCards();
    }
    CardValue* value(const char* c) { return pool.parse(c, wild)[0]; }
    // A drawn card joins the hand and is placed.
    BotCard* draw(const char* c) {
        BotCard* card = hand.createCard(value(c));
        hand.addCard(card);
        hand.ShowCards();
        hand.canDiscardCard = true;
        hand.PutInToGroup(card);
        return card;
    }
};
const char* choiceName(DrawChoice c) {
    switch (c) {
        case DrawChoice::WastePile:
            return "waste";
        case DrawChoice::WastePileAndThrow:
            return "waste-and-throw";
        case DrawChoice::StockPile:
            return "stock";
    }
    return "";
}
}  // namespace

TEST(BotTurnRules, TheDrawDecisionTakesTheOpenCardOnlyWhenItHelps) {
    struct Case {
        std::vector<const char*> groups;
        const char* top;  // nullptr: an empty waste pile
        int stake;
        const char* choice;
    } cases[] = {
        {{"5H 7H", "2S"}, "6H", 10, "waste"},                       // a group lists it as missing
        {{"8C 8D 8H", "9C 9D 9H", "2S"}, "7H", 10, "waste"},        // partners in sets make a run
        {{"2C 3C 4C", "KD", "JK"}, "QD", 10, "waste"},              // a run with a free joker
        {{"2C 3C 4C", "6H 7H 8H", "KD", "JK"}, "KS", 10, "waste"},  // a set with a free joker
        {{"2C 3C 4C", "KD"}, "QD", 10, "stock"},                    // ... but no joker to spare
        {{"KD", "JK"}, "QD", 10, "stock"},                          // ... or no pure run yet
        {{"2C 3C 4C", "KD"}, "JK", 10, "waste-and-throw"},
        {{"2C 3C 4C", "KD"}, "JK", 100, "waste-and-throw"},
        {{"2C 3C 4C", "KD"}, "JK", 101, "waste"},
        {{"2C 3C 4C", "KD"}, "9S", 10, "stock"},
        {{"2C 3C 4C", "KD"}, nullptr, 10, "stock"},
    };
    for (const Case& c : cases) {
        Arranged a(c.groups);
        SCOPED_TRACE(c.top ? c.top : "empty");
        const CardValue* top = c.top ? a.value(c.top) : nullptr;
        EXPECT_STREQ(choiceName(a.hand.chooseDraw(top, c.stake)), c.choice);
    }
    EXPECT_TRUE(BotHand::throwsBackFromStock(CardValue::printedJoker(), 10));
    EXPECT_FALSE(BotHand::throwsBackFromStock(CardValue::printedJoker(), 11));
    EXPECT_FALSE(BotHand::throwsBackFromStock(CardValue(kClub, 5), 10));
}

TEST(BotTurnRules, PlacingTheDrawnCard) {
    struct Case {
        std::vector<const char*> groups;
        const char* drawn;
        const char* group;  // the drawn card's group afterwards
    } cases[] = {
        {{"5H 7H", "2C 3C 4C"}, "6H", "5H 6H 7H"},  // fills the gap it was missing
        // A second copy waits alone, and the pass then gathers the clubs by suit.
        {{"9C 2D", "2S 3S 4S"}, "9C", "9C 9C"},
        {{"8C 8D 8H", "9C 9D 9H"}, "7H", "7H 8H 9H"},       // a new three-card run
        {{"5H 9S", "2C 3C 4C"}, "4H", "4H 5H"},             // a pair with its neighbour
        {{"2C 3C 4C", "8D 10D", "KS"}, "JK", "JK 8D 10D"},  // a joker to the best near run
        {{"2C 3C 4C", "8D KS"}, "6H", "6H"},                // nothing fits: alone
    };
    for (const Case& c : cases) {
        Arranged a(c.groups);
        SCOPED_TRACE(c.drawn);
        BotCard* card = a.draw(c.drawn);
        ASSERT_NE(card->groupParent, nullptr);
        EXPECT_EQ(text(*card->groupParent), c.group);
        EXPECT_TRUE(a.hand.isUpdatedCards);
    }
}

TEST(BotTurnRules, TheDiscardChoiceFollowsItsRules) {
    struct Case {
        std::vector<const char*> groups;
        const char* thrown;
        const char* log;  // a line the choice writes, or ""
    } cases[] = {
        // Dead-wood candidates: high cards first, spades first.
        {{"2C 3C 4C", "6H 7H 8H", "10C", "3S", "KS"}, "KS", ""},
        // Without the two runs no walk re-analyses the groups the pass gathered by suit last,
        // so 3S and KS are no candidates then and 10C is the only high one.
        {{"2C 3C 4C", "10C", "3S", "KS"}, "10C", ""},
        {{"2C 3C 4C", "3S", "KS"}, "3S", "Discarding Un Melded Card From Object"},
        {{"2C 3C 4C", "3S", "5D"}, "3S", ""},
        {{"2C 3C 4C", "9D KS", "9D"}, "9D", ""},  // a twin goes before anything else
        {{"2C 3C 4C", "5H 6H 7H", "JK JK"}, "", "Discarding Random Card From Object"},
    };
    for (const Case& c : cases) {
        Arranged a(c.groups);
        SCOPED_TRACE(c.thrown);
        eng::Log::Capture log;
        BotCard* card = a.hand.GetDiscadableCard();
        ASSERT_NE(card, nullptr);
        if (*c.thrown) EXPECT_EQ(cardText(*card->cardValue), c.thrown);
        if (*c.log) EXPECT_EQ(log.count(c.log), 1);
    }

    // A card drawn to be thrown back is the one selected card, and it is chosen.
    Arranged a({"2C 3C 4C", "9D"});
    BotCard* joker = a.hand.createCard(a.value("JK"));
    a.hand.keepToThrowBack(joker);
    EXPECT_EQ(a.hand.GetDiscadableCard(), joker);

    // A new three-card run holding the drawn, still selected card passes it over.
    Arranged r({"8C 8D 8H", "9C 9D 9H", "2S"});
    BotCard* seven = r.draw("7H");
    EXPECT_EQ(text(r.hand.selectedCards.span()), "7H");
    EXPECT_NE(r.hand.GetDiscadableCard(), seven);
}

TEST(BotTurnRules, PointsAndTheRightToShow) {
    struct Case {
        std::vector<const char*> groups;
        int points;
    } cases[] = {
        // One pure run and three sets: no second run, so every card counts, capped at 80.
        {{"3H 4H 5H", "KC KD KH", "QC QD QH", "JC JD JH"}, 80},
        {{"3H 4H 5H", "9S 10S JS", "KC KD KH", "QC QD QH", "7D"}, 7},
        {{"JK JK", "JK"}, 0},
    };
    for (const Case& c : cases) {
        Arranged a(c.groups);
        EXPECT_EQ(a.hand.points, c.points) << c.groups.size();
    }

    Arranged a({"3H 4H 5H", "9S 10S JS", "KC KD KH", "QC QD QH", "7D"});
    a.hand.currentTurn = 2;
    EXPECT_FALSE(a.hand.canDeclare());  // never on another seat's turn
    a.hand.currentTurn = a.hand.playerID;
    EXPECT_FALSE(a.hand.canDeclare());  // 7 points before the draw
    a.hand.canDiscardCard = true;
    EXPECT_TRUE(a.hand.canDeclare());  // one loose card after the draw
    a.draw("2D");
    EXPECT_FALSE(a.hand.canDeclare());  // two loose cards

    Arranged zero({"3H 4H 5H", "9S 10S JS", "KC KD KH", "QC QD QH"});
    zero.hand.currentTurn = zero.hand.playerID;
    EXPECT_EQ(zero.hand.points, 0);
    EXPECT_TRUE(zero.hand.canDeclare());  // 0 points even before the draw
}

// --- the Bot at a scripted table ---------------------------------------------------------------

namespace {
using testsupport::kDt;

struct Table {
    eng::Engine engine;
    CardPool pool;
    ScriptedTable table{engine.sceneRoot()};
    Bot* bot = nullptr;
    int wild = 0;

    explicit Table(int stake = 10) {
        table.stake = stake;
        bot = engine.sceneRoot().addChild("Bot")->add<Bot>(table, 1);
    }
    CardValue* value(const char* c) { return pool.parse(c, wild)[0]; }
    // Dealt as the dealer does: 13 cards, then the deal-complete event.
    void deal(const char* cards) {
        for (CardValue* v : pool.parse(cards, 0)) bot->addCard(v);
        table.dealComplete();
    }
    // Groups laid out directly, then a pass (for hands a deal would not arrange so).
    void lay(std::vector<const char*> groups) {
        for (const char* g : groups) {
            BotCardList list;
            for (CardValue* v : pool.parse(g, wild)) list.push_back(bot->addCard(v));
            bot->createGroup(list.span());
        }
        bot->UpdateRequiredCards();
        bot->syncView();
    }
    void piles(const char* waste, const char* stock) {
        table.waste.clear();
        table.stock.clear();
        if (waste) table.waste.push_back(value(waste));
        if (stock) table.stock.push_back(value(stock));
    }
    // Starts the bot's turn and steps until it ends; the frames it took, or -1.
    int playTurn(int maxFrames = 600) {
        table.turn = bot->playerID;
        const eng::RoutineHandle h = bot->startRoutine(bot->TurnHandler());
        for (int f = 1; f <= maxFrames; ++f) {
            engine.step(kDt);
            if (!h.running()) return f;
        }
        return -1;
    }
    BotCardGroup* groupOf(const char* c) const {
        for (BotCard* card : bot->cardsObj)
            if (cardText(*card->cardValue) == c) return card->groupParent;
        return nullptr;
    }
    std::string drawn() const {
        return table.draws.empty() ? "" : cardText(*table.draws.back().card);
    }
    std::string thrown() const {
        return table.throws.empty() ? "" : cardText(*table.throws.back().card);
    }
};

// Every card sits in exactly one live group, and the two orders hold the same groups.
void expectWellFormed(const BotHand& h) {
    std::set<const BotCardGroup*> listed(h.groupedCards.begin(), h.groupedCards.end());
    std::set<const BotCardGroup*> shown(h.displayOrder.begin(), h.displayOrder.end());
    ASSERT_EQ(listed, shown);
    ASSERT_EQ(listed.size(), static_cast<size_t>(h.groupedCards.size()));
    int grouped = 0;
    for (const BotCardGroup* g : h.groupedCards) {
        ASSERT_TRUE(g->alive());
        ASSERT_GT(g->GetCardsCount(), 0);
        grouped += g->GetCardsCount();
        for (const BotCard* c : g->group) ASSERT_EQ(c->groupParent, g);
        for (int i = 0; i < g->missingCards.size(); ++i)
            for (int j = i + 1; j < g->missingCards.size(); ++j)
                ASSERT_FALSE(g->missingCards[i].equals(g->missingCards[j]));
    }
    ASSERT_EQ(grouped, h.cardsObj.size());
}
}  // namespace

TEST(BotTurn, TheTurnKeepsItsWaitsInGameTime) {
    Table t;
    t.deal("3H 4H 5H 9H 10H JH 2C 7C KD KS 8S JK 6D");
    t.piles("6H", "2S");
    t.table.turn = 1;
    const eng::RoutineHandle h = t.bot->startRoutine(t.bot->TurnHandler());
    EXPECT_TRUE(t.bot->turnStatus->activeSelf());
    double placedAt = -1;
    while (h.running() && eng::Time::time() < 5) {
        t.engine.step(kDt);
        if (placedAt < 0 && t.bot->cardsObj.size() == 14) placedAt = eng::Time::time();
    }
    ASSERT_FALSE(h.running());
    ASSERT_EQ(t.table.draws.size(), 1u);
    ASSERT_EQ(t.table.throws.size(), 1u);
    // 0.7 s thinking, 0.3 s flight to the hand, 0.7 s thinking, 0.3 s flight to the waste pile;
    // each wait resumes in the frame after it began.
    EXPECT_NEAR(t.table.draws[0].time, 0.7, 3 * kDt);
    EXPECT_NEAR(placedAt, 1.0, 4 * kDt);
    EXPECT_NEAR(t.table.throws[0].time, 2.0, 6 * kDt);
    EXPECT_EQ(t.drawn(), "6H");
    EXPECT_EQ(t.table.sounds, (std::vector<Sound>{Sound::CardPull, Sound::CardPut}));
    EXPECT_FALSE(t.bot->turnStatus->activeSelf());
    EXPECT_EQ(t.table.turn, 2);  // the turn was handed on
    EXPECT_EQ(t.bot->cardsObj.size(), 13);
    expectWellFormed(*t.bot);

    // Paused, nothing happens; the waits run on once the game goes on.
    Table p;
    p.deal("3H 4H 5H 9H 10H JH 2C 7C KD KS 8S JK 6D");
    p.piles("6H", "2S");
    p.table.turn = 1;
    const eng::RoutineHandle ph = p.bot->startRoutine(p.bot->TurnHandler());
    eng::Time::setTimeScale(0);
    for (int i = 0; i < 240; ++i) p.engine.step(kDt);
    EXPECT_TRUE(p.table.draws.empty());
    eng::Time::setTimeScale(1);
    for (int i = 0; i < 240 && ph.running(); ++i) p.engine.step(kDt);
    EXPECT_FALSE(ph.running());
    EXPECT_EQ(p.table.draws.size(), 1u);
}

TEST(BotTurn, JokersAreThrownBackAtLowStakes) {
    // From the stock at a 10-point table: shown flying from the waste pile, then thrown back.
    Table t(10);
    t.deal("3H 4H 5H 9H 10H JH 2C 7C KD KS 8S 4D 6D");
    t.piles("9C", "JK");
    t.table.turn = 1;
    const eng::RoutineHandle h = t.bot->startRoutine(t.bot->TurnHandler());
    eng::Node* flying = nullptr;
    while (h.running() && eng::Time::time() < 5) {
        t.engine.step(kDt);
        if (!flying && !t.table.draws.empty()) flying = t.table.wastePileTransform()->find("JK");
    }
    EXPECT_NE(flying, nullptr);
    EXPECT_EQ(t.drawn(), "JK");
    EXPECT_EQ(t.thrown(), "JK");

    struct Case {
        int stake;
        const char* waste;
        const char* stock;
        bool kept;
    } cases[] = {
        {11, "9C", "JK", true},   // from the stock, kept above 10 points
        {10, "JK", "9C", false},  // the open joker, thrown back up to 100 points
        {500, "JK", "9C", true},  // ... and kept above
    };
    for (const Case& c : cases) {
        Table u(c.stake);
        u.deal("3H 4H 5H 9H 10H JH 2C 7C KD KS 8S 4D 6D");
        u.piles(c.waste, c.stock);
        ASSERT_GT(u.playTurn(), 0);
        SCOPED_TRACE(c.stake);
        EXPECT_EQ(u.drawn(), "JK");
        EXPECT_EQ(u.thrown() != "JK", c.kept);
        EXPECT_EQ(u.table.draws.back().pile,
                  *c.waste == 'J' ? ScriptedTable::Pile::Waste : ScriptedTable::Pile::Stock);
    }
}

TEST(BotTurn, AnEmptyPileNeverHangsTheTurn) {
    struct Case {
        const char* waste;
        const char* stock;
        const char* drawn;  // "" when nothing can be drawn
    } cases[] = {
        {nullptr, "9C", "9C"},   // nothing open: the stock
        {"QC", nullptr, "QC"},   // the stock is chosen but empty: the unwanted open card
        {nullptr, nullptr, ""},  // neither: the turn ends without a draw
    };
    for (const Case& c : cases) {
        Table t;
        t.deal("3H 4H 5H 9H 10H JH 2C 7C KD KS 8S JK 6D");
        t.piles(c.waste, c.stock);
        SCOPED_TRACE(c.drawn);
        ASSERT_GT(t.playTurn(), 0);
        EXPECT_EQ(t.drawn(), c.drawn);
        EXPECT_EQ(t.table.throws.size(), *c.drawn ? 1u : 0u);
        EXPECT_EQ(t.bot->cardsObj.size(), 13);
        EXPECT_EQ(t.table.turn, 2);
        EXPECT_FALSE(t.bot->canDrawCard);
        EXPECT_FALSE(t.bot->canDiscardCard);
        expectWellFormed(*t.bot);
    }
}

TEST(BotTurn, TheBotShowsAWorthlessHand) {
    // All 14 cards melded after the draw: it shows without discarding.
    Table t;
    t.deal("2C 3C 4C 5D 6D 7D 8H 9H 10H JS QS KS AS");
    t.piles("5C", "9D");
    ASSERT_GT(t.playTurn(), 0);
    EXPECT_EQ(t.drawn(), "5C");
    EXPECT_TRUE(t.table.throws.empty());
    EXPECT_TRUE(t.bot->declared);
    EXPECT_TRUE(t.table.declaredFlag);
    EXPECT_EQ(t.table.winner, 1);
    EXPECT_EQ(t.table.humanTold, 1);
    ASSERT_EQ(t.table.banners.size(), 1u);
    // The banner goes one second after it was made.
    for (int i = 0; i < 70; ++i) t.engine.step(kDt);
    EXPECT_FALSE(t.table.banners[0]);

    // One pure run only: after throwing its last loose card the bot shows. (The points counted
    // while the pass moves that run into a new group do not see it; they are counted again.)
    Table one;
    one.lay({"2C 3C 4C", "5D JK 7D", "KC KD KH", "QC QD QH", "9S"});
    one.piles("5C", "9D");
    ASSERT_GT(one.playTurn(), 0);
    EXPECT_EQ(one.thrown(), "9S");
    EXPECT_EQ(one.bot->points, 0);
    EXPECT_TRUE(one.bot->declared);

    // A second declaration changes nothing.
    Table other;
    other.deal("2C 3C 4C 5D 6D 7D 8H 9H 10H JS QS KS AS");
    other.table.declaredFlag = true;
    other.table.winner = 2;
    other.table.turn = 1;
    other.bot->OnDeclared();
    EXPECT_EQ(other.table.winner, 2);
    EXPECT_TRUE(other.table.banners.empty());
    EXPECT_FALSE(other.bot->declared);
}

TEST(BotTurn, AnotherPlayersShowGroupsTheLooseJokers) {
    Table t;
    t.lay({"2C 3C 4C", "9H 10H JH", "5D JK 7D", "8S", "KC", "JK"});
    t.table.declaredFlag = true;
    t.bot->DeclaredGame();
    EXPECT_TRUE(t.bot->declared);
    EXPECT_EQ(t.table.banners.size(), 1u);
    EXPECT_EQ(text(*t.groupOf("5D")), "JK JK 5D 7D");
    // Once shown, a second call does nothing.
    t.bot->DeclaredGame();
    EXPECT_EQ(t.table.banners.size(), 1u);

    t.bot->updatePlayer("Emma", 5);
    EXPECT_EQ(t.bot->playerName, "Emma");
    EXPECT_EQ(t.bot->playerNameText->text(), "Emma");
    EXPECT_FALSE(t.bot->pointsText->enabled());
}

TEST(BotTurn, TheScreenFollowsTheGroups) {
    Table t;
    t.deal("2S 3S AS 5H 6H 7H 9D 10D JD 2C 5C 9C KC");
    t.engine.step(kDt);  // the containers of groups emptied by the pass go at the frame's end
    ASSERT_EQ(t.bot->handCard->childCount(), static_cast<size_t>(t.bot->displayOrder.size()));
    for (int i = 0; i < t.bot->displayOrder.size(); ++i) {
        const BotCardGroup* g = t.bot->displayOrder[i];
        eng::Node* gn = t.bot->handCard->child(i);
        ASSERT_EQ(gn, t.bot->groupNode(g));
        ASSERT_EQ(gn->childCount(), static_cast<size_t>(g->GetCardsCount()));
        for (const BotCard* c : g->group) EXPECT_EQ(gn->child(c->displayPos), t.bot->cardNode(c));
        const Rgba s = g->stripe;
        EXPECT_EQ(gn->get<eng::Picture>()->color, eng::Color::bytes(s.r, s.g, s.b, s.a));
    }
    // The ace-low run shows its ace first.
    eng::Node* spades = t.bot->groupNode(t.groupOf("AS"));
    EXPECT_EQ(spades->child(0)->name(), "AS");
    EXPECT_EQ(spades->child(1)->name(), "2S");
}

TEST(BotTurn, ManyRandomGamesKeepTheHandWellFormed) {
    // Whole games at a scripted table from shuffled packs: every turn ends, the hand keeps 13
    // cards in well-formed groups, no card is lost or made, and every show is a real one.
    eng::Log::setEnabled(false);
    int turns = 0, shows = 0;
    for (int game = 0; game < 150; ++game) {
        eng::Random::seed(1000 + game);
        Table t(game % 2 ? 10 : 500);
        Deck deck(2);
        for (int i = 0; i < 13; ++i) t.bot->addCard(deck.dealCardValue());
        t.table.dealComplete();
        const TurnedJoker turned = turnJoker(deck);
        ASSERT_NE(turned.card, nullptr);
        t.table.announceJoker(*turned.card);
        deck.setJoker(*turned.card);
        for (int turn = 0; turn < 25 && deck.getDeckCount() >= 2 && !t.bot->declared; ++turn) {
            t.table.waste.assign(1, deck.dealCardValue());
            t.table.stock.assign(1, deck.dealCardValue());
            SCOPED_TRACE(::testing::Message() << "game " << game << " turn " << turn);
            ASSERT_GT(t.playTurn(), 0);
            ++turns;
            ASSERT_EQ(t.table.draws.size(), static_cast<size_t>(turn + 1));
            if (!t.bot->declared) ASSERT_EQ(t.bot->cardsObj.size(), 13);
            ASSERT_NO_FATAL_FAILURE(expectWellFormed(*t.bot));
            for (const CardValue* v : t.bot->myHand) {
                bool held = false;
                for (const BotCard* c : t.bot->cardsObj) held |= c->cardValue == v;
                ASSERT_TRUE(held);
            }
        }
        if (t.bot->declared) {
            // A show is a real one: the two runs held and every natural card in a meld.
            ++shows;
            EXPECT_EQ(t.bot->points, 0);
            EXPECT_TRUE(t.bot->hasRequiredMelding());
            for (const BotCard* c : t.bot->cardsObj)
                EXPECT_TRUE(c->cardValue->isJoker() || BotHelper::isPartOfMeld(c));
        }
    }
    eng::Log::setEnabled(true);
    EXPECT_GT(turns, 1000);
    EXPECT_GT(shows, 0);
}
