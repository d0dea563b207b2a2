// What the re-arrangement keeps between its steps and between hands: after every pass each group
// is classified as its cards say (also after a wild joker is announced between passes) and the
// hand's points are those of its groups; and a hand arranges the same whatever hands were
// arranged before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot_test_util.h"
#include "bots/bot_helper.h"
#include "engine/log.h"
#include "engine/random.h"
#include "rules/deck.h"

using namespace rummy;
using rummy::test::shown;
using rummy::test::TestHand;
using rummy::test::text;

namespace {

// Everything a pass leaves in the groups and the hand's lists, as text.
std::string stateText(const BotHand& h) {
    std::string s;
    for (const BotCardGroup* g : h.displayOrder) {
        s += "[" + shown(*g) + "] " + std::string(meldName(g->meld)) + " " +
             std::to_string(g->points) + " miss " + text(g->missingCards.span()) + " rj " +
             std::to_string(g->requiredJoker) + (g->canBeSeq ? " seq" : "") +
             (g->canBeSet ? " set" : "") + " dis " + text(g->discardCard.span()) + " re " +
             std::string(g->reCards.view()) + "\n";
    }
    s += "points " + std::to_string(h.points) + " discard " + text(h.discardCards.span()) +
         " jokers " + text(h.availableJokers.span()) + " runs " + std::to_string(h.pureSeq) + "/" +
         std::to_string(h.seconSeq) + "\n";
    return s;
}

// Each group's classification and points are those its cards give now (sorted: a joker asked
// whether it may leave stays at the end of its group until the next update), and the hand's
// points are counted from the groups as they stand.
void expectClassifiedAsTheCardsSay(BotHand& h) {
    for (const BotCardGroup* g : h.groupedCards) {
        CardList vals = g->values();
        const CardList asListed = vals;
        SortCards(vals.span());
        const MeldResult r = CheckMeld(vals.span(), GroupRules::Bot);
        ASSERT_EQ(g->meld, r.meld) << text(*g);
        ASSERT_EQ(g->stripe, stripeColour(r.meld)) << text(*g);
        ASSERT_EQ(g->points, r.points) << text(*g);
        bool sorted = true;
        for (int i = 0; i < vals.size(); ++i) sorted = sorted && vals[i] == asListed[i];
        if (sorted)
            for (int p = 0; p < g->GetCardsCount(); ++p)
                ASSERT_EQ(g->group[r.display.at(p)]->displayPos, p) << text(*g);
    }
    ASSERT_EQ(h.hasRequiredMelding(), BotHelper::hasRequiredMelding(h.groupedCards.span()));
    const int points = h.points;
    h.CalculatePoints();
    ASSERT_EQ(h.points, points);
}

// A game of one bot hand from a shuffled two-pack deck: the deal, the joker announced after
// the deal's pass, then turns of draw, placement, discard and the passes between them.
std::string playGame(int seed, bool check) {
    eng::Random::seed(static_cast<std::uint64_t>(seed));
    Deck deck(2);
    TestHand t;
    BotHand& h = t.hand;
    h.currentTurn = h.playerID;
    for (int i = 0; i < 13; ++i) h.addCard(deck.dealCardValue());
    h.OnCardDealt();
    std::string log = stateText(h);
    CardValue wild(kHeart, 2 + seed % 13);
    wild.setIsJoker(true);
    deck.setJoker(wild);
    h.OnJokerSelected(wild);
    for (int turn = 0; turn < 12 && deck.getDeckCount() > 0 && h.points != 0; ++turn) {
        h.canDiscardCard = true;
        BotCard* card = h.createCard(deck.dealCardValue());
        h.addCard(card);
        h.ShowCards();
        h.PutInToGroup(card);
        if (check) expectClassifiedAsTheCardsSay(h);
        log += stateText(h);
        h.CalculatePoints();
        if (BotCard* out = h.GetDiscadableCard()) {
            h.canDiscardCard = false;
            h.clearSelectedCards();
            h.removeCard(out);
        }
        h.UpdateRequiredCards();
        if (check) expectClassifiedAsTheCardsSay(h);
        h.UpdateRequiredCards();
        log += stateText(h);
    }
    return log;
}

}  // namespace

TEST(BotRecompute, EveryPassLeavesEachGroupClassifiedAsItsCardsSay) {
    eng::Log::setEnabled(false);
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        playGame(seed, true);
        if (::testing::Test::HasFatalFailure()) break;
    }
    eng::Log::setEnabled(true);
}

TEST(BotRecompute, AHandArrangesTheSameWhateverWasArrangedBefore) {
    eng::Log::setEnabled(false);
    std::vector<std::string> first;
    for (int seed = 1; seed <= 12; ++seed) first.push_back(playGame(seed, false));
    for (int seed = 100; seed < 160; ++seed) playGame(seed, false);
    for (int seed = 12; seed >= 1; --seed)
        EXPECT_EQ(playGame(seed, false), first[seed - 1]) << seed;

    // The same holds for a hand built group by group, outside any deal.
    const auto arranged = [] {
        TestHand t;
        t.wild = 9;
        for (const char* g : {"5H 7H", "6H 9C", "KC KD", "2S 3S 4S", "9D JK", "QH AH"}) t.group(g);
        t.hand.UpdateRequiredCards();
        return stateText(t.hand);
    };
    const std::string before = arranged();
    for (int seed = 200; seed < 220; ++seed) playGame(seed, false);
    EXPECT_EQ(arranged(), before);
    eng::Log::setEnabled(true);
}

// The autopilot gives the drawn card to the hand it chose the draw with, instead of arranging
// the same cards again: both must end the same, whatever the deal, the wild rank and the turn.
TEST(BotRecompute, ADrawnCardGivenToTheArrangedHandEndsAsArrangingWithIt) {
    eng::Log::setEnabled(false);
    for (int seed = 1; seed <= 80; ++seed) {
        eng::Random::seed(static_cast<std::uint64_t>(seed));
        Deck deck(2);
        std::vector<CardValue*> dealt;
        for (int i = 0; i < 13; ++i) dealt.push_back(deck.dealCardValue());
        CardValue* drawn = deck.dealCardValue();
        if (seed % 3 != 0)  // two deals in three with a wild rank
            for (CardValue* v : dealt)
                if (v->rank == 2 + seed % 13) v->setIsJoker(true);
        const int turn = seed % 2 ? 1 : 2;  // the hand's own turn, or another seat's
        const auto fresh = BotHand::arranged(dealt, drawn, 1, turn);
        const auto given = BotHand::arranged(dealt, nullptr, 1, turn);
        given->takeDrawnCard(drawn);
        given->CalculatePoints();
        EXPECT_EQ(stateText(*given), stateText(*fresh)) << "seed " << seed;
    }
    eng::Log::setEnabled(true);
}

// The classification and plan stores, the one-read scans and the steps skipped inside a pass
// only save work: with every step in its plain form the hand arranges, says and throws the same,
// game after game (the stores fill and are overwritten along the way).
TEST(BotRecompute, TheFastPathsPlayAsThePlainRules) {
    eng::Log::setEnabled(false);
    const auto play = [](int seed, bool plain) {
        BotCardGroup::plainPaths = plain;
        eng::Log::Capture said;
        std::string log = playGame(seed, false);
        for (const std::string& line : said.lines()) log += line + "\n";
        BotCardGroup::plainPaths = false;
        return log;
    };
    for (int seed = 1; seed <= 120; ++seed) {
        const std::string fast = play(seed, false);
        ASSERT_EQ(fast, play(seed, true)) << "seed " << seed;
    }
    eng::Log::setEnabled(true);
}
