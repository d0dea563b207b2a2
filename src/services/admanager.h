#pragma once
// The advertising manager as the rest of the game calls it. Until the ad network is wired in,
// this stand-in shows nothing: advertising is off (`Adsenabled` false) and every call is only
// noted, in order, so the callers' behaviour can be checked.
#include <functional>
#include <string>
#include <vector>

namespace rummy {

class Admanager {
  public:
    enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
    enum class AdSize { Banner, SmartBanner };
    using Callback = std::function<void()>;

    // Never null: the stand-in, until a real manager takes its place.
    static Admanager* Instance;

    bool Adsenabled = false;
    AdPosition bannerpos = AdPosition::Top;
    AdSize bannersize = AdSize::Banner;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowInterstitial(Callback callback);
    void ShowSplashInterstitial(Callback callback);

    // What was asked, oldest first ("RequestBanner", "HideBanner", …).
    std::vector<std::string> calls;

  private:
    void note(const char* call);
};

}  // namespace rummy
