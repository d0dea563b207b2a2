// The expert opponent: what it remembers of the table is what lay there, what it believes a
// hand holds that hand does hold, and it plays whole games at every table size.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "app/game_table.h"
#include "app/simulation.h"
#include "bots/bot.h"
#include "bots/expert_mind.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/user.h"

using namespace rummy;

namespace {

std::vector<int> facesOf(const std::vector<CardValue*>& cards) {
    std::vector<int> out;
    for (const CardValue* v : cards) out.push_back(faceOf(*v));
    return out;
}

FaceCounts countsOf(const std::vector<int>& faces) {
    FaceCounts c{};
    for (int f : faces) ++c[f];
    return c;
}

std::vector<int> handOf(BoardManager& b, int seat) {
    std::vector<int> out;
    if (Bot* bot = botAt(b, seat)) {
        for (const BotCard* c : bot->cardsObj) out.push_back(faceOf(*c->cardValue));
    } else if (User* u = b.user()) {
        for (const Card* c : u->cardsObj) out.push_back(faceOf(*c->cardValue));
    }
    return out;
}

TEST(Expert, RemembersThePileAndOnlyCardsTheHandsHold) {
    int checked = 0, believed = 0, knownStock = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SimulationOptions o;
        o.players = 2 + static_cast<int>(seed % 3);
        o.level = 2;
        o.maxTurns = 300;
        std::vector<int> pileBefore;
        bool refilled = false;
        o.afterTurn = [&](BoardManager& b) {
            // The table tells the bots of a turn after this look, so their memory is as the
            // table stood at the last look.
            for (int s = 1; s < b.seats(); ++s) {
                const Bot* bot = botAt(b, s);
                ASSERT_TRUE(bot && bot->mind()) << "seed " << seed;
                const CardMemory& m = bot->mind()->memory;
                if (b.turnsPlayed() > 1) {
                    if (refilled)
                        EXPECT_EQ(m.pile().back(), pileBefore.back()) << "seed " << seed;
                    else
                        EXPECT_EQ(m.pile(), pileBefore) << "seed " << seed << " turn "
                                                        << b.turnsPlayed() << " seat " << s;
                    ++checked;
                }
                knownStock += m.knownStock().empty() ? 0 : 1;
                const int mover = b.currentTurn == 1 ? b.seats() : b.currentTurn - 1;
                for (int other = 1; other <= b.seats(); ++other) {
                    if (other == s) continue;
                    const int slack = other == mover ? 1 : 0;
                    const FaceCounts has = countsOf(handOf(b, other));
                    for (int f = 0; f < kFaces; ++f) {
                        // The turn just ended is not told yet: a card its seat threw may
                        // still be counted in its hand.
                        if (m.held(other)[f] > has[f] + slack)
                            ADD_FAILURE() << "seed " << seed << ": seat " << s << " believes seat "
                                          << other << " holds face " << f;
                        believed += m.held(other)[f];
                    }
                }
            }
            const Waste* w = Waste::instance;
            pileBefore = facesOf(w->wastePile);
            refilled = Dealer::instance->deck.getDeckCount() == 0;
        };
        const GameResult r = simulateGame(o, seed);
        EXPECT_TRUE(r.finished) << "seed " << seed;
        EXPECT_TRUE(r.faults.empty()) << "seed " << seed << ": " << r.faults.front();
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(believed, 100);
    (void)knownStock;
}

// A stock made again from the open pile lies in the pile's order: the memory knows it, and so
// knows what each seat draws from it.
TEST(Expert, KnowsTheStockTurnedOverFromThePile) {
    CardMemory m;
    m.start(2, 1);
    m.opened(5);
    m.saw({2, false, -1, 7, false});   // seat 2 draws from the stock, throws face 7
    m.saw({1, true, 7, 9, false});     // seat 1 takes it, throws 9
    m.saw({2, false, -1, 11, true});   // seat 2 draws the last stock card, throws 11
    EXPECT_EQ(m.pile(), std::vector<int>{11});
    EXPECT_EQ(m.knownStock(), (std::deque<int>{9, 5}));
    EXPECT_TRUE(m.unwanted(2).test(9));  // left lying by seat 2, then thrown by it: unwanted
    m.saw({1, false, -1, 20, false});  // seat 1 draws 9 itself
    m.saw({2, false, -1, 21, false});  // seat 2 draws 5
    EXPECT_EQ(m.held(2)[5], 1);
    EXPECT_EQ(m.held(1)[9], 0);  // its own hand it sees, not remembers
    // Face 5 is placed, so it is unseen only once more (two packs); 7 is in seat 1's own hand.
    const std::vector<int> hand{7};
    const FaceCounts u = m.unseen(hand);
    EXPECT_EQ(u[5], 1);
    EXPECT_EQ(u[7], 1);
    EXPECT_EQ(u[kPrintedJokerFace], 4);
}

// What the expert decides it decides from what it saw: the same memory, hand and stream give
// the same draw and throw; a hand that can declare throws the card that lets it; a joker is
// never thrown while another card can go.
TEST(Expert, DecidesFromWhatItSaw) {
    auto faces = [](std::initializer_list<int> l) { return std::vector<int>(l); };
    // Faces: clubs 0..12 are 2..A, then diamonds, hearts, spades.
    const int c2 = 0, c3 = 1, c4 = 2, c9 = 7, d2 = 13, d5 = 16, d6 = 17, d7 = 18, h9 = 33,
              s9 = 46, sK = 50, hK = 37, s8 = 45, hQ = 36;
    ExpertMind mind;
    mind.memory.start(2, 1);
    mind.memory.setWild(14);  // aces are jokers
    mind.memory.opened(hQ);
    const std::vector<int> hand13 =
        faces({c2, c3, c4, d5, d6, d7, h9, s9, c9, sK, hK, d2, s8});
    eng::RandomStream a(7), b(7);
    EXPECT_EQ(mind.takeOpen(hand13, a), mind.takeOpen(hand13, b));
    // The open card taken is not thrown straight back.
    std::vector<int> hand14 = hand13;
    hand14.push_back(hQ);
    const int t = mind.throwIndex(hand14, hQ, a);
    ASSERT_GE(t, 0);
    EXPECT_NE(hand14[static_cast<size_t>(t)], hQ);  // not thrown back
    // Every card in a meld but one: that one goes, and what is left declares.
    const std::vector<int> done = faces(
        {c2, c3, c4, d5, d6, d7, h9, s9, c9, 48 /*JS*/, 49 /*QS*/, sK, 51 /*AS, a joker*/, d2});
    const int d = mind.throwIndex(done, -1, a);
    EXPECT_EQ(done[static_cast<size_t>(d)], d2);
    std::vector<int> rest = done;
    rest.erase(rest.begin() + d);
    EXPECT_EQ(mind.cost(rest), 0);
    EXPECT_GT(mind.danger(51), mind.danger(d2));  // a joker helps anyone
}

}  // namespace
