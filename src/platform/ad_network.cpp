/*
 * Simulates the advertising network on a clock that moves only in pump(). Calls such as load(),
 * show() and close() change the ad's record at once and queue a notice through post(); pump()
 * later hands the notices that are due to the listener given to create(). One full-screen ad at a
 * time is held in fullScreen_, while banners are only flags in ads_. The settings are looked up at
 * each load or show, so a change to them applies from the next call. Nothing here locks, so the
 * calls belong on one thread.
 */
#include "platform/ad_network.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace rummy::platform {

const char* adEventName(AdEvent e) {
    switch (e) {
        case AdEvent::Loaded:
            return "loaded";
        case AdEvent::FailedToLoad:
            return "failed to load";
        case AdEvent::Opening:
            return "opening";
        case AdEvent::Closed:
            return "closed";
        case AdEvent::FailedToShow:
            return "failed to show";
        case AdEvent::EarnedReward:
            return "earned reward";
    }
    return "?";
}

// A named unit's entry is complete by itself; the defaults are not merged into it here. The
// reference points into these settings, so a later parse() can change what it shows.
const AdUnitBehaviour& AdNetworkSettings::unit(const std::string& id) const {
    const auto it = units.find(id);
    return it == units.end() ? defaults : it->second;
}

namespace {
// The whole string must be a number from lo to hi: "0.5x" stops at the x and is refused. The range
// test is written as a negation so that NaN, which fails both comparisons, is refused too. On
// failure `out` keeps its value.
bool readNumber(const std::string& s, double lo, double hi, double& out) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}
}  // namespace

// Entries take effect as they are read, so a failure in the third leaves the first two applied. A
// caller that wants all or nothing parses into a copy, as fromEnvironment() does.
bool AdNetworkSettings::parse(const std::string& spec, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::stringstream entries(spec);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        if (entry.empty()) continue;
        const auto colon = entry.find(':');
        const std::string id = entry.substr(0, colon);
        if (id.empty()) return fail("an ad setting without a unit: '" + entry + "'");
        // A unit starts from the defaults as they stand at this point, so order matters: in
        // "*:showfail;a:fail" unit a gets both failures, in "a:fail;*:showfail" only the first.
        // Naming a unit again adds to its earlier entry.
        AdUnitBehaviour b = id == "*" ? defaults : unit(id);
        std::stringstream words(colon == std::string::npos ? "" : entry.substr(colon + 1));
        std::string w;
        // Words apply from left to right, and `ok` drops all before it, inherited defaults
        // included: "fail,ok,delay=2" changes only the delay. A number out of range, such as
        // fill=2, ends in the error branch like an unknown word.
        while (std::getline(words, w, ',')) {
            double v = 0;
            if (w == "fail")
                b.failLoad = true;
            else if (w == "showfail")
                b.failShow = true;
            else if (w == "ok")
                b = AdUnitBehaviour{};
            else if (w.rfind("fill=", 0) == 0 && readNumber(w.substr(5), 0, 1, v))
                b.fill = v;
            else if (w.rfind("delay=", 0) == 0 && readNumber(w.substr(6), 0, 3600, v))
                b.loadSeconds = static_cast<float>(v);
            else
                return fail("unknown ad setting '" + w + "' for '" + id + "'");
        }
        if (id == "*")
            defaults = b;
        else
            units[id] = b;
    }
    return true;
}

AdNetworkSettings AdNetworkSettings::fromEnvironment(const Lookup& env) {
    AdNetworkSettings s;
    double v = 0;
    // A value out of range is ignored: with 700 here the close delay stays at its default of 3
    // seconds.
    if (const char* c = env("RUMMY_AD_CLOSE_AFTER"); c && readNumber(c, 0, 600, v))
        s.closeAfterSeconds = static_cast<float>(v);
    if (const char* c = env("RUMMY_AD_VIDEO_SECONDS"); c && readNumber(c, 0.1, 600, v))
        s.videoSeconds = static_cast<float>(v);
    if (const char* c = env("RUMMY_ADS")) {
        std::string error;
        // The copy already carries the two durations read above, so they hold whether or not the
        // unit entries can be read.
        AdNetworkSettings parsed = s;
        // A setting that cannot be read leaves every unit behaving normally.
        if (parsed.parse(c, &error)) s = std::move(parsed);
    }
    return s;
}

AdNetwork& AdNetwork::get() {
    static AdNetwork network(
        AdNetworkSettings::fromEnvironment([](const char* n) { return std::getenv(n); }));
    return network;
}

void AdNetwork::initialize(std::function<void(const AdapterStates&)> done) {
    // True from this moment, although `done` is only called in the next pump.
    initialized_ = true;
    initDone_ = std::move(done);
    initPending_ = true;
}

AdNetwork::AdId AdNetwork::create(AdFormat format, const std::string& unitId, Listener listener,
                                  AdSize size, AdPosition position) {
    // Identifiers count up and are not reused, so a late notice cannot reach a different ad.
    const AdId id = nextId_++;
    ads_[id] = Ad{format, unitId, std::move(listener), size, position};
    return id;
}

bool AdNetwork::fills(const std::string& unitId) {
    // Spread the fill share evenly over the loads instead of drawing it: runs repeat exactly.
    double& credit = fillCredit_[unitId];
    // With fill 0.5 the credit goes 0.5, 1.0 and every second load finds an ad; with 0.3 it goes
    // 0.3, 0.6, 0.9, 1.2 and the fourth load is the first to fill, carrying 0.2 over.
    credit += settings_.unit(unitId).fill;
    // The small tolerance absorbs rounding: ten additions of 0.1 come to slightly less than 1, yet
    // the tenth load must fill.
    if (credit < 1 - 1e-9) return false;
    credit -= 1;
    return true;
}

