// The game table: whole four-seat games simulated headless on one core (the autopilot in the
// player's seat, no renderer, big time steps), one frame of the table in mid-game drawn by the
// software renderer at 1280 x 720, and the peak memory of a game that is drawn as it is played.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "alloc_counter.h"
#include "app/autopilot.h"
#include "app/game_scene.h"
#include "app/simulation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/sdl/renderer.h"
#include "rules/seats.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"

using namespace rummy;

namespace {

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void BM_SimulatedGame4Players(benchmark::State& state) {
    eng::Prefs::useInMemory();
    SimulationOptions o;
    o.players = 4;
    std::uint64_t seed = 1;
    long long turns = 0;
    for (auto _ : state) {
        const GameResult r = simulateGame(o, seed++);
        turns += r.turns;
        benchmark::DoNotOptimize(r.winner);
    }
    state.SetItemsProcessed(state.iterations());  // items = games
    state.counters["turns_per_game"] =
        benchmark::Counter(static_cast<double>(turns) / state.iterations());
}
BENCHMARK(BM_SimulatedGame4Players)->Unit(benchmark::kMillisecond);

// A table in mid-game: the autopilot has played a while, then frames are drawn as they stand.
struct MidGame {
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless();
    std::unique_ptr<eng::Engine> engine;

    explicit MidGame(float seconds) {
        eng::Prefs::useInMemory();
        eng::Log::setEnabled(false);
        Seats::noOfPlayer = 4;
        Autopilot::enabled = true;
        eng::Random::seed(4);
        engine = std::make_unique<eng::Engine>();
        engine->registerScene("Game", buildGameScene);
        engine->loadSceneNow("Game");
        engine->setRenderBackend(renderer.get());
        for (float t = 0; t < seconds; t += 1.f / 60) engine->step(1.f / 60);
    }
    ~MidGame() {
        engine.reset();
        Autopilot::enabled = false;
        Seats::noOfPlayer = 2;
    }
};

void BM_GameSceneFrame(benchmark::State& state) {
    MidGame game(14);
    eng::DrawList list;
    game.engine->buildDrawList(list);
    game.renderer->render(list, game.engine->clearColor);  // textures loaded once
    const long long news = benchalloc::count();
    for (auto _ : state) {
        game.engine->buildDrawList(list);
        game.renderer->render(list, game.engine->clearColor);
    }
    state.counters["draw_commands"] = static_cast<double>(list.size());
    state.counters["draw_calls"] = game.renderer->stats().drawCalls;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(benchalloc::count() - news) / state.iterations());
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond);

// One whole game drawn frame by frame at 60 frames a second of game time, to the score board.
void BM_GamePeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        MidGame game(0);
        BoardManager* board = BoardManager::instance;
        for (int frame = 0; frame < 60 * 900 && !board->gameOver(); ++frame)
            game.engine->step(1.f / 60);
        state.counters["turns"] = board->turnsPlayed();
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_GamePeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
