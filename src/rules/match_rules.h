#pragma once
// Rules of the match and the round result as plain functions, shared by the screen objects,
// rummy-tool and the simulator.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace rummy {

// Chips of each seat (index = seat − 1): each loser pays points × stake, the winner takes the
// total. `points` holds every seat's final points, the winner's included (ignored). 64 bits: 80
// points at the largest stake, three times over, do not fit 32.
std::vector<std::int64_t> calculateChips(std::span<const int> points, int winnerSeat, int stake);

// The achievement a won table of this stake advances, or "" for a stake without one.
const char* stakeAchievementId(int stake);
// Every stake with an achievement, in rising order.
std::span<const std::pair<int, const char*>> stakeAchievementIds();

// One game settled from every seat's final points (seat k at k − 1), the human in `humanSeat`:
// the chips of each seat, the human's purse change and new purse (never below 0), and the goals
// a win by the human raises one step ("won250", then the stake's own, if it has one).
struct Settlement {
    std::vector<std::int64_t> chips;
    std::int64_t purseChange = 0;
    std::int64_t purse = 0;
    std::vector<std::string> goals;
};
Settlement settleGame(std::span<const int> points, int winnerSeat, int humanSeat, int stake,
                      std::int64_t purse);

// Whether the rate-us prompt shows after a game, and the RateUs value afterwards.
struct RateUsDecision {
    bool show = false;
    int rateUs = 0;
};
RateUsDecision rateUsAfterGame(int gamesPlayed, int rateUs, bool internet);

// The names of the computer opponents, and the order of the avatar numbers they get.
const std::vector<std::string>& opponentNames();
// Avatar numbers 4 … avatarCount − 1 in random order (the cosmetic stream by default).
std::vector<int> shuffledAvatars(int avatarCount, eng::RandomStream& rng = eng::Random::cosmetic());

}  // namespace rummy
