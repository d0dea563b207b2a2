// The player's picture: what a pick costs on the picker's worker thread (decoding a phone-sized
// photo, scaling it to the 512 copy) and what showing the copy costs on the main thread
// (decoding the copy and cropping it round), and the header check that refuses a huge file.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/image.h"

namespace {

eng::Image gradient(int w, int h) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 7);
            p[1] = uint8_t(y * 3);
            p[2] = uint8_t((x ^ y) & 0xff);
            p[3] = 255;
        }
    return img;
}

std::string tempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// A 12-megapixel photo, as a phone takes it.
const std::string& photo() {
    static const std::string path = [] {
        const std::string p = tempFile("rummy_bench_photo.jpg");
        eng::Image img = gradient(4000, 3000);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            img.rgba.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
        IMG_SaveJPG(s, p.c_str(), 90);
        SDL_FreeSurface(s);
        return p;
    }();
    return path;
}

void BM_DecodePhoto12MP(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::loadImageFile(photo(), nullptr));
}
BENCHMARK(BM_DecodePhoto12MP)->Unit(benchmark::kMillisecond);

void BM_ScalePhotoTo512(benchmark::State& state) {
    const eng::Image img = gradient(4000, 3000);
    for (auto _ : state) benchmark::DoNotOptimize(eng::scaleToFit(img, 512, 512));
}
BENCHMARK(BM_ScalePhotoTo512)->Unit(benchmark::kMillisecond);

void BM_ShowTheCopy(benchmark::State& state) {
    const std::string p = tempFile("rummy_bench_copy.png");
    eng::savePng(eng::scaleToFit(gradient(4000, 3000), 512, 512), p, nullptr);
    for (auto _ : state) {
        auto img = eng::loadImageFile(p, nullptr);
        benchmark::DoNotOptimize(eng::circleCrop(*img));
    }
}
BENCHMARK(BM_ShowTheCopy)->Unit(benchmark::kMillisecond);

void BM_RefuseHugeByHeader(benchmark::State& state) {
    // A PNG header claiming 100000 × 100000: refused before any pixel is decoded.
    std::vector<uint8_t> b = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                              13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xa0, 0, 1,
                              0x86, 0xa0, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    for (auto _ : state) benchmark::DoNotOptimize(eng::readImageHeader(b));
}
BENCHMARK(BM_RefuseHugeByHeader);

}  // namespace
BENCHMARK_MAIN();
