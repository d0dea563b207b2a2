// rummy-tool settle: one game settled as the score board settles it (the human in the last
// seat); rummy-tool coins: the table's coin text of amounts.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/deal.h"
#include "rules/match_rules.h"
#include "tool.h"
#include "ui/coin_text.h"

namespace tool {
namespace {

// Parses first and checks the range after, both ends included, so the error can name `what` and
// repeat the word as typed. The cast at the end keeps the value only while `hi` is no larger than
// INT64_MAX, which holds for the calls below.
std::int64_t boundedNumber(std::string_view word, std::string_view what, std::uint64_t lo,
                           std::uint64_t hi) {
    const std::uint64_t n = parseNumber(word);
    if (n < lo || n > hi)
        throw UsageError(std::string(what) + " must be " + std::to_string(lo) + " to " +
                         std::to_string(hi) + ", not '" + std::string(word) + "'");
    return static_cast<std::int64_t>(n);
}

// The upper limit for purses and amounts: one more would no longer fit the signed 64-bit result of
// boundedNumber.
constexpr std::uint64_t kMaxAmount = INT64_MAX;

}  // namespace

// Options may come in any order and may stand between the points; each word that is not an option
// is the points of the next seat, starting with seat 1.
Json runSettle(Args& args) {
    // These starting values lie outside the accepted ranges, so they mean "not given" after the
    // loop. A purse of 0 is valid, hence -1 there.
    int stake = 0, winner = 0;
    std::int64_t purse = -1;
    std::vector<int> points;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--stake")
            stake = static_cast<int>(boundedNumber(args.value(w), "--stake", 1, 1000000));
        else if (w == "--purse")
            purse = boundedNumber(args.value(w), "--purse", 0, kMaxAmount);
        else if (w == "--winner")
            winner =
                static_cast<int>(boundedNumber(args.value(w), "--winner", 1, rummy::kMaxSeats));
        else if (isOption(w))
            throw UsageError("unknown option '" + std::string(w) + "'");
        else
            points.push_back(static_cast<int>(boundedNumber(w, "points", 0, 80)));
    }
    if (stake == 0) throw UsageError("missing --stake");
    if (purse < 0) throw UsageError("missing --purse");
    if (winner == 0) throw UsageError("missing --winner");
    if (points.size() < 2 || points.size() > static_cast<size_t>(rummy::kMaxSeats))
        throw UsageError("give the points of 2 to 4 seats, not " + std::to_string(points.size()));
    // Can only be checked once all words are read: `--winner 3 0 25` passes the range check of the
    // option, but names a third seat where two were given.
    if (winner > static_cast<int>(points.size()))
        throw UsageError("--winner " + std::to_string(winner) + " is not one of the " +
                         std::to_string(points.size()) + " seats");

    // Seats count from 1, so the number of seats is also the last seat's number: with the points 0
    // 25 40 the human is seat 3.
    const int human = static_cast<int>(points.size());
    const rummy::Settlement s = rummy::settleGame(points, winner, human, stake, purse);
    Json seats = Json::array();
    for (size_t k = 0; k < points.size(); ++k) {
        Json seat;
        seat["seat"] = k + 1;
        seat["human"] = static_cast<int>(k) + 1 == human;
        seat["points"] = points[k];
        seat["chips"] = s.chips[k];
        seat["chipsText"] = std::to_string(s.chips[k]);  // as the score board's row shows it
        seats.push_back(std::move(seat));
    }
    Json j;
    j["stake"] = stake;
    j["winner"] = winner;
    j["humanSeat"] = human;
    j["seats"] = std::move(seats);
    j["purse"] = purse;
    j["purseChange"] = s.purseChange;
    j["newPurse"] = s.purse;
    j["newPurseText"] = rummy::GetStringFromCoin(s.purse);
    j["goals"] = s.goals;
    return j;
}

Json runCoins(Args& args) {
    Json list = Json::array();
    while (!args.done()) {
        const std::string_view w = args.next();
        if (isOption(w)) throw UsageError("unknown option '" + std::string(w) + "'");
        const std::int64_t n = boundedNumber(w, "an amount", 0, kMaxAmount);
        Json a;
        a["amount"] = n;
        a["text"] = rummy::GetStringFromCoin(n);
        list.push_back(std::move(a));
    }
    // The loop accepts an empty command line, so no amounts at all is refused here instead of
    // printing an empty list.
    if (list.empty()) throw UsageError("give one or more amounts");
    Json j;
    j["coins"] = std::move(list);
    return j;
}

}  // namespace tool
