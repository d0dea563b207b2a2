// rummy-tool simulate: whole games of the real table, headless, the autopilot in the player's
// seat, no waiting on the clock and the preferences in memory. With --each FILE, one line per
// game as well: its seed, turns, winner and every turn's seat, pile and discard, so two builds
// can be compared game by game.
#include <fstream>
#include <string>

#include "app/simulation.h"
#include "app/table_simulation.h"
#include "tool.h"

namespace tool {
namespace {

// Each seat count's matches: the win rates (the player in the last seat), the hands a match
// and the turns a hand took, and how the opponents dropped and what it cost them.
Json simulateVariantJson(const rummy::SimulationOptions& base, const rummy::VariantRules& rules,
                         bool seatsGiven) {
    Json bySeats = Json::object();
    int faults = 0;
    Json faultLines = Json::array();
    // Without --players all three seat counts are played and base.players is ignored. With it,
    // just the matching pass runs; the option's own range of 2 to 4 ensures that there is one.
    for (int seats = 2; seats <= 4; ++seats) {
        if (seatsGiven && seats != base.players) continue;
        // A fresh copy for each pass: only the seat count changes, while the seed, level and
        // number of games stay as given.
        rummy::SimulationOptions o = base;
        o.players = seats;
        const rummy::VariantSummary s = rummy::simulateVariant(o, rules);
        Json winRates = Json::object();
        // The last seat is keyed "player" and the others by number, so three seats give "1", "2"
        // and "player". The cast keeps the fraction, 1 win in 4 matches being 0.25, and a run
        // without matches reports 0 instead of dividing by zero.
        for (int k = 0; k < seats; ++k)
            winRates[k + 1 == seats ? "player" : std::to_string(k + 1)] =
                s.matches ? static_cast<double>(s.winsBySeat[k]) / s.matches : 0.0;
        Json drops;
        drops["opponentHands"] = s.opponentHands;
        drops["first"] = s.firstDrops;
        drops["middle"] = s.middleDrops;
        // First and middle drops together over the opponents' hands: 3 and 2 drops in 20 hands
        // give 0.25. No hands gives 0.
        drops["rate"] = s.opponentHands
                            ? static_cast<double>(s.firstDrops + s.middleDrops) / s.opponentHands
                            : 0.0;
        drops["meanDropPoints"] = s.meanDropPoints;
        drops["meanOpponentPoints"] = s.meanOpponentPoints;
        drops["meanPlayedOutPoints"] = s.meanPlayedOutPoints;
        Json j;
        j["matches"] = s.matches;
        j["unfinished"] = s.unfinished;
        j["winRates"] = std::move(winRates);
        j["meanHandsPerMatch"] = s.meanHands;
        j["meanTurnsPerHand"] = s.meanTurns;
        j["opponentDrops"] = std::move(drops);
        bySeats[std::to_string(seats)] = std::move(j);
        // Faults are summed over the seat counts and their lines joined into one list, in the
        // order of play, outside "bySeats".
        faults += s.faults;
        for (const std::string& f : s.faultLines) faultLines.push_back(f);
    }
    Json j;
    j["variant"] = rules.variant;
    j["level"] = base.level;
    j["seed"] = base.seed;
    j["bySeats"] = std::move(bySeats);
    j["faults"] = faults;
    if (!faultLines.empty()) j["faultLines"] = std::move(faultLines);
    return j;
}

}  // namespace

// Reads all options first, then takes one of three ways, each with its own JSON: whole matches of
// a variant, a comparison with the scene, or plain games. Faults and differences are put in the
// result and not thrown as CheckFailed, so a script has to read them there; the exit status stays
// 0.
Json runSimulate(Args& args) {
    rummy::SimulationOptions o;
    o.check = true;
    std::string eachPath, variant;
    // o.players holds a number whether or not --players was given, so seatsGiven records that it
    // was; only the variant run needs to know.
    bool seatsGiven = false, compare = false;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--games")
            o.games = static_cast<int>(parseNumber(w, args.value(w), 1, 1000000));
        else if (w == "--players")
            o.players = static_cast<int>(parseNumber(w, args.value(w), 2, 4)), seatsGiven = true;
        else if (w == "--variant")
            variant = std::string(args.value(w));
        else if (w == "--stake")
            o.stake = static_cast<int>(parseNumber(w, args.value(w), 1, 1000000));
        else if (w == "--seed")
            o.seed = parseNumber(args.value(w));
        else if (w == "--level")
            o.level = static_cast<int>(parseNumber(w, args.value(w), 0, 2));
        else if (w == "--player-level") {
            // The range check lets 1 through, as it lies between the two valid values, so the next
            // line refuses it.
            o.playerLevel = static_cast<int>(parseNumber(w, args.value(w), 0, 2));
            if (o.playerLevel == 1) throw UsageError("--player-level is 0 (the bots' rules) or 2 (the expert)");
        } else if (w == "--log-dir")
            o.logDir = std::string(args.value(w));
        else if (w == "--each")
            eachPath = std::string(args.value(w));
        else if (w == "--scene")
            o.scene = true;
        else if (w == "--compare")
            compare = true;
        else if (w == "--jobs")
            o.jobs = static_cast<int>(parseNumber(w, args.value(w), 1, 64));
        else
            throw UsageError("unknown option '" + std::string(w) + "'");
    }

