#pragma once
// Keeps the log of the game on the table as it is played (game_log.h): the deal once it lies
// open and every turn as the match ends it (its draw and throw), both read off the match's
// model, the player's own draws, groups, discards and declaration as the hand makes them, and
// the result at settlement, when the log is written.
// Added by the game scene after the match and the hand; a failure to write the log is one log
// line and nothing more.
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_log.h"
#include "engine/components.h"
#include "engine/event.h"

namespace rummy {

class BoardManager;
class User;

class GameRecorder final : public eng::Behaviour {
  public:
    // What the game scene hands over before the first frame: every random stream's state as the
    // scene was being built (empty: the seed alone replays the game), the folder the log is kept
    // in at settlement (empty: none) and how many logs it keeps.
    std::vector<std::uint64_t> streams;
    // A prepared deal (--hand, or a replay of one), top first: the streams alone do not deal it.
    std::vector<std::string> dealt;
    std::string saveDir;
    // Or the data folder's games/, found only when the log is written: a simulated game
    // never makes the player's data folder.
    bool saveInDataDir = false;
    int keep = 50;

    // The log so far; complete once settled().
    const GameLog& log() const { return log_; }
    bool settled() const { return settled_; }
    // Where the log was written; empty when it was not (no folder asked for, or it failed).
    const std::string& savedPath() const { return savedPath_; }
    // Raised at settlement with the finished log, before it is written.
    eng::Event<const GameLog&> onSettled;

  protected:
    void awake() override;
    void update() override;

  private:
    void recordDeal();
    void turnEnded();
    void playerMoved(char what);
    void dropped(int seat);
    void settle();
    int elapsedMs(double since) const;

    BoardManager* board_ = nullptr;
    User* user_ = nullptr;
    eng::Subscription turnSub_, settledSub_, moveSub_, dropSub_;
    GameLog log_;
    GameLogHumanTurn turn_;  // the player's turn being played
    bool dealt_ = false, settled_ = false, playerTurn_ = false;
    int mover_ = 0;
    double turnStart_ = 0, declaredAt_ = 0;
    std::int64_t purseAtStart_ = 0;
    std::string savedPath_;
};

// The player's groups left to right as the log writes them; cards in no group come last, one a
// group.
std::vector<std::vector<std::string>> playerGroups(const User& user);

}  // namespace rummy
