// The cross-promotion catalogue under outside data: a local server answers a catalogue of N
// entries, every icon the same picture (an honest 1024² JPEG, or a hostile one), and the frames
// step as the game's would (1/60 s, the worker given the machine between them) until every
// request is answered and nothing has changed for a second; then the more-apps popup opens and
// shows its pages. It prints the longest frame and the median one, the frames over 50 ms, and
// the process's memory (now and at its peak).
//
//   catalogue_bench entries N         N entries of honest 1024² JPEG icons
//   catalogue_bench hostile KIND [N]  N (6) entries of one hostile icon:
//       jpeg       an honest 1024² JPEG
//       png-1mb    a 1 MB PNG whose zlib stream goes on after the picture (inflating to ~1 GB)
//       png-4mb    the same at 4 MB
//       jpeg-scans a 3.6 MB progressive JPEG repeating one scan about 240,000 times
//
// Memory is a property of the process, so run one case per process. Built with the release
// preset: build/default/bench/catalogue_bench entries 200
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/more_games_panel.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "platform/http.h"
#include "platform/network_status.h"
#include "platform/web_settings.h"
#include "services/more_games_data.h"
#include "test_server.h"
#include "ui/kit.h"

namespace {

using Clock = std::chrono::steady_clock;
using rummy::testing::Reply;

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string honestJpeg() {
    const int n = 1024;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    uint32_t seed = 12345;
    for (size_t i = 0; i < px.size(); i += 4) {
        seed = seed * 1103515245 + 12345;
        const size_t p = i / 4;
        px[i] = uint8_t(p % n / 4 + (seed >> 28));
        px[i + 1] = uint8_t(p / n / 4 + (seed >> 27 & 15));
        px[i + 2] = uint8_t((p % n ^ p / n) & 255);
        px[i + 3] = 255;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), n, n, 32, n * 4, SDL_PIXELFORMAT_RGBA32);
    const std::string path =
        (std::filesystem::temp_directory_path() / "rummy_catalogue_bench.jpg").string();
    IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    return readAll(path);
}

void putBe32(std::string& s, uint32_t v) {
    for (int k = 3; k >= 0; --k) s += char(v >> (8 * k) & 255);
}

