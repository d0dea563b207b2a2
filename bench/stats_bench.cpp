// The profile's statistics, on the main thread as the panel opens: reading the 50 game logs the
// folder keeps at most (real simulated games), tallying them, and drawing the coins chart's line.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/game_stats.h"
#include "app/simulation.h"
#include "art/ui_shapes.h"

namespace {
namespace fs = std::filesystem;

// 50 logs of simulated four-seat games, made once.
const std::string& logDir() {
    static const std::string dir = [] {
        const fs::path d = fs::temp_directory_path() / "rummy_bench_stats_logs";
        fs::remove_all(d);
        rummy::SimulationOptions o;
        o.games = 50;
        o.players = 4;
        o.seed = 21;
        o.logDir = d.string();
        rummy::simulate(o);
        return d.string();
    }();
    return dir;
}

void BM_ReadFiftyLogs(benchmark::State& state) {
    const std::string& dir = logDir();
    size_t n = 0;
    for (auto _ : state) {
        const auto records = rummy::readGameRecords(dir);
        n = records.size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["logs"] = static_cast<double>(n);
}
BENCHMARK(BM_ReadFiftyLogs)->Unit(benchmark::kMillisecond);

void BM_TallyFiftyGames(benchmark::State& state) {
    const auto records = rummy::readGameRecords(logDir());
    for (auto _ : state) benchmark::DoNotOptimize(rummy::gameStats(records, 200, 70));
}
BENCHMARK(BM_TallyFiftyGames)->Unit(benchmark::kMicrosecond);

// The panel's line of 50 games, 588 × 140 logical (twice that in pixels).
void BM_DrawCoinsLine(benchmark::State& state) {
    std::vector<eng::Vec2> points;
    for (int i = 0; i < 50; ++i)
        points.push_back({i * 12.f, 20.f + static_cast<float>((i * 37) % 100)});
    for (auto _ : state)
        benchmark::DoNotOptimize(rummy::ui::chartLine(588, 140, points, 3, {1, 0.8f, 0.36f, 1},
                                                      {1, 0.8f, 0.36f, 0.4f}, {1, 0.8f, 0.36f, 0}));
}
BENCHMARK(BM_DrawCoinsLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
