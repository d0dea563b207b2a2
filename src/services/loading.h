#pragma once
// The loading screen of the first scene: a bar that starts at a random value in [0.1, 0.3],
// grows 0.005 a frame and, the first time it passes 0.7, hands over to the main menu after 5 s
// of game time (then the splash advertisement, when advertising is on). A connectivity check
// started with it greets the player, if it is answered before the screen is left.
#include <string>

#include "engine/node.h"
#include "engine/routine.h"
#include "platform/connectivity.h"

namespace rummy {

// The bar's rule, one call a frame.
struct LoadingBar {
    static constexpr float kStep = 0.005f;
    static constexpr float kHandOverAbove = 0.7f;
    static constexpr float kLowestStart = 0.1f, kHighestStart = 0.3f;

    float value = 0;
    bool done = false;  // the hand-over has started

    // One frame's growth (the bar stops at 1); true the one time the hand-over must start.
    bool advance();
};

// The bar's random start, on the menus' random stream.
float loadingStart();

class Loading final : public eng::Behaviour {
  public:
    static constexpr float kHandOverSeconds = 5;  // game time
    static constexpr const char* kWelcome = "Welcome to Rummy!";
    static constexpr const char* kNoInternet = "Check Your Internet Connection!";

    Loading() = default;
    // `fill` is the bar's fill, stretched from its left edge to value × fullWidth.
    Loading(eng::Node* fill, float fullWidth) : fill_(fill), fullWidth_(fullWidth) {}

    const LoadingBar& bar() const { return bar_; }
    bool done() const { return bar_.done; }
    bool probing() const { return check_.pending(); }

  protected:
    void awake() override;
    void start() override;
    void update() override;

  private:
    eng::Routine handOver();
    void show();
    LoadingBar bar_;
    platform::ConnectivityCheck check_;
    eng::Node* fill_ = nullptr;
    float fullWidth_ = 0, fillLeft_ = 0;
};

}  // namespace rummy
