#pragma once
// The simulated ad network's creatives, drawn on top of every scene: the banner strip where the
// banner was placed, and the full-screen interstitial (a close control after its count-down) or
// rewarded video (a progress bar to the reward, a close control at any time).
//
// While a full-screen ad shows it covers the app as another activity would on a phone: the game
// goes to the background (its frames stop stepping it and only the ad takes taps) and comes back
// through the foreground path when the ad closes.
//
// Script paths: "Advertising/Banner", "Advertising/FullScreen", "Advertising/FullScreen/Close".
#include <optional>
#include <vector>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "platform/ad_network.h"

namespace eng {
class Engine;
}

namespace rummy {

class AdScreen final : public eng::Behaviour {
  public:
    explicit AdScreen(platform::AdNetwork& network) : net_(network) {}

  protected:
    void update() override;
    void onDestroy() override;

  private:
    void buildBanner(const platform::AdNetwork::VisibleBanner& b);
    void openFullScreen(const platform::AdNetwork::Shown& s);
    void closeFullScreen();
    void refresh(const platform::AdNetwork::Shown& s);

    platform::AdNetwork& net_;
    eng::Node* banner_ = nullptr;
    platform::AdNetwork::AdId bannerId_ = 0;
    eng::Node* full_ = nullptr;
    platform::AdNetwork::AdId fullId_ = 0;
    eng::Label* status_ = nullptr;
    eng::Node* fill_ = nullptr;
    eng::Node* close_ = nullptr;
    eng::Label* closeIn_ = nullptr;
    std::vector<eng::Subscription> subs_;
};

// The part of the screen the banner covers while one shows (logical units, y up).
struct ScreenBox {
    float left = 0, bottom = 0, right = 0, top = 0;
};
std::optional<ScreenBox> bannerBox();

// The run's advertising: the manager and its creatives, kept across scenes.
void addAdvertising(eng::Engine& engine);

}  // namespace rummy
