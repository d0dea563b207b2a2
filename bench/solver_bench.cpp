// The best arrangement of a hand: the table's hint asks for it on every press and after every
// draw, and an opponent that plays by it would ask many times a turn.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "alloc_counter.h"
#include "engine/random.h"
#include "rules/best_arrangement.h"
#include "rules/deck.h"
#include "rules/notation.h"

namespace {

using namespace rummy;

// Hands as games deal them: two packs, a wild rank, the first cards of a shuffled stock.
struct Deals {
    std::deque<Deck> decks;
    std::vector<std::vector<CardValue*>> hands;
    Deals(int count, int size) {
        eng::RandomStream rng(2024);
        for (int i = 0; i < count; ++i) {
            Deck& deck = decks.emplace_back(2);
            deck.shuffleDeck(rng);
            const CardValue wild(kClub, rng.range(2, 15));
            deck.setJoker(wild);
            std::vector<CardValue*> hand;
            for (int c = 0; c < size; ++c) hand.push_back(deck.dealCardValue());
            hands.push_back(std::move(hand));
        }
    }
};

void reportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(benchalloc::count() - before) /
                           static_cast<double>(state.iterations()));
}

// 13 cards: the best points and the groups.
void BM_BestArrangement13(benchmark::State& state) {
    const Deals deals(1000, 13);
    size_t which = 0;
    const long long before = benchalloc::count();
    for (auto _ : state) {
        const Arrangement a = bestArrangement(deals.hands[which]);
        benchmark::DoNotOptimize(a.points);
        which = (which + 1) % deals.hands.size();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_BestArrangement13);

// 13 cards, the points alone.
void BM_BestPoints13(benchmark::State& state) {
    const Deals deals(1000, 13);
    size_t which = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bestPoints(deals.hands[which]));
        which = (which + 1) % deals.hands.size();
    }
}
BENCHMARK(BM_BestPoints13);

// 14 cards after the draw: every discard weighed, then the groups of the best.
void BM_BestDiscard14(benchmark::State& state) {
    const Deals deals(1000, 14);
    size_t which = 0;
    const long long before = benchalloc::count();
    for (auto _ : state) {
        const Arrangement a = bestDiscard(deals.hands[which]);
        benchmark::DoNotOptimize(a.points);
        which = (which + 1) % deals.hands.size();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_BestDiscard14);

// The hardest hands for the search: many jokers and cards that meld many ways at once.
void BM_BestDiscard14Dense(benchmark::State& state) {
    const char* const kHands[] = {
        "JK JK JK JK 5S 5H 5D 5C 2S 3S 4S 6S 7S 8S", "JK JK JK JK 5S 5H 5D 5C 5S 5H 5D 5C 2S 3S",
        "2S 2S 3S 3S 4S 4S 6S 6S 7S 7S 8S 8S JK JK", "2S 2H 2D 2C 3S 3H 3D 3C 4S 4H 4D 4C 5S 5H",
        "2S 3S 4S 6S 7S 8S 9S 2H 3H 4H 6H 7H 8H JK",
    };
    CardPool pool;
    std::vector<std::vector<CardValue*>> hands;
    for (const char* h : kHands) hands.push_back(pool.parse(h, 5));
    size_t which = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bestDiscard(hands[which]).points);
        which = (which + 1) % hands.size();
    }
}
BENCHMARK(BM_BestDiscard14Dense);

}  // namespace

BENCHMARK_MAIN();
