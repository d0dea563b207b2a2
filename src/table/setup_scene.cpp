/*
 * Seats the computer opponents and then hands control to the board. RandomPlayerManager fills two
 * static lists, names and avatar numbers; SetupScene then spawns the opponents, places them ahead
 * of the human in the board's Players, copies the seating into the dealer and names the opponents
 * from those lists. If the lists are still empty when Setup() reads them, its fallbacks apply.
 */
#include "table/setup_scene.h"

#include <algorithm>

#include "rules/match_rules.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/opponent.h"
#include "table/table_player.h"
#include "table/user.h"

namespace rummy {

// --- RandomPlayerManager -------------------------------------------------------------------

RandomPlayerManager* RandomPlayerManager::instance = nullptr;

void RandomPlayerManager::awake() {
    eng::SingleInstance<RandomPlayerManager>::claim(this);
}

void RandomPlayerManager::onDestroy() {
    eng::SingleInstance<RandomPlayerManager>::release(this);
}

void RandomPlayerManager::prepare() {
    playerNames.clear();
    size_t from = 0;
    // Runs one step past the end so the last name, which has no comma after it, is stored too:
    // "A,B" stores "A" at i = 1 and "B" at i = 3.
    for (size_t i = 0; i <= playerNamesString.size(); ++i)
        if (i == playerNamesString.size() || playerNamesString[i] == ',') {
            playerNames.push_back(playerNamesString.substr(from, i - from));
            from = i + 1;
        }
    // The same opponents sit through every hand of a match after its first.
    if (BoardManager::variant && BoardManager::match && BoardManager::match->hand > 1 &&
        static_cast<int>(dp.size()) == std::max(0, avatarCount - 4))
        return;
    // Reached outside a match, on a first hand, or when the kept list no longer fits avatarCount:
    // with 20 avatars it must hold 16 numbers.
    dp = shuffledAvatars(avatarCount);
}

// --- SetupScene ----------------------------------------------------------------------------

SetupScene* SetupScene::instance = nullptr;

void SetupScene::awake() {
    eng::SingleInstance<SetupScene>::claim(this);
}

void SetupScene::onDestroy() {
    eng::SingleInstance<SetupScene>::release(this);
}

std::vector<int> SetupScene::spawnIndexes(int players) {
    if (players <= 2) return {1};
    if (players == 3) return {1, 2};
    return {0, 1, 2};
}

void SetupScene::spawnBots(int players) {
    BoardManager* board = BoardManager::instance;
    if (!board || !botTemplate) return;
    const std::vector<int> spawn = spawnIndexes(players);
    std::vector<eng::Node*> bots;
    for (size_t i = 0; i < spawn.size(); ++i) {
        eng::Node* point = spawnPoints[spawn[i]];
        if (!point) continue;
        if (eng::Node* b = botTemplate(*point, static_cast<int>(i) + 1)) bots.push_back(b);
    }
    // In front of the human, in seat order.
    board->Players.insert(board->Players.begin(), bots.begin(), bots.end());
    User* human = board->user();
    // Must follow the insert above, so that the seat count includes the new opponents and the
    // human gets the last seat.
    if (human) human->playerID = board->seats();
    if (Dealer* d = Dealer::instance) {
        for (int seat = 1; seat <= board->seats() && seat <= kMaxSeats; ++seat) {
            eng::Node* n = board->Players[seat - 1];
            if (User* u = n->get<User>())
                d->players[seat - 1] = u;
            else
                d->players[seat - 1] = n->get<TablePlayer>();
        }
    }
}

void SetupScene::Setup() {
    spawnBots(Dealer::noOfPlayer);
    BoardManager* board = BoardManager::instance;
    if (!board) return;
    const auto& names = RandomPlayerManager::playerNames;
    const auto& dp = RandomPlayerManager::dp;
    // Stops before the last seat, which is the human's.
    for (int i = 0; i + 1 < board->seats(); ++i) {
        Opponent* b = board->opponent(i + 1);
        if (!b) continue;
        // Name and picture share their index; short lists fall back to the seat.
        const int avatar = i < static_cast<int>(dp.size()) ? dp[i] : 4 + i;
        // With dp[0] = 7, seat 1 gets names[7]; a number past the end of the names gives "Player
        // 1".
        const std::string name = avatar < static_cast<int>(names.size())
                                     ? names[avatar]
                                     : "Player " + std::to_string(i + 1);
        b->seatAs(name, avatar);
    }
    board->SetupComplete();
}

}  // namespace rummy
