#include "modes.h"

#include <functional>
#include <map>

namespace rummy::testing {
namespace {

using Setup = std::function<void(TestServer&)>;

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
