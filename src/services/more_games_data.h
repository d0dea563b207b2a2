#pragma once
// The cross-promotion catalogue: the other apps of the publisher (name, store package, icon
// address) and the advertising switch, both fetched from the catalogue endpoint at start.
//
// The plain readers below take the remote text apart; `MoreGamesDataManager` sends the two
// requests once the device has a network, saves the promotion list as "App_Data", keeps the
// entries (this app's own package left out), loads their icons through a file cache and sets
// `Adsenabled` of the advertising manager. With no catalogue endpoint set, nothing is sent.
//
// Everything here comes from outside: a body of the wrong shape or too long changes nothing,
// at most kMaxEntries entries are kept, icon file names are made safe, icons are fetched over
// http or https only, for the entries on show, and decoded off the main thread under the icon
// budget, and a package name must look like a package identifier to become a store address.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "services/catalogue_icons.h"

namespace rummy {

// One promotion entry.
struct MoreAppsGameData {
    std::string App_Name;
    std::string Package_Name;
    std::string Image;  // the icon's web address
    bool operator==(const MoreAppsGameData&) const = default;
};

// One ad-settings element; read in full, only `Ads` is used.
struct Record {
    std::string AppName, PackageName, Image;
    int Ads = 0, Virsion = 0, adp = 0, aid = 0;
};

namespace catalogue {

// A longer body is not a catalogue (the lists are a few kilobytes).
inline constexpr size_t kMaxBodyBytes = 1u << 20;
// Icons are small pictures; a larger one is refused before decoding.
inline constexpr int kMaxIconSide = 1024;
// The limits every icon is decoded under, downloaded or cached.
eng::ImageLimits iconLimits();

// The "records" array of a catalogue answer; nothing when the body is too long, not JSON, not
// an object, or has no "records" array.
std::optional<nlohmann::ordered_json> recordsOf(std::string_view body);

// A member read as text: a string as it is, a number as its decimal text.
std::optional<std::string> text(const nlohmann::ordered_json& element, const char* member);
// A member read as an integer: a JSON integer, or a string of digits (an optional '-').
std::optional<int> integer(const nlohmann::ordered_json& element, const char* member);

// The entries of a promotion list, in order, without `ownPackage`. `complete` is false when an
// element lacked one of its members: the reading stopped there, keeping what came before it.
struct PromotionList {
    std::vector<MoreAppsGameData> entries;
    bool complete = true;
};
PromotionList readPromotionList(const nlohmann::ordered_json& records, std::string_view ownPackage);

// The advertising switch the ad settings leave: the last element's "Ads" == 1. An element
// lacking a member, or with a number that is not one, stops the reading: the value set by the
// elements before it holds (nothing when none did).
std::optional<bool> readAdSwitch(const nlohmann::ordered_json& records);

// A store package identifier: two or more dot-separated parts, each a letter then letters,
// digits or '_' (at most 255 characters in all).
bool isPackageIdentifier(std::string_view s);
// The store address of a remote package name; nothing when it is not a package identifier.
std::optional<std::string> storeAddressOf(std::string_view packageName);
// An address the icon download may follow: http or https only.
bool isIconAddress(std::string_view url);

// The icon cache file of an entry named `appName`: the data folder + "/app" + name + ".png",
// the name made safe first (same text, same file; no separator, so it stays in the folder; a long
// one shortened to fit a file name, with a digest of the whole).
std::string iconCacheFile(std::string_view appName);

// The two request addresses; nothing when no catalogue endpoint is set.
std::optional<std::string> promotionListUrl(int listNumber);
std::optional<std::string> adSettingsUrl();

}  // namespace catalogue

// The run's catalogue owner, on the object "API-1". It keeps its object across scene loads; a
// second manager removes its own object and sends nothing, so `Instance` stays the first.
class MoreGamesDataManager : public eng::Behaviour {
  public:
    enum class SelectAPIs { Api1 = 0, Api2 = 1 };

    // The object's name; the exit popup finds the manager by it.
    static constexpr const char* kObjectName = "API-1";
    static inline MoreGamesDataManager* Instance = nullptr;

    // Member names of the catalogue's records.
    static constexpr const char* AppName = "App Name";
    static constexpr const char* PackageName = "Package Name";
    static constexpr const char* Image = "Image";
    static constexpr const char* records = "records";
    static constexpr const char* Ads = "Ads";
    static constexpr const char* Virsion = "Virsion";
    static constexpr const char* adp = "adp";
    static constexpr const char* aid = "aid";
    static constexpr const char* kSavedFile = "App_Data";

    // A catalogue longer than this lists its first entries only.
    static constexpr size_t kMaxEntries = 48;
    // Icons loaded ahead of the popup: its first page and the next.
    static constexpr size_t kIconsAhead = 8;

    std::vector<MoreAppsGameData> moreApps;
    // One slot per entry, empty until loaded, at the size shown (CatalogueIcons).
    std::vector<std::optional<eng::Image>> appIcons;
    CatalogueIcons icons{&appIcons};
    std::string url, url2;
    SelectAPIs Selectlink = SelectAPIs::Api1;
    bool isNetAvialable = false;
    nlohmann::ordered_json appData, adData;

    // Whether the device has a network connection, asked by the gate (platform/network_status.h,
    // faked by RUMMY_NETWORK and the script's `network on|off`).
    static std::function<bool()> deviceHasNetwork;
    // How long an offline device waits before asking again (game time).
    static constexpr float kGateRetrySeconds = 5.f;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Starts both requests when the device has a network; returns `isNetAvialable`.
    bool CallInternetAvailable();
    // This app's package identifier, left out of the entries.
    static std::string ownPackage();

  private:
    eng::Routine GetRequest();
    eng::Routine GetRequestad();
    eng::Routine SetupGames();
    eng::Routine SetupGamesad();
    eng::Routine gateRetry();

    bool retryPending_ = false;
    bool started_ = false;
    bool duplicate_ = false;  // a second manager: its object is going
};

// Makes the run's "API-1" under `root` (the loading scene's), unless one exists.
void addMoreGamesDataManager(eng::Node& root);

}  // namespace rummy
