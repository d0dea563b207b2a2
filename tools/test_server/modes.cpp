#include "modes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace rummy::testing {
namespace {

using Setup = std::function<void(TestServer&)>;

// --- the catalogue: promotion lists, ad settings and their icons

// A PNG of RGBA rows, stored without compression (the icons are a few kilobytes).
std::string encodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    auto be32 = [](std::string& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    auto chunk = [&](const char* type, const std::string& data) {
        be32(png, static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : body) crc = table[(crc ^ c) & 0xFF] ^ (crc >> 8);
        png += body;
        be32(png, crc ^ 0xFFFFFFFFu);
    };
    std::string ihdr;
    be32(ihdr, static_cast<uint32_t>(w));
    be32(ihdr, static_cast<uint32_t>(h));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    chunk("IHDR", ihdr);
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(rgba.data()) + size_t(y) * w * 4, size_t(w) * 4);
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
        if (last) break;
    }
    be32(z, (b << 16) | a);
    chunk("IDAT", z);
    chunk("IEND", "");
    return png;
}

enum class Mark { Disc, Diamond, Ring, Dots, Plus, Triangle };

struct App {
    const char* name;
    const char* package;
    const char* icon;      // the icon's path on this server
    uint32_t top, bottom;  // the icon's ground, 0xRRGGBB
    Mark mark;
};

// The publisher's apps; the third is this app itself (the built-in package identifier).
constexpr App kApps[] = {
    {"Teen Patti Royale", "com.pebblemix.teenpatti", "/icons/teenpatti.png", 0xE0433A, 0x8E1B2B,
     Mark::Diamond},
    {"Ludo Star Club", "com.pebblemix.ludo", "/icons/ludo.png", 0x3C8DEB, 0x1C3F91, Mark::Dots},
    {"Rummy 13", "com.example.rummy13", "/icons/rummy.png", 0x2FA36B, 0x145A3A, Mark::Disc},
    {"Callbreak Masters", "com.pebblemix.callbreak", "/icons/callbreak.png", 0x9A5BE0, 0x4B2390,
     Mark::Ring},
    {"Solitaire Garden", "com.pebblemix.solitaire", "/icons/solitaire.png", 0x31B5B0, 0x136B73,
     Mark::Plus},
    {"Carrom Clash", "com.pebblemix.carrom", "/icons/carrom.png", 0xF0A030, 0xA8541A,
     Mark::Triangle},
};
constexpr int kIconSide = 128;

// Whether the point (u, v), both -1..1, is inside the icon's white mark.
bool inMark(Mark m, double u, double v) {
    switch (m) {
        case Mark::Disc:
            return u * u + v * v < 0.25;
        case Mark::Diamond:
            return std::abs(u) + std::abs(v) < 0.55;
        case Mark::Ring: {
            const double r = std::sqrt(u * u + v * v);
            return r > 0.32 && r < 0.52;
        }
        case Mark::Dots:
            for (double cx : {-0.28, 0.28})
                for (double cy : {-0.28, 0.28})
                    if ((u - cx) * (u - cx) + (v - cy) * (v - cy) < 0.03) return true;
            return false;
        case Mark::Plus:
            return (std::abs(u) < 0.14 && std::abs(v) < 0.5) ||
                   (std::abs(v) < 0.14 && std::abs(u) < 0.5);
        case Mark::Triangle:
            return v > -0.4 && v < 0.45 && std::abs(u) < (0.45 - v) * 0.62;
    }
    return false;
}

// A rounded square with a vertical gradient and a white mark, 4 samples a pixel.
std::string iconPng(const App& app) {
    const int n = kIconSide;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    auto channel = [](uint32_t c, int shift) { return double((c >> shift) & 0xFF); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double ground = 0, mark = 0;
            for (int s = 0; s < 4; ++s) {
                const double fx = x + 0.25 + 0.5 * (s & 1), fy = y + 0.25 + 0.5 * (s >> 1);
                const double u = fx / n * 2 - 1, v = 1 - fy / n * 2;
                const double dx = std::max(std::abs(u) - 0.7, 0.0),
                             dy = std::max(std::abs(v) - 0.7, 0.0);
                if (dx * dx + dy * dy > 0.09) continue;  // the rounded corners
                ground += 0.25;
                if (inMark(app.mark, u, v)) mark += 0.25;
            }
            const double t = double(y) / (n - 1);
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const double g =
                    channel(app.top, 16 - 8 * c) * (1 - t) + channel(app.bottom, 16 - 8 * c) * t;
                const double covered = ground > 0 ? mark / ground : 0;
                p[c] = static_cast<uint8_t>(std::lround(g * (1 - covered) + 255 * covered));
            }
            p[3] = static_cast<uint8_t>(std::lround(ground * 255));
        }
    return encodePng(n, n, px);
}

