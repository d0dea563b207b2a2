#pragma once
// Plays the player's seat from a game's log: each recorded turn draws from the same pile, lays
// the hand in the same groups and throws the same card (or declares) after the same game time
// from the turn's start, and the show after another's declaration lays the same groups. The
// opponents play from the log's streams as they did, so the game comes out the same; where the
// table no longer allows a recorded move, the pilot notes the first such place in parted() and
// plays on as simply as it can (the drawn card thrown), so the game still ends.
#include <string>

#include "app/game_log.h"
#include "engine/components.h"
#include "engine/event.h"
#include "engine/routine.h"

namespace rummy {

class User;

class ReplayPilot final : public eng::Behaviour {
  public:
    explicit ReplayPilot(GameLog log) : log_(std::move(log)) {}

    const GameLog& log() const { return log_; }
    // The first recorded move the table did not allow, as one line; empty while all followed.
    const std::string& parted() const { return parted_; }

  protected:
    void start() override;
    void update() override;

  private:
    eng::Routine play();
    // Lays the hand in `groups`, regrouping the whole row in order when it lies otherwise;
    // false (noted) when the hand does not hold those cards.
    bool arrange(User& user, const std::vector<std::vector<std::string>>& groups);
    bool press(eng::Button* button, const char* what);
    void part(const std::string& why);
    // Game seconds left until `ms` after `since`.
    double until(double since, int ms) const;

    GameLog log_;
    std::string parted_;
    eng::Subscription turnSub_;
    double turnStart_ = 0, declaredAt_ = -1;
    bool playerTurn_ = false;
};

}  // namespace rummy
