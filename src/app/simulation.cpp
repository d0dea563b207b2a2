/*
 * Plays whole games without a player and checks or totals the results. simulateGame sets the
 * process-wide table settings, builds the real game scene, steps it with a fixed time step and
 * reads the outcome from the board, the score board and the purse. simulate runs many seeds,
 * either through that scene one at a time or through playTableGame on several threads.
 * simulateVariant strings hands into matches by passing each hand's standing to the next, and
 * compareWithScene plays every seed both ways and reports where they differ. Game g of a run uses
 * the base seed plus g, so a reported game can be played again.
 */
#include "app/simulation.h"

#include <algorithm>
#include <chrono>
#include <atomic>
#include <numeric>
#include <thread>

#include "app/autopilot.h"
#include "app/game_recorder.h"
#include "app/game_scene.h"
#include "app/game_table.h"
#include "app/replay_pilot.h"
#include "app/table_setup.h"
#include "app/table_simulation.h"
#include "bots/bot.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/wall_clock.h"
#include "rules/deck.h"
#include "rules/notation.h"
#include "rules/seats.h"
#include "store/purse.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/score_board.h"
#include "table/table_state.h"
#include "table/user.h"

namespace rummy {

namespace {
constexpr int kCardsInPlay = 2 * Deck::kPackSize;  // two packs
constexpr int kMaxJobs = 64;
constexpr int kJobsBlock = 1024;  // games played at once before they are counted

// Counts where the cards lie, one entry in hands per seat in seat order. A seat with neither a bot
// nor a user counts as 0 so that later seats keep their index.
TableCount countTable(const BoardManager& board) {
    TableCount c;
    if (const Dealer* d = Dealer::instance) {
        c.stock = d->deck.getDeckCount();
        // The joker counts as a card of its own only while it is shown and has a value.
        c.joker = d->joker && d->joker->node().activeSelf() && d->joker->cardValue ? 1 : 0;
    }
    if (Waste::instance) c.waste = static_cast<int>(Waste::instance->wastePile.size());
    for (int seat = 1; seat <= board.seats(); ++seat) {
        if (const Bot* b = botAt(board, seat))
            c.hands.push_back(static_cast<int>(b->cardsObj.size()));
        else if (const User* u = board.user())
            c.hands.push_back(static_cast<int>(u->cardsObj.size()));
        else
            c.hands.push_back(0);
    }
    return c;
}

// Puts the statics and the log back as they were, whatever the simulation's table set.
struct Restore {
    // The initializers take the old values at the moment the object is made, so it has to be made
    // before any of these settings is changed.
    int players = Seats::noOfPlayer;
    int stake = BoardManager::betPoints;
    bool autopilot = Autopilot::enabled;
    bool pilotExpert = Autopilot::expert;
    bool log = eng::Log::enabled();
    Bot::Level level = Bot::level;
    const VariantRules* variant = BoardManager::variant;
    std::optional<MatchStanding> match = BoardManager::match;
    int levelPref = eng::Prefs::global().getInt(PrefKeys::OpponentLevel);
    ~Restore() {
        Bot::level = level;
        BoardManager::variant = variant;
        BoardManager::match = match;
        eng::Prefs::global().setInt(PrefKeys::OpponentLevel, levelPref);
        Seats::noOfPlayer = players;
        BoardManager::betPoints = stake;
        Autopilot::enabled = autopilot;
        Autopilot::expert = pilotExpert;
        eng::Log::setEnabled(log);
    }
};
}  // namespace

namespace {
// A dropped hand's own points count for nothing (its drop's cost does), and it is never shown:
// they are left out where the model and the table are compared.
std::vector<int> maskDropped(std::vector<int> points, const std::vector<DropKind>& drops) {
    // Points {30, 12, 0} with a first drop in seat 2 become {30, -1, 0}. An empty drops list, as
    // in a game without a variant, leaves the points as they are.
    for (size_t k = 0; k < points.size() && k < drops.size(); ++k)
        if (drops[k] != DropKind::None) points[k] = -1;
    return points;
}
}  // namespace

int TableCount::total() const {
    return stock + waste + joker + std::accumulate(hands.begin(), hands.end(), 0);
}

// Plays one game in the real scene. It works through statics such as BoardManager::instance and
// Dealer::instance, so two calls must not overlap in time.
GameResult simulateGame(const SimulationOptions& o, std::uint64_t seed) {
    // Declared first and so destroyed last: the settings go back only after the engine and its
    // scene are gone, on the early return too.
    Restore restore;
    BoardManager::variant = o.variant;
    BoardManager::match = o.match;
    // A log that names a variant overrides both the variant and the match standing from the
    // options.
    if (o.replay && !o.replay->variant.empty()) {
        BoardManager::variant = findVariant(o.replay->variant);
        BoardManager::match = parseStanding(o.replay->standing);
    }
    TableSetup setup;
    setup.players = std::clamp(o.players, 2, 4);
    setup.stake = o.stake;
    setup.level = o.level;
    // A replayed player's seat plays from its log; otherwise the autopilot sits there.
    setup.autopilot = !o.replay || o.replay->human.empty();
    setup.autopilotExpert = o.playerLevel == 2;
    eng::Log::setEnabled(false);
    eng::Random::seed(seed);
    // The recorded states have to come after the seeding, which would otherwise replace them.
    if (o.replay && !o.replay->streams.empty()) eng::Random::setStates(o.replay->streams);
    if (o.replay)
        if (const std::optional<Deck> deck = dealtDeck(*o.replay))
            for (const CardValue* cv : deck->cardValuesList()) setup.preparedDeal.push_back(*cv);
    // The setup must be in place before the scene is loaded below, and it is moved from here, so
    // it cannot be read afterwards.
    setTableSetup(std::move(setup));

    // The purse of this game; the first-launch values are taken as written already.
    eng::Prefs::global().setInt(PrefKeys::isFirstGameLaunch, 1);
    eng::Prefs::global().setInt(PrefKeys::OpponentLevel, o.level);
    Purse::set(o.purse);

    GameResult r;
    // Read after the purse is set, since the check at the end compares against this amount.
    r.purseBefore = UserPrefs::Coins;
    eng::Engine engine;
    engine.registerScene("Game", buildGameScene);
    engine.loadSceneNow("Game");
    BoardManager* board = BoardManager::instance;
    if (!board) {
        r.faults.push_back("no match in the game scene");
        return r;
    }
    // Keeps the first 20 lines of a game, so one early error that repeats each turn does not fill
    // the result. The fault totals of the summaries therefore count at most 20 per game.
    auto fault = [&r](std::string line) {
        if (r.faults.size() < 20) r.faults.push_back(std::move(line));
    };
    bool stopped = false;
    GameRecorder* recorder = engine.sceneRoot().getInChildren<GameRecorder>(true);
    if (recorder) {
        recorder->saveInDataDir = false;
        recorder->saveDir = o.logDir;
        // A simulated game is replayed from its seed alone.
        if (!o.replay || o.replay->streams.empty()) recorder->streams.clear();
    }
    ReplayPilot* pilot = nullptr;
    if (o.replay && !o.replay->human.empty())
        pilot = engine.sceneRoot().addChild("ReplayPilot")->add<ReplayPilot>(*o.replay);
    // Runs at each turn's end, inside engine.step. It captures locals by reference, and the
    // subscription is declared after them so that it ends before they do.
    const eng::Subscription checks = board->onTurnEnded.subscribe([&, board] {
        if (o.afterTurn) o.afterTurn(*board);
        // A positive stopAtTurn takes the snapshot here, at the end of that turn; 0 is handled in
        // the stepping loop, as soon as the table is open. A negative value matches neither.
        if (o.stopAtTurn > 0 && !stopped && board->turnsPlayed() == o.stopAtTurn) {
            r.state = tableStateText(snapshotTable());
            r.model = board->model().print();
            stopped = true;
        }
        if (!o.check) return;
        const std::string at = "turn " + std::to_string(board->turnsPlayed()) + ": ";
        if (const std::string d = board->modelDifference(); !d.empty())
            fault(at + "the table's model parts from the screen: " + d);
        if (board->isDecalred) return;  // the declarer may still hold its 14th card
        // Between turns all 108 cards must be in the stock, the waste, the joker place or a hand,
        // and each hand must hold 13. The total finds lost or doubled cards; the count per seat
        // finds a card that went to the wrong hand.
        const TableCount c = countTable(*board);
        if (c.total() != kCardsInPlay)
            fault(at + "cards on the table " + std::to_string(c.total()) + ", not 108");
        for (size_t k = 0; k < c.hands.size(); ++k)
            if (c.hands[k] != 13)
                fault(at + "seat " + std::to_string(k + 1) + " holds " +
                      std::to_string(c.hands[k]) + " cards");
    });

    // A step bound well past any finished game, in case a game stops moving at all.
    const long long maxSteps = static_cast<long long>(o.maxTurns + 20) * 200;
    for (long long step = 0; step < maxSteps; ++step) {
        engine.step(o.dt);
        // The opening position is taken only once the player's cards are no longer being revealed,
        // so the snapshot does not show a half-turned hand.
        if (o.stopAtTurn == 0 && Dealer::instance && Dealer::instance->tableOpened()) {
            const User* u = board->user();
            if (u && !u->revealing()) {
                r.state = tableStateText(snapshotTable());
                r.model = board->model().print();
                stopped = true;
            }
        }
        // The turn limit ends the loop with gameOver still false, and the result is then reported
        // as unfinished.
        if (stopped || board->gameOver() || board->turnsPlayed() > o.maxTurns) break;
    }
    r.turns = board->turnsPlayed();
    r.finished = board->gameOver();
    // 0 stands for no declarer, which is why seats are numbered from 1 and lists are indexed with
    // the seat minus 1.
    r.winner = board->isDecalred ? board->winner : 0;
    if (User* u = board->user()) r.humanSeat = u->playerID;
    for (int seat = 1; seat <= board->seats(); ++seat) {
        if (const Bot* b = botAt(*board, seat))
            r.points.push_back(b->points);
        else if (const User* u = board->user())
            r.points.push_back(u->points);
    }
    if (ScoreBoard::instance) r.chips = ScoreBoard::instance->chips;
    if (o.variant) {
        for (int seat = 1; seat <= board->seats(); ++seat) {
            r.drops.push_back(board->droppedAs(seat));
            r.counted.push_back(board->countedPoints(seat));
        }
        if (ScoreBoard::instance) r.matchAfter = ScoreBoard::instance->matchAfter;
    }
    // A pool or deals hand's chips are the standing, not coins that change hands.
    const bool coinsMove = !o.variant || o.variant->kind == VariantKind::Points;
    // The results are copied out while the engine still lives, since the recorder and the pilot
    // belong to its scene.
    r.purseAfter = UserPrefs::Coins;
    if (recorder) r.log = recorder->log();
    if (pilot) r.parted = pilot->parted();
    if (o.check && r.finished && coinsMove) {
        if (std::accumulate(r.chips.begin(), r.chips.end(), 0LL) != 0)
            fault("the chips of the game do not sum to zero");
        if (r.humanSeat >= 1 && r.humanSeat <= static_cast<int>(r.chips.size())) {
            // The purse stops at 0: with 100 coins and a loss of 150 chips the expected amount is
            // 0, not -50.
            const long long expected = std::max(0LL, r.purseBefore + r.chips[r.humanSeat - 1]);
            if (r.purseAfter != expected)
                fault("purse " + std::to_string(r.purseAfter) + ", expected " +
                      std::to_string(expected));
        }
        if (r.purseAfter < 0) fault("the purse went below 0");
        if (Autopilot* a = engine.sceneRoot().getInChildren<Autopilot>(true))
            if (a->hiddenPresses > 0)
                fault(std::to_string(a->hiddenPresses) + " presses of hidden buttons");
        // The model went through the same game: over, with the same winner, points and chips.
        const TableModel& m = board->model();
        // The comparisons form a chain, so only the first kind of difference is reported: the
        // ending, then the points, then the chips.
        if (!m.over() || m.winner != r.winner)
            fault("the model's game is not over with the same winner: " + m.print());
        else if (maskDropped(m.allPoints(), r.drops) != maskDropped(r.points, r.drops)) {
            std::string a, b;
            for (int p : m.allPoints()) a += " " + std::to_string(p);
            for (int p : r.points) b += " " + std::to_string(p);
            fault("the model counts" + a + " points, the table" + b);
        }
        // A drop counts what the variant's table says, which the model does not know.
        else if (!o.variant && m.settle(r.purseBefore).chips != r.chips)
            fault("the model settles other chips");
    }
    // Checked for unfinished games as well, since a refused move may be the very reason a game did
    // not end.
    if (o.check && board->modelRefusals() > 0)
        fault(std::to_string(board->modelRefusals()) +
              " moves the model refused, the first: " + board->firstModelRefusal());
    return r;
}

// Plays base.games matches of one variant, each for at most maxHands hands, and gathers drops and
// points of the opponents' seats.
VariantSummary simulateVariant(const SimulationOptions& base, const VariantRules& rules,
                               int maxHands) {
    eng::Prefs::useInMemory();
    VariantSummary s;
    s.seats = std::clamp(base.players, 2, 4);
    s.winsBySeat.assign(s.seats, 0);
    long long hands = 0, turns = 0, dropPoints = 0, opponentPoints = 0, playedOut = 0,
              playedOutHands = 0;
    for (int g = 0; g < base.games; ++g) {
        SimulationOptions o = base;
        o.variant = &rules;
        o.match.reset();
        // A points game is a single hand and has no standing; the other kinds start one here and
        // carry it from hand to hand.
        if (rules.kind != VariantKind::Points) o.match = startMatch(rules, s.seats);
        const std::uint64_t seed = base.seed + static_cast<std::uint64_t>(g);
        bool over = false;
        int hand = 0;
        // The seed for a hand is the match seed times 1000 plus the hand's number, so hand 2 of
        // match 7 plays seed 7002. Seeds of neighbouring matches stay apart as long as maxHands is
        // at most 1000.
        while (!over && hand < maxHands) {
            // Each hand its own deal, repeatable from the match's seed and the hand's number.
            const GameResult r = simulateGame(o, seed * 1000 + static_cast<std::uint64_t>(hand));
            ++hand;
            turns += r.turns;
            s.faults += static_cast<int>(r.faults.size());
            for (const std::string& f : r.faults)
                if (s.faultLines.size() < 10)
                    s.faultLines.push_back("match " + std::to_string(seed) + " hand " +
                                           std::to_string(hand) + ", " + f);
            // Leaves over false, so the match is counted as unfinished below.
            if (!r.finished) break;
            // Stops before the last seat, which is left out of the opponents' figures.
            for (int seat = 1; seat < s.seats && seat <= static_cast<int>(r.drops.size()); ++seat) {
                // Looks at the standing from before this hand, so a seat that goes out in this
                // very hand is still counted. This has to stay ahead of the line that replaces
                // o.match.
                const bool in = !o.match || !o.match->seats[seat - 1].out;
                if (!in) continue;
                ++s.opponentHands;
                const DropKind d = r.drops[seat - 1];
                s.firstDrops += d == DropKind::First;
                s.middleDrops += d == DropKind::Middle;
                // The winner adds 0 points but still counts as a hand, which lowers the means:
                // counts of 0, 20 and 40 give a mean of 20.
                const int pts = seat == r.winner ? 0 : r.counted[seat - 1];
                if (d != DropKind::None) dropPoints += pts;
                opponentPoints += pts;
                if (d == DropKind::None) {
                    playedOut += pts;
                    ++playedOutHands;
                }
            }
            if (rules.kind == VariantKind::Points) {
                over = true;
                if (r.winner >= 1 && r.winner <= s.seats) ++s.winsBySeat[r.winner - 1];
                break;
            }
            if (!r.matchAfter) break;
            // The next hand starts from this standing; without it every hand would be played as
            // the first of the match.
            o.match = r.matchAfter;
            if (r.matchAfter->over) {
                over = true;
                if (r.matchAfter->winner >= 1 && r.matchAfter->winner <= s.seats)
                    ++s.winsBySeat[r.matchAfter->winner - 1];
            }
        }
        ++s.matches;
        hands += hand;
        if (!over) ++s.unfinished;
    }
    const int drops = s.firstDrops + s.middleDrops;
    // Each mean is 0 when there is nothing to divide by, for instance when no seat dropped.
    s.meanHands = s.matches ? static_cast<double>(hands) / s.matches : 0;
    s.meanTurns = hands ? static_cast<double>(turns) / hands : 0;
    s.meanDropPoints = drops ? static_cast<double>(dropPoints) / drops : 0;
    s.meanOpponentPoints =
        s.opponentHands ? static_cast<double>(opponentPoints) / s.opponentHands : 0;
    s.meanPlayedOutPoints = playedOutHands ? static_cast<double>(playedOut) / playedOutHands : 0;
    return s;
}

// Plays o.games games and totals them. Results are counted in seed order on the calling thread, so
// eachGame needs no locking and the totals do not depend on the number of jobs.
SimulationSummary simulate(const SimulationOptions& o) {
    eng::Prefs::useInMemory();
    SimulationSummary s;
    s.declarationsBySeat.assign(std::clamp(o.players, 2, 4), 0);
    long long turns = 0, loserPoints = 0, losers = 0;
    // A caller can ask for the scene, and some options need it whether asked or not.
    const bool scene = o.scene || needsScene(o);
    const bool log = eng::Log::enabled();
    eng::Log::setEnabled(false);
    const auto t0 = std::chrono::steady_clock::now();
    // Scene games share statics, so they get one job whatever the options say.
    const int jobs = scene ? 1 : std::clamp(o.jobs, 1, kMaxJobs);
    // Games are played a block at a time, on every thread at once, and counted in order.
    std::vector<GameResult> block;
    int blockStart = 0;
    for (int g = 0; g < o.games; ++g) {
        const std::uint64_t seed = o.seed + static_cast<std::uint64_t>(g);
        // True at the first game and again whenever the last block is used up. With 2500 games the
        // blocks start at 0, 1024 and 2048, and the last one holds 452.
        if (jobs > 1 && g == blockStart + static_cast<int>(block.size())) {
            blockStart = g;
            block.assign(std::min(kJobsBlock, o.games - g), GameResult{});
            // Threads draw the next index from this counter, so each slot is written by one thread
            // and a slow game does not hold up the others. The seed captured by the worker is that
            // of the block's first game.
            std::atomic<int> next{0};
            auto work = [&] {
                for (int k; (k = next.fetch_add(1)) < static_cast<int>(block.size());)
                    block[k] = playTableGame(o, seed + static_cast<std::uint64_t>(k));
            };
            std::vector<std::thread> threads;
            // Starts at 1 because the calling thread plays too: 4 jobs make 3 new threads.
            for (int t = 1; t < jobs; ++t) threads.emplace_back(work);
            work();
            // All threads must be done before a result is read or the block is filled again.
            for (std::thread& t : threads) t.join();
        }
        const GameResult r = jobs > 1 ? std::move(block[g - blockStart])
                             : scene  ? simulateGame(o, seed)
                                      : playTableGame(o, seed);
        if (o.eachGame) o.eachGame(r);
        ++s.games;
        if (!r.finished) ++s.unfinished;
        if (r.winner >= 1 && r.winner <= static_cast<int>(s.declarationsBySeat.size())) {
            ++s.declared;
            ++s.declarationsBySeat[r.winner - 1];
        }
        turns += r.turns;
        s.maxTurns = std::max(s.maxTurns, r.turns);
        // Points of a game cut off by the turn limit are left out, as its hands were never
        // settled.
        if (r.finished)
            for (size_t k = 0; k < r.points.size(); ++k)
                if (static_cast<int>(k) + 1 != r.winner) {
                    loserPoints += r.points[k];
                    ++losers;
                }
        s.purseChange += r.purseAfter - r.purseBefore;
        s.faults += static_cast<int>(r.faults.size());
        for (const std::string& f : r.faults)
            if (s.faultLines.size() < 10)
                s.faultLines.push_back("seed " + std::to_string(o.seed + g) + ", " + f);
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    eng::Log::setEnabled(log);
    s.meanTurns = s.games ? static_cast<double>(turns) / s.games : 0;
    s.meanLoserPoints = losers ? static_cast<double>(loserPoints) / losers : 0;
    s.gamesPerSecond = secs > 0 ? s.games / secs : 0;
    return s;
}

namespace {
// One entry per move: the seat, the pile drawn from and the discard, with a dash where nothing was
// thrown. Two games with equal text made the same moves in the same order.
std::string movesText(const GameResult& r) {
    std::string out;
    for (const GameLogMove& m : r.log.moves)
        out += " " + std::to_string(m.seat) + m.pile + (m.discard.empty() ? "-" : m.discard);
    return out;
}
template <class T>
std::string listText(const std::vector<T>& v) {
    std::string out;
    for (const T& x : v) out += " " + std::to_string(x);
    return out;
}
}  // namespace

// Plays each seed once as a plain table game and once in the scene, and describes the first
// difference found.
SimulationComparison compareWithScene(const SimulationOptions& base) {
    eng::Prefs::useInMemory();
    SimulationOptions o = base;
    // Checks and the callback are switched off, since only the two results matter here and every
    // seed is played twice.
    o.check = false;
    o.eachGame = nullptr;
    SimulationComparison c;
    for (int g = 0; g < o.games; ++g) {
        const std::uint64_t seed = o.seed + static_cast<std::uint64_t>(g);
        const GameResult m = playTableGame(o, seed);
        const GameResult s = simulateGame(o, seed);
        ++c.games;
        std::string why;
        // Goes from the coarsest difference to the finest, so the long list of moves is printed
        // only when ending, points and chips all agree. In each line the table game's value comes
        // before the slash and the scene's after it.
        if (m.finished != s.finished || m.winner != s.winner || m.turns != s.turns)
            why = "finished " + std::to_string(m.finished) + "/" + std::to_string(s.finished) +
                  ", winner " + std::to_string(m.winner) + "/" + std::to_string(s.winner) +
                  ", turns " + std::to_string(m.turns) + "/" + std::to_string(s.turns);
        else if (m.points != s.points)
            why = "points" + listText(m.points) + " /" + listText(s.points);
        else if (m.chips != s.chips)
            why = "chips" + listText(m.chips) + " /" + listText(s.chips);
        else if (movesText(m) != movesText(s))
            why = "moves" + movesText(m) + " /" + movesText(s);
        if (why.empty()) continue;
        ++c.differing;
        // Only the first 10 differences are described, while differing counts them all.
        if (c.lines.size() < 10) c.lines.push_back("seed " + std::to_string(seed) + ": " + why);
    }
    return c;
}

}  // namespace rummy
