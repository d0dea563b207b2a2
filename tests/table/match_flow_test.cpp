// The match in the real game scene: seating and turn order for two to four seats, the end of a
// game in its order and with its waits (the player declaring first, an opponent declaring
// first), and another game.
#include <set>

#include "app/game_table.h"
#include "game_fixture.h"
#include "progress/menu_behavior.h"
#include "store/achievements.h"
#include "table/setup_scene.h"

using namespace rummy;
using rummy::gametest::GameTest;

namespace {
// A hand of four pure sequences (the 2 of clubs is wild, in its own place): 0 points before the
// draw. Then the first stock card and the joker.
constexpr const char* kCompleteHand = "2C 3C 4C 5D 6D 7D 8H 9H 10H JS QS KS AS 5S 2D";

void giveGoal(const std::string& id) {
    eng::Prefs::global().setString(id, formatGoalRecord({0, false}));
}
long long goalCount(const std::string& id) {
    const auto r = parseGoalRecord(eng::Prefs::global().getString(id));
    return r ? r->count : -1;
}
}  // namespace

TEST_F(GameTest, SeatsTheOpponentsAtTheirSpawnPointsAndTheHumanPlaysFirst) {
    const struct {
        int players;
        std::vector<int> spawn;  // spawn point of seats 1, 2, ...
    } cases[] = {{2, {1}}, {3, {1, 2}}, {4, {0, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        open(c.players, 10, "", 10000, /*autopilot=*/true, 21);
        ASSERT_EQ(board().seats(), c.players);
        EXPECT_EQ(user().playerID, c.players);
        EXPECT_EQ(board().Players.back(), &user().node());
        std::set<const eng::Sprite*> avatars;
        for (int seat = 1; seat < c.players; ++seat) {
            Bot* b = bot(seat);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->playerID, seat);
            EXPECT_EQ(b->node().parent(), SetupScene::instance->spawnPoints[c.spawn[seat - 1]]);
            EXPECT_EQ(Dealer::instance->players[seat - 1],
                      static_cast<TablePlayer*>(b->node().get<BotSeat>()));
            // Name and picture share their index.
            const int dp = RandomPlayerManager::dp[seat - 1];
            EXPECT_GE(dp, 4);
            EXPECT_EQ(b->playerName, RandomPlayerManager::playerNames[dp]);
            avatars.insert(b->playerImage->sprite.get());
        }
        EXPECT_EQ(avatars.size(), static_cast<size_t>(c.players - 1));
        EXPECT_EQ(Dealer::instance->players[c.players - 1], static_cast<TablePlayer*>(&user()));
        EXPECT_EQ(find("Game/HUD/Stake/Value")->get<eng::Label>()->text(), "10* pt");
        EXPECT_EQ(find("Game/HUD/Purse/Coins")->get<eng::Label>()->text(), "$ 10 K");

        // The turns: the human, then seats 1, 2, ... in order, round and round.
        std::vector<int> order;
        ASSERT_TRUE(runUntil(
            [&] {
                if (order.empty() || order.back() != board().currentTurn)
                    if (board().currentTurn != 0) order.push_back(board().currentTurn);
                return static_cast<int>(order.size()) > 2 * c.players || board().isDecalred;
            },
            300));
        ASSERT_GE(order.size(), 2u);
        for (size_t i = 0; i + 1 < order.size(); ++i)
            EXPECT_EQ(order[i + 1], MathUtil::getNextPlayerId(order[i], c.players)) << i;
        EXPECT_EQ(order.front(), c.players);
    }
}

TEST_F(GameTest, TheHumanDeclaresFirstThenTheShowsTheBoardAndTheCountersInOrder) {
    open(3, 50, kCompleteHand);
    BoardManager::instance->ports.internetAvailable = [] { return true; };
    UserPrefs::GamesPlayed = 6;  // the seventh game offers the rate-us prompt
    for (const char* id : {"welcome", "won250", "Bagman"}) giveGoal(id);
    untilMyTurn();
    // Before the draw with every card in pure sequences: 0 points, and declaring is offered.
    EXPECT_EQ(user().points, 0);
    ASSERT_TRUE(shown(user().declareButton));

    press(user().declareButton);
    const double declaredAt = eng::Time::realtimeSinceStartup();
    EXPECT_TRUE(board().isDecalred);
    EXPECT_EQ(board().winner, 3);
    EXPECT_EQ(user().points, 0);
    EXPECT_EQ(user().cardsObj.size(), 13u);  // nothing left over to give up
    EXPECT_FALSE(shown(user().declareButton));

    // Each opponent shows its hand 1.2 s after the one before; the board 1 s after the last.
    double shownAt[3] = {};
    for (int seat = 1; seat <= 2; ++seat) {
        ASSERT_TRUE(runUntil([&] { return bot(seat)->declared; }, 5));
        shownAt[seat] = eng::Time::realtimeSinceStartup();
    }
    EXPECT_NEAR(shownAt[1] - declaredAt, 1.2, 0.05);
    EXPECT_NEAR(shownAt[2] - shownAt[1], 1.2, 0.05);
    ASSERT_TRUE(runUntil([&] { return shown("Game/ScoreBoard"); }, 5));
    EXPECT_NEAR(eng::Time::realtimeSinceStartup() - shownAt[2], 1.0, 0.05);
    ASSERT_GE(played(Sound::GameDeclare), 1);

    // The purse takes every loss; the counters and the goals move once.
    const int lost = (bot(1)->points + bot(2)->points) * 50;
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 + lost);
    EXPECT_EQ(ScoreBoard::instance->chips,
              (std::vector<std::int64_t>{-bot(1)->points * 50, -bot(2)->points * 50, lost}));
    EXPECT_EQ(UserPrefs::GamesWon.get(), 1);
    EXPECT_EQ(UserPrefs::GamesPlayed.get(), 7);
    EXPECT_EQ(goalCount("welcome"), 1);
    EXPECT_EQ(goalCount("won250"), 1);
    EXPECT_EQ(goalCount("Bagman"), 1);
    EXPECT_TRUE(shown("Game/RateUsPopup"));
    EXPECT_GE(played(Sound::GameWin), 1);
    EXPECT_EQ(played(Sound::GameLoose), 0);
    // The winner display comes two seconds after the board.
    EXPECT_FALSE(shown("Game/ScoreBoard/Winner"));
    run(2.1f);
    EXPECT_TRUE(shown("Game/ScoreBoard/Winner"));
    EXPECT_TRUE(board().gameOver());
    // The table's model went through the same game: declared before the draw, shown, settled.
    const TableModel& m = board().model();
    EXPECT_EQ(board().modelRefusals(), 0) << board().firstModelRefusal();
    EXPECT_TRUE(m.over());
    EXPECT_EQ(m.winner, 3);
    EXPECT_EQ(m.hand(3).size(), 13);
    EXPECT_EQ(m.allPoints(), (std::vector<int>{bot(1)->points, bot(2)->points, 0}));
}

