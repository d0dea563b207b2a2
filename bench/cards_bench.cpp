// Meld classification and hand counting: run on every change of a group, for every bot move.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "alloc_counter.h"
#include "engine/log.h"
#include "rules/hand_rules.h"
#include "rules/meld.h"
#include "rules/notation.h"

namespace {

using namespace rummy;

// Unsorted groups of each size: a pure run, a run with jokers, a set with a joker, dead wood.
const char* const kGroups[][4] = {
    {"6H 4H 5H", "6S JK 4S", "7S JK 7H", "KD AD 2D"},
    {"6H 4H 7H 5H", "AS JK 10S QS", "7S JK 7H 7C", "KD AD 2D 9C"},
    {"6H 4H 8H 7H 5H", "AS JK 10S JK QS", "7S JK 7H 7C 7D", "KD AD 2D 9C 4S"},
    {"6H 4H 8H 9H 7H 5H", "9C JK 5C JK 8C 6C", "7S JK 7H 7C 7D JK", "KD AD 2D 9C 4S 4S"},
    {"6H 4H 8H 10H 9H 7H 5H", "2D JK AD JK 5D 6D 4D", "7S JK 7H JK 7C 7D JK",
     "KD AD 2D 9C 4S 4S 3H"},
};

void reportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(benchalloc::count() - before) /
                           static_cast<double>(state.iterations()));
}

void BM_ClassifyGroup(benchmark::State& state) {
    eng::Log::setEnabled(false);
    const int size = static_cast<int>(state.range(0));
    CardPool pool;
    std::vector<std::vector<CardValue*>> groups;
    for (const char* g : kGroups[size - 3]) groups.push_back(pool.parse(g));
    std::array<CardValue*, kMaxGroupCards> buf{};
    size_t which = 0;
    const long long before = benchalloc::count();
    for (auto _ : state) {
        const auto& g = groups[which];
        which = (which + 1) % groups.size();
        std::copy(g.begin(), g.end(), buf.begin());  // unsorted, as a changed group is
        const MeldResult r = updateGroup(std::span(buf.data(), g.size()));
        benchmark::DoNotOptimize(r);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_ClassifyGroup)->DenseRange(3, 7);

// The 14 cards after a draw, in five groups.
struct FiveGroupHand {
    CardPool pool;
    std::vector<std::vector<CardValue*>> cards;
    std::vector<HandGroup> groups;
    FiveGroupHand() {
        for (const char* g : {"4H 6H 5H", "QS JK KS", "8C 8D 8H", "2C 3C", "9D KS 5S"})
            cards.push_back(pool.parse(g));
        for (auto& g : cards) {
            const MeldResult r = updateGroup(g);
            groups.push_back({g, r.meld, r.points});
        }
    }
};

void BM_CalculatePoints(benchmark::State& state) {
    eng::Log::setEnabled(false);
    FiveGroupHand hand;
    const HandTurn turn{.myTurn = true, .canDiscardCard = true};
    const long long before = benchalloc::count();
    for (auto _ : state) {
        const HandPoints p = CalculatePoints(hand.groups, {}, turn);
        benchmark::DoNotOptimize(p);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_CalculatePoints);

// The whole recount after a change: every group sorted and classified, then the points.
void BM_ClassifyAndCalculatePoints(benchmark::State& state) {
    eng::Log::setEnabled(false);
    FiveGroupHand hand;
    const HandTurn turn{.myTurn = true, .canDiscardCard = true};
    std::array<HandGroup, 5> groups;
    const long long before = benchalloc::count();
    for (auto _ : state) {
        for (size_t i = 0; i < hand.cards.size(); ++i) {
            const MeldResult r = updateGroup(hand.cards[i]);
            groups[i] = {hand.cards[i], r.meld, r.points};
        }
        const HandPoints p = CalculatePoints(groups, {}, turn);
        benchmark::DoNotOptimize(p);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_ClassifyAndCalculatePoints);

}  // namespace

BENCHMARK_MAIN();
