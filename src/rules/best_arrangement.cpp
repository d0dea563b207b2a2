#include "rules/best_arrangement.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace rummy {

// How the search sees the meld rules (meld.cpp), for groups a deal can make:
// - a pure sequence: one suit, consecutive ranks, the ace high (Q K A) or low (A 2 3); a wild
//   joker may stand in its own place;
// - a sequence with jokers: at least one joker, naturals of one suit without twins, and the
//   jokers fill the gaps of the run GetSeqFrom builds for them: with no ace, from the lowest
//   natural to the highest; with an ace and the highest other natural below 10, from the ace
//   (low) to that natural; with an ace otherwise, from the lowest natural to the ace (high);
//   one natural and two jokers is always one, and so are three jokers;
// - a set: naturals of one rank and different suits, with jokers up to three cards or more.
// Jokers are worth nothing and interchangeable, so the search counts them instead of placing
// them, and only the natural cards are placed one by one: the lowest left (by suit, then rank)
// goes to the dead wood or to a meld with cards above it. The tests hold this reading to
// CheckMeld over every partition of thousands of hands.

namespace {

constexpr int kClassWeight = 1024;  // above the points any hand can put in melds
constexpr int kSlots = 2048;        // memo slots; a hand rarely reaches a few hundred states
constexpr int kProbes = 8;

int cardPoints(int rank) {
    return rank < 10 ? rank : 10;
}

std::uint32_t lowBit(std::uint32_t bits) {
    return bits & (~bits + 1);
}

// A way of placing the lowest natural card left.
struct Move {
    std::uint32_t take = 0;  // natural cards placed
    std::uint32_t wild = 0;  // wild jokers standing in their own place of a pure sequence
    int jokers = 0;          // further jokers, any of those left
    Meld kind = Meld::DeadWood;
    int gain = 0;  // points of the natural cards placed in the meld
};

class Solver {
  public:
    explicit Solver(CardSpan hand, const RankWeights* weights = nullptr);

    // Best (class * kClassWeight + points in melds); class 2 for the required melding, 1 for a
    // pure sequence without a second, 0 for neither.
    int score() { return solve(allNaturals_, allWild_, 0, 0, 0); }
    int pointsOf(int score) const {
        const int counted = score / kClassWeight == 2 ? total_ - score % kClassWeight : total_;
        return std::min(counted, kMaxHandPoints);
    }
    HandProgress progressOf(int score) const {
        const int cls = score / kClassWeight;
        return {total_ - score % kClassWeight, cls >= 1, cls == 2};
    }
    void arrange(Arrangement& out);

  private:
    struct State {
        std::uint32_t naturals, wild;
        int used;  // jokers taken: counted ones and wild ones in their own place
        int pure, runs;
    };
    int solve(std::uint32_t naturals, std::uint32_t wild, int used, int pure, int runs);
    int solve(const State& s) { return solve(s.naturals, s.wild, s.used, s.pure, s.runs); }
    State after(const State& s, const Move& m) const;
    template <class F>
    void forMoves(const State& s, F&& f) const;
    template <class F>
    void jokerRuns(std::uint32_t taken, int k, int high, int gain, int low, int spare,
                   const std::uint32_t (&byRank)[15], std::uint32_t ace, F& f) const;

    // Natural cards sorted by suit then rank; bit i of a mask is natural i.
    CardValue* natural_[kMaxArrangedCards];
    int suit_[kMaxArrangedCards], rank_[kMaxArrangedCards];
    int naturals_ = 0;
    std::uint16_t naturalsOf_[kSpade + 1][kAce + 1] = {};  // bits of the copies of a value
    // Wild jokers sorted alike; bit i of a wild mask is wild_[i].
    CardValue* wild_[kMaxArrangedCards];
    int wilds_ = 0;
    std::uint16_t wildOf_[kSpade + 1][kAce + 1] = {};
    // Printed jokers, and cards no meld can take (values no deck deals).
    CardValue* printed_[kMaxArrangedCards];
    int printeds_ = 0;
    CardValue* odd_[kMaxArrangedCards];
    int odds_ = 0;

