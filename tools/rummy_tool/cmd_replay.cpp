// rummy-tool replay: plays a game log's game again headless and checks the deal, every turn, the
// points and the chips against the log. The opponents play from the log's streams (or its seed
// alone), the player's seat from the player's recorded turns (or, in a log without them, the
// autopilot, as it played). Reads the file only; nothing is written.
#include <string>

#include "app/game_log.h"
#include "app/replay.h"
#include "app/simulation.h"
#include "engine/prefs.h"
#include "tool.h"

namespace tool {

Json runReplay(Args& args) {
    if (args.done()) throw UsageError("missing the log file");
    const std::string path(args.next());
    if (!args.done()) throw UsageError("one log file only");
    std::string error;
    const auto recorded = rummy::readGameLogFile(path, error);
    if (!recorded) throw UsageError(path + ": " + error);

    rummy::SimulationOptions o;
    o.players = recorded->players;
    o.stake = recorded->stake;
    o.level = recorded->level;
    o.replay = &*recorded;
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
    if (!r.parted.empty()) j["parted"] = r.parted;
    if (!difference.empty()) {
        j["difference"] = difference;
        throw CheckFailed(path + ": the replay differs: " + difference, std::move(j));
    }
    return j;
}

}  // namespace tool
