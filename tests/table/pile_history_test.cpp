// The open pile's history over whole games played by the autopilot: every card put on the pile
// is listed once, in order, with its thrower; a card taken back up was taken by the seat after
// its thrower (only the next seat may draw the last discard); the marks at the opponents' seats
// show the last card each of them took.
#include "app/pile_history.h"

#include "game_fixture.h"

using namespace rummy;
using rummy::gametest::GameTest;

namespace {
class PileHistoryTest : public GameTest {};
}  // namespace

TEST_F(PileHistoryTest, EachThrowIsListedWithItsThrowerAndWhoTookItBack) {
    for (std::uint64_t seed : {3u, 11u, 19u}) {
        open(3, 10, "", 10000, true, seed);
        ASSERT_TRUE(runUntil([&] { return board().turnsPlayed() >= 24 || board().gameOver(); }, 600))
            << seed;
        const std::vector<PileEntry> h = pileHistoryNow();
        ASSERT_GE(h.size(), 10u) << seed;
        EXPECT_EQ(h.front().thrownBy, 0) << "the deal's open card is no one's throw";
        const int n = board().seats();
        std::vector<std::string> lastTaken(static_cast<size_t>(n) + 1);
        int taken = 0;
        for (size_t i = 0; i < h.size(); ++i) {
            const PileEntry& e = h[i];
            if (e.takenBy == 0) continue;
            ++taken;
            lastTaken[static_cast<size_t>(e.takenBy)] = pileCardText(e.card);
            if (e.thrownBy != 0) EXPECT_EQ(e.takenBy, e.thrownBy % n + 1) << seed << " entry " << i;
        }
        EXPECT_GT(taken, 0) << seed;
        // The pile's cards now are the newest entries nobody took.
        const auto& pile = Waste::instance->wastePile;
        size_t k = h.size();
        for (auto it = pile.rbegin(); it != pile.rend(); ++it) {
            while (k > 0 && h[k - 1].takenBy != 0) --k;
            ASSERT_GT(k, 0u) << seed;
            EXPECT_TRUE(h[k - 1].card.equals(**it)) << seed;
            --k;
        }
        for (int seat = 1; seat <= n; ++seat) {
            if (seat == user().playerID) continue;
            eng::Node* mark = board().Players[static_cast<size_t>(seat - 1)]->find("TookMark");
            ASSERT_NE(mark, nullptr) << seed;
            EXPECT_EQ(mark->activeSelf(), !lastTaken[static_cast<size_t>(seat)].empty()) << seed;
            if (mark->activeSelf())
                EXPECT_EQ(mark->find("Card")->get<eng::Label>()->text(),
                          lastTaken[static_cast<size_t>(seat)])
                    << seed << " seat " << seat;
        }
    }
}

// The history's button beside the open pile sits under the score board, as the rest of the
// table does: neither drawn on the board's rows nor reached through it.
TEST_F(PileHistoryTest, TheScoreBoardCoversTheHistorysButton) {
    open(2, 10, "", 10000, true, 4);
    ASSERT_TRUE(runUntil([&] { return shown("Game/ScoreBoard/Panel"); }, 900));
    eng::Node* button = find("Game/PileHistory/Button");
    ASSERT_TRUE(button && button->activeInHierarchy());
    eng::Node* hit = eng::Input::raycast(e(), at(button));
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit == button || hit->isChildOf(button)) << hit->name();
    EXPECT_LT(find("Game/PileHistory")->siblingIndex(), find("Game/ScoreBoard")->siblingIndex());
}
