/*
 * Turns saved game logs into the numbers of a statistics page. readGameRecords scans a folder,
 * parses each log and reduces it through gameRecord to the human player's result, newest first.
 * gameStats then walks that list backwards to build tallies, lost-point buckets and the purse
 * curve, so it relies on that order. The last two functions format numbers for display.
 */
#include "app/game_stats.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "rules/variants.h"

namespace rummy {

namespace {
// A little over the reader's own limit: a larger file is refused without being read.
constexpr std::uintmax_t kMaxLogFile = (1 << 20) + 1;

}  // namespace

std::optional<GameRecord> gameRecord(const GameLog& log) {
    const int seat = log.humanSeat;
    // Seats count from 1, so seat 2 reads points[1] and chips[1]. Both lists are checked, since a
    // log may hold fewer entries than the seat number.
    if (seat < 1 || seat > static_cast<int>(log.points.size()) ||
        seat > static_cast<int>(log.chips.size()))
        return std::nullopt;
    GameRecord r;
    r.seats = log.players;
    r.stake = log.stake;
    r.won = log.declarer == seat;
    r.points = log.points[seat - 1];
    r.chips = log.chips[seat - 1];
    r.date = log.date;
    // A purse line never reads "0 0": no table seats a player without coins.
    r.knowsPurse = log.purseBefore > 0 || log.purseAfter > 0;
    r.purseAfter = log.purseAfter;
    r.variant = log.variant;
    const VariantRules* v = findVariant(log.variant);
    // Chips count only for the Points kind; a variant findVariant does not know keeps its logged
    // chips.
    if (v && v->kind != VariantKind::Points) r.chips = 0;
    return r;
}

std::vector<GameRecord> readGameRecords(const std::string& dir, int* skipped) {
    namespace fs = std::filesystem;
    std::vector<GameRecord> out;
    int bad = 0;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty list; an error midway ends the
    // scan and keeps the records read so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long number = gameLogNumber(name);
        // Number 0 marks a name that is not a game log: it is passed over without being logged or
        // counted as skipped.
        if (number == 0) continue;
        auto skip = [&](const std::string& why) {
            eng::Log::write("Game log " + name + " skipped: " + why);
            ++bad;
        };
        std::error_code fe;
        if (!it->is_regular_file(fe)) {
            skip("not a file");
            continue;
        }
        const auto size = it->file_size(fe);
        if (fe || size > kMaxLogFile) {
            skip(fe ? "cannot be read" : "too large for a game log");
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            skip("cannot be read");
            continue;
        }
        std::string error;
        const auto log = parseGameLog(text.str(), error);
        if (!log) {
            skip(error);
            continue;
        }
        auto record = gameRecord(*log);
        if (!record) {
            skip("no result for the player's seat");
            continue;
        }
        record->file = it->path().string();
        record->number = number;
        out.push_back(std::move(*record));
    }
    // The names count the games; the highest is the newest.
    std::sort(out.begin(), out.end(),
              [](const GameRecord& a, const GameRecord& b) { return a.number > b.number; });
    if (skipped) *skipped = bad;
    return out;
}

int Tally::winPercent() const {
    // Adding half the divisor rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67. No
    // games gives 0.
    return played > 0 ? static_cast<int>((100LL * won + played / 2) / played) : 0;
}

int lostPointsBucket(int points) {
    // Ten points to a bucket: 37 falls in bucket 3. The last bucket takes everything above its
    // start, and negative points land in the first.
    return std::clamp(points / 10, 0, kLostPointBuckets - 1);
}

GameStats gameStats(const std::vector<GameRecord>& records, int storePlayed, int storeWon) {
    GameStats s;
    s.storePlayed = storePlayed;
    s.storeWon = storeWon;
    // Indexing creates the entry, so 2, 3 and 4 seats are present with zeros even when never
    // played.
    for (int seats = 2; seats <= 4; ++seats) s.bySeats[seats];
    long lostPointsSum = 0;
    // Oldest first, so the purse reads left to right.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const GameRecord& r = *it;
        // A game without a variant name is tallied by stake, any other by variant, never both.
        Tally* table = r.variant.empty() ? &s.byStake[r.stake] : &s.byVariant[r.variant];
        for (Tally* t : {&s.recorded, &s.bySeats[r.seats], table}) {
            ++t->played;
            if (r.won) ++t->won;
        }
        if (!r.won) {
            ++s.lost;
            lostPointsSum += r.points;
            ++s.lostPoints[lostPointsBucket(r.points)];
        }
        if (r.knowsPurse) s.purse.push_back(r.purseAfter);
        s.chipsTotal += r.chips;
    }
    // With no lost game the average keeps its initial value, avoiding a division by zero.
    if (s.lost > 0) s.averageLostPoints = static_cast<double>(lostPointsSum) / s.lost;
    return s;
}

std::string groupedNumber(std::int64_t n) {
    const bool negative = n < 0;
    // The magnitude as unsigned, so the lowest 64-bit value has one too.
    std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(m);
    std::string out;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        const int left = len - i;  // digits from here to the end
        // The last three digits form one group and those before go in pairs: 1234567 becomes
        // 12,34,567, with commas where 5 and 3 digits are left.
        if (i > 0 && (left == 3 || (left > 3 && (left - 3) % 2 == 0))) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string signedNumber(std::int64_t n) {
    if (n > 0) return "+" + groupedNumber(n);
    // substr(1) drops the hyphen groupedNumber puts first, so the sign written here is the only
    // one.
    if (n < 0) return "\xE2\x88\x92" + groupedNumber(n).substr(1);
    return "0";
}

}  // namespace rummy
