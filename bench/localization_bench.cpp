// The cost of the screen texts: a lookup (a plain scan of the table in order, as the game does
// it), and the table's first frame in each language, built and drawn with every label shaped
// for the first time (Hindi and Gujarati go through HarfBuzz in their own faces).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/sdl/renderer.h"
#include "rules/seats.h"
#include "services/localization_manager.h"
#include "store/user_prefs.h"

using namespace rummy;

namespace {

const char* const kLanguages[] = {"English", "Hindi", "Gujarati"};

void BM_LookupKey(benchmark::State& state) {
    const auto table = BuiltInLocalizationTable();
    // 0: the first row, 1: the last row, 2: a key that is not there (the whole scan).
    const std::string key = state.range(0) == 0   ? std::string(table.front().Key)
                            : state.range(0) == 1 ? std::string(table.back().Key)
                                                  : std::string("no.such.key");
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalizationManager::Find(table, key, "Hindi").data());
    state.counters["rows"] = static_cast<double>(table.size());
}
BENCHMARK(BM_LookupKey)->Arg(0)->Arg(1)->Arg(2);

void BM_TableFirstFrame(benchmark::State& state) {
    eng::Log::setEnabled(false);
    Seats::noOfPlayer = 4;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Prefs::useInMemory();
        UserPrefs::Language = kLanguages[state.range(0)];
        eng::Random::seed(4);
        // A renderer of its own each time, so no text is cached from the round before.
        auto renderer = eng::SdlRenderer::createHeadless();
        auto engine = std::make_unique<eng::Engine>();
        engine->registerScene("Game", buildGameScene);
        engine->setRenderBackend(renderer.get());
        state.ResumeTiming();
        engine->loadSceneNow("Game");
        engine->step(1.f / 60);
        state.PauseTiming();
        engine.reset();
        renderer.reset();
        state.ResumeTiming();
    }
    state.SetLabel(kLanguages[state.range(0)]);
    Seats::noOfPlayer = 2;
}
BENCHMARK(BM_TableFirstFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
