/*
 * Checks the rules that work on a whole arranged hand: which sequences it has, what it counts,
 * when it may be declared and which card is given up. Each test walks a table and turns every row
 * into a Hand, which parses the text, classifies the groups through updateGroup and keeps the rest
 * loose. The meld and points found there feed the functions under test, so a change in
 * classification shows up here too.
 */
#include "rules/hand_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/log.h"
#include "rules/notation.h"

namespace rummy {
namespace {

// A hand built from readable groups, each sorted and classified as the screen group would be.
struct Hand {
    // Declared first, so it is destroyed last and outlives the card pointers held by the members
    // below.
    CardPool pool;
    std::vector<std::vector<CardValue*>> cards;
    std::vector<HandGroup> groups;
    std::vector<CardValue*> loose;

    Hand(std::initializer_list<const char*> groupTexts, const char* looseText = "", int wild = 0) {
        for (const char* g : groupTexts) cards.push_back(pool.parse(g, wild));
        // Runs only once every group is parsed, so cards no longer grows while groups are built
        // from its elements. updateGroup comes before push_back because the group takes its cards
        // in sorted order.
        for (auto& g : cards) {
            const MeldResult r = updateGroup(g);
            groups.push_back({g, r.meld, r.points});
        }
        loose = pool.parse(looseText, wild);
    }
    HandPoints points(const HandTurn& turn = {}) const {
        return CalculatePoints(groups, loose, turn);
    }
};

TEST(HandRules, RequiredMeldingNeedsAPureRunAndASecondRun) {
    struct Case {
        std::initializer_list<const char*> groups;
        bool pure, second, required;
    } cases[] = {
        {{"4H 5H 6H", "QS KS JK"}, true, true, true},
        {{"4H 5H 6H", "9C 10C JC"}, true, true, true},               // two pure runs
        {{"4H JK 6H", "QS KS JK"}, false, true, false},              // no pure run
        {{"4H 5H 6H", "7C 7D 7H", "8C 8D JK"}, true, false, false},  // sets never count
        {{"4H 6H 9S"}, false, false, false},
        {{}, false, false, false},
    };
    // A second pure run fills the second slot, and a run with a joker fills it even when no pure
    // run exists; required holds only in the rows where both do.
    for (const auto& c : cases) {
        Hand h(c.groups);
        const RequiredMelding m = hasRequiredMelding(h.groups);
        EXPECT_EQ(m.pure, c.pure);
        EXPECT_EQ(m.second, c.second);
        EXPECT_EQ(m.required, c.required);
    }
}

TEST(HandRules, PointsCountMeldsOnlyWithoutTheRequiredMeldingAndCapAt80) {
    struct Case {
        std::initializer_list<const char*> groups;
        const char* loose;
        int points;
    } cases[] = {
        // Pure run and second run: only the 12 points outside the melds count.
        {{"4H 5H 6H", "QS KS JK", "8C 8D 8H 8S"}, "2D 3D 7S", 12},
        // A pure run and a set are not enough: all 13 cards count, 92 capped at 80.
        {{"QH KH AH", "9C 9D 9S"}, "10C 8S 5C 4D 3D 3S 2D", 80},
        {{"QH KH AH", "9C 9D 9S"}, "2D", 59},
        // A dead-wood group counts with the required melding too.
        {{"4H 5H 6H", "QS KS JK", "2C 9D"}, "", 11},
        {{"4H 5H 6H", "QS KS JK", "8C 8D 8H 8S", "5S 6S 7S"}, "", 0},
        {{}, "AS AH AD AC 10S 10H 10D 10C", 80},
    };
    // The 59 is 30 for the heart run, 27 for the nines and 2 loose: without a second run even the
    // pure one is counted.
    for (const auto& c : cases) {
        Hand h(c.groups, c.loose);
        EXPECT_EQ(h.points().points, c.points) << c.loose;
    }
}

TEST(HandRules, DeclaringDependsOnTheTurnAndTheDraw) {
    const HandTurn notMine{};
    const HandTurn before{.myTurn = true};
    const HandTurn after{.myTurn = true, .canDiscardCard = true};
    const HandTurn afterDeclared{.myTurn = true, .canDiscardCard = true, .declared = true};
    const HandTurn otherDeclared{.otherDeclared = true};
    // Copying an initializer_list copies no elements, so these two must live as long as the cases
    // that refer to them.
    const auto melded = {"4H 5H 6H", "QS KS JK", "8C 8D 8H 8S", "5S 6S 7S"};  // 13, all melds
    const auto required = {"4H 5H 6H", "QS KS JK", "8C 8D 8H 8S"};            // + loose

    struct Case {
        const char* what;
        std::initializer_list<const char*> groups;
        const char* loose;
        HandTurn turn;
        bool canDeclare, button;
    } cases[] = {
        {"before the draw, nothing left", melded, "", before, true, true},
        {"before the draw, 12 points", required, "2D 3D 7S", before, false, false},
        {"after the draw, one card left", required, "2D 3D", after, false, false},
        {"after the draw, one card left", required, "2D", after, true, true},
        {"after the draw, only a joker left", melded, "JK", after, true, true},
        {"after the draw, declared already", required, "2D", afterDeclared, true, false},
        {"not my turn", melded, "", notMine, false, false},
        {"someone else declared", required, "2D 3D 7S", otherDeclared, false, true},
        {"one card left but no second run",
         {"4H 5H 6H", "8C 8D 8H 8S", "9C 9D 9H"},
         "2D",
         after,
         true,
         false},
    };
    // Before the draw no card may be left over; after it one may, as the discard. canDeclare looks
    // at that count alone, so it stays true without a second run, while the button also needs the
    // required melding and no earlier declaration. Another player's declaration turns the button
    // on even with 12 points left.
    for (const auto& c : cases) {
        Hand h(c.groups, c.loose);
        // A fresh capture per row, opened before points() runs, keeps the message count to that
        // row.
        eng::Log::Capture log;
        const HandPoints p = h.points(c.turn);
        EXPECT_EQ(p.canDeclare, c.canDeclare) << c.what;
        EXPECT_EQ(p.declareButton, c.button) << c.what;
        EXPECT_EQ(log.count("You Can Declare Game Now"),
                  c.canDeclare && p.melding.required && !c.turn.declared ? 1 : 0)
            << c.what;
    }
}

TEST(HandRules, TheCardGivenUpIsTheOnlyNaturalOutsideTheMelds) {
    struct Case {
        std::initializer_list<const char*> groups;
        const char* loose;
        const char* card;  // nullptr: nothing to give up
        int group, index;
    } cases[] = {
        {{"4H 5H 6H", "QS KS JK", "9D"}, "", "9D", 2, 0},
        {{"4H 5H 6H", "QS KS JK"}, "9D", "9D", -1, 0},
        {{"4H 5H 6H", "QS KS JK", "9D JK"}, "", "9D", 2, 1},  // the joker stays in the hand
        {{"4H 5H 6H", "QS KS JK"}, "9D 3C", nullptr, -1, -1},
        {{"4H 5H 6H", "QS KS JK"}, "JK", nullptr, -1, -1},
        {{"4H 5H 6H", "QS KS JK"}, "", nullptr, -1, -1},
    };
    for (const auto& c : cases) {
        Hand h(c.groups, c.loose);
        // Group -1 means the card was loose. The index is the place after sorting: in "9D JK" the
        // joker sorts first, so the nine is at 1. Two natural cards outside the melds give no
        // card, since neither is the only choice.
        const UnmeldedCard u = findUnmeldedCard(h.groups, h.loose);
        if (!c.card) {
            EXPECT_EQ(u.card, nullptr) << c.loose;
            continue;
        }
        ASSERT_NE(u.card, nullptr) << c.loose;
        EXPECT_EQ(cardText(*u.card), c.card);
        EXPECT_EQ(u.group, c.group);
        EXPECT_EQ(u.index, c.index);
    }

    // A lone card forms a group but no meld, and a null group is answered with false.
    Hand h({"4H 5H 6H", "9D"});
    EXPECT_TRUE(isPartOfMeld(&h.groups[0]));
    EXPECT_FALSE(isPartOfMeld(&h.groups[1]));
    EXPECT_FALSE(isPartOfMeld(nullptr));
}

}  // namespace
}  // namespace rummy
