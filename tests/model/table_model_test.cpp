/*
 * Drives a rummy table as a plain value: text is parsed into a table, moves in text form are
 * applied to it, and the result is checked through its fields, its printed form or the reason a
 * move was refused. The first tests set up small positions by hand and follow them card by card.
 * The later ones deal from seeded random streams and play on, either with a simple greedy player
 * or with random picks from the listed moves. After each of those steps the table must still read
 * back from its own print and hold the cards it was dealt.
 */
#include "model/table_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/random.h"
#include "rules/best_arrangement.h"
#include "rules/notation.h"

namespace rummy {
namespace {

// A text that does not parse fails the test with its reason, but the caller still gets a default
// table. EXPECT lets the function go on, and dereferencing the empty optional would be undefined,
// hence the fallback.
TableModel tableOf(const std::string& text) {
    std::string why;
    const auto t = TableModel::parse(text, &why);
    EXPECT_TRUE(t) << why << "\n" << text;
    return t ? *t : TableModel{};
}

// Works like tableOf for a move: a bad text is reported here with its reason, and a default move
// comes back so that the calling test can carry on.
TableMove moveOf(const std::string& text) {
    std::string why;
    const auto m = TableMove::parse(text, &why);
    EXPECT_TRUE(m) << text << ": " << why;
    return m ? *m : TableMove{};
}

// Seat 2 (the human) is one card from a declaration: 5C joins its pure run, KH is given up.
const char* const kNearlyDone =
    "table players 2 stake 10 turn 2 phase draw winner 0 turns 4\n"
    "joker 5S*\n"
    "stock 2: 5C 9C\n"
    "waste 2: 2H 8D\n"
    "seat 1\n"
    "  loose: KS QS\n"
    "seat 2\n"
    "  group: 2C 3C 4C\n"
    "  group: 5D 6D 5S*\n"
    "  loose: KH\n";

TEST(TableModel, AGameDeclaredAndShownSettlesAsTheRulesSay) {
    TableModel t = tableOf(kNearlyDone);
    EXPECT_EQ(t.print(), kNearlyDone);
    ASSERT_TRUE(t.apply(moveOf("2 draw stock")));
    EXPECT_EQ(t.phase, TurnPhase::Discard);
    // The drawn card lies as a group of its own at the right end, before the loose cards.
    EXPECT_EQ(t.hand(2).groupCount(), 3);
    // The stock is drawn from the front of its printed list: "5C 9C" gives 5C first. The hand
    // already had two groups, so the drawn card is group index 2.
    EXPECT_EQ(cardText(t.hand(2).group(2)[0]), "5C");
    // With KH given up, both groups count nothing and the lone 5C leaves 5 points. The refusal
    // leaves the seat in its discard phase, so it can still move the card and declare again below.
    EXPECT_EQ(t.apply(moveOf("2 declare KH")).refused,
              "seat 2's hand counts 5 points: it does not declare");
    // Move texts number groups from 1, while group() and groupMeld() count from 0. "to 1"
    // therefore adds 5C to the group that groupMeld(2, 0) looks at next, making 2C 3C 4C 5C.
    ASSERT_TRUE(t.apply(moveOf("2 move 5C to 1")));
    EXPECT_EQ(t.groupMeld(2, 0).meld, Meld::PrimeRun);
    EXPECT_EQ(t.groupMeld(2, 1).meld, Meld::SecondRun);
    ASSERT_TRUE(t.apply(moveOf("2 declare KH")));
    EXPECT_EQ(t.winner, 2);
    EXPECT_EQ(t.phase, TurnPhase::Showing);
    EXPECT_EQ(cardText(*t.openCard()), "KH");
    // Declaring counts as showing for the declarer, so only seat 1 still has to show, and its show
    // ends the game.
    EXPECT_EQ(t.apply(moveOf("2 show")).refused, "seat 2 has shown its hand already");
    EXPECT_EQ(t.apply(moveOf("1 draw stock")).refused,
              "the game is declared: only shows are left");
    ASSERT_TRUE(t.apply(moveOf("1 show")));
    EXPECT_TRUE(t.over());
    EXPECT_EQ(t.allPoints(), (std::vector<int>{20, 0}));
    // Seat 1 is left with KS and QS, 10 points each. Its 20 points at stake 10 cost 200 chips,
    // which go to the winner in seat 2, and the purse grows from 1000 to 1200. Both lists are in
    // seat order, starting with seat 1.
    const Settlement s = t.settle(1000);
    EXPECT_EQ(s.chips, (std::vector<std::int64_t>{-200, 200}));
    EXPECT_EQ(s.purse, 1200);
    EXPECT_EQ(t.apply(moveOf("1 arrange KS QS")).refused, "the game is over");
}

TEST(TableModel, RefusesWhatTheTableDoesNotAllowAndSaysWhy) {
    struct Case {
        std::vector<const char*> before;
        const char* move;
        const char* why;
    } cases[] = {
        {{}, "1 draw stock", "it is seat 2's turn"},
        {{}, "3 draw stock", "no seat 3 at this table"},
        {{}, "2 discard KH", "seat 2 has not drawn"},
        {{}, "2 declare", "seat 2's hand counts 10 points: it does not declare"},
        {{}, "2 declare KH", "seat 2 has no card to give up before the draw"},
        {{}, "1 show", "nobody has declared"},
        {{}, "2 pass", "a seat passes only when both piles are empty"},
        {{"2 draw waste"}, "2 draw stock", "seat 2 has drawn already"},
        {{"2 draw waste"}, "2 discard AS", "seat 2 holds no AS"},
        {{"2 draw waste"}, "2 discard KH@1", "seat 2 holds no KH@1"},
        {{"2 draw waste"}, "2 move KH to 9", "seat 2 has no group 9"},
        {{"2 draw waste"}, "2 arrange 2C 3C 4C", "an arrangement lays out every card: seat 2 "
                                                 "also holds 5D"},
        {{"2 draw waste", "2 discard 8D"}, "2 draw stock", "it is seat 1's turn"},
    };
    for (const Case& c : cases) {
        TableModel t = tableOf(kNearlyDone);
        for (const char* m : c.before) ASSERT_TRUE(t.apply(moveOf(m))) << m;
        // Copied after the preparing moves, so the comparison below covers the refused move alone.
        // Each case also starts from a freshly parsed table, which keeps the cases independent of
        // each other.
        const TableModel before = t;
        EXPECT_EQ(t.apply(moveOf(c.move)).refused, c.why) << c.move;
        EXPECT_EQ(t, before) << c.move << ": a refused move changed the table";
    }
}

TEST(TableModel, AnEmptyStockIsRefilledFromTheOpenPileAtTheEndOfTheTurn) {
    TableModel t = tableOf(
        "table players 2 stake 10 turn 2 phase draw winner 0 turns 0\n"
        "joker 5S*\n"
        "stock 1: 9C\n"
        "waste 3: 2H 3H 4H\n"
        "seat 1\n"
        "seat 2\n");
    ASSERT_TRUE(t.apply(moveOf("2 draw stock")));
    // Drawing the last card does not refill the stock; that waits for the discard that ends the
    // turn. The discard makes the open pile 2H 3H 4H 9C. Turned over it reads 9C 4H 3H 2H, then 9C
    // is dealt to open the new pile and 4H 3H 2H stay as stock.
    EXPECT_TRUE(t.stock.empty());
    ASSERT_TRUE(t.apply(moveOf("2 discard 9C")));
    // Turned over top first: the last discard is dealt again at once and opens the pile.
    EXPECT_EQ(t.print(),
              "table players 2 stake 10 turn 1 phase draw winner 0 turns 1\n"
              "joker 5S*\n"
              "stock 3: 4H 3H 2H\n"
              "waste 1: 9C\n"
              "seat 1\n"
              "seat 2\n");
    // Both piles empty: the turn goes by without a draw.
    TableModel dry = tableOf(
        "table players 3 stake 10 turn 3 phase draw winner 0 turns 7\n"
        "joker -\nstock 0:\nwaste 0:\nseat 1\nseat 2\nseat 3\n  loose: KH\n");
    EXPECT_EQ(dry.legalMoves().size(), 1u);
    ASSERT_TRUE(dry.apply(moveOf("3 pass")));
    // Seat 3 is the last of three, so the turn wraps round to seat 1. A pass counts as a turn too:
    // 7 becomes 8.
    EXPECT_EQ(dry.turn, 1);
    EXPECT_EQ(dry.turns, 8);
}

TEST(TableModel, ArrangingMovesCardsBetweenGroupsAndDropsEmptiedOnes) {
    TableModel t = tableOf(
        "table players 2 stake 10 turn 1 phase draw winner 0 turns 0\n"
        "joker -\nstock 0:\nwaste 0:\nseat 1\nseat 2\n"
        "  group: 2C\n  group: 3C 4C\n  loose: 9H 9D 9H\n");
    // Twins: the one asked for is taken from where the move says.
    ASSERT_TRUE(t.apply(moveOf("2 group 9H@loose 9D")));
    ASSERT_TRUE(t.apply(moveOf("2 move 2C to 2")));  // group 1 empties and goes
    // Group numbers shift when a group goes. The old group 2 (3C 4C, now with 2C at its end) has
    // become group 1, so "to 2" here means the 9H 9D group, which grows to three cards.
    ASSERT_TRUE(t.apply(moveOf("2 move 9H@loose to 2")));
    EXPECT_EQ(t.hand(2).groupCount(), 2);
    EXPECT_EQ(cardText(t.hand(2).group(0)[0]), "3C");
    EXPECT_EQ(t.hand(2).group(1).size(), 3u);
    ASSERT_TRUE(t.apply(moveOf("2 move 2C to 0")));  // a new group at the right end
    ASSERT_TRUE(t.apply(moveOf("2 arrange 2C 3C 4C | 9H 9D 9H")));
    EXPECT_EQ(t.groupMeld(2, 0).meld, Meld::PrimeRun);
    EXPECT_EQ(t.groupMeld(2, 1).meld, Meld::DeadWood);  // twins make no set
    // Refused because the seat holds no 5C: an arrangement has to name exactly the cards in the
    // hand.
    EXPECT_FALSE(t.apply(moveOf("2 arrange 9H 9D 9H | 2C 3C 4C 5C")));
    // All of it while seat 1 is to play: a hand is arranged whoever's turn it is.
    EXPECT_EQ(t.turn, 1);
}

TEST(TableModel, ADroppedSeatIsPassedByAndTheLastInPlayWins) {
    TableModel t = tableOf(
        "table players 3 stake 10 turn 3 phase draw winner 0 turns 0\n"
        "joker -\nstock 2: 2C 3C\nwaste 1: 4C\n"
        "seat 1\n  loose: KH\nseat 2\n  loose: KS\nseat 3\n  loose: KD\n");
    ASSERT_TRUE(t.apply(moveOf("1 drop")));  // out of turn: seat 3 still plays
    EXPECT_EQ(t.turn, 3);
    ASSERT_TRUE(t.apply(moveOf("3 draw stock")));
    EXPECT_EQ(t.apply(moveOf("3 drop")).refused, "seat 3 has drawn: it may not drop now");
    ASSERT_TRUE(t.apply(moveOf("3 discard KD")));
    EXPECT_EQ(t.turn, 2);  // seat 1 is passed by
    EXPECT_EQ(t.apply(moveOf("1 arrange KH")).refused, "seat 1 has dropped");
    EXPECT_EQ(t.print().find("seat 1 dropped\n") != std::string::npos, true);
    EXPECT_EQ(*TableModel::parse(t.print()), t);
    // Seat 1 is out already, so this drop leaves seat 3 alone. The game ends at once with seat 3
    // as winner, without a declaration or any shows.
    ASSERT_TRUE(t.apply(moveOf("2 drop")));
    EXPECT_TRUE(t.over());
    EXPECT_EQ(t.winner, 3);
}

TEST(TableModel, MovesPrintAndReadBack) {
    for (const char* text : {"3 draw stock", "1 draw waste", "2 discard 7H", "2 discard 7H@3",
                             "4 declare", "4 declare JK@loose", "1 show", "2 pass", "2 drop",
                             "3 group 2C 3C 4C*", "3 move 7H@2 to 0", "3 arrange 2C 3C 4C | 9H KD",
                             "3 arrange 2C 3C 4C || 9H KD", "3 arrange || 9H"}) {
        // Checked both ways: the parsed move must print the very text it came from, and that print
        // must parse to an equal move. The texts therefore have to be in the exact form that
        // text() writes.
        const TableMove m = moveOf(text);
        EXPECT_EQ(m.text(), text);
        EXPECT_EQ(moveOf(m.text()), m);
    }
    for (const char* bad : {"", "3", "x draw stock", "5 draw stock", "3 draw", "3 draw pile",
                            "3 discard", "3 discard 7H 8H", "3 discard 1Z", "3 move 7H",
                            "3 move 7H to", "3 fly 7H", "3 show now", "3 arrange | 7H"}) {
        std::string why;
        EXPECT_FALSE(TableMove::parse(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(TableModel, ADamagedTextIsRefusedWithItsLine) {
    const std::string good = kNearlyDone;
    struct Case {
        std::string from, to, line;
    } cases[] = {
        {"players 2", "players 7", "line 1"},  {"phase draw", "phase nap", "line 1"},
        {"turn 2", "turn 0", "line 1"},        {"joker 5S*", "joker 1Z", "line 2"},
        {"stock 2:", "stock 3:", "line 3"},    {"waste 2: 2H", "waste 2: 2Q", "line 4"},
        {"seat 2\n", "seat 3\n", "line 7"},    {"  loose: KH\n", "  loose: KH\nmore\n", "line 11"},
        {"winner 0", "winner 1", "line 1"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        // Replaces the first match only, so each "from" must occur in the good text and its first
        // occurrence must be on the line the case names. A "from" that is missing would make
        // replace throw.
        text.replace(text.find(c.from), c.from.size(), c.to);
        std::string why;
        EXPECT_FALSE(TableModel::parse(text, &why)) << c.to;
        EXPECT_EQ(why.rfind(c.line + ":", 0), 0u) << c.to << " -> " << why;
    }
}

TEST(TableModel, TheDealIsTheDealersFromTheSameStream) {
    for (int players = 2; players <= 4; ++players) {
        eng::Random::seed(40 + players);
        Deck deck(kDeckCount);
        const TableModel fromDeck = TableModel::deal(deck, players, 50);
        // Seeding again restarts the stream, so both deals draw the same numbers and have to give
        // equal tables.
        eng::Random::seed(40 + players);
        const TableModel fromStream = TableModel::deal(eng::Random::deal(), players, 50);
        EXPECT_EQ(fromDeck, fromStream);
        EXPECT_EQ(fromStream.turn, players);
        EXPECT_EQ(fromStream.phase, TurnPhase::Draw);
        EXPECT_EQ(fromStream.waste.size(), 1);
        ASSERT_TRUE(fromStream.joker);
        // The 1 is the joker card, which lies in neither pile nor in a hand.
        EXPECT_EQ(fromStream.stock.size() + fromStream.waste.size() + 1 + 13 * players,
                  kTableCards);
        for (int s = 1; s <= players; ++s) {
            EXPECT_EQ(fromStream.hand(s).size(), 13);
            EXPECT_EQ(fromStream.hand(s).groupCount(), 0);
            // Every card of the joker's rank is wild wherever it lies.
            for (const CardValue& c : fromStream.hand(s).cards)
                EXPECT_EQ(c.isJoker(), c.suit == 0 || c.rank == fromStream.joker->rank);
        }
    }
}

// --- whole games on the value alone ------------------------------------------------------------

using CardCount = std::map<std::pair<int, int>, int>;

// Counts cards by suit and rank instead of collecting a set, since a table can hold twins such as
// two 9H. Losing one twin or making a third changes a count and so breaks the comparison.
CardCount everyCard(const TableModel& t) {
    CardCount n;
    for (const CardValue& c : t.stock) ++n[{c.suit, c.rank}];
    for (const CardValue& c : t.waste) ++n[{c.suit, c.rank}];
    if (t.joker) ++n[{t.joker->suit, t.joker->rank}];
    for (int s = 1; s <= t.players; ++s)
        for (const CardValue& c : t.hand(s).cards) ++n[{c.suit, c.rank}];
    return n;
}

// The invariants every state keeps: it prints and reads back as itself, a copy is equal, no card
// is lost or made, and every hand but the one in its turn holds 13 cards.
void expectSound(const TableModel& t, const CardCount& cards, const std::string& where) {
    std::string why;
    const auto back = TableModel::parse(t.print(), &why);
    ASSERT_TRUE(back) << where << ": " << why << "\n" << t.print();
    ASSERT_EQ(*back, t) << where;
    const TableModel copy = t;
    ASSERT_EQ(copy, t);
    ASSERT_EQ(everyCard(t), cards) << where << "\n" << t.print();
    for (int s = 1; s <= t.players; ++s) {
        // Fourteen cards are allowed to the seat that has drawn and not yet discarded, and to a
        // hand that has been shown.
        const bool drawing = s == t.turn && t.phase == TurnPhase::Discard;
        const int held = t.hand(s).size();
        if (!(held == 13 || (drawing && held == 14) || (t.hand(s).shown && held == 14)))
            FAIL() << where << ": seat " << s << " holds " << held << "\n" << t.print();
    }
}

std::vector<std::vector<CardValue>> layoutOf(const Arrangement& a) {
    std::vector<std::vector<CardValue>> out;
    for (const ArrangedGroup& g : a.groups) {
        std::vector<CardValue> cards;
        // The groups hold pointers to the caller's cards; copying the values lets the layout be
        // used without them.
        for (const CardValue* c : g.cards) cards.push_back(*c);
        out.push_back(std::move(cards));
    }
    return out;
}

// A plain player: takes the open card when it lowers the best points, lays the hand out as well
// as it can, gives up the card that leaves the fewest and declares when that leaves nothing.
TableMove plainMove(TableModel& t, int seat) {
    // The solver works on pointers to this local copy, because applying an arrangement rewrites
    // the hand inside the table. The copy is complete before any address is taken, as growing the
    // vector would leave the pointers dangling.
    std::vector<CardValue> values(t.hand(seat).cards.begin(), t.hand(seat).cards.end());
    std::vector<CardValue*> hand;
    for (CardValue& v : values) hand.push_back(&v);
    if (t.phase == TurnPhase::Showing) {
        // The hand is laid out on the table here, before the returned move is played, so calling
        // this function already changes t.
        EXPECT_TRUE(t.apply(TableMove::arrange(seat, layoutOf(bestArrangement(hand)))));
        return TableMove::show(seat);
    }
    if (t.phase == TurnPhase::Draw) {
        for (const TableMove& m : t.legalMoves())
            if (m.kind == TableMove::Kind::Declare) return m;
        if (t.stock.empty() && t.waste.empty()) return TableMove::pass(seat);
        if (const CardValue* open = t.openCard()) {
            CardValue taken = *open;
            std::vector<CardValue*> with = hand;
            with.push_back(&taken);
            // The comparison is strict: an open card that only equals the present best is left
            // alone and the stock is drawn. With an empty stock the open card is taken whatever it
            // is worth.
            if (t.stock.empty() || bestPointsAfterDiscard(with) < bestPoints(hand))
                return TableMove::drawWaste(seat);
        }
        // The stock has a card here: both piles empty was a pass above, and an empty stock with an
        // open card took that card.
        return TableMove::drawStock(seat);
    }
    const Arrangement a = bestDiscard(hand);
    const CardValue giveUp = *a.discard;
    // The card given up is passed beside the groups, since an arrangement that leaves out a held
    // card is refused.
    EXPECT_TRUE(t.apply(TableMove::arrange(seat, layoutOf(a), std::span(&giveUp, 1))));
    if (a.points == 0) return TableMove::declare(seat, giveUp, -1);
    return TableMove::discard(seat, giveUp, -1);
}

TEST(TableModel, SeededGamesPlayToTheEndOnTheValueAlone) {
    int games = 0, turns = 0;
    for (int players = 2; players <= 4; ++players) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            // Gives each game a seed of its own: players is at most 4, far below the factor, so no
            // two pairs meet. Seed 1 with 2 players gives 7921.
            eng::RandomStream rng(seed * 7919 + players);
            TableModel t = TableModel::deal(rng, players, 10);
            const CardCount cards = everyCard(t);
            // The deal as the dealer leaves it: each hand laid out once.
            for (int s = 1; s <= players; ++s) {
                std::vector<CardValue> values(t.hand(s).cards.begin(), t.hand(s).cards.end());
                std::vector<CardValue*> hand;
                for (CardValue& v : values) hand.push_back(&v);
                ASSERT_TRUE(t.apply(TableMove::arrange(s, layoutOf(bestArrangement(hand)))));
            }
            const std::string where = std::to_string(players) + " seats, seed " +
                                      std::to_string(seed);
            int steps = 0;
            // The step limit turns a game that never finishes into a failure at the over() check
            // below instead of a hang.
            while (!t.over() && steps < 20000) {
                // While hands are being shown, the lowest seat that has not shown acts; otherwise
                // it is the seat whose turn it is.
                const int seat = t.phase == TurnPhase::Showing ? [&] {
                    for (int s = 1; s <= players; ++s)
                        if (!t.hand(s).shown) return s;
                    return 0;
                }() : t.turn;
                const TableMove m = plainMove(t, seat);
                // Taken after plainMove, which may have rearranged the hand already. The listing
                // and the check below need the table exactly as it stood when m was applied.
                const TableModel before = t;
                const MoveResult r = t.apply(m);
                ASSERT_TRUE(r) << where << ": " << m.text() << ": " << r.refused << "\n"
                               << before.print();
                // A move the table makes is one it lists, and its check agrees.
                if (m.kind != TableMove::Kind::Show) {
                    bool listed = false;
                    for (const TableMove& l : before.legalMoves()) listed |= l == m;
                    ASSERT_TRUE(listed) << where << ": " << m.text();
                }
                ASSERT_TRUE(before.check(m));
                ++steps;
                expectSound(t, cards, where + " step " + std::to_string(steps));
                // A failed ASSERT inside expectSound returns from that helper only, so the loop
                // has to stop itself here.
                if (HasFatalFailure()) return;
            }
            ASSERT_TRUE(t.over()) << where << " did not end";
            const Settlement s = t.settle(100000);
            std::int64_t sum = 0;
            for (std::int64_t c : s.chips) sum += c;
            EXPECT_EQ(sum, 0) << where;
            EXPECT_EQ(t.points(t.winner), 0);
            EXPECT_GE(s.purse, 0);
            ++games;
            turns += t.turns;
        }
    }
    EXPECT_EQ(games, 180);
    // More than four turns a game on average, over 720 in all, so that games ending almost at once
    // would not pass as real play.
    EXPECT_GT(turns, games * 4);
}

TEST(TableModel, RandomPlayKeepsEveryInvariantAndCopiesShareNothing) {
    eng::RandomStream rng(2027);
    for (int game = 0; game < 40; ++game) {
        const int players = 2 + game % 3;
        TableModel t = TableModel::deal(rng, players, 20);
        const CardCount cards = everyCard(t);
        for (int step = 0; step < 300 && !t.over(); ++step) {
            // Now and then a seat shuffles its cards between groups, whoever's turn it is.
            const int seat = 1 + rng.range(0, players);
            const SeatHand& h = t.hand(seat);
            if (!h.shown && h.size() > 0 && rng.range(0, 3) == 0) {
                // Copied out of the hand, because h refers into t and applying the move changes
                // that hand.
                const CardValue card = h.cards[rng.range(0, h.size())];
                const TableMove m = rng.range(0, 2) == 0
                                        ? TableMove::group(seat, std::span(&card, 1))
                                        : TableMove::moveCard(seat, card,
                                                              rng.range(0, h.groupCount() + 1));
                ASSERT_TRUE(t.apply(m)) << m.text();
            }
            const std::vector<TableMove> moves = t.legalMoves();
            ASSERT_FALSE(moves.empty()) << t.print();
            const TableMove m = moves[rng.range(0, static_cast<int>(moves.size()))];
            const TableModel before = t;
            TableModel copy = t;
            ASSERT_TRUE(copy.apply(m)) << m.text() << "\n" << t.print();
            EXPECT_EQ(t, before) << "a move on a copy changed the original";
            // Play goes on from the copy, once the original is known to be untouched by the move.
            t = copy;
            expectSound(t, cards, "random game " + std::to_string(game));
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace rummy
