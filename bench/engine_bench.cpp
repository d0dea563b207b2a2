// Frame-loop costs: a steady frame of a busy scene, and starting and finishing a routine.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scheduler.h"

using namespace eng;

namespace {
struct Spinner : Behaviour {
    void update() override { node().rotate({0, 0, 1}); }
};
struct Sleeper : Behaviour {
    Routine sleep(float s) {
        for (;;) co_await seconds(s);
    }
    Routine once() { co_await nextFrame(); }
    Routine none() { co_return; }
};

// 1,000 objects in groups of ten (pictures, labels, buttons, some updating) and 500 routines
// waiting on game time, all through the whole frame loop except the renderer.
void buildBusyScene(Engine& e) {
    RandomStream rng(7);
    Node& root = e.sceneRoot();
    for (int g = 0; g < 100; ++g) {
        Node* group = root.addChild("Group");
        group->add<CanvasGroup>();
        group->setLocalPosition({float(rng.range(0, 1280)), float(rng.range(0, 720)), 0});
        for (int i = 0; i < 9; ++i) {
            Node* n = group->addChild("Item");
            n->setLocalPosition({float(i * 10), 0, 0});
            n->add<Picture>();
            if (i % 3 == 0) n->add<Label>()->setText("Label");
            if (i % 4 == 0) n->add<Button>();
            if (i == 0) n->add<Spinner>();
        }
    }
    auto* s = root.addChild("Sleepers")->add<Sleeper>();
    for (int i = 0; i < 500; ++i) s->startRoutine(s->sleep(1000 + i));
}
}  // namespace

static void BM_FrameStep_1000Objects_500Routines(benchmark::State& state) {
    Engine e;
    buildBusyScene(e);
    DrawList list;
    list.reserve(2048);
    for (int i = 0; i < 3; ++i) e.step(1.f / 60);  // past the first frame's starts
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long long before = benchalloc::count();
        e.step(1.f / 60);
        e.buildDrawList(list);  // the frame's render list, as a renderer would take it
        allocs += benchalloc::count() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    state.counters["objects"] = 1000;
    state.counters["routines"] = double(e.scheduler().activeCount());
}
BENCHMARK(BM_FrameStep_1000Objects_500Routines)->Unit(benchmark::kMicrosecond);

static void BM_RoutineStartAndFinish(benchmark::State& state) {
    Engine e;
    auto* s = e.sceneRoot().addChild("S")->add<Sleeper>();
    for (int i = 0; i < 8; ++i) s->startRoutine(s->none());  // warm the frame pool
    long long allocs = 0, n = 0;
    for (auto _ : state) {
        const long long before = benchalloc::count();
        benchmark::DoNotOptimize(s->startRoutine(s->none()));
        allocs += benchalloc::count() - before;
        ++n;
    }
    state.counters["allocs_per_routine"] = double(allocs) / double(n);
}
BENCHMARK(BM_RoutineStartAndFinish);

static void BM_RoutineThroughOneWait(benchmark::State& state) {
    Engine e;
    auto* s = e.sceneRoot().addChild("S")->add<Sleeper>();
    for (auto _ : state) {
        s->startRoutine(s->once());
        e.step(1.f / 60);
    }
}
BENCHMARK(BM_RoutineThroughOneWait);

BENCHMARK_MAIN();
