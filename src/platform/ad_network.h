#pragma once
// The advertising network as the game sees it: banners, interstitials and rewarded videos, each
// created for one ad-unit identifier, loaded, shown and destroyed. Every notification (loaded,
// failed to load, opening, closed, failed to show, earned reward) arrives later than the call
// that caused it, on the main thread, when the network is pumped once a frame.
//
// On the desktop the network is simulated: nothing is fetched. How each unit behaves is a
// setting (AdNetworkSettings), so tests and scripts can make any identifier fail:
//
//   RUMMY_ADS="unit-a:fail;unit-b:fill=0;unit-c:delay=2;*:showfail"
//
// Each entry is a unit identifier (or * for every unit not named) and its words: `fail` (every
// load fails), `fill=F` (a share F in [0,1] of loads finds an ad; 0 never fills), `delay=S`
// (seconds a load takes), `showfail` (every show fails). RUMMY_AD_CLOSE_AFTER and
// RUMMY_AD_VIDEO_SECONDS set the interstitial's count-down and the video's length.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rummy::platform {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, FailedToShow, EarnedReward };
const char* adEventName(AdEvent e);

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdSize { Banner, SmartBanner };

struct AdUnitBehaviour {
    double fill = 1;           // share of loads that find an ad
    float loadSeconds = 0.5f;  // how long a load takes
    bool failLoad = false;     // the network answers every load with an error
    bool failShow = false;     // a loaded ad cannot be shown
};

struct AdNetworkSettings {
    AdUnitBehaviour defaults;
    std::map<std::string, AdUnitBehaviour> units;
    float closeAfterSeconds = 3;  // the interstitial's close control appears after this
    float videoSeconds = 6;       // a rewarded video runs this long to earn its reward

    const AdUnitBehaviour& unit(const std::string& id) const;
    // Reads the entries described above; false (and a message) when one cannot be read.
    bool parse(const std::string& spec, std::string* error = nullptr);
    using Lookup = std::function<const char*(const char*)>;
    static AdNetworkSettings fromEnvironment(const Lookup& env);
};

class AdNetwork {
  public:
    using AdId = int;  // 0 is no ad
    using Listener = std::function<void(AdEvent, const std::string& error)>;
    using AdapterStates = std::vector<std::pair<std::string, std::string>>;

    // The network of this run, with the environment's settings.
    static AdNetwork& get();
    AdNetwork() = default;
    explicit AdNetwork(AdNetworkSettings s) : settings_(std::move(s)) {}

    AdNetworkSettings& settings() { return settings_; }

    // Starts the network; `done` is told each mediation adapter and its state at a later pump.
    void initialize(std::function<void(const AdapterStates&)> done);
    bool initialized() const { return initialized_; }

    AdId create(AdFormat format, const std::string& unitId, Listener listener,
                AdSize size = AdSize::Banner, AdPosition position = AdPosition::TopRight);
    void load(AdId ad);
    bool isLoaded(AdId ad) const;
    // A loaded interstitial or video takes the screen; a loaded banner becomes visible again.
    void show(AdId ad);
    void hide(AdId ad);
    void destroy(AdId ad);

    // Time passes: due notifications are delivered, the shown ad counts down.
    void pump(float seconds);

    // --- what is on the screen (the creatives' view reads it)
    struct Shown {
        AdId id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        float elapsed = 0;      // seconds on screen
        bool rewarded = false;  // the video has run to its end
    };
    // The full-screen ad on the screen, if any.
    const Shown* fullScreen() const { return fullScreen_ ? &*fullScreen_ : nullptr; }
    // True when the close control of the full-screen ad can be used.
    bool canClose() const;
    // The player closes the full-screen ad (the close control); ignored while it cannot close.
    void close();
    // The banner on the screen: its unit and position, or nothing.
    struct VisibleBanner {
        AdId id;
        std::string unitId;
        AdSize size;
        AdPosition position;
    };
    std::optional<VisibleBanner> visibleBanner() const;
    // Ads created and not destroyed (tests).
    size_t liveAds() const { return ads_.size(); }
    // Loads started so far, each as its unit identifier (tests and logs).
    const std::vector<std::string>& loadsStarted() const { return loads_; }

  private:
    struct Ad {
        AdFormat format;
        std::string unitId;
        Listener listener;
        AdSize size;
        AdPosition position;
        bool loading = false, loaded = false, visible = false, used = false;
        uint64_t loadSerial = 0;
    };
    struct Pending {
        double at;
        AdId id;
        AdEvent event;
        std::string error;
        uint64_t loadSerial;  // 0 for notices not tied to one load
    };
    void post(double at, AdId id, AdEvent e, std::string error = {}, uint64_t serial = 0);
    bool fills(const std::string& unitId);

    AdNetworkSettings settings_;
    std::map<AdId, Ad> ads_;
    std::vector<Pending> pending_;
    std::optional<Shown> fullScreen_;
    std::function<void(const AdapterStates&)> initDone_;
    std::map<std::string, double> fillCredit_;
    std::vector<std::string> loads_;
    AdId nextId_ = 1;
    uint64_t nextSerial_ = 1;
    double now_ = 0;
    bool initialized_ = false, initPending_ = false;
};

}  // namespace rummy::platform
