/*
 * Checks the table variants from reading their JSON rules to settling, storing and rejoining a
 * match. Standings travel as one-line texts: parseStanding reads one, applyHand combines it with a
 * HandResult, and standingText writes the outcome, so a whole state is compared as one string.
 * After "match 1" come the variant, the hand number, the count of entries, a finished flag, the
 * winning seat or 0, and the seats' scores, with o for a seat that is out and r for one that has
 * rejoined. The helpers throw on unusable test data, so a mistyped row fails its test.
 */
#include "rules/variants.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "services/localization_manager.h"

using namespace rummy;

namespace {

// Throws instead of dereferencing null when the id is unknown. Callers hold the reference across
// further lookups (pool and deals side by side in the last test), so a later findVariant must not
// invalidate an earlier result.
const VariantRules& rulesOf(std::string_view id) {
    const VariantRules* r = findVariant(id);
    if (!r) throw std::runtime_error("no built-in table " + std::string(id));
    return *r;
}

// Returns a copy, so a row's text can be parsed afresh for each call and no case sees a standing
// changed by another.
MatchStanding standing(std::string_view text) {
    auto m = parseStanding(text);
    if (!m) throw std::runtime_error("bad standing " + std::string(text));
    return *m;
}

// "1 0 30 f 12 m": seat 1 wins; seat 2 shows 30 points but dropped first, seat 3 had 12 and
// dropped in the middle. Each seat is its points, optionally followed by f or m.
HandResult hand(int winner, std::vector<std::string> seats) {
    HandResult h;
    h.winner = winner;
    for (const std::string& s : seats) {
        // stoi stops at the first non-digit, so the mark stays in the same string as the points:
        // "30f" gives 30 and First, "12" gives 12 and None. It also throws on an empty string
        // before back() is reached. Seat 1 is index 0, while winner counts from 1.
        h.points.push_back(std::stoi(s));
        h.dropped.push_back(s.back() == 'f'   ? DropKind::First
                            : s.back() == 'm' ? DropKind::Middle
                                              : DropKind::None);
    }
    return h;
}

}  // namespace

TEST(Variants, TheBuiltInTablesReadAndNameScreenTexts) {
    std::string error;
    const auto list = parseVariantRules(variantRulesJson(), error);
    ASSERT_TRUE(list) << error;
    // Must be an ASSERT: the loop indexes both lists with the same i. The order matters too, since
    // entry i has to be the table of id i.
    ASSERT_EQ(list->size(), variantIds().size());
    for (size_t i = 0; i < list->size(); ++i) {
        EXPECT_EQ((*list)[i].variant, variantIds()[i]);
        EXPECT_NE(
            LocalizationManager::Find(BuiltInLocalizationTable(), (*list)[i].title, "English"),
            LocalizationManager::kNotFound)
            << (*list)[i].title;
    }
    EXPECT_EQ(rulesOf("pool201").firstDrop, 25);
    EXPECT_EQ(rulesOf("pool201").rejoinUpTo, 174);
    EXPECT_EQ(rulesOf("deals3").deals, 3);
    EXPECT_FALSE(rulesOf("deals2").dropWithTwo);
}

TEST(Variants, AFaultyFileIsRefusedWithItsFault) {
    const std::string good = std::string(variantRulesJson());
    // Replaces just the first occurrence, so a swap hits the earliest table containing that text;
    // the kind swap relies on deals2 being the first deals table. Throwing on missing text keeps a
    // reformatted JSON from leaving a case with the unspoiled rules.
    const auto swap = [&](std::string from, std::string to) {
        std::string s = good;
        const size_t at = s.find(from);
        if (at == std::string::npos) throw std::runtime_error("no " + from);
        return s.replace(at, from.size(), to);
    };
    // Each case breaks one rule. The less obvious ones: a rejoin line of 200 would bring a seat
    // back at 201, already out under that limit; a first drop of 60 would cost more than the
    // middle drop of 50; and 0 is not accepted in place of false.
    const std::pair<std::string, std::string> cases[] = {
        {"{", "not valid JSON"},
        {"[]", "expected"},
        {swap("\"pool201\"", "\"pool301\""), "unknown variant 'pool301'"},
        {swap("\"pool201\"", "\"pool101\""), "listed twice"},
        {swap("\"limit\": 201", "\"limit\": 0"), "limit must be 2 to 1000"},
        {swap("\"rejoinUpTo\": 174", "\"rejoinUpTo\": 200"), "rejoinUpTo must be below"},
        {swap("\"firstDrop\": 25", "\"firstDrop\": 60"), "first drop costs no more"},
        {swap("\"entry\": 1000", "\"entry\": -5"), "\"entry\""},
        {swap("\"deals\": 3", "\"deals\": \"3\""), "whole number \"deals\""},
        {swap("\"kind\": \"deals\"", "\"kind\": \"pool\""), "kind of deals2"},
        {swap("\"dropWithTwo\": false", "\"dropWithTwo\": 0"), "dropWithTwo"},
        {R"({"tables": []})", "every variant needs its table"},
    };
    for (const auto& [json, fault] : cases) {
        std::string error;
        EXPECT_FALSE(parseVariantRules(json, error)) << json;
        // Looks for a fragment of the message, so the wording around it may change without
        // touching the cases.
        EXPECT_NE(error.find(fault), std::string::npos) << error;
    }
}

