// Every screen of the game, drawn by the headless software renderer at 1280 x 720 the way a
// headless run draws it: the real scenes, reached by the same scripts a player's taps make, one
// fixed 1/60 s step (which draws) per iteration.
//   cpu per iteration     CPU of one drawn frame with the screen at rest (or the wheel turning)
//   heap_per_frame        malloc-family calls of the whole process per frame, SDL's included
//   new_per_frame         operator new calls per frame (the engine's own)
//   open_first_ms         CPU of the frame in which the tap that opens the screen lands
//   open_second_ms        and of the frame after it
//   open_worst_ms         CPU of the slowest frame until the screen is shown and 10 after
//   redrawn_share         share of the screen drawn again per frame (only what changed
//                         is drawn; RUMMY_BENCH_WHOLE=1 draws every frame whole)
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/game_log.h"
#include "app/prepared_deal.h"
#include "app/scenes.h"
#include "engine/engine.h"
#include "engine/image_worker.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/script.h"
#include "engine/sdl/renderer.h"
#include "engine/wall_clock.h"
#include "progress/menu_ports.h"
#include "rules/notation.h"
#include "rules/seats.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"

using namespace rummy;

namespace {

constexpr float kDt = 1.f / 60;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The two-seat table of the moves script: its hand, seed and seats.
constexpr const char* kHand = "2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS AS 6D";

struct Screen {
    const char* name;
    const char* scene;
    int games = 0;  // played games the data folder holds (their logs feed the statistics)
    const char* before;  // script to the moment before the screen is opened
    const char* open;    // the taps that open it, up to it being shown
    const char* settle;  // after it shows, before the frames are measured
};

struct Run {
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::unique_ptr<eng::Engine> engine;
    eng::ScriptRunner script;
    std::string dataDir;

    explicit Run(const Screen& s) {
        setenv("RUMMY_CALENDAR_OPENS", "0", 1);  // the menu at rest, not the calendar over it
        // A data folder of its own, never the player's: fresh for each screen.
        char dir[] = "/tmp/rummy-screens-XXXXXX";
        if (mkdtemp(dir)) {
            dataDir = dir;
            eng::Paths::setDataDir(dataDir);
        }
        for (int i = 0; i < s.games; ++i) {
            GameLog log;
            log.seed = 100 + i;
            log.players = 2 + i % 3;
            log.stake = 10;
            log.humanSeat = 1;
            log.date = 1798012345 + i * 600;
            log.purseBefore = 10000 + i * 150;
            log.purseAfter = log.purseBefore + (i % 2 ? -450 : 600);
            log.points.assign(log.players, 40);
            log.points[0] = i % 2 ? 45 : 0;
            log.chips.assign(log.players, -150);
            log.chips[0] = log.purseAfter - log.purseBefore;
            saveGameLog(gameLogDir(), log);
        }
        eng::Prefs::useInMemory();
        eng::Log::setEnabled(false);
        eng::Random::seed(11);
        eng::WallClock::start(*eng::LocalDateTime::parse("2026-12-24 10:00:00+05:30"));
        MenuPorts::internetAvailable = [] { return false; };  // no probe from a benchmark
        UserPrefs::WriteFirstLaunchValues("Guest");
        // RUMMY_BENCH_LANGUAGE=Hindi|Gujarati draws the screens in that language.
        const char* language = std::getenv("RUMMY_BENCH_LANGUAGE");
        eng::Prefs::global().setString("language", language ? language : "English");
        if (std::string(s.scene) == "Game") {
            Seats::noOfPlayer = 2;
            std::vector<CardValue> cards;
            std::string word, error;
            for (const char* p = kHand;; ++p) {
                if (*p && *p != ' ') {
                    word += *p;
                    continue;
                }
                if (!word.empty()) cards.push_back(*parseCard(word));
                word.clear();
                if (!*p) break;
            }
            BoardManager::preparedDeck = std::move(*dealWithHand(cards, 2, error));
        }
        renderer = eng::SdlRenderer::createHeadless();
        // RUMMY_BENCH_WHOLE=1 draws every frame whole, as before only changes were drawn.
        if (const char* whole = std::getenv("RUMMY_BENCH_WHOLE"); whole && *whole == '1')
            renderer->setDrawWhole(true);
        engine = std::make_unique<eng::Engine>();
        engine->setRenderBackend(renderer.get());
        registerScenes(*engine);
        engine->loadSceneNow(s.scene);
        script.setHooks({[](const std::string& key) { return eng::Prefs::global().getAsText(key); },
                         [](const std::string& key, const std::string& value) -> std::string {
                             return eng::Prefs::global().setFromText(key, value, PrefKeyType(key))
                                        ? ""
                                        : "a value of its type";
                         },
                         [](const std::string&) { return true; },  // no pictures written
                         [](bool) {}});
    }
    ~Run() {
        engine.reset();
        MenuPorts::reset();
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }

