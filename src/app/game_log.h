#pragma once
// The log every played game leaves in the data folder, one small text file per game:
//
//   rummy-game-log 1
//   seed 7 players 4 stake 10 level 0 human 4
//   joker 7H
//   deck 5D 2C ...                   (the stock once the deal lies arranged, top first)
//   waste 9S
//   move 1 2 S 4C                    (turn, seat, pile drawn from: S stock / W waste, discard)
//   declare 31 3                     (turn, declarer; absent when nobody declared)
//   points 45 0 80 12                (per seat)
//   chips -450 1370 -800 -120        (per seat)
//   end
//
// The seed alone replays the game (every random stream is seeded from it); the deck and the
// moves let a replay say where it parted from the recorded game. A file without its last line
// is a cut one and is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rummy {

struct GameLogMove {
    int turn = 0;
    int seat = 0;
    char pile = 'S';      // 'S' the stock, 'W' the waste
    std::string discard;  // card notation; empty when the turn left no card on the waste
    bool operator==(const GameLogMove&) const = default;
};

struct GameLog {
    std::uint64_t seed = 0;
    int players = 0, stake = 0, level = 0, humanSeat = 0;
    std::string joker;
    std::vector<std::string> deck, waste;
    std::vector<GameLogMove> moves;
    int declareTurn = 0, declarer = 0;
    std::vector<int> points;
    std::vector<std::int64_t> chips;
    bool operator==(const GameLog&) const = default;
};

std::string gameLogText(const GameLog& log);

// The log of `text`, or nothing with `error` set to one line saying what is wrong with it.
std::optional<GameLog> parseGameLog(std::string_view text, std::string& error);

// The first difference between a recorded game and its replay, as one line; empty when equal.
std::string gameLogDifference(const GameLog& recorded, const GameLog& replayed);

// Keeps the newest `keep` logs in `dir` as "game-NNNNNN.log": each written beside its final
// name and renamed over it, the oldest removed past the limit. Returns the path written, or
// empty when the folder cannot be written (the game goes on without its log).
std::string saveGameLog(const std::string& dir, const GameLog& log, int keep = 50);

// The folder of the logs inside the data folder.
std::string gameLogDir();

}  // namespace rummy