// Each row: a variant, the standing before, the hand, the standing after (as its stored line).
TEST(Variants, AFinishedHandAdvancesTheStanding) {
    struct Case {
        const char* why;
        const char* variant;
        const char* before;
        HandResult hand;
        const char* after;
    };
    // Drop costs replace the points shown: "33f" scores 20 in points-drop, and "30m" takes a
    // pool101 seat from 50 to 90. In deals the chips only change hands: 45 and 80 lost from 160
    // each leave 115 and 80, and the winner gets 160 + 125 = 285. A loser holding 10 pays 10 of
    // its 60 points, so the winner goes from 470 to 480. The match winner may differ from the
    // hand's winner: seat 3 wins the last deal, yet seat 1 leads with 275.
    const Case cases[] = {
        {"points: one hand decides, drops count their cost", "points-drop",
         "match 1 points-drop 1 3 0 0 0 0 0", hand(2, {"33f", "0", "80"}),
         "match 1 points-drop 2 3 1 2 20 0 80"},
        {"pool: the hand's points add up, the winner scores 0", "pool101",
         "match 1 pool101 2 3 0 0 10 50 0", hand(3, {"15", "30m", "7"}),
         "match 1 pool101 3 3 0 0 25 90 0"},
        {"pool: reaching 101 is out; two still in play on", "pool101",
         "match 1 pool101 4 3 0 0 90 61 0", hand(2, {"11", "5", "70"}),
         "match 1 pool101 5 3 0 0 101o 61 70"},
        {"pool: an out seat sits the hand out; the last one in wins", "pool101",
         "match 1 pool101 5 3 0 0 101o 61 70", hand(2, {"0", "0", "40m"}),
         "match 1 pool101 6 3 1 2 101o 61 110o"},
        {"pool 201: drops cost 25 and 50", "pool201", "match 1 pool201 1 4 0 0 0 0 0 0",
         hand(4, {"9f", "9m", "12", "0"}), "match 1 pool201 2 4 0 0 25 50 12 0"},
        {"deals: the winner takes the losers' points as chips", "deals2",
         "match 1 deals2 1 3 0 0 160 160 160", hand(1, {"0", "45", "80"}),
         "match 1 deals2 2 3 0 0 285 115 80"},
        {"deals: after the last deal the most chips wins", "deals2",
         "match 1 deals2 2 3 0 0 285 115 80", hand(3, {"10", "20", "0"}),
         "match 1 deals2 3 3 1 1 275 95 110"},
        {"deals: a tie at the top plays one more deal", "deals2", "match 1 deals2 2 2 0 0 170 150",
         hand(2, {"10", "0"}), "match 1 deals2 3 2 0 0 160 160"},
        {"deals: the extra deal decides", "deals2", "match 1 deals2 3 2 0 0 160 160",
         hand(1, {"0", "2"}), "match 1 deals2 4 2 1 1 162 158"},
        {"deals: a loser pays no more chips than it holds", "deals3",
         "match 1 deals3 4 2 0 0 470 10", hand(1, {"0", "60"}), "match 1 deals3 5 2 1 1 480 0"},
    };
    for (const Case& c : cases) {
        const VariantRules& r = rulesOf(c.variant);
        // Asked first because applyHand throws on a hand that handResultError refuses; this way
        // the reason is printed before the exception ends the test.
        EXPECT_EQ(handResultError(r, standing(c.before), c.hand), "") << c.why;
        const MatchStanding after = applyHand(r, standing(c.before), c.hand);
        EXPECT_EQ(standingText(after), c.after) << c.why;
    }
}

