/*
 * Requests, shows and replaces the game's ads through platform::AdNetwork, holding one ad of each
 * kind as an id, with 0 for none. Each kind walks its own list of units: a failed load moves to
 * the next unit and requests again, and a successful one resets the index to the first. Network
 * events come back through the on...Event methods, and a callback stored by a show call runs when
 * its ad closes. AdmanagerObject owns the live manager, calls create and then start on it, and has
 * the network pumped by a frame service. Outside that object's life Admanager::Instance points to
 * a dormant manager.
 */
#include "services/admanager.h"

#include <cstdlib>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/system.h"
#include "services/localization_manager.h"
#include "services/toast.h"

namespace rummy {

using platform::AdEvent;
using platform::AdFormat;

namespace {
constexpr size_t kKeptCalls = 64;  // a long run asks thousands of times; the recent ones tell

// The ad-unit identifiers are deployment settings: these are the simulated network's, and
// RUMMY_<KIND>_IDS="a,b,c" replaces a list (an empty value leaves the kind never requested).
std::vector<std::string> unitList(const char* env, std::vector<std::string> builtIn) {
    const char* v = std::getenv(env);
    if (!v) return builtIn;
    std::vector<std::string> out;
    std::stringstream s(v);
    std::string id;
    // Empty parts are skipped, so "a,,b" gives two units; blanks around a name are kept as part of
    // it. Only a variable that is not set at all falls back to the built-in list.
    while (std::getline(s, id, ','))
        if (!id.empty()) out.push_back(id);
    return out;
}

void log(const std::string& line) {
    eng::Log::write(line);
}

// Registered as a frame service by AdmanagerObject::awake. It fetches the network on each call and
// holds no manager, so it does not depend on one being alive.
void pumpRunNetwork() {
    platform::AdNetwork::get().pump(eng::Time::unscaledDeltaTime());
}
}  // namespace

// Built on the first call, which lets the initialiser of Instance below use it whatever the order
// in which other statics are set up.
Admanager& Admanager::dormantManager() {
    static Admanager dormant;
    return dormant;
}

Admanager* Admanager::Instance = &Admanager::dormantManager();

// self_ is a shared cell with this manager's address. The event lambdas hold it weakly, and the
// destructor empties it, so a late event can tell that the manager is gone.
Admanager::Admanager(platform::AdNetwork* network)
    : network_(network), self_(std::make_shared<Admanager*>(this)) {
    // The dormant manager stands for advertising that is not there: callers show nothing.
    if (!network_) Adsenabled = false;
}

// The cell is emptied before the ads are destroyed, so an event raised during or after destroy
// finds no manager and is dropped.
Admanager::~Admanager() {
    *self_ = nullptr;
    if (network_)
        for (AdId ad : {_bannerView, _interstitialAd, _splashInterstitialAd, _rewardedAd})
            if (ad) network_->destroy(ad);
}

// Order matters within a list: requests start with the first unit, and the later ones are tried
// after failed loads.
void Admanager::useBuiltInUnits() {
    banner_id = unitList("RUMMY_BANNER_IDS", {"rummy-banner-main", "rummy-banner-backup"});
    splash_interstitial_id = unitList("RUMMY_SPLASH_INTERSTITIAL_IDS", {"rummy-splash-main"});
    interstitial_id = unitList("RUMMY_INTERSTITIAL_IDS",
                               {"rummy-interstitial-main", "rummy-interstitial-backup"});
    rewareded_id = unitList("RUMMY_REWARDED_IDS", {"rummy-reward-main", "rummy-reward-backup"});
}

// Keeps the latest 64 names: with 64 held, the next call pushes out the oldest. The methods that
// call this do so before any early return, so a request that came to nothing is recorded too.
void Admanager::note(const char* call) {
    if (calls.size() >= kKeptCalls) calls.erase(calls.begin());
    calls.emplace_back(call);
}

// The known connection state is saved before the new check starts, because start has to work with
// the earlier value. The splash interstitial is requested at once, without waiting for the check
// or for the adapters to report.
void Admanager::create() {
    eng::sdl::keepScreenAwake(true);
    // Nothing may depend on the log: it is off from here on, except for developers who asked.
    if (!keepLog) eng::Log::setEnabled(false);
    netAtCreate_ = _isNetAvailable;
    // The lambda captures nothing and writes a static flag, so a late answer touches no manager.
    checkInternetConnection([](bool up) { _isNetAvailable = up; });
    if (network_)
        network_->initialize([](const platform::AdNetwork::AdapterStates& states) {
            for (const auto& [adapter, state] : states)
                log("Adapter: " + adapter + " State: " + state);
        });
    RequestSplashInterstitial();
}

void Admanager::start() {
    // The read of the start comes before creation's check has answered (on a phone it always
    // does): its answer is what was known at creation, whenever the check came back here.
    isInternetAvailabel();
    // Without a known connection nothing is requested here. ShowInterstitial and ShowRewardedvideo
    // make up for it, as they request an ad when they find none loaded.
    if (netAtCreate_) {
        RequestInterstitial();
        RequestRewardedvedio();
    }
}

// Does not wait for an answer: it starts a new check and returns the flag as it stands, so a
// change of connection may show only in a later call.
bool Admanager::isInternetAvailabel() {
    // Switched off by the player: no connection from the first question on.
    if (!platform::connectionCheckOn()) _isNetAvailable = false;
    checkInternetConnection([](bool up) { _isNetAvailable = up; });
    return _isNetAvailable;
}

// When no check is started, `action` is dropped and never called, so a caller must not wait for
// it.
void Admanager::checkInternetConnection(std::function<void(bool)> action) {
    if (dormant() || !eng::Engine::hasCurrent()) return;
    if (probe_.pending()) return;  // one check in flight is enough
    probe_ = platform::ConnectivityCheck::start(platform::probeHttpUrl(), std::move(action));
}

// Two units give 0, 1, 0 and so on; an empty list or a single unit stays at 0.
int Admanager::nextIndex(int index, const std::vector<std::string>& list) {
    return index + 1 < static_cast<int>(list.size()) ? index + 1 : 0;
}

// Callers store the new id before loading. A failed load replaces whatever ad the member names, so
// the member must already name the new one when the event comes.
void Admanager::createAdRequest(AdId ad) {
    // The default request: no keywords, no targeting, no extras.
    network_->load(ad);
}

// Creates the ad but does not load it. Both tests in the lambda are needed: lock fails once the
// cell is freed, and the cell holds null once the destructor has begun. The handler is told the
// event but not the ad's id, so it works on the kind as a whole.
Admanager::AdId Admanager::makeAd(AdFormat format, const std::string& unit,
                                  void (Admanager::*handler)(AdEvent, const std::string&)) {
    std::weak_ptr<Admanager*> self = self_;
    return network_->create(
        format, unit,
        [self, handler](AdEvent e, const std::string& error) {
            const auto cell = self.lock();
            if (cell && *cell) ((*cell)->*handler)(e, error);
        },
        bannersize, bannerpos);
}

// --- requests

void Admanager::RequestBanner() {
    note("RequestBanner");
    if (dormant() || banner_id.empty()) return;
    // Replacing a banner goes through DestroyBanner, so it leaves that name in `calls` as well.
    if (_bannerView) DestroyBanner();
    // Guards the lookup below against an index left over from a longer list.
    if (_bannerIndex >= static_cast<int>(banner_id.size())) _bannerIndex = 0;
    _bannerView = makeAd(AdFormat::Banner, banner_id[_bannerIndex], &Admanager::onBannerEvent);
    createAdRequest(_bannerView);
}

// With no units it returns before touching the ad already held. Otherwise the old ad is destroyed
// even if it was loaded and not yet shown. The stored callback is left alone.
void Admanager::RequestInterstitial() {
    if (dormant() || interstitial_id.empty()) return;
    if (_interstitialIndex >= static_cast<int>(interstitial_id.size())) _interstitialIndex = 0;
    // The new interstitial takes the old one's place.
    if (_interstitialAd) network_->destroy(_interstitialAd);
    _interstitialAd = makeAd(AdFormat::Interstitial, interstitial_id[_interstitialIndex],
                             &Admanager::onInterstitialEvent);
    createAdRequest(_interstitialAd);
}

void Admanager::RequestSplashInterstitial() {
    if (dormant() || splash_interstitial_id.empty()) return;
    if (_splashInterstitialAd) {
        network_->destroy(_splashInterstitialAd);
        _splashInterstitialAd = 0;
    }
    if (_splashInterstitialIndex >= static_cast<int>(splash_interstitial_id.size()))
        _splashInterstitialIndex = 0;
    _splashInterstitialAd =
        makeAd(AdFormat::Interstitial, splash_interstitial_id[_splashInterstitialIndex],
               &Admanager::onSplashEvent);
    createAdRequest(_splashInterstitialAd);
}

// Replaces the ad only. isrewarded stays as it is, so a reward from the video just closed survives
// the request that follows it.
void Admanager::RequestRewardedvedio() {
    if (dormant() || rewareded_id.empty()) return;
    if (_rewardedIndex >= static_cast<int>(rewareded_id.size())) _rewardedIndex = 0;
    if (_rewardedAd) network_->destroy(_rewardedAd);
    _rewardedAd =
        makeAd(AdFormat::Rewarded, rewareded_id[_rewardedIndex], &Admanager::onRewardedEvent);
    createAdRequest(_rewardedAd);
}

// --- the banner

void Admanager::ShowBanner() {
    note("ShowBanner");
    // Unlike the full-screen kinds there is no isLoaded test, so show also reaches a banner that
    // is still loading.
    if (network_ && _bannerView) network_->show(_bannerView);
}

void Admanager::HideBanner() {
    note("HideBanner");
    if (network_ && _bannerView) network_->hide(_bannerView);
}

// The id is zeroed so that neither a second call nor the destructor destroys the same ad again.
void Admanager::DestroyBanner() {
    note("DestroyBanner");
    if (!network_ || !_bannerView) return;
    network_->destroy(_bannerView);
    _bannerView = 0;
}

// --- showing

void Admanager::ShowInterstitial(Callback callback) {
    note("ShowInterstitial");
    if (dormant()) return;
    if (!_interstitialAd || !network_->isLoaded(_interstitialAd)) {
        log(kNotReady);
        // Starts over from the first unit. An interstitial that is still loading is destroyed and
        // replaced by this request.
        _interstitialIndex = 0;
        RequestInterstitial();
        return;  // the callback is dropped
    }
    network_->show(_interstitialAd);
    // Runs when the ad closes; a failed show leaves it stored and does not run it.
    _interstitialcallback = std::move(callback);
}

// Same path as ShowInterstitial with its own ad, index and callback, so both kinds can be held
// side by side. With nothing loaded the callback is dropped, so the caller must not depend on it
// to carry on.
void Admanager::ShowSplashInterstitial(Callback callback) {
    note("ShowSplashInterstitial");
    if (dormant()) return;
    if (!_splashInterstitialAd || !network_->isLoaded(_splashInterstitialAd)) {
        log(kNotReady);
        _splashInterstitialIndex = 0;
        RequestSplashInterstitial();
        return;
    }
    network_->show(_splashInterstitialAd);
    _splashinterstitialcallback = std::move(callback);
}

// The only show call that tells the player when nothing is ready, and it does so for a dormant
// manager too. That is why dormant is asked again after the toast: the message is due, but there
// is nothing to request.
void Admanager::ShowRewardedvideo(Callback callback) {
    note("ShowRewardedvideo");
    if (dormant() || !_rewardedAd || !network_->isLoaded(_rewardedAd)) {
        log(kNotReady);
        Toast::ShowToast(LocalizationManager::Text("toast.no_video"), Toast::POSITION::BOTTOM,
                         Toast::LENGTH::MEDIUM);
        if (dormant()) return;
        _rewardedIndex = 0;
        RequestRewardedvedio();
        return;
    }
    // A reward earned in an earlier video and not yet paid stays raised.
    network_->show(_rewardedAd);
    _Rewardedcallback = std::move(callback);
}

// The argument is ignored. A successful show stores the empty callback over the one from an
// earlier video, so the outcome shows only in isrewarded.
void Admanager::ShowAd(int) {
    ShowRewardedvideo(nullptr);
}

// --- notifications

void Admanager::onBannerEvent(AdEvent e, const std::string& error) {
    switch (e) {
        case AdEvent::Loaded:
            HandleAdLoaded();
            break;
        case AdEvent::FailedToLoad:
            HandleAdFailedToLoad(error);
            break;
        case AdEvent::Opening:
            HandleAdOpened();
            break;
        case AdEvent::Closed:
            HandleAdClosed();
            break;
        // FailedToShow and EarnedReward end here; nothing handles them for a banner.
        default:
            break;
    }
}

void Admanager::onInterstitialEvent(AdEvent e, const std::string& error) {
    switch (e) {
        case AdEvent::Loaded:
            HandleInterstitialAdLoaded();
            break;
        case AdEvent::FailedToLoad:
            HandleInterstitialAdFailedToLoad(error);
            break;
        case AdEvent::Opening:
            HandleInterstitialAdOpening();
            break;
        case AdEvent::Closed:
            HandleInterstitialAdClosed();
            break;
        case AdEvent::FailedToShow:
            HandleInterstitialAdFailedToShow(error);
            break;
        default:
            break;
    }
}

void Admanager::onSplashEvent(AdEvent e, const std::string& error) {
    switch (e) {
        case AdEvent::Loaded:
            HandleSplashInterstitialAdLoaded();
            break;
        case AdEvent::FailedToLoad:
            HandleSplashInterstitialAdFailedToLoad(error);
            break;
        case AdEvent::Opening:
            HandleSplashInterstitialAdOpening();
            break;
        case AdEvent::Closed:
            HandleSplashInterstitialAdClosed();
            break;
        case AdEvent::FailedToShow:
            HandleSplashInterstitialAdFailedToShow(error);
            break;
        default:
            break;
    }
}

// The only dispatcher that passes on EarnedReward. It has no default label, so a compiler can warn
// when an event is added.
void Admanager::onRewardedEvent(AdEvent e, const std::string& error) {
    switch (e) {
        case AdEvent::Loaded:
            HandleRewardedAdLoaded();
            break;
        case AdEvent::FailedToLoad:
            HandleRewardedAdFailedToLoad(error);
            break;
        case AdEvent::Opening:
            HandleRewardedAdOpening();
            break;
        case AdEvent::Closed:
            HandleRewardedAdClosed();
            break;
        case AdEvent::FailedToShow:
            HandleRewardedAdFailedToShow(error);
            break;
        case AdEvent::EarnedReward:
            HandleRewardedAdUserEarnedReward();
            break;
    }
}

void Admanager::HandleAdLoaded() {
    log("HandleAdLoaded event received");
    _bannerIndex = 0;
}

// With two units, a failure at index 0 requests index 1, and a failure there goes back to 0.
// RequestBanner destroys the failed banner first. The error text only goes to the log.
void Admanager::HandleAdFailedToLoad(const std::string& error) {
    log("HandleFailedToReceiveAd event received with message: " + error);
    _bannerIndex = nextIndex(_bannerIndex, banner_id);
    RequestBanner();
}

void Admanager::HandleAdOpened() {
    log("HandleAdOpened event received");
}
void Admanager::HandleAdClosed() {
    log("HandleAdClosed event received");
}

void Admanager::HandleInterstitialAdLoaded() {
    log("HandleInterstitialAdLoaded event received");
    _interstitialIndex = 0;
}

// Runs inside the failed ad's own event, and RequestInterstitial destroys that ad, so nothing
// after the call may use it.
void Admanager::HandleInterstitialAdFailedToLoad(const std::string& error) {
    log("HandleInterstitialAdFailedToLoad event received with message: " + error);
    _interstitialIndex = nextIndex(_interstitialIndex, interstitial_id);
    RequestInterstitial();
}

void Admanager::HandleInterstitialAdOpening() {
    log("HandleInterstitialAdOpening event received");
}

// The next interstitial is requested before the callback runs, so a callback that deals with ads
// meets the new one and not the one just closed.
void Admanager::HandleInterstitialAdClosed() {
    log("HandleInterstitialAdClosed event received");
    _interstitialIndex = 0;
    RequestInterstitial();
    // Not cleared after it runs: the next successful show replaces it.
    if (_interstitialcallback) _interstitialcallback();
}

// The stored callback does not run here, unlike after a close; only a new interstitial is
// requested.
void Admanager::HandleInterstitialAdFailedToShow(const std::string& error) {
    log("HandleInterstitialAdFailedToShow event received with message: " + error);
    _interstitialIndex = 0;
    RequestInterstitial();
}

void Admanager::HandleSplashInterstitialAdLoaded() {
    log("HandleSplashInterstitialAdLoaded event received");
    _splashInterstitialIndex = 0;
}

// The built-in list has a single splash unit, so nextIndex stays at 0 and the same unit is asked
// again.
void Admanager::HandleSplashInterstitialAdFailedToLoad(const std::string& error) {
    log("HandleSplashInterstitialAdFailedToLoad event received with message: " + error);
    _splashInterstitialIndex = nextIndex(_splashInterstitialIndex, splash_interstitial_id);
    RequestSplashInterstitial();
}

void Admanager::HandleSplashInterstitialAdOpening() {}

// The closed ad's id stays in its member until the next request or the destructor destroys it.
void Admanager::HandleSplashInterstitialAdClosed() {
    log("HandleSplashInterstitialAdClosed event received");
    _splashInterstitialIndex = 0;
    // Shown once per start: no new request.
    if (_splashinterstitialcallback) _splashinterstitialcallback();
}

// A failed show is not followed by a request, unlike with the other two full-screen kinds. The
// next ShowSplashInterstitial that finds nothing loaded makes one.
void Admanager::HandleSplashInterstitialAdFailedToShow(const std::string& error) {
    log("HandleSplashInterstitialAdFailedToShow event received with message: " + error);
    _splashInterstitialIndex = 0;
}

void Admanager::HandleRewardedAdLoaded() {
    log("HandleRewardedAdLoaded event received");
    _rewardedIndex = 0;
}

void Admanager::HandleRewardedAdFailedToLoad(const std::string& error) {
    log("HandleRewardedAdFailedToLoad event received with message: " + error);
    _rewardedIndex = nextIndex(_rewardedIndex, rewareded_id);
    RequestRewardedvedio();
}

void Admanager::HandleRewardedAdOpening() {
    log("HandleRewardedAdOpening event received");
}

// The callback runs whether or not a reward was earned, so it has to look at isrewarded, which is
// neither read nor cleared here. It runs before the next request, so a video the callback requests
// itself is replaced by the one below.
void Admanager::HandleRewardedAdClosed() {
    log("HandleRewardedAdClosed event received");
    _rewardedIndex = 0;
    if (_Rewardedcallback) _Rewardedcallback();
    RequestRewardedvedio();
}

// The player sees the same toast as when no video was ready. The callback does not run, and an
// unpaid reward stays raised.
void Admanager::HandleRewardedAdFailedToShow(const std::string& error) {
    log("HandleRewardedAdFailedToShow event received with message: " + error);
    _rewardedIndex = 0;
    Toast::ShowToast(LocalizationManager::Text("toast.no_video"), Toast::POSITION::BOTTOM,
                     Toast::LENGTH::MEDIUM);
    RequestRewardedvedio();
}

// Raises a flag and pays nothing itself; paying and lowering the flag belong to the code that
// reads it.
void Admanager::HandleRewardedAdUserEarnedReward() {
    log("HandleRewardedAdUserEarnedReward event received");
    isrewarded = true;
}

// --- the manager's object

void AdmanagerObject::awake() {
    // An object that fails to claim the single place stops here with manager_ still null, which
    // start allows for.
    if (!eng::SingleInstance<AdmanagerObject>::claim(this)) return;
    eng::Engine& engine = eng::Engine::current();
    // Only a node directly under the scene root is marked to outlive scene loads; a nested one is
    // left as it is.
    if (node().parent() == &engine.sceneRoot()) engine.dontDestroyOnLoad(&node());
    manager_ = std::make_unique<Admanager>(&platform::AdNetwork::get());
    // The units and the enabled flag have to be set before create, which already makes the first
    // request.
    manager_->useBuiltInUnits();
    // Runs that are about something else (most tests) start with advertising off.
    if (const char* v = std::getenv("RUMMY_ADS_ENABLED"); v && std::string(v) == "0")
        manager_->Adsenabled = false;
    // Switched before create runs, so code reached from there already sees the live manager.
    Admanager::Instance = manager_.get();
    eng::Engine::addFrameService(&pumpRunNetwork);
    manager_->create();
}

void AdmanagerObject::start() {
    if (manager_) manager_->start();
}

// Only the object holding the claim cleans up, so the end of a duplicate leaves the live manager
// alone. Instance goes back to the dormant manager before reset destroys the live one, so it does
// not point at a dead object in between.
void AdmanagerObject::onDestroy() {
    if (instance != this) return;
    eng::SingleInstance<AdmanagerObject>::release(this);
    if (Admanager::Instance == manager_.get()) Admanager::Instance = &Admanager::dormantManager();
    manager_.reset();
}

// Once an instance exists, further calls add no second node.
void addAdmanager(eng::Node& parent) {
    if (AdmanagerObject::instance) return;
    parent.addChild("Admanager")->add<AdmanagerObject>();
}

}  // namespace rummy