    // Runs a script to its end; each frame's CPU goes to `times`.
    bool play(const std::string& text, std::vector<double>* times = nullptr) {
        if (!script.parse(text, "bench")) return false;
        const auto st = script.runToEnd(*engine, [&] {
            // As a headless run does: pictures made off the main thread are there the frame
            // after they were asked for (the wait is not the frame's CPU).
            eng::ImageWorker::waitForAll(5);
            const double t0 = threadCpuMs();
            engine->step(kDt);
            if (times) times->push_back(threadCpuMs() - t0);
        });
        return st == eng::ScriptRunner::Status::Done || st == eng::ScriptRunner::Status::Quit;
    }
};

void BM_Screen(benchmark::State& state, Screen s) {
    Run run(s);
    if (!run.play(s.before)) {
        state.SkipWithError(("cannot reach the screen: " + run.script.error()).c_str());
        return;
    }
    std::vector<double> opening;
    if (s.open[0]) {
        if (!run.play(s.open, &opening)) {
            state.SkipWithError(("cannot open the screen: " + run.script.error()).c_str());
            return;
        }
        run.play("wait 0.17", &opening);  // ten frames after it shows
    }
    if (!run.play(s.settle)) {
        state.SkipWithError(("cannot settle the screen: " + run.script.error()).c_str());
        return;
    }
    // RUMMY_BENCH_SHOTS=DIR keeps a picture of each screen as measured, to look at.
    if (const char* dir = std::getenv("RUMMY_BENCH_SHOTS")) {
        run.engine->step(kDt);
        run.renderer->saveScreenshot(std::string(dir) + "/" + s.name + ".png");
    }
    const long long news = benchalloc::count(), heap = benchalloc::cHeapCount();
    double redrawn = 0;
    for (auto _ : state) {
        run.engine->step(kDt);
        redrawn += static_cast<double>(run.renderer->stats().redrawnPixels);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["heap_per_frame"] = (benchalloc::cHeapCount() - heap) / n;
    state.counters["new_per_frame"] = (benchalloc::count() - news) / n;
    state.counters["open_first_ms"] = opening.size() > 0 ? opening[0] : 0;
    state.counters["open_second_ms"] = opening.size() > 1 ? opening[1] : 0;
    state.counters["open_worst_ms"] =
        opening.empty() ? 0 : *std::max_element(opening.begin(), opening.end());
    state.counters["draw_calls"] = run.renderer->stats().drawCalls;
    state.counters["redrawn_share"] = redrawn / n / (eng::SdlRenderer::kWidth * eng::SdlRenderer::kHeight);
}

const Screen kTable{"table", "Game", 0, "wait-until Game/Buttons/DrawStock shown 20\nwait 1\n", "", "wait 0.5\n"};
// The moves script declares a won hand; the board then comes up.
const Screen kScoreBoard{"score_board", "Game", 0, "", "", ""};
const Screen kMenu{"main_menu", "MainMenu", 0, "", "wait-until MainMenu/Top/Shop shown 5\n", "wait 2\n"};
const Screen kProfile{"profile", "MainMenu", 0, "wait 2\n",
                      "tap MainMenu/Top/Avatar\nwait-until MainMenu/Profile/Panel shown 2\n",
                      "wait 1\n"};
const Screen kCalendar{"calendar", "MainMenu", 0, "wait 2\n",
                       "tap MainMenu/Top/Calendar\nwait-until MainMenu/Calendar/Panel shown 2\n",
                       "wait 1\n"};
// Measured while it turns: the spin lasts about five seconds, longer than the frames taken.
const Screen kWheel{"wheel_spinning", "MainMenu", 0,
                    "set-pref isSpinAvailable 1\nwait 2\ntap MainMenu/FortuneWheel/WheelButton\n"
                    "wait-until MainMenu/FortuneWheel/WheelWindow/Panel/Spin shown 2\nwait 1\n",
                    "tap MainMenu/FortuneWheel/WheelWindow/Panel/Spin\n", "wait 0.3\n"};
const Screen kShop{"shop", "MainMenu", 0, "wait 2\n",
                   "tap MainMenu/Top/Shop\nwait-until MainMenu/Shop/Panel/Row0/Item2 shown 5\n",
                   "wait 1\n"};
const Screen kStatistics{
    "statistics", "MainMenu", 5, "wait 2\ntap MainMenu/Top/Avatar\nwait-until MainMenu/Profile/Panel shown 2\nwait 1\n",
    "tap MainMenu/Profile/Panel/Statistics\nwait-until MainMenu/Stats shown 2\n", "wait 1\n"};
const Screen kQuitPanel{"quit_panel", "Game", 0,
                        "wait-until Game/Buttons/DrawStock shown 20\nwait 1\ntap "
                        "Game/Settings/Button\nwait 0.4\n",
                        "tap Game/Settings/Panel/Leave\nwait-until Game/Settings/Exit shown 2\n",
                        "wait 1\n"};

std::string scoreBoardScript() {
    std::string text;
    FILE* f = std::fopen(RUMMY_SOURCE_DIR "/tests/scripts/game_moves.txt", "rb");
    if (!f) return "missing-moves-script\n";
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    std::fclose(f);
    return text + "wait 3\n";
}

void BM_ScoreBoard(benchmark::State& state) {
    static const std::string moves = scoreBoardScript();
    Screen s = kScoreBoard;
    s.before = moves.c_str();
    BM_Screen(state, s);
}

#define SCREEN(name, screen)                                                 \
    BENCHMARK_CAPTURE(BM_Screen, name, screen)                               \
        ->Iterations(300)                                                    \
        ->Unit(benchmark::kMillisecond)
SCREEN(table_at_rest, kTable);
BENCHMARK(BM_ScoreBoard)->Iterations(300)->Unit(benchmark::kMillisecond);
SCREEN(main_menu, kMenu);
SCREEN(profile, kProfile);
SCREEN(calendar, kCalendar);
SCREEN(wheel_spinning, kWheel);
SCREEN(shop, kShop);
SCREEN(statistics, kStatistics);
SCREEN(quit_panel, kQuitPanel);

}  // namespace

BENCHMARK_MAIN();