TEST_F(GameTest, AnOpponentDeclaresFirstAndTheMatchWaitsForThePlayersShow) {
    open(3, 10);
    untilMyTurn();
    press(user().newCardButton);
    ASSERT_TRUE(runUntil([&] { return !user().busy() && user().drawnCard(); }, 3));
    press(user().discardCardButton);  // the drawn card, still selected
    ASSERT_TRUE(runUntil([&] { return board().currentTurn == 1 && bot(1)->canDrawCard; }, 3));
    bot(1)->OnDeclared();
    EXPECT_EQ(board().winner, 1);
    // The player is offered the declare button to show the hand, whatever it holds, and the
    // hint says who declared.
    EXPECT_TRUE(shown(user().declareButton));
    step();
    EXPECT_EQ(find("Game/Hint/Text")->get<eng::Label>()->text(),
              bot(1)->playerName + " declared: press DECLARE to show your cards");

    // An opponent's cards lie face down until it shows its hand, then all face up.
    auto faceUp = [&](Bot* b) {
        int up = 0, total = 0;
        for (const BotCard* c : b->cardsObj)
            if (eng::Node* n = b->cardNode(c); n && n->get<Card>()) {
                ++total;
                up += n->get<Card>()->isFaceUp;
            }
        return std::pair{up, total};
    };
    EXPECT_EQ(faceUp(bot(2)).first, 0);
    ASSERT_TRUE(runUntil([&] { return bot(2)->declared; }, 10));
    run(1);
    const auto [up, total] = faceUp(bot(2));
    EXPECT_GE(total, 13);
    EXPECT_EQ(up, total);
    run(20);  // no limit on the wait for the player
    EXPECT_FALSE(shown("Game/ScoreBoard"));
    user().CalculatePoints();
    const int points = user().points;
    EXPECT_LE(points, 80);
    press(user().declareButton);
    EXPECT_EQ(user().points, points);  // no discard, no zero: the counted points stand
    EXPECT_EQ(user().cardsObj.size(), 13u);
    ASSERT_TRUE(runUntil([&] { return shown("Game/ScoreBoard"); }, 1.1f));
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 - points * 10);
    EXPECT_EQ(UserPrefs::GamesWon.get(), 0);
    EXPECT_EQ(played(Sound::GameLoose), 1);
}

