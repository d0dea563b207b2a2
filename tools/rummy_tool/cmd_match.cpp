// rummy-tool match: one finished hand (or deal) applied to a match's standing by the rules the
// table uses (rules/variants.h), printed as the new standing.
#include <algorithm>
#include <string>
#include <vector>

#include "rules/deal.h"
#include "rules/variants.h"
#include "tool.h"

namespace tool {
namespace {

// The words after a list option, up to the next option.
std::vector<std::string_view> listAfter(Args& args, std::string_view option,
                                        std::vector<std::string_view>& words, size_t& i) {
    // Reads from words[i] up to the next option and leaves i on that option, so the caller's loop
    // takes it next. With "--scores 40 25 --hand", it returns 40 and 25 and stops at --hand. A
    // list option followed at once by another option, or by the end of the line, is an error and
    // not an empty list.
    std::vector<std::string_view> out;
    while (i < words.size() && !isOption(words[i])) out.push_back(words[i++]);
    if (out.empty()) throw UsageError("missing value for '" + std::string(option) + "'");
    return out;
}

// Seats count from 1 on the command line. Callers that index m.seats or hand.dropped subtract 1,
// and the range 1 to seats passed here keeps that index inside the vectors.
int seatNumber(std::string_view option, std::string_view word, int seats) {
    return static_cast<int>(parseNumber(option, word, 1, static_cast<std::uint64_t>(seats)));
}

}  // namespace

// Words are gathered first because a list ends only where the next option is seen. Checks that
// depend on several options wait until all are read, so options may come in any order; a repeated
// one replaces its earlier value.
Json runMatch(Args& args) {
    std::vector<std::string_view> words;
    while (!args.done()) words.push_back(args.next());

    std::string variant;
    // Zero means not given: the accepted ranges start at 2 for seats and 1 for deal, so a typed
    // value can't be mistaken for it.
    int seats = 0, deal = 0;
    std::vector<std::string_view> scoreWords, outWords, rejoinedWords, handWords, dropWords;
    bool haveScores = false, haveHand = false;
    // There is no step in the loop header: the option word, single() and listAfter each move i
    // past what they use.
    for (size_t i = 0; i < words.size();) {
        const std::string_view w = words[i++];
        const auto single = [&] {
            if (i >= words.size() || isOption(words[i]))
                throw UsageError("missing value for '" + std::string(w) + "'");
            return words[i++];
        };
        if (w == "--variant")
            variant = std::string(single());
        else if (w == "--seats")
            seats = static_cast<int>(parseNumber(w, single(), 2, rummy::kMaxSeats));
        else if (w == "--deal")
            deal = static_cast<int>(parseNumber(w, single(), 1, 1000));
        else if (w == "--scores")
            scoreWords = listAfter(args, w, words, i), haveScores = true;
        else if (w == "--out")
            outWords = listAfter(args, w, words, i);
        else if (w == "--rejoined")
            rejoinedWords = listAfter(args, w, words, i);
        else if (w == "--hand")
            handWords = listAfter(args, w, words, i), haveHand = true;
        else if (w == "--dropped")
            dropWords = listAfter(args, w, words, i);
        else
            throw UsageError("unknown option '" + std::string(w) + "'");
    }
    if (variant.empty()) throw UsageError("missing --variant");
    const rummy::VariantRules* rules = rummy::findVariant(variant);
    if (!rules) {
        std::string known;
        for (std::string_view id : rummy::variantIds())
            known += (known.empty() ? "" : "|") + std::string(id);
        throw UsageError("--variant must be " + known + ", not '" + variant + "'");
    }
    if (seats == 0) throw UsageError("missing --seats");
    if (!haveHand) throw UsageError("missing --hand WINNER POINTS...");
    // Points tables can go without scores, since their seats start each hand from zero.
    if (!haveScores && rules->kind != rummy::VariantKind::Points)
        throw UsageError("missing --scores");
    if (deal != 0 && !rules->isDeals()) throw UsageError("--deal is for the deals tables");
    if (!rules->isPool() && (!outWords.empty() || !rejoinedWords.empty()))
        throw UsageError("--out and --rejoined are for the pool tables");

    rummy::MatchStanding m = rummy::startMatch(*rules, seats);
    if (rules->isDeals()) m.hand = deal == 0 ? 1 : deal;
    // The out flags must be set before the scores are read, because the limit checks below compare
    // the two.
    for (std::string_view w : outWords) m.seats[seatNumber("--out", w, seats) - 1].out = true;
    for (std::string_view w : rejoinedWords) {
        m.seats[seatNumber("--rejoined", w, seats) - 1].rejoined = true;
        ++m.entries;  // a rejoin paid the entry again
    }
    if (haveScores) {
        if (static_cast<int>(scoreWords.size()) != seats)
            throw UsageError("--scores needs " + std::to_string(seats) + " numbers, not " +
                             std::to_string(scoreWords.size()));
        long long chips = 0;
        for (int k = 0; k < seats; ++k) {
            const std::uint64_t hi = rules->isPool() ? 100000 : 1000000;
            m.seats[k].score = static_cast<int>(parseNumber("--scores", scoreWords[k], 0, hi));
            chips += m.seats[k].score;
            const std::string seat = "seat " + std::to_string(k + 1);
            // In pool tables the score and the out flag must agree. With a limit of 101, a seat on
            // 101 has to be named with --out, and a seat on 100 must not be.
            if (rules->isPool() && !m.seats[k].out && m.seats[k].score >= rules->limit)
                throw UsageError(seat + " has " + std::to_string(m.seats[k].score) +
                                 ", past the limit of " + std::to_string(rules->limit) +
                                 ": name it with --out");
            if (rules->isPool() && m.seats[k].out && m.seats[k].score < rules->limit)
                throw UsageError(seat + " is out with " + std::to_string(m.seats[k].score) +
                                 ", below the limit of " + std::to_string(rules->limit));
        }
        // Chips only change hands: they add up to what the match began with.
        const long long start = static_cast<long long>(seats) * rules->deals * rules->chipsPerDeal;
        // For example, 3 seats over 2 deals at 80 chips a deal must add up to 480.
        if (rules->isDeals() && chips != start)
            throw UsageError("the chips add up to " + std::to_string(chips) + ", not the " +
                             std::to_string(start) + " the match began with");
        // Scores given for a points table are still checked for count and range, then dropped.
        if (rules->kind == rummy::VariantKind::Points)
            for (auto& s : m.seats) s.score = 0;
    }
    if (static_cast<int>(m.seatsInPlay().size()) < 2)
        throw UsageError("fewer than two seats are in: the match is over");

    rummy::HandResult hand;
    // Seats that are out need a points entry too, so that the position in the list always gives
    // the seat. With three seats, "2 30 0 15" means seat 2 won, and seats 1 and 3 hold 30 and 15.
    if (handWords.size() != static_cast<size_t>(seats) + 1)
        throw UsageError("--hand needs the winner and the points of " + std::to_string(seats) +
                         " seats");
    hand.winner = seatNumber("--hand", handWords[0], seats);
    for (int k = 0; k < seats; ++k)
        hand.points.push_back(static_cast<int>(parseNumber("points", handWords[k + 1], 0, 80)));
    // Filled for every seat first, so seats not named in --dropped count as having played on.
    hand.dropped.assign(seats, rummy::DropKind::None);
    for (std::string_view w : dropWords) {
        const size_t colon = w.find(':');
        if (colon == std::string_view::npos)
            throw UsageError("--dropped takes SEAT:first|middle, not '" + std::string(w) + "'");
        const int seat = seatNumber("--dropped", w.substr(0, colon), seats);
        const std::string_view kind = w.substr(colon + 1);
        if (kind != "first" && kind != "middle")
            throw UsageError("--dropped takes SEAT:first|middle, not '" + std::string(w) + "'");
        hand.dropped[seat - 1] = kind == "first" ? rummy::DropKind::First : rummy::DropKind::Middle;
    }
    // An empty string means the result fits the rules and this standing; it has to be checked
    // before the hand is applied.
    if (const std::string e = rummy::handResultError(*rules, m, hand); !e.empty())
        throw UsageError(e);

    // Kept for the output, where the hand just played is shown beside the next one.
    const int played = m.hand;
    const rummy::MatchStanding after = rummy::applyHand(*rules, m, hand);
    const char* scoreName = rules->isDeals() ? "chips" : rules->isPool() ? "score" : "points";
    Json seatList = Json::array();
    Json out = Json::array();
    for (int k = 0; k < seats; ++k) {
        const rummy::SeatStanding& s = after.seats[k];
        Json seat;
        seat["seat"] = k + 1;
        // Looks at the standing before the hand: a seat that goes out in this very hand still
        // played it, so its drop and counted points are shown.
        if (m.seats[k].out) {
            seat["played"] = false;
        } else {
            const rummy::DropKind d = hand.dropped[k];
            seat["dropped"] = d == rummy::DropKind::First    ? Json("first")
                              : d == rummy::DropKind::Middle ? Json("middle")
                                                             : Json(nullptr);
            seat["counted"] = rummy::countedPoints(*rules, hand, k + 1);
        }
        seat[scoreName] = s.score;
        if (rules->isDeals()) seat["change"] = s.lastHand;
        if (rules->isPool()) seat["out"] = s.out;
        seatList.push_back(std::move(seat));
        // Taken from the standing after the hand, so it lists seats out earlier as well as those
        // that just went out.
        if (s.out) out.push_back(k + 1);
    }
    Json rejoin = Json::array();
    // Offers are only listed; the printed standing doesn't assume that anyone accepts.
    for (const rummy::RejoinOffer& o : rummy::rejoinOffers(*rules, after)) {
        Json r;
        r["seat"] = o.seat;
        r["score"] = o.score;
        r["entry"] = rules->entry;
        rejoin.push_back(std::move(r));
    }
    Json j;
    j["variant"] = variant;
    j["seats"] = seats;
    j[rules->isDeals() ? "deal" : "hand"] = played;
    j["standing"] = std::move(seatList);
    j["out"] = std::move(out);
    j["rejoin"] = std::move(rejoin);
    j["over"] = after.over;
    j["winner"] = after.over ? Json(after.winner) : Json(nullptr);
    if (!after.over) {
        j[rules->isDeals() ? "nextDeal" : "nextHand"] = after.hand;
        // True once the next deal is past the agreed number, such as deal 3 at a table of 2 deals.
        if (rules->isDeals()) j["extraDeal"] = after.hand > rules->deals;
    }
    if (after.over && rules->kind != rummy::VariantKind::Points)
        j["prize"] = rummy::matchPrize(*rules, after);
    return j;
}

}  // namespace tool