    // What a natural card of each rank counts: its points, unless the caller weighs otherwise.
    int weight(int rank) const { return weights_ ? (*weights_)[rank] : cardPoints(rank); }
    const RankWeights* weights_ = nullptr;
    int jokers_ = 0;
    int total_ = 0;
    std::uint32_t allNaturals_ = 0, allWild_ = 0;

    std::uint64_t keys_[kSlots];
    int values_[kSlots];
};

bool dealtSuitAndRank(const CardValue& c) {
    return c.suit >= kClub && c.suit <= kSpade && c.rank >= 2 && c.rank <= kAce;
}

// Insertion sort by suit, then rank: stable, so twins keep their order.
void sortValues(CardValue** cards, int n) {
    for (int i = 1; i < n; ++i) {
        CardValue* cur = cards[i];
        int j = i;
        while (j > 0 && cards[j - 1]->IsGreterThan(*cur) > 0) {
            cards[j] = cards[j - 1];
            --j;
        }
        cards[j] = cur;
    }
}

Solver::Solver(CardSpan hand, const RankWeights* weights) : weights_(weights) {
    for (CardValue* c : hand) {
        total_ += weights && !c->isJoker() && dealtSuitAndRank(*c) ? (*weights)[c->rank]
                                                                    : c->GetPoints();
        if (c->isJoker()) {
            ++jokers_;
            if (dealtSuitAndRank(*c))
                wild_[wilds_++] = c;
            else
                printed_[printeds_++] = c;
        } else if (dealtSuitAndRank(*c)) {
            natural_[naturals_++] = c;
        } else {
            odd_[odds_++] = c;
        }
    }
    sortValues(natural_, naturals_);
    sortValues(wild_, wilds_);
    for (int i = 0; i < naturals_; ++i) {
        suit_[i] = natural_[i]->suit;
        rank_[i] = natural_[i]->rank;
        naturalsOf_[suit_[i]][rank_[i]] |= static_cast<std::uint16_t>(1u << i);
    }
    for (int i = 0; i < wilds_; ++i)
        wildOf_[wild_[i]->suit][wild_[i]->rank] |= static_cast<std::uint16_t>(1u << i);
    allNaturals_ = (1u << naturals_) - 1;
    allWild_ = (1u << wilds_) - 1;
    std::memset(keys_, 0xff, sizeof keys_);
}

Solver::State Solver::after(const State& s, const Move& m) const {
    State n = s;
    n.naturals &= ~m.take;
    n.wild &= ~m.wild;
    n.used += m.jokers + std::popcount(m.wild);
    if (m.kind == Meld::PrimeRun) n.pure = 1;
    if ((m.kind == Meld::PrimeRun || m.kind == Meld::SecondRun) && n.runs < 2) ++n.runs;
    return n;
}

int Solver::solve(std::uint32_t naturals, std::uint32_t wild, int used, int pure, int runs) {
    if (naturals == 0) {
        // Three jokers left over make a sequence of their own.
        const int joined = runs + (jokers_ - used) / 3;
        return pure ? (joined >= 2 ? 2 : 1) * kClassWeight : 0;
    }
    const std::uint64_t key = naturals | std::uint64_t{wild} << 14 | std::uint64_t(used) << 28 |
                              std::uint64_t(pure) << 33 | std::uint64_t(runs) << 34;
    std::uint32_t slot = static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 53);
    for (int p = 0; p < kProbes; ++p) {
        const std::uint32_t at = (slot + p) & (kSlots - 1);
        if (keys_[at] == key) return values_[at];
        if (keys_[at] == ~0ull) break;
    }
    const State s{naturals, wild, used, pure, runs};
    int best = 0;
    forMoves(s, [&](const Move& m) { best = std::max(best, m.gain + solve(after(s, m))); });
    for (int p = 0; p < kProbes; ++p) {
        const std::uint32_t at = (slot + p) & (kSlots - 1);
        if (keys_[at] == ~0ull) {
            keys_[at] = key;
            values_[at] = best;
            break;
        }
    }
    return best;
}

