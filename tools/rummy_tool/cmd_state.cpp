// rummy-tool state: the table's state dump of a seeded game of the real table, once the deal
// lies arranged (--turns 0) or after that many turns, the autopilot in the player's seat; and
// the match's model at that moment ("model").
#include <sstream>
#include <string>

#include "app/simulation.h"
#include "engine/prefs.h"
#include "tool.h"

namespace tool {

Json runState(Args& args) {
    rummy::SimulationOptions o;
    o.players = 4;
    o.stopAtTurn = 0;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--players")
            o.players = static_cast<int>(parseNumber(args.value(w)));
        else if (w == "--stake")
            o.stake = static_cast<int>(parseNumber(args.value(w)));
        else if (w == "--seed")
            o.seed = parseNumber(args.value(w));
        else if (w == "--turns")
            o.stopAtTurn = static_cast<int>(parseNumber(args.value(w)));
        else
            throw UsageError("unknown option '" + std::string(w) + "'");
    }
    if (o.players < 2 || o.players > 4) throw UsageError("--players must be 2, 3 or 4");
    if (o.stake < 1 || o.stake > 1000000) throw UsageError("--stake must be 1 to 1000000");
    if (o.stopAtTurn < 0 || o.stopAtTurn > o.maxTurns)
        throw UsageError("--turns must be 0 to " + std::to_string(o.maxTurns));

    eng::Prefs::useInMemory();
    const rummy::GameResult r = rummy::simulateGame(o, o.seed);
    Json lines = Json::array();
    std::istringstream in(r.state);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Json j;
    j["seed"] = o.seed;
    j["players"] = o.players;
    j["turns"] = o.stopAtTurn;
    // A game that ended first has no state at that turn.
    j["reached"] = !r.state.empty();
    j["state"] = r.state;
    // The same table as the match's model holds it, in the text TableModel::parse reads back.
    j["model"] = r.model;
    j["lines"] = std::move(lines);
    return j;
}

}  // namespace tool
