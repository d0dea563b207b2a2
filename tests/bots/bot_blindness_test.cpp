// The opponents cannot peek: whatever a bot cannot know (the order of the stock below its top
// card, the cards in the other hands) can be shuffled just before its turn, and the bot still
// takes from the same pile and throws the same card.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "app/game_table.h"
#include "app/simulation.h"
#include "bots/bot.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/user.h"

using namespace rummy;

namespace {

struct Decision {
    int turn = 0, seat = 0;
    bool fromWaste = false;
    int suit = 0, rank = 0;  // the card thrown
    bool operator==(const Decision&) const = default;
};

// Watches the table between turns and tells what each bot's turn did.
struct Watch {
    int nextSeat = 0;
    int stockBefore = -1, wasteBefore = -1;
    std::vector<Decision> decisions;

    void afterTurn(BoardManager& b) {
        const Dealer* d = Dealer::instance;
        const Waste* w = Waste::instance;
        if (!d || !w) return;
        const int stock = d->deck.getDeckCount();
        const int waste = static_cast<int>(w->wastePile.size());
        // A stock refilled from the waste pile hides which pile gave the card: skip that turn.
        if (nextSeat > 0 && stockBefore > 0 && botAt(b, nextSeat) && !w->wastePile.empty()) {
            const CardValue* top = w->wastePile.back();
            decisions.push_back(
                {b.turnsPlayed(), nextSeat, waste == wasteBefore, top->suit, top->rank});
        }
        nextSeat = b.currentTurn;
        stockBefore = stock;
        wasteBefore = waste;
    }
};

// Shuffles every card the seat about to play cannot see: the stock below its top card (the top
// is the card it gets if it draws there) and the hands of the other seats.
void shuffleHidden(BoardManager& b, int seat, std::mt19937& rng) {
    std::vector<CardValue*> hidden;
    const auto stock = Dealer::instance->deck.cardValuesList();
    for (size_t i = 1; i < stock.size(); ++i) hidden.push_back(stock[i]);
    for (int s = 1; s <= b.seats(); ++s) {
        if (s == seat) continue;
        if (Bot* bot = botAt(b, s))
            for (CardValue* v : bot->myHand) hidden.push_back(v);
        else if (User* u = b.user())
            for (CardValue* v : u->myHand) hidden.push_back(v);
    }
    std::vector<std::tuple<int, int, bool>> faces;
    for (const CardValue* v : hidden) faces.emplace_back(v->suit, v->rank, v->isJoker());
    std::shuffle(faces.begin(), faces.end(), rng);
    for (size_t i = 0; i < hidden.size(); ++i) {
        hidden[i]->suit = std::get<0>(faces[i]);
        hidden[i]->rank = std::get<1>(faces[i]);
        hidden[i]->setIsJoker(std::get<2>(faces[i]));
    }
}

SimulationOptions game(int players, int level) {
    SimulationOptions o;
    o.players = players;
    o.stake = 10;
    o.maxTurns = 200;
    o.level = level;
    return o;
}

// `seeds` games at `level`, three of the bots' turns of each played again blind.
void decidesTheSame(int level, std::uint64_t seeds) {
    std::mt19937 rng(2024);
    int compared = 0, games = 0;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        const int players = 2 + static_cast<int>(seed % 3);
        Watch plain;
        SimulationOptions o = game(players, level);
        o.afterTurn = [&](BoardManager& b) { plain.afterTurn(b); };
        simulateGame(o, seed);
        ++games;
        if (plain.decisions.empty()) continue;
        // A few of the bots' turns of each game, each played again with what it cannot see
        // shuffled just before it.
        for (int pick = 0; pick < 3; ++pick) {
            const Decision& want = plain.decisions[rng() % plain.decisions.size()];
            Watch shuffled;
            SimulationOptions again = game(players, level);
            again.stopAtTurn = want.turn;
            again.afterTurn = [&](BoardManager& b) {
                shuffled.afterTurn(b);
                if (b.turnsPlayed() == want.turn - 1) shuffleHidden(b, b.currentTurn, rng);
            };
            simulateGame(again, seed);
            const auto got = std::find_if(shuffled.decisions.begin(), shuffled.decisions.end(),
                                          [&](const Decision& d) { return d.turn == want.turn; });
            ASSERT_NE(got, shuffled.decisions.end()) << "seed " << seed << " turn " << want.turn;
            EXPECT_EQ(*got, want) << "seed " << seed << ", " << players << " seats, turn "
                                  << want.turn << ", seat " << want.seat;
            ++compared;
        }
    }
    EXPECT_EQ(games, static_cast<int>(seeds));
    EXPECT_GT(compared, static_cast<int>(seeds * 2));
}

TEST(BotBlindness, ABotDecidesTheSameWhateverItCannotSee) {
    decidesTheSame(0, 200);
}

// The expert remembers the table and samples what it cannot see: a shuffle of the hidden cards
// changes nothing it decides on.
TEST(BotBlindness, TheExpertDecidesTheSameWhateverItCannotSee) {
    decidesTheSame(2, 40);
}

}  // namespace
