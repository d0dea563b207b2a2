#pragma once
// The round result: the chips of every seat (each loser pays points x stake, the winner takes
// the total), the human's purse change, one row per player with the hand as it was left, the
// winner's ring and, for a win by the human, the games won, the winner display and the
// achievement steps.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/components.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "rules/match_rules.h"
#include "rules/variants.h"

namespace rummy {

class ScoreItem : public eng::Behaviour {
  public:
    static constexpr float kGroupScale = 0.6f;
    // The widest a hand may be drawn in its row, between the name and the points.
    static constexpr float kMaxHandWidth = 440;
    // How much higher the player's own hand sits in its row, for the verdicts under it.
    static constexpr float kVerdictRoom = 4;

    eng::Picture* userPic = nullptr;
    eng::Label* userName = nullptr;
    eng::Node* cards = nullptr;  // receives the player's card holder
    eng::Label* points = nullptr;
    eng::Label* chips = nullptr;
    eng::Node* outerRing = nullptr;
    eng::Vec3 grpSize{kGroupScale, kGroupScale, kGroupScale};

    // Fills the row for a seat: avatar, name, the hand moved in, points, the winner's ring.
    void setScore(int playerId);
};

class ScoreBoard : public eng::Behaviour {
  public:
    static ScoreBoard* instance;
    static constexpr float kWinnerSeconds = 2.0f;
    static constexpr int kMaxRows = 4;  // rows share the height of `content`

    eng::Node* scoreBoard = nullptr;
    eng::Node* content = nullptr;
    eng::Node* nextRound = nullptr;
    eng::Node* userWinnerAnimation = nullptr;
    std::vector<std::int64_t> chips;  // index = seat - 1
    // A pool or deals match after this hand (set with the chips), for the match's next step.
    std::optional<MatchStanding> matchAfter;
    // Keeps the match after the hand in the store, or pays its prize at its end.
    void storeMatch(const VariantRules& rules, int humanSeat);
    // The score row template: a new row under `content`.
    std::function<ScoreItem*(eng::Node& content)> rowTemplate;

    void ShowScoreBoard();
    void calculateChips();
    eng::Routine ShowWinnerAnimation();
    void UpdateAchievements(int points);
    // The human's purse change of this game (0 until calculateChips).
    long long purseChange() const { return purseChange_; }
    // The purse the game left (a game played back: the purse it left then); -1 when unknown.
    std::int64_t purseAfter() const { return purseAfter_; }
    // The human lost more than the purse held, so the purse was emptied rather than charged in
    // full (a big purse whose stored amount merely rounds is not this).
    bool lossCapped() const { return lossCapped_; }

  protected:
    void awake() override;
    void start() override;  // the scene's parts are known from here on
    void onDestroy() override;

  private:
    eng::Subscription nextSub_;
    long long purseChange_ = 0;
    std::int64_t purseAfter_ = -1;
    bool lossCapped_ = false;
    Settlement settlement_;
};

}  // namespace rummy