template <class F>
void Solver::forMoves(const State& st, F&& f) const {
    const int i = std::countr_zero(st.naturals);
    const std::uint32_t me = 1u << i;
    const int s = suit_[i], r = rank_[i];
    const int spare = jokers_ - st.used;

    // Pure sequences through this card: windows of positions 1 (the ace low) to 14 (the ace
    // high), each filled by a natural of its value or by a wild joker of that value.
    std::uint32_t nat[16] = {}, wild[16] = {};
    for (int q = 1; q <= kAce; ++q) {
        const int rank = q == 1 ? kAce : q;
        nat[q] = lowBit(st.naturals & naturalsOf_[s][rank]);
        if (!nat[q]) wild[q] = lowBit(st.wild & wildOf_[s][rank]);
    }
    auto fillable = [&](int q) { return q >= 1 && q <= kAce && (nat[q] || wild[q]); };
    for (int at : {r, r == kAce ? 1 : 0}) {
        if (at == 0) continue;
        int lo = at, hi = at;
        while (fillable(lo - 1)) --lo;
        while (fillable(hi + 1)) ++hi;
        // Longest first: among equal answers the arrangement shows whole sequences.
        for (int a = lo; a <= at; ++a) {
            Move upTo[16];
            Move m{0, 0, 0, Meld::PrimeRun, 0};
            for (int b = a; b <= hi; ++b) {
                m.take |= nat[b];
                m.wild |= wild[b];
                if (nat[b]) m.gain += weight(b == 1 ? kAce : b);
                upTo[b] = m;
            }
            for (int b = std::min(hi, a + 12); b >= at && b - a + 1 >= 3; --b)
                if (std::popcount(upTo[b].wild) <= spare) f(upTo[b]);
        }
    }

    // Sequences with jokers: naturals of this suit from this card up, maybe with the ace.
    if (spare >= 1) {
        if (r == kAce) {
            if (spare >= 2) f(Move{me, 0, 2, Meld::SecondRun, weight(kAce)});
        } else {
            std::uint32_t byRank[15] = {};
            for (int q = r + 1; q < kAce; ++q) byRank[q] = nat[q];
            jokerRuns(me, 1, r, weight(r), r, spare, byRank, nat[kAce], f);
        }
    }

    // Sets: this card with naturals of its rank in the suits above it.
    std::uint32_t others[3];
    int count = 0;
    for (int s2 = s + 1; s2 <= kSpade; ++s2)
        if (std::uint32_t b = lowBit(st.naturals & naturalsOf_[s2][r])) others[count++] = b;
    for (int sub = (1 << count) - 1; sub >= 1; --sub) {  // the fullest set first
        Move m{me, 0, 0, Meld::Set, 0};
        int k = 1;
        for (int j = 0; j < count; ++j)
            if (sub >> j & 1) {
                m.take |= others[j];
                ++k;
            }
        m.jokers = k >= 3 ? 0 : 3 - k;
        m.gain = k * weight(r);
        if (m.jokers <= spare) f(m);
    }

    // Or the card stays out of every meld.
    f(Move{me, 0, 0, Meld::DeadWood, 0});
}

// The sequences with jokers whose naturals are `taken` (k cards from `low` to `high`, all of
// one suit), with or without the suit's ace, then those with one more natural above `high`.
// A sequence whose naturals leave no gap is left out: the pure sequence of the same cards
// does better.
template <class F>
void Solver::jokerRuns(std::uint32_t taken, int k, int high, int gain, int low, int spare,
                       const std::uint32_t (&byRank)[15], std::uint32_t ace, F& f) const {
    auto offer = [&](std::uint32_t cards, int n, int gaps, int points) {
        const int need = std::max({1, 3 - n, gaps});
        if ((gaps > 0 || n < 3) && need <= spare) f(Move{cards, 0, need, Meld::SecondRun, points});
    };
    offer(taken, k, high - low + 1 - k, gain);
    if (ace) {
        // The ace is low when the highest other natural is below 10 (A 2 ... high), else high
        // (low ... K A).
        const int gaps = high < 10 ? high - (k + 1) : kAce - low + 1 - (k + 1);
        offer(taken | ace, k + 1, gaps, gain + weight(kAce));
    }
    for (int q = high + 1; q < kAce; ++q) {
        if (!byRank[q]) continue;
        if (q - low + 1 - (k + 1) > spare) break;  // gaps only grow from here
        jokerRuns(taken | byRank[q], k + 1, q, gain + weight(q), low, spare, byRank, ace, f);
    }
}

