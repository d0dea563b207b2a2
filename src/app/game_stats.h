#pragma once
// The player's figures from the game logs (app/game_log.h), for the profile's recent games and
// statistics panels. Plain data: reading a folder of logs, the tallies, nothing on screen.
//
// The logs keep only the last games; the store's totals (games played and won) count every game
// since the first start. The panels show those totals as the store has them and everything
// else from the logs, so the two can differ by the older games that left no log.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_log.h"

namespace rummy {

// One logged game as the player saw it.
struct GameRecord {
    std::string file;       // the log's path, for its replay
    long number = 0;        // from the file name: a higher number is a newer game
    std::int64_t date = 0;  // UTC seconds when the game was settled; 0 when the log does not say
    int seats = 0, stake = 0;
    bool won = false;         // the player declared
    int points = 0;           // the points left in the player's hand
    std::int64_t chips = 0;   // what the game paid the player (a loss is negative)
    bool knowsPurse = false;  // logs written before the purse was recorded do not
    std::int64_t purseAfter = 0;
    // A variant table's hand: its table ("pool101"); empty for the points game. A pool or deals
    // hand moves no coins (its chips are the match's standing), so its `chips` are 0.
    std::string variant;
    bool operator==(const GameRecord&) const = default;
};

// The player's side of `log`; nothing when the log has no figure for the player's seat.
std::optional<GameRecord> gameRecord(const GameLog& log);

// The logs in `dir` ("game-NNNNNN.log"), newest first. A file that is damaged, foreign or has no
// result for the player is skipped with a log line and counted in `skipped`; a missing folder
// gives no records. Other files in the folder are not logs and are passed over.
std::vector<GameRecord> readGameRecords(const std::string& dir, int* skipped = nullptr);

struct Tally {
    int played = 0, won = 0;
    // Won in percent of played; 0 with nothing played.
    int winPercent() const;
};

// The points of lost games in buckets of ten (0-9 … 70-79) and the full 80 (or more).
inline constexpr int kLostPointBuckets = 9;
int lostPointsBucket(int points);

struct GameStats {
    // From the store: every game since the first start.
    int storePlayed = 0, storeWon = 0;
    // From the logs.
    Tally recorded;
    std::map<int, Tally> bySeats;  // 2, 3, 4 seats; every size present, played or not
    std::map<int, Tally> byStake;  // the stakes of the points game played, lowest first
    std::map<std::string, Tally> byVariant;  // the variant tables' hands, by table
    int lost = 0;
    double averageLostPoints = 0;  // 0 with no game lost
    std::array<int, kLostPointBuckets> lostPoints{};
    std::vector<std::int64_t> purse;  // after each game that recorded it, oldest first
    std::int64_t chipsTotal = 0;      // the sum of the logged games' chips

    // Games the store counts that have no log (older than the logs kept).
    int unrecorded() const {
        return storePlayed > recorded.played ? storePlayed - recorded.played : 0;
    }
};

GameStats gameStats(const std::vector<GameRecord>& records, int storePlayed, int storeWon);

// 1234567 as "12,34,567": Indian grouping, as the players read amounts; a minus sign kept.
std::string groupedNumber(std::int64_t n);
// "+1,370", "−450" (a true minus sign), "0".
std::string signedNumber(std::int64_t n);

}  // namespace rummy
