// The expert opponent's decisions: the table keeps its pace only if each stays well under the
// 20 ms a bot's turn can spare. States as a game reaches them a few turns in: a shuffled pair
// of packs, a wild rank, the hand, an open pile of throws, cards the other seats took from it.
//   build/default/bench/expert_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bots/expert_mind.h"
#include "engine/random.h"
#include "rules/deck.h"

namespace {

using namespace rummy;

struct State {
    ExpertMind mind;
    std::vector<int> hand;  // 13 faces
    int stockCard = 0;      // the card a stock draw gives
};

// `count` states at tables of `seats`.
std::vector<State> states(int count, int seats) {
    std::vector<State> out(static_cast<size_t>(count));
    eng::RandomStream rng(2024);
    for (State& s : out) {
        Deck deck(2);
        deck.shuffleDeck(rng);
        auto next = [&deck] { return faceOf(*deck.dealCardValue()); };
        s.mind.memory.start(seats, 1);
        s.mind.memory.setWild(rng.range(2, 15));
        for (int i = 0; i < 13; ++i) s.hand.push_back(next());
        for (int i = 0; i < 13 * (seats - 1); ++i) next();  // the other hands, unseen
        s.mind.memory.opened(next());
        // A few rounds: every other seat draws from the stock and throws, one takes an open
        // card now and then; this seat's own turns are not told (its hand stays as dealt).
        for (int round = 0; round < 4; ++round)
            for (int seat = 2; seat <= seats; ++seat) {
                const bool take = rng.range(0, 4) == 0;
                s.mind.memory.saw({seat, take, take ? s.mind.memory.pile().back() : -1, next(),
                                   false});
            }
        s.stockCard = next();
        // The open card: a neighbour of the hand's first natural card.
        int f = s.hand.front();
        if (f != kPrintedJokerFace) f = faceRank(f) < kAce ? f + 1 : f - 1;
        s.mind.memory.saw({2, false, -1, f, false});
    }
    return out;
}

// Before the draw: the open card or the stock. The open card is one that touches the hand (a
// card of its rank or its suit nearby), so the stock is weighed too: the costly case.
void BM_ExpertDraw(benchmark::State& state) {
    std::vector<State> all = states(64, static_cast<int>(state.range(0)));
    eng::RandomStream rng(7);
    size_t i = 0;
    double worst = 0;
    for (auto _ : state) {
        State& s = all[i++ % all.size()];
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(s.mind.takeOpen(s.hand, rng));
        worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - t0)
                                    .count());
    }
    state.counters["worst_ms"] = worst;  // the slowest single decision
}
BENCHMARK(BM_ExpertDraw)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// After the draw: the card to throw from 14.
void BM_ExpertThrow(benchmark::State& state) {
    std::vector<State> all = states(64, static_cast<int>(state.range(0)));
    eng::RandomStream rng(7);
    size_t i = 0;
    double worst = 0;
    for (auto _ : state) {
        State& s = all[i++ % all.size()];
        std::vector<int> hand = s.hand;
        hand.push_back(s.stockCard);
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(s.mind.throwIndex(hand, -1, rng));
        worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - t0)
                                    .count());
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_ExpertThrow)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