void Solver::arrange(Arrangement& out) {
    FixedList<Move, kMaxArrangedCards> melds;
    State st{allNaturals_, allWild_, 0, 0, 0};
    int target = solve(st);
    std::uint32_t deadwood = 0;
    while (st.naturals) {
        bool found = false;
        Move chosen;
        forMoves(st, [&](const Move& m) {
            if (!found && m.gain + solve(after(st, m)) == target) {
                found = true;
                chosen = m;
            }
        });
        if (!found) break;  // cannot happen: the best is one of the moves
        target -= chosen.gain;
        if (chosen.kind == Meld::DeadWood)
            deadwood |= chosen.take;
        else
            melds.push_back(chosen);
        st = after(st, chosen);
    }
    deadwood |= st.naturals;

    // Jokers for the counted places: printed ones first, then wild ones not in their own place.
    CardValue* pool[kMaxArrangedCards];
    int pooled = 0, next = 0;
    for (int j = 0; j < printeds_; ++j) pool[pooled++] = printed_[j];
    for (int j = 0; j < wilds_; ++j)
        if (st.wild >> j & 1) pool[pooled++] = wild_[j];

    FixedList<ArrangedGroup, kMaxArrangedCards> groups;
    for (const Move& m : melds) {
        ArrangedGroup g;
        for (int j = 0; j < naturals_; ++j)
            if (m.take >> j & 1) g.cards.push_back(natural_[j]);
        for (int j = 0; j < wilds_; ++j)
            if (m.wild >> j & 1) g.cards.push_back(wild_[j]);
        for (int j = 0; j < m.jokers && next < pooled; ++j) g.cards.push_back(pool[next++]);
        groups.push_back(g);
    }
    // Jokers left: a sequence of three of their own while a second sequence is wanted, the rest
    // into a sequence with jokers or a set (where they change nothing), else with the dead wood.
    int runs = st.runs;
    while (runs < 2 && pooled - next >= 3) {
        ArrangedGroup g;
        for (int j = 0; j < 3; ++j) g.cards.push_back(pool[next++]);
        groups.push_back(g);
        ++runs;
    }
    ArrangedGroup rest;
    for (int j = 0; j < naturals_; ++j)
        if (deadwood >> j & 1) rest.cards.push_back(natural_[j]);
    for (int j = 0; j < odds_; ++j) rest.cards.push_back(odd_[j]);

    auto classify = [](ArrangedGroup& g) {
        SortCards(g.cards.span());
        const MeldResult r = CheckMeld(g.cards.span(), GroupRules::Bot);
        g.meld = r.meld;
        g.points = r.points;
    };
    for (ArrangedGroup& g : groups) classify(g);
    if (next < pooled) {
        ArrangedGroup* host = nullptr;
        for (Meld want : {Meld::SecondRun, Meld::Set})
            for (ArrangedGroup& g : groups)
                if (!host && g.meld == want) host = &g;
        ArrangedGroup& to = host ? *host : rest;
        while (next < pooled) to.cards.push_back(pool[next++]);
        if (host) classify(*host);
    }

    // Pure sequences first, then other sequences, then sets; the dead wood last.
    for (Meld kind : {Meld::PrimeRun, Meld::SecondRun, Meld::Set})
        for (const ArrangedGroup& g : groups)
            if (g.meld == kind) out.groups.push_back(g);
    for (const ArrangedGroup& g : groups)
        if (!g.isMeld()) out.groups.push_back(g);
    if (!rest.cards.empty()) {
        classify(rest);
        out.groups.push_back(rest);
    }
}