TEST_F(GameTest, AnotherGameNeedsEightyTimesTheStake) {
    open(2, 500, "", 39999);
    board().winner = 99;  // a mark that only this game's match carries
    board().OnRestartClick();
    step(2);
    EXPECT_TRUE(shown("Game/WarningPopup"));
    EXPECT_EQ(board().winner, 99);

    UserPrefs::Coins = 40000;
    board().OnRestartClick();
    step(2);
    EXPECT_EQ(board().winner, 0);  // the scene was loaded again
    EXPECT_FALSE(shown("Game/WarningPopup"));
    EXPECT_EQ(BoardManager::betPoints, 500);
    EXPECT_EQ(Dealer::noOfPlayer, 2);
}

// Too few coins for another game here: the popup's buttons lead back to the menu, where
// another table can be chosen, and which opens on its notice with the ways to coins.
TEST_F(GameTest, TooFewCoinsForAnotherGameLeadsBackToTheMenu) {
    for (const char* button : {"Game/WarningPopup/Panel/OK", "Game/WarningPopup/Panel/Close"}) {
        open(2, 500, "", 39999);
        e().registerScene("MainMenu", [](eng::Node& root) { root.addChild("MainMenu"); });
        board().OnRestartClick();
        step(2);
        ASSERT_TRUE(shown("Game/WarningPopup"));
        press(find(button)->get<eng::Button>());
        EXPECT_TRUE(runUntil([&] { return e().sceneName() == "MainMenu"; }, 3)) << button;
        EXPECT_TRUE(MenuBehavior::noticeOnStart) << button;
        MenuBehavior::noticeOnStart = false;
    }
}

// The first turn waits until the open card and the joker lie on the table: a draw tried every
// frame from the scene's start takes the card after them, and the deal stays as it was meant.
TEST_F(GameTest, ADrawAtTheEarliestMomentLeavesTheOpenCardAndTheJokerAsDealt) {
    for (int players : {2, 4}) {
        SCOPED_TRACE(players);
        open(players, 10, "", 10000, false, 7);
        const Deck& deck = Dealer::instance->deck;
        ASSERT_EQ(deck.getDeckCount(), 108);  // shuffled, nothing dealt yet
        const int dealt = kCardsPerHand * players;
        const CardValue* openCard = &deck.showCardValue(dealt);
        int j = dealt + 1;
        while (deck.showCardValue(j).suit == kJokerSuit) ++j;  // printed jokers go under
        const CardValue* joker = &deck.showCardValue(j);
        const CardValue* next = &deck.showCardValue(j + 1);

        ASSERT_TRUE(runUntil(
            [&] {
                user().OnDrawFromStockPile();
                return user().drawnCard() != nullptr;
            },
            15));
        ASSERT_FALSE(Waste::instance->wastePile.empty());
        EXPECT_EQ(Waste::instance->wastePile.front(), openCard);
        EXPECT_EQ(Dealer::instance->joker->cardValue, joker);
        EXPECT_EQ(user().drawnCard()->cardValue, next);
    }
}

// A card of the joker's rank drawn while the joker is being turned, still flying to the hand
// when the joker is announced, is as wild as every other card of that rank.
TEST_F(GameTest, ACardOfTheJokersRankInFlightWhenTheJokerIsTurnedIsWild) {
    // The player's first draw is the 7 of clubs; the 7 of diamonds is turned as the joker.
    open(2, 10, "2C 3C 4C 5D 6D 8D 8H 9H 10H JS QS KS AS 7C 7D");
    const int afterJoker = 108 - 2 * kCardsPerHand - 2;
    ASSERT_TRUE(runUntil([&] { return Dealer::instance->deck.getDeckCount() == afterJoker; }));
    size_t heldAtJoker = 0;
    auto sub = Dealer::OnJokerSelected.subscribe(
        [&](const CardValue&) { heldAtJoker = user().cardsObj.size(); });
    run(0.25f);                 // the joker's flight takes 0.45 s, the drawn card's 0.3 s
    user().canDrawCard = true;  // as the first turn used to begin during the turn-up
    user().OnDrawFromStockPile();
    ASSERT_TRUE(runUntil([&] { return !user().busy() && user().drawnCard(); }, 3));
    EXPECT_EQ(heldAtJoker, 13u);  // the 7 was in flight, in no holder, when the joker came
    Card* seven = user().drawnCard();
    EXPECT_EQ(cardText(*seven->cardValue), "7C*");
    EXPECT_TRUE(seven->cardValue->isJoker());
    EXPECT_TRUE(seven->badgeVisible());
}

