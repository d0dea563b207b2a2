#pragma once
// The log every played game leaves in the data folder, one small text file per game:
//
//   rummy-game-log 2
//   seed 7 players 4 stake 10 level 0 human 4
//   variant pool101                  (a variant table's hand: its table; absent: the points game)
//   match 1798012345                 (the match the hand belongs to: when it was entered)
//   standing match 1 pool101 3 ...   (the match's standing at the start of the hand)
//   date 1798012345                  (UTC seconds at settlement; absent or 0: unknown)
//   purse 12000 11550                (the player's purse before the deal and after settlement)
//   streams 1 2 3 ... 16             (every random stream's state as the game scene was built,
//                                     four words a stream; absent: the seed alone)
//   dealt 2C 3C ... JK               (a prepared deal, --hand: the whole deck before the deal,
//                                     top first; absent: dealt from the streams)
//   joker 7H
//   deck 5D 2C ...                   (the stock once the deal lies arranged, top first)
//   waste 9S
//   move 1 2 S 4C                    (turn, seat, pile drawn from: S stock / W waste, discard)
//   human 4 S 2400 6100 discard 9H 2C,3C,4C 5D,5H,5S,9H ...
//                                    (the player's own turn: the pile drawn from, '-' for none;
//                                     game milliseconds from the turn's start to the draw and
//                                     to the end; how it ended, "discard CARD" or "declare";
//                                     the groups of the hand as they lay at that moment)
//   human 9 - 800 800 drop          (the player gave up the hand at that turn, before a draw)
//   drop 9 2 first                   (turns played before it, the seat, first or middle)
//   declare 31 3                     (turn, declarer; absent when nobody declared)
//   show 3200 2C,3C,4C ...           (the player's shown hand after another's declaration:
//                                     game milliseconds after it, the groups)
//   points 45 0 80 12                (per seat)
//   chips -450 1370 -800 -120        (per seat)
//   end
//
// The seed alone replays a simulated game (every random stream is seeded from it); a played
// game keeps its streams' states instead, since a run's streams have moved on by its second
// game. The player's lines let a replay make the same moves in the player's seat; the deck and
// the moves let it say where it parted from the recorded game. Logs without the date, purse,
// streams, human and show lines read as before. A file without its last line is a cut one and
// is refused. Version 1 logs (the points game alone, before the variant tables) read as before;
// the variant, match, standing and drop lines are version 2's. A variant hand's points are the
// points each seat counted (a drop its cost).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/deck.h"

namespace rummy {

struct GameLogMove {
    int turn = 0;
    int seat = 0;
    char pile = 'S';      // 'S' the stock, 'W' the waste
    std::string discard;  // card notation; empty when the turn left no card on the waste
    bool operator==(const GameLogMove&) const = default;
};

// One of the player's own turns, or the show after another's declaration.
struct GameLogHumanTurn {
    int turn = 0;               // 0 for the show
    char pile = '-';            // 'S' the stock, 'W' the waste, '-' no draw
    int drawMs = 0, endMs = 0;  // game time from the turn's start (the show: from the declaration)
    bool declared = false;      // ended with the player's declaration (or show), not a discard
    bool dropped = false;       // ended with the player giving up the hand
    std::string discard;        // card notation; empty unless discarded
    std::vector<std::vector<std::string>> groups;  // the hand's groups, left to right
    bool operator==(const GameLogHumanTurn&) const = default;
};

struct GameLogDrop {
    int turn = 0;  // turns played before the drop
    int seat = 0;
    bool middle = false;  // a middle drop; else a first one
    bool operator==(const GameLogDrop&) const = default;
};

struct GameLog {
    std::uint64_t seed = 0;
    int players = 0, stake = 0, level = 0, humanSeat = 0;
    std::int64_t date = 0, purseBefore = 0, purseAfter = 0;
    // Every random stream's four words as the game scene was built; empty: the seed alone.
    std::vector<std::uint64_t> streams;
    std::vector<std::string> dealt;  // a prepared deal, top first; empty: shuffled from the streams
    std::string joker;
    std::vector<std::string> deck, waste;
    std::vector<GameLogMove> moves;
    std::vector<GameLogHumanTurn> human;  // the player's turns in order
    std::optional<GameLogHumanTurn> show;
    int declareTurn = 0, declarer = 0;
    // A variant table's hand: the table, the match (when it was entered) and its standing at the
    // start of the hand (pool and deals), every drop in order. Empty for the points game.
    std::string variant;
    std::int64_t match = 0;
    std::string standing;
    std::vector<GameLogDrop> drops;
    std::vector<int> points;
    std::vector<std::int64_t> chips;
    bool operator==(const GameLog&) const = default;
};

std::string gameLogText(const GameLog& log);

// The prepared deal of a log as a deck to deal from; nothing when the log has none.
std::optional<Deck> dealtDeck(const GameLog& log);

// The log of `text`, or nothing with `error` set to one line saying what is wrong with it.
std::optional<GameLog> parseGameLog(std::string_view text, std::string& error);

// The player's turn of `turn`, or nullptr.
const GameLogHumanTurn* humanTurnAt(const GameLog& log, int turn);

// The first difference between a recorded game and its replay, as one line; empty when equal.
// The date, the purse and the player's timings are not compared.
std::string gameLogDifference(const GameLog& recorded, const GameLog& replayed);

// The number of a log's file name "game-NNNNNN.log" (1 to kMaxGameLogNumber), or 0 for any other
// name; the highest number is the newest log.
long gameLogNumber(const std::string& name);
constexpr long kMaxGameLogNumber = 999999;

// Keeps the newest `keep` logs in `dir` as "game-NNNNNN.log": each written beside its final
// name and renamed over it, the oldest removed past the limit. Returns the path written, or
// empty when the folder cannot be written (the game goes on without its log).
std::string saveGameLog(const std::string& dir, const GameLog& log, int keep = 50);
// The two halves of saveGameLog, for a log that must be on the device before the transaction
// that counts its game commits and shown only after: writeGameLogAside writes it (synced) beside
// the name it will have and returns that name's path, or empty; publishGameLog gives it the name
// and removes the oldest past `keep`.
std::string writeGameLogAside(const std::string& dir, const GameLog& log);
bool publishGameLog(const std::string& path, int keep = 50);
// After a stop: a log left aside is shown when it is the one the store counted (`counted`, a
// file name) and removed otherwise.
void finishStoppedGameLog(const std::string& dir, std::string_view counted, int keep = 50);

// The folder of the logs inside the data folder.
std::string gameLogDir();

}  // namespace rummy