TEST(Variants, RejoinOnceWhileNobodyIsAboveTheLine) {
    const VariantRules& pool = rulesOf("pool101");
    // Seat 2 is out; the highest in play is 79, so it may come back at 80, for an entry.
    MatchStanding m = standing("match 1 pool101 5 4 0 0 79 104o 20 3");
    const auto offers = rejoinOffers(pool, m);
    // Stops here if there is no offer, since offers[0] would then read past the end.
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].seat, 2);
    EXPECT_EQ(offers[0].score, 80);
    m = rejoin(pool, m, 2);
    // The entry count rises from 4 to 5 although there are still four seats, and the prize below
    // is counted from entries, not seats.
    EXPECT_EQ(standingText(m), "match 1 pool101 5 5 0 0 79 80r 20 3");
    EXPECT_EQ(matchPrize(pool, m), 5 * pool.entry);
    // Out again: no second time.
    m = applyHand(pool, m, hand(1, {"0", "30", "2", "2"}));
    // Index 1 is seat 2, now at 80 + 30 = 110. Seat 1 won the hand and stays at 79, so the line is
    // still open and it is the r mark alone that rules out another offer.
    EXPECT_TRUE(m.seats[1].out);
    EXPECT_TRUE(rejoinOffers(pool, m).empty());
    // Above the line (80 in play), the door is shut.
    EXPECT_TRUE(rejoinOffers(pool, standing("match 1 pool101 5 4 0 0 80 104o 20 3")).empty());
    // Pool 201's line is 174.
    EXPECT_EQ(rejoinOffers(rulesOf("pool201"), standing("match 1 pool201 5 3 0 0 174 0 205o"))
                  .at(0)
                  .score,
              175);
    // A finished match offers nothing; rejoining a seat without an offer changes nothing.
    const MatchStanding over = standing("match 1 pool101 6 3 1 2 101o 61 110o");
    // Seat 2 is the only one in play, at 61 and well under the line, so the finished flag is what
    // withholds the offers here.
    EXPECT_TRUE(rejoinOffers(pool, over).empty());
    EXPECT_EQ(rejoin(pool, over, 1), over);
}

TEST(Variants, AnImpossibleHandIsRefusedWithItsReason) {
    // The fault is a fragment of the expected reason. Seats that are out still need an entry in
    // the hand, with 0 points and no win: naming seat 1 at 104o as winner and giving it 4 points
    // are refused separately. The last row pairs deals2 rules with a pool101 standing.
    const struct {
        const char* variant;
        const char* before;
        HandResult hand;
        const char* fault;
    } cases[] = {
        {"pool101", "match 1 pool101 1 3 0 0 0 0 0", hand(4, {"0", "1", "2"}), "winner must be"},
        {"pool101", "match 1 pool101 1 3 0 0 0 0 0", hand(1, {"0", "1"}), "all 3 seats"},
        {"pool101", "match 1 pool101 1 3 0 0 0 0 0", hand(1, {"0f", "1", "2"}), "cannot win"},
        {"pool101", "match 1 pool101 1 3 0 0 0 0 0", hand(1, {"0", "81", "2"}), "0 to 80"},
        {"pool101", "match 1 pool101 3 3 0 0 104o 0 0", hand(1, {"0", "1", "2"}), "is out"},
        {"pool101", "match 1 pool101 3 3 0 0 104o 0 0", hand(2, {"4", "0", "2"}), "no points"},
        {"pool101", "match 1 pool101 3 3 1 2 104o 0 104o", hand(2, {"0", "0", "0"}), "is over"},
        {"deals2", "match 1 deals2 1 2 0 0 160 160", hand(1, {"0", "3f"}), "no drop with two"},
        {"deals2", "match 1 pool101 1 2 0 0 0 0", hand(1, {"0", "3"}), "standing is of"},
    };
    for (const auto& c : cases) {
        const std::string e = handResultError(rulesOf(c.variant), standing(c.before), c.hand);
        EXPECT_NE(e.find(c.fault), std::string::npos) << c.before << ": '" << e << "'";
        // The same refused hand must also stop applyHand, so a caller that skips the check cannot
        // advance the match with it.
        EXPECT_THROW(applyHand(rulesOf(c.variant), standing(c.before), c.hand),
                     std::invalid_argument);
    }
    // Three deal seats may drop: only a table of two may not.
    EXPECT_EQ(handResultError(rulesOf("deals2"), startMatch(rulesOf("deals2"), 3),
                              hand(1, {"0", "3f", "5"})),
              "");
}

