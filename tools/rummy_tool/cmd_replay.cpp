// rummy-tool replay: plays a game log's game again headless (the same seed, so the same deal
// and the same choices) and checks the deal, every turn, the points and the chips against the
// log. Reads the file only; nothing is written.
#include <fstream>
#include <iterator>
#include <string>

#include "app/game_log.h"
#include "app/simulation.h"
#include "engine/prefs.h"
#include "tool.h"

namespace tool {

Json runReplay(Args& args) {
    if (args.done()) throw UsageError("missing the log file");
    const std::string path(args.next());
    if (!args.done()) throw UsageError("one log file only");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError(path + ": cannot be read");
    // One byte past the largest log is enough to refuse a bigger file.
    std::string text;
    text.resize((1 << 20) + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    std::string error;
    const auto recorded = rummy::parseGameLog(text, error);
    if (!recorded) throw UsageError(path + ": " + error);

    rummy::SimulationOptions o;
    o.players = recorded->players;
    o.stake = recorded->stake;
    o.level = recorded->level;
    eng::Prefs::useInMemory();
    const rummy::GameResult r = rummy::simulateGame(o, recorded->seed);
    const std::string difference = rummy::gameLogDifference(*recorded, r.log);
    Json j;
    j["file"] = path;
    j["seed"] = recorded->seed;
    j["turns"] = r.log.moves.size();
    j["points"] = r.points;
    j["chips"] = r.chips;
    j["same"] = difference.empty();
    if (!difference.empty()) {
        j["difference"] = difference;
        throw CheckFailed(path + ": the replay differs: " + difference, std::move(j));
    }
    return j;
}

}  // namespace tool
