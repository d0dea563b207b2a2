// The round result on the real score board: the chips, the purse, the rows (the player's on top,
// the winner's ring, each hand moved in as it was left), the winner's counters and goals.
#include <sqlite3.h>

#include <climits>
#include <functional>

#include "../support/temp_dir.h"
#include "game_fixture.h"
#include "store/achievements.h"

using namespace rummy;
using rummy::gametest::GameTest;

namespace {
// The store as `sqlite3 prefs.sqlite "update prefs set value=..."` leaves it, opened as the game's.
void handEdited(const std::string& path, const std::string& key, const std::string& sqlValue) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT OR REPLACE INTO prefs VALUES('" +
        key + "', " + sqlValue + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    eng::Prefs::open(path);
}

std::int64_t asStored(std::int64_t coins) {
    return static_cast<std::int64_t>(static_cast<float>(coins));
}

long long goalCountOnBoard(const std::string& id) {
    const auto r = parseGoalRecord(eng::Prefs::global().getString(id));
    return r ? r->count : -1;
}
}  // namespace

TEST_F(GameTest, TheScoreBoardSettlesTheChipsAndShowsEveryHand) {
    const struct {
        int players, stake, winner;
        std::vector<int> points;  // per seat, the human's last
        long long coins;
        std::vector<std::int64_t> chips;
        long long purse;
        const char* stakeGoal;
    } cases[] = {
        // The player wins against 12, 80 and 0.
        {4, 10, 4, {12, 80, 0, 0}, 10000, {-120, -800, 0, 920}, 10920, "Apprentice"},
        // Seat 1 wins; the player (seat 3) pays 37 points at 50. The winner takes every loss,
        // 4000 + 1850, so the chips of a game sum to zero.
        {3, 50, 1, {0, 80, 37}, 10000, {5850, -4000, -1850}, 8150, ""},
        // A loss with every card melded costs nothing.
        {2, 10, 1, {0, 0}, 10000, {0, 0}, 10000, ""},
        // A loss larger than the purse leaves it at 0, never below.
        {2, 100, 1, {0, 80}, 5000, {8000, -8000}, 0, ""},
        // A stake with a goal of its own, and one without.
        {2, 40000, 2, {30, 0}, 5000000, {-1200000, 1200000}, 6200000, "Grand_Salami"},
        {2, 750, 2, {30, 0}, 100000, {-22500, 22500}, 122500, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " seats at " + std::to_string(c.stake));
        open(c.players, c.stake, "", c.coins);
        for (const char* id : {"won250", "Apprentice", "Grand_Salami"})
            eng::Prefs::global().setString(id, formatGoalRecord({0, false}));
        sounds.clear();
        board().isDecalred = true;
        board().winner = c.winner;
        for (int seat = 1; seat < c.players; ++seat) bot(seat)->points = c.points[seat - 1];
        user().points = c.points.back();
        ScoreBoard::instance->ShowScoreBoard();
        step();

        EXPECT_EQ(ScoreBoard::instance->chips, c.chips);
        EXPECT_EQ(UserPrefs::Coins.get(), c.purse);
        EXPECT_TRUE(shown("Game/ScoreBoard"));
        EXPECT_TRUE(shown("Game/ScoreBoard/Panel/NextRound"));
        // One row per seat, the player's on top; the winner's ring on the winner's row only.
        eng::Node* content = ScoreBoard::instance->content;
        ASSERT_EQ(content->childCount(), static_cast<size_t>(c.players));
        auto* top = content->child(0)->get<ScoreItem>();
        EXPECT_EQ(top->userName->text(), "Tester");
        EXPECT_EQ(top->chips->text(), std::to_string(c.chips.back()));
        EXPECT_EQ(user().handCard->parent(), top->cards);
        EXPECT_EQ(user().handCard->localScale().x, ScoreItem::kGroupScale);
        const std::string winnerName = c.winner == c.players ? "Tester" : bot(c.winner)->playerName;
        for (size_t i = 0; i < content->childCount(); ++i) {
            auto* row = content->child(i)->get<ScoreItem>();
            EXPECT_EQ(row->outerRing->activeSelf(), row->userName->text() == winnerName) << i;
        }
        // An opponent's hand is moved in and can be seen.
        if (Bot* b = bot(1)) {
            EXPECT_EQ(b->handCard->parent()->name(), "cards");
            EXPECT_EQ(b->handCard->get<eng::CanvasGroup>()->alpha, 1.f);
        }

        const bool won = c.winner == c.players;
        EXPECT_EQ(UserPrefs::GamesWon.get(), won ? 1 : 0);
        EXPECT_EQ(goalCountOnBoard("won250"), won ? 1 : 0);
        for (const char* id : {"Apprentice", "Grand_Salami"})
            EXPECT_EQ(goalCountOnBoard(id), std::string(c.stakeGoal) == id ? 1 : 0) << id;
        EXPECT_EQ(played(Sound::GameWin), won ? 1 : 0);
        EXPECT_EQ(played(Sound::GameLoose), won ? 0 : 1);
        run(2.1f);
        EXPECT_EQ(shown("Game/ScoreBoard/Winner"), won);
    }
}

