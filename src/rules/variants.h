#pragma once
// The tables beside the points game: the points game with the drop, Pool 101 and 201, and
// Deals (best of 2 or 3). Their numbers come from assets/menu/variants.json, built into the
// program and checked when first read; a match's standing is a plain value that one finished
// hand (or deal) advances, shared by the table, the simulator and `rummy-tool match`.
//
// The points game without the drop is not one of these: it keeps its own path untouched.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rummy {

enum class VariantKind { Points, Pool, Deals };

// How a player gave up a hand: before the first draw, or later.
enum class DropKind { None, First, Middle };

struct VariantRules {
    std::string variant;  // "points-drop", "pool101", "pool201", "deals2", "deals3"
    std::string title;    // the key of its name among the screen texts
    VariantKind kind = VariantKind::Points;
    int stake = 0;            // points-drop: coins a point, as the points tables
    std::int64_t entry = 0;   // pool and deals: coins to sit down (and to rejoin)
    int limit = 0;            // pool: a score that reaches it is out
    int rejoinUpTo = 0;       // pool: rejoining is open while no score in play is above it
    int deals = 0;            // deals: deals in the match before a tie-break
    int chipsPerDeal = 0;     // deals: chips each seat starts with, per deal
    int firstDrop = 0;        // points a first drop counts
    int middleDrop = 0;       // points a middle drop counts
    int handLimit = 80;       // a hand's points count at most this
    bool dropWithTwo = true;  // whether a table of two may drop at all

    bool isPool() const { return kind == VariantKind::Pool; }
    bool isDeals() const { return kind == VariantKind::Deals; }
};

// Every variant id the game knows, in the menu's order.
std::span<const std::string_view> variantIds();

// The tables in a JSON text: {"tables": [...]}, each variant once, numbers in their ranges.
// Nothing, with `error` naming the first fault, for anything else.
std::optional<std::vector<VariantRules>> parseVariantRules(std::string_view json,
                                                           std::string& error);
// The built-in tables (empty, with the fault logged, should the built-in file be faulty).
const std::vector<VariantRules>& variantTables();
// The built-in table of a variant id, or nullptr.
const VariantRules* findVariant(std::string_view variant);
std::string_view variantRulesJson();

// Points a drop counts at this table.
int dropCost(const VariantRules& rules, DropKind kind);
// Whether a player may drop with this many seats still in the hand.
bool dropAllowed(const VariantRules& rules, int seatsInPlay);

// The opponents' drop rule: they look at how far their hand is from a declaration, as its best
// arrangement sees it: whether it holds a pure sequence, and how many cards lie outside every
// meld. Before its first draw an opponent drops when it has no pure sequence and `firstOutside`
// cards or more outside the melds; from its `middleAfter`-th turn on it drops when it still has
// no pure sequence and `middleOutside` or more outside. The stronger levels give up sooner, as a
// careful player does; the standard one hangs on longer.
struct DropRule {
    int firstOutside = 0;
    int middleAfter = 0;
    int middleOutside = 0;
};
DropRule opponentDropRule(int level);
// How the opponent drops now (None: it plays on); `ownTurns` is how many turns it has played
// in this hand, `seatsInPlay` how many seats still hold cards.
DropKind opponentDrop(const VariantRules& rules, int level, bool pure, int outside, int ownTurns,
                      int seatsInPlay);

// One finished hand (or deal): its winner, each seat's points as counted on its cards (seat k
// at k − 1; the winner's and out seats' are ignored) and how each seat dropped, if it did.
struct HandResult {
    int winner = 0;
    std::vector<int> points;
    std::vector<DropKind> dropped;  // empty: nobody dropped
};

struct SeatStanding {
    int score = 0;          // pool: the running score; deals: chips; points-drop: the hand's points
    bool out = false;       // pool: reached the limit (and not back in)
    bool rejoined = false;  // pool: came back in once already
    int lastHand = 0;       // what the last hand added (pool), or chips won or lost (deals)
    bool operator==(const SeatStanding&) const = default;
};

struct MatchStanding {
    std::string variant;
    int hand = 1;     // the hand (deal) about to be played, from 1
    int entries = 0;  // entries paid into the pot, rejoins included
    bool over = false;
    int winner = 0;  // the match's winner once over
    std::vector<SeatStanding> seats;

    int seatCount() const { return static_cast<int>(seats.size()); }
    // Seats that play the next hand.
    std::vector<int> seatsInPlay() const;
    bool operator==(const MatchStanding&) const = default;
};

MatchStanding startMatch(const VariantRules& rules, int seats);

// What the hand's result would do wrong to this standing, or "" when it can be applied.
std::string handResultError(const VariantRules& rules, const MatchStanding& standing,
                            const HandResult& hand);
// The points a seat counts for the hand: 0 for the winner, the drop's cost for a drop, else its
// points up to the hand limit.
int countedPoints(const VariantRules& rules, const HandResult& hand, int seat);
// The standing after a finished hand (checked first: an invalid one throws
// std::invalid_argument with handResultError's text).
MatchStanding applyHand(const VariantRules& rules, MatchStanding standing, const HandResult& hand);

// A seat that is out and may come back in for the entry again, and the score it would have.
struct RejoinOffer {
    int seat = 0;
    int score = 0;
};
std::vector<RejoinOffer> rejoinOffers(const VariantRules& rules, const MatchStanding& standing);
// The standing with the seat back in (unchanged when it has no offer).
MatchStanding rejoin(const VariantRules& rules, MatchStanding standing, int seat);

// The coins a match's winner is paid: every entry paid into it.
std::int64_t matchPrize(const VariantRules& rules, const MatchStanding& standing);

// One line that reads back as the same standing ("match 1 pool101 3 5 0 0 45 103o 12r"), for
// the store; nothing for a damaged line or a variant this build does not know.
std::string standingText(const MatchStanding& standing);
std::optional<MatchStanding> parseStanding(std::string_view text);

}  // namespace rummy