    if (!variant.empty()) {
        const rummy::VariantRules* rules = rummy::findVariant(variant);
        if (!rules) {
            std::string known;
            // Joins the ids with "|"; the separator is left out while `known` is still empty, that
            // is, before the first id.
            for (std::string_view id : rummy::variantIds())
                known += (known.empty() ? "" : "|") + std::string(id);
            throw UsageError("--variant must be " + known + ", not '" + variant + "'");
        }
        // Refused before a match is played, so these options are not silently ignored.
        if (!eachPath.empty() || !o.logDir.empty())
            throw UsageError("--each and --log-dir are for the points game");
        return simulateVariantJson(o, *rules, seatsGiven);
    }

    if (o.jobs > 1 && (compare || !variant.empty() || o.scene || rummy::needsScene(o)))
        throw UsageError("--jobs plays the table model's games; the scene plays on one thread");
    if (compare) {
        const rummy::SimulationComparison c = rummy::compareWithScene(o);
        Json j;
        j["games"] = c.games;
        j["players"] = o.players;
        j["level"] = o.level;
        j["differing"] = c.differing;
        if (!c.lines.empty()) j["differences"] = c.lines;
        return j;
    }

    // Declared outside the `if` because the callback below keeps a reference to it: the stream
    // must stay alive until simulate() has returned.
    std::ofstream each;
    if (!eachPath.empty()) {
        // Opened before the games, so a path that cannot be written fails at once and not after a
        // long run. An existing file is emptied.
        each.open(eachPath, std::ios::trunc);
        if (!each) throw UsageError("cannot write '" + eachPath + "'");
        // "seed 7 turns 12 winner 1 | 1S3H 2W9H ..."
        o.eachGame = [&each](const rummy::GameResult& r) {
            // The header ends in "|" and each turn adds a space, the seat, the pile and the
            // discard. A turn without a discard gets "-" in its place, so the words still match up
            // turn by turn when two files are compared.
            each << "seed " << r.log.seed << " turns " << r.turns << " winner " << r.winner << " |";
            for (const rummy::GameLogMove& m : r.log.moves)
                each << ' ' << m.seat << m.pile << (m.discard.empty() ? "-" : m.discard);
            each << '\n';
        };
    }
    const rummy::SimulationSummary s = rummy::simulate(o);
    Json bySeat = Json::object();
    // The array counts from 0 and the keys from 1: element 0 is reported as seat "1".
    for (size_t k = 0; k < s.declarationsBySeat.size(); ++k)
        bySeat[std::to_string(k + 1)] = s.declarationsBySeat[k];
    Json j;
    j["games"] = s.games;
    j["declared"] = s.declared;
    j["unfinished"] = s.unfinished;
    j["declarationsBySeat"] = bySeat;
    // The player has the last seat, so its number equals the seat count: 4 in a game of four.
    j["playerSeat"] = o.players;
    j["meanTurns"] = s.meanTurns;
    j["maxTurns"] = s.maxTurns;
    j["meanLoserPoints"] = s.meanLoserPoints;
    j["purseChange"] = s.purseChange;
    j["gamesPerSecond"] = s.gamesPerSecond;
    j["faults"] = s.faults;
    // The || is evaluated before the ?:, so either condition gives "scene". needsScene(o) is asked
    // too because the options can call for the scene without --scene.
    j["path"] = o.scene || rummy::needsScene(o) ? "scene" : "model";
    j["jobs"] = o.jobs;
    // Both levels are written only when they are not 0; a reader should take a missing key as
    // level 0.
    if (o.level != 0) j["level"] = o.level;
    if (o.playerLevel != 0) j["playerLevel"] = o.playerLevel;
    if (!s.faultLines.empty()) j["faultLines"] = s.faultLines;
    return j;
}

}  // namespace tool
