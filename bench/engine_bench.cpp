#include <benchmark/benchmark.h>

#include "engine/random.h"

static void BM_RandomRange(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::Random::range(0, 108));
}
BENCHMARK(BM_RandomRange);
BENCHMARK_MAIN();