// Points, required melding and outside count of the groups, as the hand's rules count them.
void countArrangement(Arrangement& a) {
    HandGroup view[kMaxArrangedCards];
    int n = 0;
    for (const ArrangedGroup& g : a.groups) view[n++] = {g.cards.span(), g.meld, g.points};
    const RequiredMelding m = hasRequiredMelding({view, static_cast<size_t>(n)});
    a.pure = m.pure;
    a.second = m.second;
    int total = 0;
    a.outside = 0;
    for (const ArrangedGroup& g : a.groups) {
        if (!g.isMeld()) a.outside += g.cards.size();
        if (!m.required || !g.isMeld()) total += g.points;
    }
    a.points = std::min(total, kMaxHandPoints);
}

Arrangement unarranged(CardSpan hand) {
    Arrangement a;
    ArrangedGroup g;
    for (CardValue* c : hand) g.cards.push_back(c);
    g.meld = Meld::DeadWood;
    g.points = CountPoints(hand);
    if (!hand.empty()) a.groups.push_back(g);
    countArrangement(a);
    return a;
}

// The hand without card `skip`.
struct Without {
    CardValue* cards[kMaxArrangedCards];
    int n = 0;
    Without(CardSpan hand, int skip) {
        for (int i = 0; i < static_cast<int>(hand.size()); ++i)
            if (i != skip) cards[n++] = hand[i];
    }
    CardSpan span() const { return {cards, static_cast<size_t>(n)}; }
};

// Two cards whose discard leaves the same hand.
bool sameDiscard(const CardValue& a, const CardValue& b) {
    return a.equals(b) && a.isJoker() == b.isJoker();
}

struct DiscardChoice {
    int index = -1;
    int points = 0;
    int score = 0;
};

DiscardChoice chooseDiscard(CardSpan hand) {
    DiscardChoice best;
    const int n = static_cast<int>(hand.size());
    for (int d = 0; d < n; ++d) {
        bool seen = false;
        for (int e = 0; e < d && !seen; ++e) seen = sameDiscard(*hand[e], *hand[d]);
        if (seen) continue;
        const Without rest(hand, d);
        Solver solver(rest.span());
        const int score = solver.score();
        const int points = solver.pointsOf(score);
        bool better = best.index < 0;
        if (!better) {
            const CardValue& was = *hand[best.index];
            const CardValue& now = *hand[d];
            if (points != best.points)
                better = points < best.points;
            else if (now.isJoker() != was.isJoker())
                better = !now.isJoker();
            else if (score != best.score)
                better = score > best.score;
            else
                better = now.GetPoints() > was.GetPoints();
        }
        if (better) best = {d, points, score};
    }
    return best;
}

}  // namespace

int Arrangement::leftoverGroup() const {
    for (int i = 0; i < groups.size(); ++i)
        if (!groups[i].isMeld()) return i;
    return -1;
}

Arrangement bestArrangement(CardSpan hand) {
    if (hand.size() > static_cast<size_t>(kMaxArrangedCards)) return unarranged(hand);
    Arrangement a;
    Solver solver(hand);
    solver.arrange(a);
    countArrangement(a);
    return a;
}

Arrangement bestDiscard(CardSpan hand) {
    if (hand.size() > static_cast<size_t>(kMaxArrangedCards)) return unarranged(hand);
    if (hand.size() < 2) return bestArrangement(hand);
    const DiscardChoice choice = chooseDiscard(hand);
    const Without rest(hand, choice.index);
    Arrangement a = bestArrangement(rest.span());
    a.discard = hand[choice.index];
    a.discardIndex = choice.index;
    return a;
}

int bestPoints(CardSpan hand) {
    if (hand.size() > static_cast<size_t>(kMaxArrangedCards)) return unarranged(hand).points;
    Solver solver(hand);
    return solver.pointsOf(solver.score());
}

HandProgress bestProgress(CardSpan hand, const RankWeights* weights) {
    if (hand.size() > static_cast<size_t>(kMaxArrangedCards)) {
        const Arrangement a = unarranged(hand);
        return {a.points, false, false};
    }
    Solver solver(hand, weights);
    return solver.progressOf(solver.score());
}

int bestPointsAfterDiscard(CardSpan hand) {
    if (hand.size() > static_cast<size_t>(kMaxArrangedCards)) return unarranged(hand).points;
    if (hand.size() < 2) return bestPoints(hand);
    return chooseDiscard(hand).points;
}

}  // namespace rummy
