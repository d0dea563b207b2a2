// The main menu drawn by the software renderer at 1280 x 720: at rest, and with the coin burst
// in the air (up to 48 coins, each squeezed as it spins, so none takes the plain copy path).
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "app/main_menu_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/sdl/renderer.h"
#include "motion/coin_burst.h"
#include "progress/menu_behavior.h"
#include "progress/menu_ports.h"
#include "store/user_prefs.h"

using namespace rummy;

namespace {

struct Menu {
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless();
    std::unique_ptr<eng::Engine> engine;

    Menu() {
        eng::Prefs::useInMemory();
        eng::Log::setEnabled(false);
        UserPrefs::WriteFirstLaunchValues("Guest");
        MenuPorts::internetAvailable = [] { return false; };  // no probe from a benchmark
        engine = std::make_unique<eng::Engine>();
        engine->registerScene("MainMenu", buildMainMenuScene);
        engine->loadSceneNow("MainMenu");
        engine->setRenderBackend(renderer.get());
        for (int i = 0; i < 30; ++i) engine->step(1.f / 60);
    }
    ~Menu() {
        engine.reset();
        MenuPorts::reset();
    }
};

void BM_MainMenuFrame(benchmark::State& state) {
    Menu menu;
    eng::DrawList list;
    menu.engine->buildDrawList(list);
    menu.renderer->render(list, menu.engine->clearColor);  // textures loaded once
    const long long news = benchalloc::count();
    for (auto _ : state) {
        menu.engine->buildDrawList(list);
        menu.renderer->render(list, menu.engine->clearColor);
    }
    state.counters["draw_commands"] = static_cast<double>(list.size());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(benchalloc::count() - news) / state.iterations());
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

// Whole frames (step and draw) while the burst plays; it is started again as it ends.
void BM_MainMenuFrameCoinBurst(benchmark::State& state) {
    Menu menu;
    MenuBehavior::instance->ShowCoinExplosion();
    for (int i = 0; i < 20; ++i) menu.engine->step(1.f / 60);
    long long coins = 0;
    for (auto _ : state) {
        if (!MenuBehavior::instance->CoinExplosion->isPlaying())
            MenuBehavior::instance->ShowCoinExplosion();
        menu.engine->step(1.f / 60);
        coins += MenuBehavior::instance->CoinExplosion->airborne();
    }
    state.counters["coins_in_air"] =
        benchmark::Counter(static_cast<double>(coins) / state.iterations());
}
BENCHMARK(BM_MainMenuFrameCoinBurst)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