// Stored values at their limits, as a player's long career or a hand-edited store leaves them: a
// won game never costs the player, and no counter wraps.
TEST_F(GameTest, AWinAtTheLimitsOfTheStoreHoldsEveryValue) {
    testsupport::TempDir dir;
    const struct {
        const char* name;
        int stake;
        std::function<void()> store;  // the purse as found in the store
        std::int64_t purse;           // after the player's win over 80 points
    } cases[] = {
        // The float that keeps the purse rounds to the nearest of its values, as for any purse.
        {"a purse of 3e38", 10, [] { eng::Prefs::global().setFloat("coin", 3e38f); },
         CoinsProperty::kMax},
        {"a purse edited into a whole number", 10,
         [&] { handEdited(dir.file("prefs.sqlite"), "coin", "99999999999"); },
         asStored(99999999999 + 800)},
        {"the largest stake", INT_MAX, [] { UserPrefs::Coins = 1000; },
         asStored(1000 + 80LL * INT_MAX)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(2, c.stake);
        c.store();
        UserPrefs::GamesWon = INT_MAX;
        eng::Prefs::global().setString("won250", R"({"progress":"2147483647","isClaimed":"True"})");
        board().isDecalred = true;
        board().winner = 2;
        bot(1)->points = 80;
        user().points = 0;
        ScoreBoard::instance->ShowScoreBoard();
        step();
        EXPECT_EQ(ScoreBoard::instance->chips,
                  (std::vector<std::int64_t>{-80LL * c.stake, 80LL * c.stake}));
        EXPECT_EQ(UserPrefs::Coins.get(), c.purse);
        EXPECT_EQ(UserPrefs::GamesWon.get(), INT_MAX);
        EXPECT_EQ(eng::Prefs::global().getString("won250"),
                  R"({"progress":"2147483647","isClaimed":"True"})");
    }
}

// A hand broken into many small groups is drawn smaller in its row: its cards stay clear of the
// name on their left and the points on their right.
TEST_F(GameTest, AHandOfManyGroupsStaysBetweenTheNameAndThePoints) {
    open(2, 10, "2C 5C 9C 4D 8D QD 3H 7H JH 6S 10S KS AS 5S 2D");
    untilMyTurn();
    for (const char* c : {"5C", "9C", "8D", "QD", "7H", "JH", "10S", "KS"}) {
        tap(card(c));
        user().OnGroupCards();
    }
    ASSERT_GE(groups().size(), 10u);
    board().isDecalred = true;
    board().winner = 1;
    ScoreBoard::instance->ShowScoreBoard();
    step(2);

    auto* row = ScoreBoard::instance->content->child(0)->get<ScoreItem>();
    ASSERT_EQ(user().handCard->parent(), row->cards);
    float left = 1e9f, right = -1e9f;
    for (auto& g : user().handCard->children()) {
        if (!g->activeSelf() || g->pendingDestroy()) continue;
        const float half = g->size().x / 2;
        left = std::min(left, g->worldMatrix().apply({-half, 0, 0}).x);
        right = std::max(right, g->worldMatrix().apply({half, 0, 0}).x);
    }
    const auto edge = [](const eng::Label* l, float side) {
        return l->node().worldMatrix().apply({side * l->node().size().x / 2, 0, 0}).x;
    };
    EXPECT_GT(left, edge(row->userName, 1));
    EXPECT_LT(right, edge(row->points, -1));
}