// The query's value of `key` ("" when absent).
std::string queryValue(const std::string& query, const std::string& key) {
    size_t at = 0;
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(at, end - at);
        if (part.rfind(key + "=", 0) == 0) return part.substr(key.size() + 1);
        at = end + 1;
    }
    return "";
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The catalogue endpoint "/exec": "tId=1" the ad settings (every app with `ads`), "rf=2" the
// second promotion list (two apps), anything else the first list (every app). Icons under
// "/icons/", their addresses naming this server.
Setup catalogue(int ads) {
    return [ads](TestServer& s) {
        for (const App& app : kApps) s.reply(app.icon, Reply::bytes(iconPng(app), "image/png"));
        s.handle("/exec", [&s, ads](const Seen& r) {
            const bool settings = queryValue(r.query, "tId") == "1";
            const size_t count = queryValue(r.query, "rf") == "2" ? 2 : std::size(kApps);
            std::string body = "{\"records\":[";
            for (size_t i = 0; i < count; ++i) {
                const App& app = kApps[i];
                if (i) body += ",";
                body += "{\"App Name\":" + quoted(app.name) +
                        ",\"Package Name\":" + quoted(app.package) +
                        ",\"Image\":" + quoted(s.url(app.icon));
                if (settings)
                    body +=
                        ",\"Ads\":" + std::to_string(ads) + ",\"Virsion\":3,\"adp\":0,\"aid\":1";
                body += "}";
            }
            return Reply::json(body + "]}");
        });
    };
}

// The player-record service's three paths, every one answering `reply`.
Setup records(Reply reply) {
    return [reply](TestServer& s) {
        for (const char* path : {"/gameaddplayer", "/gamegetplayer", "/gameupdateplayer"})
            s.reply(std::string("/pebblemixv1") + path, reply);
    };
}

const std::map<std::string, Setup>& modes() {
    static const std::map<std::string, Setup> m = {
        // Every path answers 200 "ok": a probe that finds the internet.
        {"ok", [](TestServer& s) { s.fallback([](const Seen&) { return Reply::text("ok"); }); }},
        // Every path answers with what it was sent, POST bodies included.
        {"echo",
         [](TestServer& s) {
             s.fallback([](const Seen& r) {
                 return Reply::text(r.method + " " + r.path + "\n" + r.body);
             });
         }},
        // Every path accepts the connection and never answers.
        {"stall", [](TestServer& s) { s.fallback([](const Seen&) { return Reply::stalled(); }); }},
        // The player-record service: registration, lookup and update each answer as named.
        {"records",
         [](TestServer& s) {
             s.reply("/pebblemixv1/gameaddplayer", Reply::text("Done"));
             s.reply("/pebblemixv1/gamegetplayer", Reply::json(R"([{"GAME":"Marvique"}])"));
             s.reply("/pebblemixv1/gameupdateplayer", Reply::text("Updated"));
         }},
        {"records-exist", records(Reply::text("Exist"))},
        {"records-exist-lowercase", records(Reply::text("exist"))},
        {"records-error", records(Reply::text("Error"))},
        {"records-empty", records(Reply::text(""))},
        {"records-array", records(Reply::json(R"([{"GAME":"Marvique","NAME":"Asha"}])"))},
        {"records-garbage", records(Reply::text("<html>not json"))},
        {"records-status", records(Reply::text("Exist", 500))},
        {"records-stall", records(Reply::stalled())},
        // The cross-promotion catalogue at "/exec" with its icons; the ad settings switch
        // advertising off ("catalogue") or on ("catalogue-ads").
        {"catalogue", catalogue(0)},
        {"catalogue-ads", catalogue(1)},
        // Every path answers 500.
        {"error",
         [](TestServer& s) { s.fallback([](const Seen&) { return Reply::text("error", 500); }); }},
    };
    return m;
}

}  // namespace

bool applyMode(TestServer& server, const std::string& name) {
    auto it = modes().find(name);
    if (it == modes().end()) return false;
    it->second(server);
    return true;
}

std::vector<std::string> modeNames() {
    std::vector<std::string> out;
    for (const auto& [name, setup] : modes()) out.push_back(name);
    return out;
}

}  // namespace rummy::testing
