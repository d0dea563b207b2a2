/*
 * Builds the log of one game from events and a little polling. The board's events give the
 * finished turns, the drops and the settlement, while the player's move event fills in the turn
 * being played. update() polls for what is not subscribed to here: the table lying open, and the
 * first frame on which the player may draw. The player's turn gathers in turn_ until turnEnded()
 * or dropped() copies it into the log. settle() then adds the result, tells the subscribers and
 * saves the log if a folder is set.
 */
#include "app/game_recorder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <utility>

#include "bots/bot.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/wall_clock.h"
#include "rules/notation.h"
#include "rules/seats.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/dealer.h"
#include "table/opponent.h"
#include "table/score_board.h"
#include "table/table_state.h"
#include "table/user.h"

namespace rummy {

std::vector<std::vector<std::string>> playerGroups(const User& user) {
    std::vector<std::vector<std::string>> out;
    // Compared by address, not by face, so two cards of the same value stay two cards.
    std::vector<const Card*> placed;
    if (user.handCard)
        for (const auto& child : user.handCard->children()) {
            // Cards of a group skipped here are not marked as placed, so those still in cardsObj
            // come out below as single cards.
            if (child->pendingDestroy() || !child->activeSelf()) continue;
            const CardGroup* g = child->get<CardGroup>();
            if (!g || g->group.empty()) continue;
            auto& cards = out.emplace_back();
            for (const Card* c : g->group) {
                cards.push_back(cardText(*c->cardValue));
                placed.push_back(c);
            }
        }
    for (const Card* c : user.cardsObj)
        if (std::find(placed.begin(), placed.end(), c) == placed.end())
            out.push_back({cardText(*c->cardValue)});
    return out;
}

// The board and the hand are looked up once, here, so both must already exist. Without a board,
// update() and settle() do nothing.
void GameRecorder::awake() {
    board_ = BoardManager::instance;
    user_ = User::instance;
    if (board_) {
        turnSub_ = board_->onTurnEnded.subscribe([this] { turnEnded(); });
        settledSub_ = board_->onGameSettled.subscribe([this] { settle(); });
    }
    if (user_) moveSub_ = user_->onMove.subscribe([this](char what) { playerMoved(what); });
    if (board_) dropSub_ = board_->onDropped.subscribe([this](int seat) { dropped(seat); });
}

int GameRecorder::elapsedMs(double since) const {
    // For a start at 10.0 s and a clock at 12.3456 s this is 2345.6, returned as 2346. A negative
    // span gives 0, and the cap at one day keeps the result within an int.
    const double ms = (eng::Time::time() - since) * 1000.0;
    return ms <= 0 ? 0 : static_cast<int>(std::lround(std::min(ms, 86400000.0)));
}

void GameRecorder::update() {
    if (!board_) return;
    if (!dealt_ && Dealer::instance && Dealer::instance->tableOpened() &&
        board_->turnsPlayed() == 0)
        recordDeal();
    // The player's turn starts the first frame a draw is offered.
    const bool offered = user_ && board_->currentTurn == user_->playerID && user_->canDrawCard &&
                         !board_->isDecalred;
    // playerTurn_ stays set until the turn ends or the seat drops, so later frames neither clear
    // turn_ nor restart its clock.
    if (offered && !playerTurn_) {
        playerTurn_ = true;
        turn_ = {};
        turnStart_ = eng::Time::time();
    }
}

void GameRecorder::recordDeal() {
    dealt_ = true;
    purseAtStart_ = UserPrefs::Coins;
    const TableSnapshot t = snapshotTable();
    if (t.joker) log_.joker = cardText(*t.joker);
    for (const CardValue& cv : t.stock) log_.deck.push_back(cardText(cv));
    for (const CardValue& cv : t.waste) log_.waste.push_back(cardText(cv));
    // Names the seat of the first turn; left at 0, that turn would be logged for no seat.
    mover_ = board_->currentTurn;
}

// The ended turn belongs to mover_, noted at the deal or at the end of the turn before, and not to
// the board's currentTurn, which is read for the next turn at the end.
void GameRecorder::turnEnded() {
    GameLogMove m;
    m.turn = board_->turnsPlayed();
    m.seat = mover_;
    // The turn as the model saw it made: its draw and the card it threw or gave up declaring.
    // A turn that drew nothing is written as the open pile's, as it always was.
    m.pile = 'W';
    // Later moves overwrite earlier ones, so the last discard or declaration with a card gives the
    // logged card.
    for (const TableMove& t : board_->turnMoves()) {
        if (t.seat != mover_) continue;
        if (t.kind == TableMove::Kind::DrawStock) m.pile = 'S';
        if ((t.kind == TableMove::Kind::Discard || t.kind == TableMove::Kind::Declare) &&
            !t.cards.empty())
            m.discard = cardText(t.cards[0]);
    }
    // A declaration that kept every card names the open card, as the pile shows it.
    if (m.discard.empty() && !board_->model().waste.empty())
        m.discard = cardText(board_->model().waste.back());
    log_.moves.push_back(std::move(m));
    if (user_ && mover_ == user_->playerID && playerTurn_) {
        turn_.turn = board_->turnsPlayed();
        log_.human.push_back(turn_);
    }
    playerTurn_ = false;
    // Only the first declaration is kept. Its time is the start from which playerMoved() measures
    // the player's show.
    if (board_->isDecalred && !log_.declarer) {
        log_.declarer = board_->winner;
        log_.declareTurn = board_->turnsPlayed();
        declaredAt_ = eng::Time::time();
    }
    mover_ = board_->currentTurn;
}

void GameRecorder::dropped(int seat) {
    GameLogDrop d;
    d.turn = board_->turnsPlayed();
    d.seat = seat;
    d.middle = board_->droppedAs(seat) == DropKind::Middle;
    log_.drops.push_back(d);
    if (user_ && seat == user_->playerID && playerTurn_) {
        // The unfinished turn takes the number after those played: with 6 turns played, the drop
        // is logged at 6 and the player's turn as 7. Clearing playerTurn_ below keeps turnEnded()
        // from logging it again.
        turn_.turn = board_->turnsPlayed() + 1;
        turn_.pile = '-';
        turn_.drawMs = turn_.endMs = elapsedMs(turnStart_);
        turn_.dropped = true;
        log_.human.push_back(turn_);
        playerTurn_ = false;
    }
    // The turn has passed the dropped seat by.
    mover_ = board_->currentTurn;
}

void GameRecorder::playerMoved(char what) {
    if (!user_ || !board_) return;
    // This comes before the playerTurn_ check because the show need not fall in a turn of the
    // player's. It fills a record of its own and leaves turn_ alone: a declaration at 40.0 s and a
    // show at 43.5 s give 3500 ms.
    if (what == 'C' && board_->isDecalred) {
        // The show after another's declaration.
        GameLogHumanTurn show;
        show.declared = true;
        show.endMs = elapsedMs(declaredAt_);
        show.groups = playerGroups(*user_);
        log_.show = std::move(show);
        return;
    }
    if (!playerTurn_) return;
    // The card the declaration puts away by itself is the declaration's, on the model.
    if (turn_.declared) return;
    if (what == 'S' || what == 'W') {
        turn_.pile = what;
        turn_.drawMs = elapsedMs(turnStart_);
        return;
    }
    // Each move that gets this far, whatever its letter, refreshes the end time and the groups, so
    // the last one before the turn is logged counts.
    turn_.endMs = elapsedMs(turnStart_);
    turn_.groups = playerGroups(*user_);
    if (what == 'C') {
        turn_.declared = true;
    } else if (what == 'D' && user_->selectedCards.size() == 1) {
        // The discard is read from the selection, so the move must be reported while the card is
        // still selected.
        turn_.discard = cardText(*user_->selectedCards.front()->cardValue);
    }
}

void GameRecorder::settle() {
    if (settled_ || !board_) return;
    settled_ = true;
    log_.seed = eng::Random::currentSeed();
    log_.streams = streams;
    log_.dealt = dealt;
    log_.players = board_->seats();
    log_.stake = BoardManager::betPoints;
    log_.level = static_cast<int>(Bot::level);
    log_.humanSeat = user_ ? user_->playerID : 0;
    log_.date = static_cast<std::int64_t>(eng::WallClock::unixTime());
    log_.purseBefore = purseAtStart_;
    log_.purseAfter = UserPrefs::Coins;
    log_.points.clear();
    if (const VariantRules* v = BoardManager::variant) {
        log_.variant = v->variant;
        // Won because everyone else dropped: no turn declared it.
        if (!log_.declarer && board_->isDecalred) {
            log_.declarer = board_->winner;
            // If the others drop before a turn has been played, the count is 0 and the log says
            // turn 1.
            log_.declareTurn = std::max(1, board_->turnsPlayed());
        }
        if (BoardManager::match) {
            log_.standing = standingText(*BoardManager::match);
            log_.match = eng::Prefs::global().getInt64(PrefKeys::VariantMatchId);
        }
    }
    // Each seat adds exactly one entry, 0 if nobody is found there, so the points of seat n stay
    // at index n - 1.
    for (int seat = 1; seat <= board_->seats(); ++seat) {
        if (BoardManager::variant)
            log_.points.push_back(board_->countedPoints(seat));
        else if (user_ && seat == user_->playerID)
            log_.points.push_back(user_->points);
        else if (const Opponent* o = board_->opponent(seat))
            log_.points.push_back(o->handPoints());
        else
            log_.points.push_back(0);
    }
    if (ScoreBoard::instance) log_.chips = ScoreBoard::instance->chips;
    onSettled.raise(log_);
    if (saveInDataDir) saveDir = gameLogDir();
    if (saveDir.empty()) return;
    // The game goes on whatever happens to its log. The settlement is one transaction of the
    // store: the log is on the device before it commits, its name is in it, and the log takes
    // that name once it has committed (a stop in between is finished at the next start).
    std::string path;
    try {
        path = writeGameLogAside(saveDir, log_);
    } catch (const std::exception& e) {
        eng::Log::write(std::string("Game log not written: ") + e.what());
        return;
    }
    if (path.empty()) {
        eng::Log::write("Game log not written to " + saveDir);
        return;
    }
    eng::Prefs& prefs = eng::Prefs::global();
    prefs.setString(PrefKeys::LastGameLog, std::filesystem::path(path).filename().string());
    const int keepLogs = keep;
    // The commit may come after the recorder is gone. The path and the count are therefore
    // captured by value, and savedPath_ is touched only while the node still exists.
    prefs.afterCommit([this, path, keepLogs, self = eng::NodeRef(&node())] {
        const bool shown = publishGameLog(path, keepLogs);
        if (!shown) eng::Log::write("Game log not written to " + path);
        if (self) savedPath_ = shown ? path : std::string();
    });
}

}  // namespace rummy