TEST(Variants, TheStoredLineReadsBackAndRefusesDamage) {
    // Text to standing and back must be identical to the character, including the order of marks
    // when a seat has both: o, then r, as in 230or.
    for (const char* text :
         {"match 1 pool101 5 4 0 0 79 104o 20 3r", "match 1 deals3 1 2 0 0 240 240",
          "match 1 pool201 9 5 1 3 201o 230or 12"}) {
        const auto m = parseStanding(text);
        ASSERT_TRUE(m) << text;
        EXPECT_EQ(standingText(*m), text);
    }
    // Deals seats start with 80 chips per deal: 3 × 80 = 240 here, and 160 in the deals2 rows.
    EXPECT_EQ(standingText(startMatch(rulesOf("deals3"), 4)),
              "match 1 deals3 1 4 0 0 240 240 240 240");
    // The reader is strict about form as well as values: a trailing space, a doubled space or a
    // stray letter after a score is refused. So are contradictions, such as a finished match
    // without a winner (1 0) or a winner in an unfinished one (0 3).
    for (const char* bad : {"", "match 1 pool101 5 4 0 0 79", "match 2 pool101 1 2 0 0 0 0",
                            "match 1 pool301 1 2 0 0 0 0", "match 1 pool101 1 2 0 0 0 0 ",
                            "match 1 pool101 1 2 0  0 0", "match 1 pool101 1 2 0 0 0x 0",
                            "match 1 pool101 1 2 1 0 0 0", "match 1 pool101 1 2 0 3 0 0",
                            "match 1 pool101 0 2 0 0 0 0", "match 1 pool101 1 2 0 0 -4 0",
                            "match 1 pool101 1 2 0 0 0 0 0 0 0"}) {
        EXPECT_FALSE(parseStanding(bad)) << bad;
    }
}

// The opponents' drop rule: no pure sequence and many cards outside the melds; the stronger
// levels give up sooner; never at a table of two that allows no drop.
TEST(Variants, TheOpponentsDropByHowFarTheirHandIsFromADeclaration) {
    const VariantRules& pool = rulesOf("pool101");
    const VariantRules& deals = rulesOf("deals2");
    // Rows sit on both sides of each threshold. Before the first turn, level 0 drops with 11 cards
    // outside but not with 10, level 1 with 10 and level 2 with 9. Later drops also need enough
    // turns: level 0 with 9 outside stays after 7 turns and drops after 8. A pure sequence keeps
    // even 13 outside cards in play.
    const struct {
        int level;
        bool pure;
        int outside, turns, seats;
        DropKind want;
    } cases[] = {
        {0, false, 11, 0, 3, DropKind::First},  {0, false, 10, 0, 3, DropKind::None},
        {1, false, 10, 0, 3, DropKind::First},  {2, false, 9, 0, 3, DropKind::First},
        {0, true, 13, 0, 3, DropKind::None},    {0, false, 9, 7, 3, DropKind::None},
        {0, false, 9, 8, 3, DropKind::Middle},  {1, false, 8, 6, 3, DropKind::Middle},
        {2, false, 7, 5, 2, DropKind::Middle},  {2, false, 6, 9, 3, DropKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(opponentDrop(pool, c.level, c.pure, c.outside, c.turns, c.seats), c.want)
            << c.level << " " << c.outside << " " << c.turns;
    // The same hand twice, with only the seat count changed, so the difference comes from
    // dropWithTwo being false for deals2.
    EXPECT_EQ(opponentDrop(deals, 2, false, 13, 0, 2), DropKind::None);
    EXPECT_EQ(opponentDrop(deals, 2, false, 13, 0, 3), DropKind::First);
}