std::string pngChunk(const char* type, const std::string& data) {
    std::string c;
    putBe32(c, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    c += body;
    putBe32(c, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return c;
}

// A 64² RGBA picture whose one zlib stream goes on past its rows with zeros until the file is
// about `bytes` long.
std::string pngWithExtraData(size_t bytes) {
    const int n = 64;
    std::string raw;
    for (int y = 0; y < n; ++y) {
        raw += '\0';
        for (int x = 0; x < n; ++x) raw += {char(x * 4), char(90), char(y * 4), char(255)};
    }
    z_stream z{};
    deflateInit(&z, 9);
    std::string out(1 << 20, '\0');
    std::string data;
    auto pump = [&](const std::string& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = uInt(in.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            data.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    };
    pump(raw, Z_NO_FLUSH);
    const std::string zeros(1 << 20, '\0');
    while (data.size() + z.total_in / 1100 < bytes) pump(zeros, Z_NO_FLUSH);
    pump("", Z_FINISH);
    deflateEnd(&z);
    std::string ihdr;
    putBe32(ihdr, n);
    putBe32(ihdr, n);
    ihdr += {char(8), char(6), char(0), char(0), char(0)};
    std::string png = "\x89PNG\r\n\x1a\n";
    png += pngChunk("IHDR", ihdr);
    for (size_t i = 0; i < data.size(); i += 8192) png += pngChunk("IDAT", data.substr(i, 8192));
    return png + pngChunk("IEND", "");
}

// The fixture's progressive JPEG with its second scan said again until the file is ~3.6 MB.
std::string jpegRepeatingAScan() {
    const std::string j = readAll(RUMMY_SOURCE_DIR "/tests/fixtures/pictures/progressive_1024.jpg");
    // The second scan: from its SOS marker to the next marker.
    size_t first = j.find("\xff\xda");
    size_t second = j.find("\xff\xda", first + 2);
    size_t end = j.find("\xff\xda", second + 2);
    if (first == std::string::npos || second == std::string::npos || end == std::string::npos)
        return {};
    const std::string scan = j.substr(second, end - second);
    std::string out = j.substr(0, end);
    while (out.size() < 3'600'000) out += scan;
    return out + j.substr(end);
}

std::string catalogueBody(const rummy::testing::TestServer& s, int n, const std::string& ext) {
    std::string body = "{\"records\":[";
    for (int i = 0; i < n; ++i) {
        if (i) body += ",";
        body += "{\"App Name\":\"Game " + std::to_string(i) + "\",\"Package Name\":\"com.bench.g" +
                std::to_string(i) + "\",\"Image\":\"" + s.url("/icons/" + std::to_string(i) + ext) +
                "\",\"Ads\":0,\"Virsion\":1,\"adp\":0,\"aid\":1}";
    }
    return body + "]}";
}

struct Frames {
    std::vector<double> ms;
    void step(eng::Engine& e) {
        const auto t0 = Clock::now();
        e.step(1.f / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: catalogue_bench entries N | hostile KIND [N]\n");
        return 2;
    }
    const std::string mode = argv[1];
    std::string kind = mode == "entries" ? "jpeg" : argv[2];
    const int n = mode == "entries" ? std::atoi(argv[2]) : argc > 3 ? std::atoi(argv[3]) : 6;
    eng::Log::setEnabled(false);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);

    std::string icon;
    if (kind == "jpeg")
        icon = honestJpeg();
    else if (kind == "png-1mb")
        icon = pngWithExtraData(1 << 20);
    else if (kind == "png-4mb")
        icon = pngWithExtraData((4 << 20) - 4096);
    else if (kind == "jpeg-scans")
        icon = jpegRepeatingAScan();
    if (icon.empty()) {
        std::fprintf(stderr, "unknown picture '%s'\n", kind.c_str());
        return 2;
    }
    const std::string ext = kind.rfind("png", 0) == 0 ? ".png" : ".jpg";

    rummy::testing::TestServer server;
    if (server.start() <= 0) return 1;
    server.handle("/exec", [&server, n, ext](const rummy::testing::Seen&) {
        return Reply::json(catalogueBody(server, n, ext));
    });
    server.fallback([&icon, ext](const rummy::testing::Seen& r) {
        if (r.path.rfind("/icons/", 0) == 0)
            return Reply::bytes(icon, ext == ".png" ? "image/png" : "image/jpeg");
        return Reply::text("no", 404);
    });
    const auto data = std::filesystem::temp_directory_path() /
                      ("rummy_catalogue_bench_data_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    eng::Paths::setDataDir(data.string());
    eng::Prefs::useInMemory();
    setenv("RUMMY_CATALOGUE_URL", server.url("/exec").c_str(), 1);
    setenv("RUMMY_PACKAGE_ID", "com.bench.rummy", 1);
    rummy::platform::WebSettings::reload();
    rummy::platform::setNetworkFake(true);

    const long rssStart = statusKb("VmRSS:");
    Frames frames;
    {
        eng::Engine engine;
        rummy::addMoreGamesDataManager(engine.sceneRoot());
        const auto begin = Clock::now();
        // Settled: every request answered, and no new one for a second.
        size_t seen = 0;
        auto quiet = Clock::now();
        int quietFrames = 0;
        while (Clock::now() - begin < std::chrono::seconds(600)) {
            frames.step(engine);
            const size_t now = server.requests().size();
            if (now != seen || rummy::platform::Http::inFlight() > 0) {
                seen = now;
                quiet = Clock::now();
                quietFrames = 0;
            } else if (++quietFrames > 120 && Clock::now() - quiet > std::chrono::seconds(1) &&
                       seen >= 2) {
                break;
            }
        }
        const size_t catalogueFrames = frames.ms.size();
        // The exit's popup, opened and paged through.
        rummy::ui::Keep* keep = engine.sceneRoot().addChild("Keep")->add<rummy::ui::Keep>();
        rummy::MoreGames* popup =
            rummy::buildMoreGamesPopup(&engine.sceneRoot(), keep, "MoreGames", nullptr, nullptr);
        popup->node().setActive(true);
        for (int i = 0; i < 120; ++i) frames.step(engine);
        for (int page = 0; page < 3; ++page) {
            popup->scrollRect->next();
            for (int i = 0; i < 60; ++i) frames.step(engine);
        }
        std::vector<double> sorted = frames.ms;
        std::sort(sorted.begin(), sorted.end());
        const long over =
            std::count_if(sorted.begin(), sorted.end(), [](double v) { return v > 50; });
        std::printf(
            "%s x%d: frames %zu (catalogue %zu), longest %.1f ms, median %.2f ms, over 50 ms %ld, "
            "icon requests %zu, RSS %ld MB (start %ld MB), peak %ld MB, %.1f s\n",
            kind.c_str(), n, sorted.size(), catalogueFrames, sorted.back(),
            sorted[sorted.size() / 2], over, server.requests().size() - 2,
            statusKb("VmRSS:") / 1024, rssStart / 1024, statusKb("VmHWM:") / 1024,
            std::chrono::duration<double>(Clock::now() - begin).count());
    }
    server.stop();
    std::filesystem::remove_all(data);
    return 0;
}