void AdNetwork::load(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    const AdUnitBehaviour& b = settings_.unit(ad.unitId);
    ad.loading = true;
    ad.loaded = false;
    ad.used = false;
    ad.visible = false;
    // Loading again makes any unanswered earlier load stale: its notice carries the old serial,
    // and pump() drops it.
    ad.loadSerial = nextSerial_++;
    loads_.push_back(ad.unitId);
    const double at = now_ + b.loadSeconds;
    // The outcome is settled now and only its delivery waits. A unit set to fail does not reach
    // fills(), so its credit is unchanged.
    if (b.failLoad)
        post(at, id, AdEvent::FailedToLoad, "Network error: the request could not be completed",
             ad.loadSerial);
    else if (!fills(ad.unitId))
        post(at, id, AdEvent::FailedToLoad, "No fill: the network had no ad for this unit",
             ad.loadSerial);
    else
        post(at, id, AdEvent::Loaded, {}, ad.loadSerial);
}

bool AdNetwork::isLoaded(AdId id) const {
    const auto it = ads_.find(id);
    return it != ads_.end() && it->second.loaded && !it->second.used;
}

void AdNetwork::show(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    if (ad.format == AdFormat::Banner) {
        // A banner takes no part in the full-screen state, and showing one sends no notice.
        if (ad.loaded) ad.visible = true;
        return;
    }
    if (!isLoaded(id)) {
        post(now_, id, AdEvent::FailedToShow, "The ad has not loaded");
        return;
    }
    if (settings_.unit(ad.unitId).failShow) {
        // The failed attempt uses the ad up, so isLoaded() is false until another load succeeds.
        ad.used = true;
        post(now_, id, AdEvent::FailedToShow, "Internal error: the ad could not be shown");
        return;
    }
    // Here the ad is not marked used: it stays loaded and can be shown once the screen is free.
    if (fullScreen_) {
        post(now_, id, AdEvent::FailedToShow, "Another ad is already showing");
        return;
    }
    ad.used = true;
    fullScreen_ = Shown{id, ad.format, ad.unitId};
    post(now_, id, AdEvent::Opening);
}

void AdNetwork::hide(AdId id) {
    const auto it = ads_.find(id);
    if (it != ads_.end() && it->second.format == AdFormat::Banner) it->second.visible = false;
}

void AdNetwork::destroy(AdId id) {
    if (ads_.erase(id) == 0) return;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [id](const Pending& p) { return p.id == id; }),
                   pending_.end());
    // An ad destroyed while on screen just disappears; no Closed notice follows.
    if (fullScreen_ && fullScreen_->id == id) fullScreen_.reset();
}

bool AdNetwork::canClose() const {
    if (!fullScreen_) return false;
    // A video can be left at any time (paying nothing); an interstitial after its count-down.
    return fullScreen_->format == AdFormat::Rewarded ||
           fullScreen_->elapsed >= settings_.closeAfterSeconds;
}

void AdNetwork::close() {
    if (!canClose()) return;
    const AdId id = fullScreen_->id;
    // The screen is free before Closed is delivered, so a listener can show the next ad from
    // inside that notice.
    fullScreen_.reset();
    post(now_, id, AdEvent::Closed);
}

std::optional<AdNetwork::VisibleBanner> AdNetwork::visibleBanner() const {
    // The map is ordered by identifier, so of several visible banners the one created first is
    // reported.
    for (const auto& [id, ad] : ads_)
        if (ad.format == AdFormat::Banner && ad.visible)
            return VisibleBanner{id, ad.unitId, ad.size, ad.position};
    return std::nullopt;
}

void AdNetwork::post(double at, AdId id, AdEvent e, std::string error, uint64_t serial) {
    pending_.push_back({at, id, e, std::move(error), serial});
}

void AdNetwork::pump(float seconds) {
    now_ += std::max(seconds, 0.f);
    if (fullScreen_) {
        fullScreen_->elapsed += std::max(seconds, 0.f);
        if (fullScreen_->format == AdFormat::Rewarded && !fullScreen_->rewarded &&
            fullScreen_->elapsed >= settings_.videoSeconds) {
            fullScreen_->rewarded = true;
            // Posted before the due notices are sorted out below, so the reward goes out in this
            // same pump, ahead of a Closed that a later close() posts. The flag keeps it to one
            // reward per showing.
            post(now_, fullScreen_->id, AdEvent::EarnedReward);
        }
    }
    if (initPending_) {
        initPending_ = false;
        if (initDone_)
            initDone_({{"SimulatedNetworkAdapter", "Ready"}});
    }
    // Only what is due now, in the order it was posted; what a listener posts waits for the
    // next pump, so no notification ever arrives inside the call that caused it.
    std::vector<Pending> due, later;
    // The tolerance lets a notice through when summed frame times fall just short of its moment.
    for (auto& p : pending_) (p.at <= now_ + 1e-9 ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    for (auto& p : due) {
        // Looked up afresh for each notice, because an earlier listener in this loop may have
        // destroyed the ad; destroy() clears pending_ but cannot reach the local `due`.
        auto it = ads_.find(p.id);
        if (it == ads_.end()) continue;  // destroyed since
        Ad& ad = it->second;
        if (p.loadSerial && p.loadSerial != ad.loadSerial) continue;  // a newer load replaced it
        if (p.event == AdEvent::Loaded) {
            ad.loading = false;
            ad.loaded = true;
            // A loaded banner shows itself at its place.
            if (ad.format == AdFormat::Banner) ad.visible = true;
        } else if (p.event == AdEvent::FailedToLoad) {
            ad.loading = false;
        }
        const Listener listener = ad.listener;  // the listener may destroy the ad
        if (listener) listener(p.event, p.error);
    }
}

}  // namespace rummy::platform
