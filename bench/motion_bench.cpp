// Motion costs: a frame with 500 cards in flight at once (TranslateTo2, stepped at the end of
// the frame), the same frame with the cards standing still, and starting a move.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/engine.h"
#include "engine/scheduler.h"
#include "motion/move_object.h"

using namespace eng;
using rummy::MoveObject;

namespace {
constexpr int kCards = 500;
constexpr float kDt = 1.f / 60;

struct Table {
    Engine e;
    MoveObject* mo = e.sceneRoot().addChild("MoveObject")->add<MoveObject>();
    std::vector<Node*> cards;
    Table() {
        for (int i = 0; i < kCards; ++i) {
            Node* c = e.sceneRoot().addChild("Card");
            c->setPosition({float(i % 50) * 20, float(i / 50) * 60, 0});
            cards.push_back(c);
        }
        e.step(kDt);
    }
    // Moves long enough that none ends while the benchmark runs.
    void startMoves() {
        for (int i = 0; i < kCards; ++i)
            mo->startRoutine(
                mo->TranslateTo2(cards[i], {1280.f - i, 700, 0}, 1e6f, MoveObject::MoveType::Time));
    }
};

void stepFrames(benchmark::State& state, Table& t) {
    for (int i = 0; i < 3; ++i) t.e.step(kDt);
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long long before = benchalloc::count();
        t.e.step(kDt);
        allocs += benchalloc::count() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    state.counters["routines"] = double(t.e.scheduler().activeCount());
}
}  // namespace

static void BM_Frame_500CardsInFlight(benchmark::State& state) {
    Table t;
    t.startMoves();
    stepFrames(state, t);
}
BENCHMARK(BM_Frame_500CardsInFlight)->Unit(benchmark::kMicrosecond);

// The same scene with nothing moving: the difference is the cost of the moves.
static void BM_Frame_500CardsStill(benchmark::State& state) {
    Table t;
    stepFrames(state, t);
}
BENCHMARK(BM_Frame_500CardsStill)->Unit(benchmark::kMicrosecond);

// Starting a 0.3 s move and running it to its end (19 frames of one card).
static void BM_Move0_3sStartToEnd(benchmark::State& state) {
    Engine e;
    MoveObject* mo = e.sceneRoot().addChild("MoveObject")->add<MoveObject>();
    Node* card = e.sceneRoot().addChild("Card");
    e.step(kDt);
    long long allocs = 0, moves = 0;
    for (auto _ : state) {
        const long long before = benchalloc::count();
        card->setPosition({0, 0, 0});
        const RoutineHandle h = mo->startRoutine(
            mo->TranslateTo2(card, {640, 360, 0}, 0.3f, MoveObject::MoveType::Time));
        while (h.running()) e.step(kDt);
        allocs += benchalloc::count() - before;
        ++moves;
    }
    state.counters["allocs_per_move"] = double(allocs) / double(moves);
}
BENCHMARK(BM_Move0_3sStartToEnd)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
