/*
 * Checks the JSON tables of the rummy variants, answers what a drop costs and when it is allowed,
 * and advances a match's standing. The built-in tables are parsed once, on first use, and
 * findVariant hands out pointers into that one list. A match goes from startMatch through
 * applyHand for each finished hand, with rejoin between the hands of a pool, until `over` is set.
 * These functions take a standing and return a new one, so the caller must keep the result and
 * pass the same variant's rules throughout. standingText and parseStanding turn a standing into a
 * line and back.
 */
#include "rules/variants.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/log.h"
#include "rules/variants_data.h"

namespace rummy {

namespace {

// Besides the menu order this is the completeness list: parseVariantRules demands one table for
// each id. The kind is derived from the id as well, and an id that is neither points-drop nor
// starts with pool counts as deals.
constexpr std::string_view kIds[] = {"points-drop", "pool101", "pool201", "deals2", "deals3"};

// The entry a table may ask: a purse of 32 bits pays it, with room for the pot of four seats.
constexpr long long kMaxEntry = 100'000'000;

// One whole-number key of a table: its JSON name, its inclusive range and the member it fills. The
// pointer to member lets one loop check and store all int fields; `entry` is 64 bits wide, does
// not fit that type and is checked apart.
struct Field {
    const char* name;
    long long lo, hi;
    int VariantRules::*member;
};

}  // namespace

// The span looks into a static array, so it stays valid for the whole run.
std::span<const std::string_view> variantIds() {
    return kIds;
}

// Goes table by table and stops at the first fault, so no partial list is ever returned. On
// success `error` is left as it was. Identity is checked before kind, kind before ranges, and
// ranges before the rules between fields, because each step relies on the ones before it.
std::optional<std::vector<VariantRules>> parseVariantRules(std::string_view json,
                                                           std::string& error) {
    // The false turns parse exceptions off; malformed text gives a discarded value instead.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("tables") || !doc["tables"].is_array()) {
        error = "expected {\"tables\": [...]}";
        return std::nullopt;
    }
    const auto& tables = doc["tables"];
    std::vector<VariantRules> out;
    std::set<std::string> seen;
    for (size_t i = 0; i < tables.size(); ++i) {
        const auto& t = tables[i];
        const std::string where = "table " + std::to_string(i + 1) + ": ";
        // The table is const, and indexing a const JSON object with a missing key is undefined, so
        // contains has to be asked first. The number checks below keep the same order.
        const auto text = [&](const char* key) -> std::optional<std::string> {
            if (!t.contains(key) || !t[key].is_string()) return std::nullopt;
            return t[key].get<std::string>();
        };
        if (!t.is_object() || !text("variant") || !text("title") || !text("kind")) {
            error = where + "needs a text \"variant\", \"title\" and \"kind\"";
            return std::nullopt;
        }
        VariantRules r;
        r.variant = *text("variant");
        r.title = *text("title");
        if (std::find(std::begin(kIds), std::end(kIds), r.variant) == std::end(kIds)) {
            error = where + "unknown variant '" + r.variant + "'";
            return std::nullopt;
        }
        if (!seen.insert(r.variant).second) {
            error = where + "the variant '" + r.variant + "' is listed twice";
            return std::nullopt;
        }
        const std::string kind = *text("kind");
        // The id is known to be in kIds by now, so a prefix is enough: pool101 and pool201 give
        // pool, deals2 and deals3 fall to the last branch. The table must still state its kind,
        // and a mismatch is refused.
        const std::string expected = r.variant == "points-drop"        ? "points"
                                     : r.variant.rfind("pool", 0) == 0 ? "pool"
                                                                       : "deals";
        if (kind != expected) {
            error = where + "the kind of " + r.variant + " is \"" + expected + "\"";
            return std::nullopt;
        }
        r.kind = kind == "points" ? VariantKind::Points
                 : kind == "pool" ? VariantKind::Pool
                                  : VariantKind::Deals;

        // Only the keys that a kind uses are demanded. A key of another kind, such as limit in a
        // deals table, is ignored and its member keeps the default.
        std::vector<Field> fields = {{"firstDrop", 1, 80, &VariantRules::firstDrop},
                                     {"middleDrop", 1, 80, &VariantRules::middleDrop},
                                     {"handLimit", 1, 80, &VariantRules::handLimit}};
        if (r.kind == VariantKind::Points)
            fields.push_back({"stake", 10, 1'000'000, &VariantRules::stake});
        if (r.isPool()) {
            fields.push_back({"limit", 2, 1000, &VariantRules::limit});
            fields.push_back({"rejoinUpTo", 0, 999, &VariantRules::rejoinUpTo});
        }
        if (r.isDeals()) {
            fields.push_back({"deals", 1, 10, &VariantRules::deals});
            fields.push_back({"chipsPerDeal", 1, 10'000, &VariantRules::chipsPerDeal});
        }
        for (const Field& f : fields) {
            if (!t.contains(f.name) || !t[f.name].is_number_integer()) {
                error = where + "needs a whole number \"" + f.name + "\"";
                return std::nullopt;
            }
            const long long v = t[f.name].get<long long>();
            // Compared while still 64 bits wide, so the cast to int only sees values within the
            // field's range.
            if (v < f.lo || v > f.hi) {
                error = where + f.name + " must be " + std::to_string(f.lo) + " to " +
                        std::to_string(f.hi);
                return std::nullopt;
            }
            r.*f.member = static_cast<int>(v);
        }
        // A points table has no entry: the member stays 0, and so does matchPrize.
        if (r.kind != VariantKind::Points) {
            if (!t.contains("entry") || !t["entry"].is_number_integer() ||
                t["entry"].get<long long>() < 1 || t["entry"].get<long long>() > kMaxEntry) {
                error =
                    where + "needs a whole number \"entry\" of 1 to " + std::to_string(kMaxEntry);
                return std::nullopt;
            }
            r.entry = t["entry"].get<long long>();
        }
        if (!t.contains("dropWithTwo") || !t["dropWithTwo"].is_boolean()) {
            error = where + "needs \"dropWithTwo\": true or false";
            return std::nullopt;
        }
        r.dropWithTwo = t["dropWithTwo"].get<bool>();
        // Equal costs pass: 20, 40, 80 is accepted and so is 80, 80, 80, while a first drop of 50
        // beside a middle drop of 40 is refused.
        if (r.firstDrop > r.middleDrop || r.middleDrop > r.handLimit) {
            error = where +
                    "a first drop costs no more than a middle drop, and that no more "
                    "than the hand limit";
            return std::nullopt;
        }
        // A seat that rejoins enters one above the highest score, which must leave it in.
        if (r.isPool() && r.rejoinUpTo + 1 >= r.limit) {
            // With a limit of 101 the highest value accepted is 99: the seat would come back at
            // 100, one short of going out.
            error = where + "rejoinUpTo must be below limit - 1";
            return std::nullopt;
        }
        out.push_back(std::move(r));
    }
    // Unknown and repeated ids were refused above, so an equal count means that each id has its
    // table.
    if (out.size() != std::size(kIds)) {
        error = "every variant needs its table: " + std::to_string(out.size()) + " of " +
                std::to_string(std::size(kIds)) + " given";
        return std::nullopt;
    }
    // The menu's order, whatever the file's.
    std::sort(out.begin(), out.end(), [](const VariantRules& a, const VariantRules& b) {
        return std::find(std::begin(kIds), std::end(kIds), a.variant) <
               std::find(std::begin(kIds), std::end(kIds), b.variant);
    });
    return out;
}

std::string_view variantRulesJson() {
    return kVariantRulesJson;
}

// The static is filled on the first call, once even if several threads call. After a faulty text
// the list stays empty for the whole run, so findVariant finds nothing and parseStanding refuses
// every line. The list is const, which keeps pointers into it valid.
const std::vector<VariantRules>& variantTables() {
    static const std::vector<VariantRules> list = [] {
        std::string error;
        auto parsed = parseVariantRules(variantRulesJson(), error);
        if (!parsed) {
            eng::Log::write("variants.json: " + error);
            return std::vector<VariantRules>{};
        }
        return std::move(*parsed);
    }();
    return list;
}

const VariantRules* findVariant(std::string_view variant) {
    for (const VariantRules& r : variantTables())
        if (r.variant == variant) return &r;
    return nullptr;
}

// The cost comes from the table alone, not from the cards held. With no default label, a compiler
// can warn when a drop kind is added and not handled.
int dropCost(const VariantRules& rules, DropKind kind) {
    switch (kind) {
        case DropKind::First:
            return rules.firstDrop;
        case DropKind::Middle:
            return rules.middleDrop;
        case DropKind::None:
            break;
    }
    return 0;
}

// Three or more seats may drop whatever the table says, two only with dropWithTwo, and a lone seat
// never.
bool dropAllowed(const VariantRules& rules, int seatsInPlay) {
    return seatsInPlay > 2 || (seatsInPlay == 2 && rules.dropWithTwo);
}

// Levels below 0 share the first rule and levels above 2 the last, so any int is accepted. The
// numbers are firstOutside, middleAfter and middleOutside: level 1 drops before its first draw
// with 10 cards outside, or after 6 turns with 8.
DropRule opponentDropRule(int level) {
    if (level <= 0) return {11, 8, 9};
    if (level == 1) return {10, 6, 8};
    return {9, 5, 7};
}

// A pure sequence rules out a drop, whatever else the hand holds. Between the first turn and
// middleAfter there is no drop either. At level 0 without a pure sequence, where dropping is
// allowed, 11 cards outside give First at 0 turns, the same 11 give None after 5 turns, and 9 give
// Middle after 8.
DropKind opponentDrop(const VariantRules& rules, int level, bool pure, int outside, int ownTurns,
                      int seatsInPlay) {
    if (!dropAllowed(rules, seatsInPlay) || pure) return DropKind::None;
    const DropRule r = opponentDropRule(level);
    if (ownTurns == 0) return outside >= r.firstOutside ? DropKind::First : DropKind::None;
    return ownTurns >= r.middleAfter && outside >= r.middleOutside ? DropKind::Middle
                                                                   : DropKind::None;
}

// Seats count from 1 and the vector from 0, hence k + 1 here and seat - 1 wherever the result is
// used as an index.
std::vector<int> MatchStanding::seatsInPlay() const {
    std::vector<int> in;
    for (int k = 0; k < seatCount(); ++k)
        if (!seats[k].out) in.push_back(k + 1);
    return in;
}

// Each seat pays one entry, so the pot starts at the seat count. The limit of 2 to 4 seats is
// enforced by handResultError when a hand is applied, not here.
MatchStanding startMatch(const VariantRules& rules, int seats) {
    MatchStanding m;
    m.variant = rules.variant;
    m.entries = seats;
    m.seats.assign(std::max(seats, 0), SeatStanding{});
    // The chips for all deals are handed out at once: 80 per deal over 2 deals start each seat at
    // 160. The other kinds start at 0 and count upwards.
    if (rules.isDeals())
        for (SeatStanding& s : m.seats) s.score = rules.chipsPerDeal * rules.deals;
    return m;
}

// The sizes of both lists and the winner's range are settled before the loop, which indexes by
// seat and would otherwise read past the end. The first failure is the one reported.
std::string handResultError(const VariantRules& rules, const MatchStanding& standing,
                            const HandResult& hand) {
    const int n = standing.seatCount();
    if (standing.variant != rules.variant) return "the standing is of " + standing.variant;
    if (standing.over) return "the match is over";
    if (n < 2 || n > 4) return "a match has 2 to 4 seats";
    if (static_cast<int>(hand.points.size()) != n)
        return "give the points of all " + std::to_string(n) + " seats";
    // A list that is not empty needs a slot for each seat, out seats included, because dropOf
    // looks it up by seat number.
    if (!hand.dropped.empty() && static_cast<int>(hand.dropped.size()) != n)
        return "the drops must name every seat";
    if (hand.winner < 1 || hand.winner > n)
        return "the winner must be one of the " + std::to_string(n) + " seats";
    const auto dropOf = [&](int seat) {
        return hand.dropped.empty() ? DropKind::None : hand.dropped[seat - 1];
    };
    const int inPlay = static_cast<int>(standing.seatsInPlay().size());
    if (inPlay < 2) return "fewer than two seats are in";
    for (int seat = 1; seat <= n; ++seat) {
        const std::string name = "seat " + std::to_string(seat);
        const int p = hand.points[seat - 1];
        if (p < 0 || p > rules.handLimit)
            return name + ": points must be 0 to " + std::to_string(rules.handLimit);
        // An out seat keeps its slot so that seat numbers do not shift, but the slot must hold 0
        // points and no drop.
        if (standing.seats[seat - 1].out) {
            if (seat == hand.winner) return name + " is out and cannot win the hand";
            if (dropOf(seat) != DropKind::None) return name + " is out and cannot drop";
            if (p != 0) return name + " is out: it holds no points";
            continue;
        }
        if (dropOf(seat) != DropKind::None) {
            if (seat == hand.winner) return name + " dropped and cannot win the hand";
            // inPlay is the count at the start of the hand, so with dropWithTwo off a hand of
            // three may still record two drops.
            if (!dropAllowed(rules, inPlay)) return "this table has no drop with two seats";
        }
    }
    return {};
}

// A drop's cost replaces the card points and is not added to them: with a first drop of 20, a seat
// holding 65 counts 20. The clamp matters for a hand that has not passed handResultError; at a
// limit of 80, 95 counts as 80. Out seats are not recognised here, so the caller has to leave them
// out.
int countedPoints(const VariantRules& rules, const HandResult& hand, int seat) {
    if (seat == hand.winner) return 0;
    const DropKind d = hand.dropped.empty() ? DropKind::None : hand.dropped.at(seat - 1);
    if (d != DropKind::None) return dropCost(rules, d);
    return std::clamp(hand.points.at(seat - 1), 0, rules.handLimit);
}

// The standing is a copy, so the caller's own is untouched even when this throws. `in` is taken
// before any score changes, so a seat that goes out in this hand is still charged for it.
MatchStanding applyHand(const VariantRules& rules, MatchStanding m, const HandResult& hand) {
    if (const std::string e = handResultError(rules, m, hand); !e.empty())
        throw std::invalid_argument(e);
    const std::vector<int> in = m.seatsInPlay();
    // Out seats are cleared too; the loops below pass them over, and they would go on showing an
    // older hand.
    for (SeatStanding& s : m.seats) s.lastHand = 0;
    switch (rules.kind) {
        case VariantKind::Points:
            // One hand is the whole match here, so the score is set and not added to.
            for (int seat : in) {
                m.seats[seat - 1].score = countedPoints(rules, hand, seat);
                m.seats[seat - 1].lastHand = m.seats[seat - 1].score;
            }
            m.over = true;
            m.winner = hand.winner;
            break;
        case VariantKind::Pool: {
            for (int seat : in) {
                SeatStanding& s = m.seats[seat - 1];
                s.lastHand = countedPoints(rules, hand, seat);
                s.score += s.lastHand;
                // Reaching the limit is enough: at 101, 61 plus 40 puts the seat out, while 60
                // plus 40 leaves it in.
                if (s.score >= rules.limit) s.out = true;
            }
            // Asked again only after all seats are charged. The hand's winner adds 0, so it is
            // still in unless its score already stood at the limit; the fallback to it covers an
            // empty list.
            const std::vector<int> left = m.seatsInPlay();
            if (left.size() < 2) {
                m.over = true;
                m.winner = left.empty() ? hand.winner : left.front();
            }
            break;
        }
        case VariantKind::Deals: {
            // A loser pays its points, never more chips than it holds.
            int won = 0;
            for (int seat : in) {
                if (seat == hand.winner) continue;
                SeatStanding& s = m.seats[seat - 1];
                // Chips only change seats, so their total stays the same. A seat with 30 chips
                // that counts 45 pays 30 and ends at 0, and the winner gains the 30 paid, not the
                // 45 counted.
                const int pay = std::min(countedPoints(rules, hand, seat), s.score);
                s.score -= pay;
                s.lastHand = -pay;
                won += pay;
            }
            m.seats[hand.winner - 1].score += won;
            m.seats[hand.winner - 1].lastHand = won;
            // m.hand is still the number of the deal just played, since it is raised after the
            // switch. With 2 deals this runs after deal 2 and again after each tie-break.
            if (m.hand >= rules.deals) {
                // A higher score resets the count, and the equality test then counts that seat
                // itself. Chips of 180, 120, 180 give one leader at seat 1 and a second at seat 3,
                // so the match goes on. Starting at -1 lets a seat with 0 chips count.
                int best = -1, leaders = 0;
                for (int k = 0; k < m.seatCount(); ++k) {
                    if (m.seats[k].score > best) {
                        best = m.seats[k].score;
                        leaders = 0;
                        m.winner = k + 1;
                    }
                    if (m.seats[k].score == best) ++leaders;
                }
                // A tie at the top plays one more deal.
                m.over = leaders == 1;
                // The loop left the first leader here; a running match must hold 0, which
                // parseStanding insists on.
                if (!m.over) m.winner = 0;
            }
            break;
        }
    }
    // Raised after the last hand too, so a finished match stands one past it.
    ++m.hand;
    return m;
}

// All offers share one score. Say rejoinUpTo is 79: seats at 45 and 60 with a third out at 103
// give an offer of 61, but 80 in place of 60 gives none. A pool of two ends as soon as one seat is
// out, so it gets no offers.
std::vector<RejoinOffer> rejoinOffers(const VariantRules& rules, const MatchStanding& m) {
    std::vector<RejoinOffer> offers;
    if (!rules.isPool() || m.over) return offers;
    int highest = -1;
    for (const SeatStanding& s : m.seats)
        if (!s.out) highest = std::max(highest, s.score);
    if (highest < 0 || highest > rules.rejoinUpTo) return offers;
    for (int k = 0; k < m.seatCount(); ++k)
        if (m.seats[k].out && !m.seats[k].rejoined) offers.push_back({k + 1, highest + 1});
    return offers;
}

// The offer is worked out again from the standing passed in. When one seat returns at 61, a second
// offer rises to 62 because 61 is now the highest score in play. This counts the extra entry for
// the pot; taking the coins from the purse is up to the caller.
MatchStanding rejoin(const VariantRules& rules, MatchStanding m, int seat) {
    for (const RejoinOffer& o : rejoinOffers(rules, m)) {
        if (o.seat != seat) continue;
        SeatStanding& s = m.seats[seat - 1];
        s.out = false;
        s.rejoined = true;
        s.score = o.score;
        s.lastHand = 0;
        ++m.entries;
        break;
    }
    return m;
}

// The entry is 64 bits wide, so the product is as well. Three seats and one rejoin at 500 pay
// 2000.
std::int64_t matchPrize(const VariantRules& rules, const MatchStanding& m) {
    return rules.entry * m.entries;
}

// The flags follow the score directly, o before r, and parseStanding accepts them in that order
// only. lastHand is not written and reads back as 0.
std::string standingText(const MatchStanding& m) {
    std::string s = "match 1 " + m.variant + ' ' + std::to_string(m.hand) + ' ' +
                    std::to_string(m.entries) + ' ' + (m.over ? '1' : '0') + ' ' +
                    std::to_string(m.winner);
    for (const SeatStanding& seat : m.seats) {
        s += ' ' + std::to_string(seat.score);
        if (seat.out) s += 'o';
        if (seat.rejoined) s += 'r';
    }
    return s;
}

// Seven leading words and two to four seats make the 9 to 11 words accepted. The order of words
// must stay in step with standingText.
std::optional<MatchStanding> parseStanding(std::string_view text) {
    std::vector<std::string_view> words;
    for (size_t i = 0; i < text.size();) {
        const size_t j = text.find(' ', i);
        const size_t end = j == std::string_view::npos ? text.size() : j;
        if (end == i) return std::nullopt;  // two spaces or a trailing one: not ours
        words.push_back(text.substr(i, end - i));
        i = end + 1;
        // A trailing space puts i at the end of the text, where the loop would stop without
        // noticing it.
        if (j != std::string_view::npos && i == text.size()) return std::nullopt;
    }
    if (words.size() < 9 || words.size() > 11 || words[0] != "match" || words[1] != "1")
        return std::nullopt;
    // from_chars skips no blanks, takes no plus sign and reports overflow as an error. Text behind
    // the digits fails unless the caller asks for it through `rest`, as the seats do: 103o gives
    // 103 and the tail o.
    const auto number = [](std::string_view w, long long lo, long long hi,
                           std::string_view* rest = nullptr) -> std::optional<long long> {
        long long v = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || end == w.data() || v < lo || v > hi) return std::nullopt;
        const std::string_view tail(end, w.data() + w.size() - end);
        if (rest)
            *rest = tail;
        else if (!tail.empty())
            return std::nullopt;
        return v;
    };
    MatchStanding m;
    m.variant = std::string(words[2]);
    const VariantRules* rules = findVariant(m.variant);
    if (!rules) return std::nullopt;
    const auto hand = number(words[3], 1, 1000), entries = number(words[4], 0, 100),
               over = number(words[5], 0, 1), winner = number(words[6], 0, 4);
    if (!hand || !entries || !over || !winner) return std::nullopt;
    m.hand = static_cast<int>(*hand);
    m.entries = static_cast<int>(*entries);
    m.over = *over == 1;
    m.winner = static_cast<int>(*winner);
    for (size_t i = 7; i < words.size(); ++i) {
        std::string_view flags;
        const auto score = number(words[i], 0, 1'000'000, &flags);
        if (!score || (flags != "" && flags != "o" && flags != "r" && flags != "or"))
            return std::nullopt;
        SeatStanding s;
        s.score = static_cast<int>(*score);
        s.out = flags.find('o') != std::string_view::npos;
        s.rejoined = flags.find('r') != std::string_view::npos;
        m.seats.push_back(s);
    }
    // The winner could only be held to 0 to 4 before the seats were counted. A finished match must
    // name a winner and a running one must not.
    if (m.seatCount() < 2 || m.winner > m.seatCount() || (m.over != (m.winner != 0)))
        return std::nullopt;
    return m;
}

}  // namespace rummy
