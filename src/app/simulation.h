#pragma once
// Whole games of the real "Game" scene played headless with the autopilot in the player's
// seat: big fixed time steps (no waiting on the clock), no renderer, the preferences in memory.
// rummy-tool simulate, the soak test and the benchmark run games through here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_log.h"
#include "rules/variants.h"

namespace rummy {

class BoardManager;

// What the table holds after a turn.
struct TableCount {
    int stock = 0;
    int waste = 0;
    int joker = 0;           // the turned card on the joker display (1 once turned)
    std::vector<int> hands;  // cards per seat, seat k at k - 1
    int total() const;
};

struct GameResult {
    bool finished = false;  // reached the score board within the turn cap
    int winner = 0;         // seat of the declarer, 0 when nobody declared
    int turns = 0;
    int humanSeat = 0;
    std::vector<int> points;          // final points per seat
    std::vector<std::int64_t> chips;  // per seat, from the score board
    long long purseBefore = 0, purseAfter = 0;
    // Problems the checks found (empty for a sound game), one line each.
    std::vector<std::string> faults;
    // The table's state dump where the game was stopped (SimulationOptions::stopAtTurn).
    std::string state;
    // The match's model at the same moment, in its own text (TableModel::print).
    std::string model;
    // The game's log: its seed, the deal, every turn and the result (complete when finished).
    GameLog log;
    // At a variant table: how each seat dropped (None when it did not), the points each counted
    // and, for a pool or deals match, the standing after the hand.
    std::vector<DropKind> drops;
    std::vector<int> counted;
    std::optional<MatchStanding> matchAfter;
    // A replay's first recorded move of the player that the table did not allow; empty when
    // every one was made.
    std::string parted;
};

struct SimulationOptions {
    int games = 1;
    int players = 4;
    int stake = 10;
    // The opponents' level (the "OpponentLevel" setting): 0 as their rules say, 1 stronger,
    // 2 the expert.
    int level = 0;
    // How the autopilot plays the player's seat: 0 by the bots' rules, 2 as the expert.
    int playerLevel = 0;
    std::uint64_t seed = 1;
    float dt = 0.5f;      // seconds per step: every flight lands in one
    int maxTurns = 1000;  // a game past this is stopped and counted unfinished
    // Checks the invariants after every turn and at the end (cards, hands, chips, purse).
    bool check = false;
    // The purse each game starts with.
    long long purse = 10000;
    // Stops the game once this many turns have ended (0: once the deal lies arranged on the
    // table) and keeps the table's state dump in GameResult::state; -1 plays it out.
    int stopAtTurn = -1;
    // Called as each turn ends, before the next one starts (tests that look at or change the
    // table between turns).
    std::function<void(BoardManager&)> afterTurn;
    // Called with each game's result as it ends (its seed in the log), in order.
    std::function<void(const GameResult&)> eachGame;
    // Where each finished game's log is kept (the newest 50); empty keeps none.
    std::string logDir;
    // A recorded game to play again: its streams (when it has them) are set after the seed, and
    // its player's turns (when it has them) are played by the ReplayPilot instead of the
    // autopilot.
    const GameLog* replay = nullptr;
    // A variant table to play instead of the points game, and for a pool or deals match the
    // standing before the hand.
    const VariantRules* variant = nullptr;
    std::optional<MatchStanding> match;
    // Plays the whole scene headless instead of the table model alone (table_simulation.h):
    // what the screen alone shows (its checks against the model, the recorder's full log) at
    // a far slower pace. Options that need the scene (needsScene) play it anyway.
    bool scene = false;
    // Threads that play the model's games (the scene plays on one): each game seeds its own
    // thread's streams, so the results are the one-thread run's, reported in the same order.
    int jobs = 1;
};

struct SimulationSummary {
    int games = 0;
    int declared = 0;
    int unfinished = 0;
    std::vector<int> declarationsBySeat;  // seat k at k - 1
    double meanTurns = 0;
    int maxTurns = 0;
    double meanLoserPoints = 0;
    long long purseChange = 0;  // the player's, summed over the games
    double gamesPerSecond = 0;
    int faults = 0;
    std::vector<std::string> faultLines;  // the first few
};

// Whole matches of a variant table (a points-drop "match" is its one hand), the autopilot in the
// player's seat, hand after hand until the match is over.
struct VariantSummary {
    int seats = 0;
    int matches = 0;
    int unfinished = 0;           // a match past the hand cap, or a hand that did not finish
    std::vector<int> winsBySeat;  // seat k at k - 1; the player is the last
    double meanHands = 0;         // hands (deals) per match
    double meanTurns = 0;         // turns per hand
    // The opponents' drops per hand they held cards in, and the points a drop counted.
    int opponentHands = 0;
    int firstDrops = 0;
    int middleDrops = 0;
    double meanDropPoints = 0;
    // The points the opponents counted per hand: dropping included, and in the hands they
    // played to the end without dropping.
    double meanOpponentPoints = 0;
    double meanPlayedOutPoints = 0;
    int faults = 0;
    std::vector<std::string> faultLines;
};
VariantSummary simulateVariant(const SimulationOptions& options, const VariantRules& rules,
                               int maxHands = 60);

// One game of the scene; seeds the game's generator with `seed`.
GameResult simulateGame(const SimulationOptions& options, std::uint64_t seed);
// options.games games with seeds seed, seed + 1, ...: on the table model alone unless the
// options ask for the scene.
SimulationSummary simulate(const SimulationOptions& options);

// The same seeds played on the model alone and by the scene: the games whose finish, winner,
// turns, points, chips or moves (seat, pile, discard of every turn) differ.
struct SimulationComparison {
    int games = 0;
    int differing = 0;
    std::vector<std::string> lines;  // the first few: the seed and what differs
};
SimulationComparison compareWithScene(const SimulationOptions& options);

}  // namespace rummy