namespace {
std::string bannerText(eng::Node& player) {
    eng::Node* t = player.find("DeclareBanner/Text");
    return t && t->get<eng::Label>() ? t->get<eng::Label>()->text() : "(no banner)";
}
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// A three-seat game at `stake` in which the player draws and throws, then seat 1 declares.
class EndTest : public GameTest {
  public:
    void play(int stake) {
        open(3, stake);
        untilMyTurn();
        press(user().newCardButton);
        ASSERT_TRUE(runUntil([&] { return !user().busy() && user().drawnCard(); }, 3));
        press(user().discardCardButton);
        ASSERT_TRUE(runUntil([&] { return board().currentTurn == 1 && bot(1)->canDrawCard; }, 3));
        bot(1)->OnDeclared();
    }
};

// Only the first hand laid down is a declaration: the opponents after it show, and the player
// who shows after an opponent's declaration is told the game is lost.
TEST_F(EndTest, AnOpponentsDeclarationThenShowsAndThePlayersLoss) {
    ASSERT_NO_FATAL_FAILURE(play(10));
    EXPECT_EQ(bannerText(bot(1)->node()), upper(bot(1)->playerName) + " DECLARED");
    ASSERT_TRUE(runUntil([&] { return bot(2)->declared; }, 5));
    EXPECT_EQ(bannerText(bot(2)->node()), upper(bot(2)->playerName) + " SHOWS");
    press(user().declareButton);
    EXPECT_EQ(bannerText(user().node()), "YOU LOST");
}

// Short of coins at the score board, NEXT GAME opens the warning over the board: drawn after
// every part of it, taking the taps there, and saying plainly what the purse lacks.
TEST_F(GameTest, TheNotEnoughCoinsPopupOpensOverTheScoreBoard) {
    open(2, 100, kCompleteHand, 8000);  // 80 x 100: just enough to sit down
    untilMyTurn();
    press(user().declareButton);
    ASSERT_TRUE(runUntil([&] { return shown("Game/ScoreBoard/Panel/NextRound"); }, 10));
    UserPrefs::Coins = 5000;
    press(find("Game/ScoreBoard/Panel/NextRound")->get<eng::Button>());
    step(2);
    ASSERT_TRUE(shown("Game/WarningPopup"));
    ASSERT_TRUE(shown("Game/ScoreBoard"));

    // The pointer meets the popup's button, not the board under it.
    eng::Node* ok = find("Game/WarningPopup/Panel/OK");
    eng::Node* hit = eng::Input::raycast(e(), at(ok));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == ok || hit->isChildOf(ok)) << hit->name();
    // Every text of the board is drawn before (under) the popup's texts.
    eng::DrawList list;
    e().buildDrawList(list);
    auto under = [](const eng::Label* l, eng::Node* root) {
        return l && (&l->node() == root || l->node().isChildOf(root));
    };
    int lastBoard = -1, firstPopup = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (under(list[i].label, find("Game/ScoreBoard"))) lastBoard = i;
        if (firstPopup < 0 && under(list[i].label, find("Game/WarningPopup"))) firstPopup = i;
    }
    ASSERT_GE(lastBoard, 0);
    EXPECT_GT(firstPopup, lastBoard);
    EXPECT_EQ(find("Game/WarningPopup/Panel/Message")->get<eng::Label>()->text(),
              "Your purse of $ 5 K does not cover this stake: another game here needs $ 8 K.");

    press(ok->get<eng::Button>());
    EXPECT_FALSE(shown("Game/WarningPopup"));
}

// The purse never goes below 0: a loss it cannot cover takes what it holds, and the board says
// so next to the purse.
TEST_F(EndTest, ALossThePurseCannotCoverIsCappedAndSaidSo) {
    ASSERT_NO_FATAL_FAILURE(play(100));
    UserPrefs::Coins = 50;
    user().CalculatePoints();
    const int points = user().points;
    ASSERT_GT(points, 0);
    press(user().declareButton);
    ASSERT_TRUE(runUntil([&] { return shown("Game/ScoreBoard"); }, 8));
    step();
    EXPECT_EQ(UserPrefs::Coins.get(), 0);
    EXPECT_EQ(find("Game/ScoreBoard/Panel/Purse")->get<eng::Label>()->text(), "$ 0   (-50)");
    EXPECT_EQ(
        find("Game/ScoreBoard/Panel/PurseNote")->get<eng::Label>()->text(),
        "Lost " + std::to_string(points * 100) + ", but only the 50 in your purse could be taken");
}

// A purse too big for the store to keep to the coin loses a small amount to rounding, not to
// the cap: the board shows what the purse became and no note of a loss it could not cover.
TEST_F(EndTest, ABigPurseThatRoundsIsNotToldItsLossWasCapped) {
    ASSERT_NO_FATAL_FAILURE(play(1));
    UserPrefs::Coins = 100'000'000'000;  // kept to the nearest 8192 coins
    user().CalculatePoints();
    ASSERT_GT(user().points, 0);
    press(user().declareButton);
    ASSERT_TRUE(runUntil([&] { return shown("Game/ScoreBoard"); }, 8));
    step();
    EXPECT_EQ(find("Game/ScoreBoard/Panel/PurseNote")->get<eng::Label>()->text(), "");
}
