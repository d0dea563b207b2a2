// Renderer costs on the headless software renderer: a frame of labels in three scripts with
// the text cache warm, a frame of 1,000 sprite quads, and rasterising a text the cache lacks.
// allocs_per_frame counts operator new (the engine's rule: zero in a steady frame);
// c_heap_per_frame counts every malloc-family call of the process, SDL's own included.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/components.h"
#include "engine/sdl/renderer.h"

using namespace eng;

namespace {

Affine at(float x, float y, float rotZ = 0) {
    return Affine::trs({x, y, 0}, Quat::euler(0, 0, rotZ), Vec3::one());
}

void report(benchmark::State& state, long long news, long long cHeap) {
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(news / n);
    state.counters["c_heap_per_frame"] = benchmark::Counter(cHeap / n);
}

const char* kTexts[] = {
    "Rummy",
    "Play Now",
    "10,000",
    "Daily Reward",
    "Settings",
    "नमस्ते दुनिया",
    "अपने फोन में Rummy खेल",
    "खेलें",
    "इनाम",
    "सिक्के 500",
    "નમસ્તે",
    "હવે તમારા ફોન પર Rummy",
    "રમો",
    "ઇનામ",
    "સિક્કા 500",
    "♠ ♥ ♦ ♣",
    "Declare",
    "Drop",
    "Discard",
    "Group",
};

void BM_TextFrameWarm(benchmark::State& state) {
    auto r = SdlRenderer::createHeadless();
    std::vector<Label> labels(50);
    DrawList list;
    for (int i = 0; i < 50; ++i) {
        labels[i].setText(std::string(kTexts[i % 20]) + (i >= 20 ? " " + std::to_string(i) : ""));
        labels[i].setFontSize(i % 3 == 0 ? 24 : 32);
        labels[i].align = static_cast<Align>(i % 3);
        labels[i].wrap = i % 10 == 0;
        DrawCommand d;
        d.kind = DrawCommand::Kind::Text;
        d.label = &labels[i];
        d.xf = at(140.f + (i % 5) * 250, 690.f - (i / 5) * 68);
        d.size = {240, 60};
        list.push_back(d);
    }
    r->render(list, Color::black());  // warm the caches
    r->render(list, Color::black());
    long long news = benchalloc::count(), cHeap = benchalloc::cHeapCount();
    for (auto _ : state) r->render(list, Color::black());
    report(state, benchalloc::count() - news, benchalloc::cHeapCount() - cHeap);
    state.counters["text_renders"] = r->stats().textRenders;
}
BENCHMARK(BM_TextFrameWarm)->Unit(benchmark::kMicrosecond);

void BM_SpriteQuads1000(benchmark::State& state) {
    auto r = SdlRenderer::createHeadless();
    // 52 card faces of 64x90, each its own texture, as a table of cards would have.
    std::vector<SpritePtr> faces;
    for (int c = 0; c < 52; ++c) {
        std::vector<uint8_t> px(64 * 90 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = static_cast<uint8_t>(c * 5);
            px[i + 1] = static_cast<uint8_t>(i);
            px[i + 2] = 200;
            px[i + 3] = 255;
        }
        faces.push_back(Sprite::fromPixels("card" + std::to_string(c), 64, 90, std::move(px)));
    }
    DrawList list;
    for (int i = 0; i < 1000; ++i) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Sprite;
        d.sprite = faces[(i / 4) % 52].get();  // runs of four share a texture
        d.xf = at(40.f + (i % 40) * 31, 40.f + (i / 40) * 26,
                  state.range(0) && i % 7 == 0 ? 12.f : 0.f);
        d.size = {64, 90};
        d.color = state.range(1) && i % 3 == 0 ? Color{1, 1, 1, 0.8f} : Color::white();
        list.push_back(d);
    }
    r->render(list, Color::black());
    r->render(list, Color::black());
    long long news = benchalloc::count(), cHeap = benchalloc::cHeapCount();
    for (auto _ : state) r->render(list, Color::black());
    report(state, benchalloc::count() - news, benchalloc::cHeapCount() - cHeap);
    state.counters["draw_calls"] = r->stats().drawCalls;
}
// Args: every seventh card turned a little (SDL's triangle path); every third card faded.
BENCHMARK(BM_SpriteQuads1000)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// A text the cache has not seen: shaping, rasterising and uploading one label.
void BM_TextRasterCold(benchmark::State& state) {
    auto r = SdlRenderer::createHeadless();
    Label l;
    l.setFontSize(32);
    DrawCommand d;
    d.kind = DrawCommand::Kind::Text;
    d.label = &l;
    d.xf = at(640, 360);
    d.size = {1000, 60};
    int i = 0;
    std::string base = "अपने फोन में Rummy खेल ";
    for (auto _ : state) {
        l.setText(base + std::to_string(i++));
        r->render({d}, Color::black());
    }
}
BENCHMARK(BM_TextRasterCold)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
