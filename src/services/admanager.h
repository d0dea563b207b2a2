#pragma once
// The advertising manager: the one object that talks to the ad network. It keeps a banner, an
// interstitial, a splash interstitial (once, after the loading screen) and a rewarded video,
// each with an ordered list of ad-unit identifiers it falls through when a load fails; the
// first identifier is the preferred one, so every successful load and every close goes back to
// it. It pays no reward: it raises `isrewarded`, and the caller that pays clears it.
//
// Callers check `Adsenabled` themselves before they ask for an ad. `Instance` is never null:
// until the manager of the run is created (the app makes it before the first scene, whichever
// that is) it is a dormant manager that contacts no network and only notes what it was asked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "platform/ad_network.h"
#include "platform/connectivity.h"

namespace rummy {

class Admanager {
  public:
    using AdPosition = platform::AdPosition;
    using AdSize = platform::AdSize;
    using AdId = platform::AdNetwork::AdId;
    using Callback = std::function<void()>;

    static Admanager* Instance;

    AdId _bannerView = 0;
    AdId _interstitialAd = 0;
    AdId _splashInterstitialAd = 0;
    AdId _rewardedAd = 0;
    int _bannerIndex = 0;
    int _splashInterstitialIndex = 0;
    int _interstitialIndex = 0;
    int _rewardedIndex = 0;
    AdPosition bannerpos = AdPosition::Top;
    AdSize bannersize = AdSize::Banner;
    std::vector<std::string> banner_id;
    std::vector<std::string> splash_interstitial_id;
    std::vector<std::string> interstitial_id;
    std::vector<std::string> rewareded_id;
    static inline bool _isNetAvailable = true;
    bool Adsenabled = true;
    Callback _interstitialcallback;
    Callback _splashinterstitialcallback;
    Callback _Rewardedcallback;
    bool isrewarded = false;

    // The texts the player and the log see.
    static constexpr const char* kNotReady = "Interstitial is not ready yet.";
    static constexpr const char* kNoVideo = "Rewarded Video not Available";

    // A manager on `network`; without one it is dormant (nothing is requested or shown).
    explicit Admanager(platform::AdNetwork* network = nullptr);
    ~Admanager();
    Admanager(const Admanager&) = delete;
    Admanager& operator=(const Admanager&) = delete;

    // The identifier lists of this build (assets/ads/ad_units.json).
    void useBuiltInUnits();

    // Creation: keeps the screen awake, switches the log off (unless `keepLog`), starts a
    // connectivity check, initialises the network and requests the splash interstitial.
    void create();
    // Once after creation: the interstitial and the rewarded video when the internet is up.
    void start();

    // Starts a new connectivity check and answers the last one that completed (true before any
    // has).
    bool isInternetAvailabel();

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowInterstitial(Callback callback);
    void ShowSplashInterstitial(Callback callback);
    void ShowRewardedvideo(Callback callback);
    void ShowAd(int i);

    bool dormant() const { return network_ == nullptr; }
    platform::AdNetwork* network() const { return network_; }
    // What was asked, oldest first ("RequestBanner", "ShowInterstitial", …): the recent calls.
    std::vector<std::string> calls;

    // The log stays on after creation (--verbose).
    static inline bool keepLog = false;
    // The manager of every run that has none of its own.
    static Admanager& dormantManager();

  private:
    void note(const char* call);
    void RequestInterstitial();
    void RequestSplashInterstitial();
    void RequestRewardedvedio();
    // A default request: no keywords, targeting or extras (what the network is given to load).
    void createAdRequest(AdId ad);
    void checkInternetConnection(std::function<void(bool)> action);
    AdId makeAd(platform::AdFormat format, const std::string& unit,
                void (Admanager::*handler)(platform::AdEvent, const std::string&));
    static int nextIndex(int index, const std::vector<std::string>& list);

    void onBannerEvent(platform::AdEvent e, const std::string& error);
    void onInterstitialEvent(platform::AdEvent e, const std::string& error);
    void onSplashEvent(platform::AdEvent e, const std::string& error);
    void onRewardedEvent(platform::AdEvent e, const std::string& error);

  public:
    // The handlers of the network's notifications, by kind.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& error);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleInterstitialAdLoaded();
    void HandleInterstitialAdFailedToLoad(const std::string& error);
    void HandleInterstitialAdOpening();
    void HandleInterstitialAdClosed();
    void HandleInterstitialAdFailedToShow(const std::string& error);
    void HandleSplashInterstitialAdLoaded();
    void HandleSplashInterstitialAdFailedToLoad(const std::string& error);
    void HandleSplashInterstitialAdOpening();
    void HandleSplashInterstitialAdClosed();
    void HandleSplashInterstitialAdFailedToShow(const std::string& error);
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToShow(const std::string& error);
    void HandleRewardedAdUserEarnedReward();

  private:
    platform::AdNetwork* network_ = nullptr;
    platform::ConnectivityCheck probe_;
    // What the connectivity answer was when create() started its check: start()'s first read
    // answers it, so a refusal that comes back at once does not cancel the start's requests.
    bool netAtCreate_ = true;
    // Handlers reach the manager through this cell, emptied when it goes, so a late
    // notification of a manager that is gone reaches nobody.
    std::shared_ptr<Admanager*> self_;
};

// The manager's object: creates the manager of the run on the ad network when it wakes (a
// second one removes its own object), keeps it across scene loads and pumps the network once a
// frame.
class AdmanagerObject final : public eng::Behaviour {
  public:
    static inline AdmanagerObject* instance = nullptr;
    Admanager& manager() { return *manager_; }

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    std::unique_ptr<Admanager> manager_;
};

// Adds the manager's object to the persistent objects of `engine`'s scenes, unless one exists.
void addAdmanager(eng::Node& parent);

}  // namespace rummy
