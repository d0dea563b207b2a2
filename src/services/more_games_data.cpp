/*
 * Fetches the promoted apps and the advertising switch as two JSON answers and applies them to the
 * running game. The free functions build the request addresses and turn remote text into checked
 * values, giving nothing or a shortened list for bad input. The manager first asks whether there
 * is a network, asking again after a wait while there is none, and then starts two independent
 * request routines. Each one stores its answer in a member and starts a setup routine that reads
 * it from there, so the member must be set before that routine starts.
 */
#include "services/more_games_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "platform/http.h"
#include "platform/json_nesting.h"
#include "platform/network_status.h"
#include "platform/store_page.h"
#include "platform/web_settings.h"
#include "services/admanager.h"
#include "store/storage_handler.h"

namespace rummy {

using Json = nlohmann::ordered_json;

namespace catalogue {
namespace {

// At most nine digits may follow the optional '-', so the std::stoi in integer() cannot overflow:
// 999999999 is below 2147483647. A lone "-" is refused because nothing is left after the sign.
bool isDigits(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Query values are settings, but an '&' or a space in one must not change the query.
std::string queryValue(std::string_view v) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : v) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The high and low halves of the byte each pick one hex digit: '&' is 0x26, so 2 and 6
            // give "%26".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> endpointQuery() {
    const auto& s = platform::WebSettings::get();
    if (!s.catalogueSet()) return std::nullopt;
    std::string u = s.catalogue.url();
    // Either way the address holds a '?' from here on, which is why the address builders below can
    // append their own parameter with a plain '&'.
    u += u.find('?') == std::string::npos ? '?' : '&';
    return u + "id=" + queryValue(s.catalogueDocument) +
           "&apId=" + queryValue(s.catalogueAppNumber);
}

// A body nested too deep to copy or save safely is no answer (discarded, as text that is not
// JSON).
Json parseAnswer(std::string_view body) {
    // The nesting is measured on the raw text, before the parser builds anything from it. The last
    // argument of parse() turns exceptions off, so both kinds of failure arrive as a discarded
    // value, and the callers' single is_object() test catches them.
    if (!platform::jsonNestsWithin(body)) return Json(Json::value_t::discarded);
    return Json::parse(body.begin(), body.end(), nullptr, false);
}

}  // namespace

std::optional<Json> recordsOf(std::string_view body) {
    // Tested before parsing, so an oversized body costs no parsing work.
    if (body.size() > kMaxBodyBytes) return std::nullopt;
    Json j = parseAnswer(body);
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("records");
    if (it == j.end() || !it->is_array()) return std::nullopt;
    return *it;
}

std::optional<std::string> text(const Json& element, const char* member) {
    if (!element.is_object()) return std::nullopt;
    auto it = element.find(member);
    if (it == element.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    // Booleans, null, arrays and nested objects count as a missing member.
    return std::nullopt;
}

std::optional<int> integer(const Json& element, const char* member) {
    if (!element.is_object()) return std::nullopt;
    auto it = element.find(member);
    if (it == element.end()) return std::nullopt;
    // The unsigned test has to come first, since is_number_integer() is true for unsigned values
    // as well.
    if (it->is_number_unsigned()) {  // read as signed, the largest would wrap to -1
        const auto v = it->get<std::uint64_t>();
        if (v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (isDigits(s)) return std::stoi(s);
    }
    // A number with a fraction part, even 1.0, is stored as floating point and ends here with
    // nothing.
    return std::nullopt;
}

PromotionList readPromotionList(const Json& records, std::string_view ownPackage) {
    PromotionList out;
    if (!records.is_array()) {
        out.complete = false;
        return out;
    }
    for (const Json& element : records) {
        auto name = text(element, MoreGamesDataManager::AppName);
        auto package = text(element, MoreGamesDataManager::PackageName);
        auto image = text(element, MoreGamesDataManager::Image);
        if (!name || !package || !image) {
            out.complete = false;
            return out;
        }
        // Skipped only after all three members were read, so an incomplete element for this very
        // app still ends the reading.
        if (*package == ownPackage) continue;
        out.entries.push_back({*name, *package, *image});
    }
    return out;
}

std::optional<bool> readAdSwitch(const Json& records) {
    std::optional<bool> on;
    if (!records.is_array()) return on;
    for (const Json& element : records) {
        Record r;
        auto name = text(element, MoreGamesDataManager::AppName);
        auto package = text(element, MoreGamesDataManager::PackageName);
        auto image = text(element, MoreGamesDataManager::Image);
        auto ads = integer(element, MoreGamesDataManager::Ads);
        auto version = integer(element, MoreGamesDataManager::Virsion);
        auto p = integer(element, MoreGamesDataManager::adp);
        auto id = integer(element, MoreGamesDataManager::aid);
        // Returning `on` keeps what earlier elements decided. With "Ads" of 1, then 0, then an
        // element lacking "aid", the loop stores true, then false, and returns false here. A first
        // element that is incomplete gives nothing.
        if (!name || !package || !image || !ads || !version || !p || !id) return on;
        r.Ads = *ads;
        on = r.Ads == 1;
    }
    return on;
}

bool isPackageIdentifier(std::string_view s) {
    if (s.empty() || s.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    // The bound is inclusive so that a trailing dot is caught: for "a." the second round starts at
    // 2, finds an empty part and refuses it. Without a trailing dot, start ends one past the size
    // and the loop stops.
    while (start <= s.size()) {
        size_t end = s.find('.', start);
        if (end == std::string_view::npos) end = s.size();
        std::string_view part = s.substr(start, end - start);
        if (part.empty() || !std::isalpha(static_cast<unsigned char>(part.front()))) return false;
        for (unsigned char c : part)
            if (!std::isalnum(c) && c != '_') return false;
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

std::optional<std::string> storeAddressOf(std::string_view packageName) {
    if (!isPackageIdentifier(packageName)) return std::nullopt;
    return platform::storePageAddress(packageName);
}

bool isIconAddress(std::string_view url) {
    return platform::WebAddress::parse(std::string(url)).has_value();
}

std::string iconCacheFile(std::string_view appName) {
    // A file name holds 255 bytes, and every non-ASCII byte takes three: a Hindi name of 30
    // letters is past that. A long name keeps its start and ends in a digest of the whole text
    // ('~' is never in a safe name, so it cannot meet a short one).
    constexpr size_t kKept = 180;
    std::string safe = eng::Paths::safeFileName(appName);
    if (safe.size() > kKept) {
        // The digest covers the original name rather than the safe one, so long names that share
        // their first 180 safe bytes still get different files. The longest result is 3 + 180 + 1
        // + 16 + 4 = 204 bytes, within the 255.
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a
        for (unsigned char c : appName) h = (h ^ c) * 1099511628211ull;
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(h));
        safe = safe.substr(0, kKept) + "~" + digest;
    }
    return eng::Paths::inDataDir("app" + safe + ".png");
}

eng::ImageLimits iconLimits() {
    eng::ImageLimits l;
    l.maxFileBytes = 4u << 20;
    // The limit is on the area, 1024 × 1024 = 1048576 pixels.
    l.maxPixels = std::int64_t(kMaxIconSide) * kMaxIconSide;
    return l;
}

std::optional<std::string> promotionListUrl(int listNumber) {
    auto base = endpointQuery();
    if (!base) return std::nullopt;
    return *base + "&rf=" + std::to_string(listNumber);
}

std::optional<std::string> adSettingsUrl() {
    auto base = endpointQuery();
    if (!base) return std::nullopt;
    return *base + "&tId=1";
}

}  // namespace catalogue

namespace {

// Sends one GET under the catalogue's own body cap and waits for its answer.
eng::Routine fetch(std::string url, size_t maxBody, platform::HttpResponse* out) {
    // `out` must stay alive until the answer is in. The callers pass a local of their own routine,
    // which is suspended on this one meanwhile.
    platform::HttpRequest request;
    request.url = std::move(url);
    platform::HttpLimits limits = platform::WebSettings::get().limits;
    // The smaller cap wins, so the web settings can tighten the catalogue's limit but not raise
    // it.
    limits.maxBodyBytes = std::min(limits.maxBodyBytes, maxBody);
    request.limits = limits;
    platform::HttpCall call = platform::Http::send(std::move(request));
    auto answered = [&call] { return call.done(); };
    co_await eng::until(answered);  // no clock: it waits on the answer
    *out = call.response();
}

}  // namespace

std::function<bool()> MoreGamesDataManager::deviceHasNetwork = [] {
    return platform::deviceHasNetwork();
};

void MoreGamesDataManager::awake() {
    if (Instance && Instance != this) {
        duplicate_ = true;
        eng::destroy(&node());
        return;
    }
    Instance = this;
    eng::Engine& engine = eng::Engine::current();
    // Only an object directly under the scene root is carried over to the next scene; one placed
    // deeper keeps its parent and shares its fate.
    if (node().parent() == &engine.sceneRoot()) engine.dontDestroyOnLoad(&node());
}

void MoreGamesDataManager::onDestroy() {
    // A duplicate is destroyed too, and must not clear the pointer to the first manager.
    if (Instance == this) Instance = nullptr;
}

void addMoreGamesDataManager(eng::Node& root) {
    if (MoreGamesDataManager::Instance) return;
    root.addChild(MoreGamesDataManager::kObjectName)->add<MoreGamesDataManager>();
}

std::string MoreGamesDataManager::ownPackage() {
    return platform::appPackageId();
}

void MoreGamesDataManager::start() {
    if (started_ || duplicate_) return;
    started_ = true;
    const int list = Selectlink == SelectAPIs::Api1 ? 1 : 2;
    // Both addresses have to be in place before CallInternetAvailable(), which would otherwise
    // open the gate, send nothing and not try again.
    url = catalogue::promotionListUrl(list).value_or("");
    url2 = catalogue::adSettingsUrl().value_or("");
    CallInternetAvailable();
}

void MoreGamesDataManager::update() {
    icons.pump();
    // retryPending_ allows one waiting routine at a time; without it every offline frame would
    // start another.
    if (isNetAvialable || retryPending_ || duplicate_) return;
    retryPending_ = true;
    startRoutine(gateRetry());
}

eng::Routine MoreGamesDataManager::gateRetry() {
    co_await eng::seconds(kGateRetrySeconds);  // game time
    // Cleared before asking, so if the device is still offline the next update() can start a new
    // wait.
    retryPending_ = false;
    CallInternetAvailable();
}

bool MoreGamesDataManager::CallInternetAvailable() {
    if (isNetAvialable) return true;
    // An unset function counts as no network, so the gate stays closed.
    if (!deviceHasNetwork || !deviceHasNetwork()) return false;
    // Set before the requests start. Later calls return at the top, so the two requests go out at
    // most once for this manager, whether or not they succeed.
    isNetAvialable = true;
    // With no catalogue endpoint set the catalogue is off: nothing is asked for.
    if (url2.empty() || url.empty()) return isNetAvialable;
    startRoutine(GetRequestad());
    startRoutine(GetRequest());
    return isNetAvialable;
}

eng::Routine MoreGamesDataManager::GetRequest() {
    platform::HttpResponse r;
    co_await fetch(url, catalogue::kMaxBodyBytes, &r);
    if (r.failed()) {
        eng::Log::write("Error: " + r.errorText());
        co_return;
    }
    Json j = catalogue::parseAnswer(r.body);
    if (!j.is_object()) {
        eng::Log::write("Error: the catalogue's answer is not a JSON object");
        co_return;
    }
    appData = std::move(j);
    startRoutine(SetupGames());
}

eng::Routine MoreGamesDataManager::GetRequestad() {
    platform::HttpResponse r;
    co_await fetch(url2, catalogue::kMaxBodyBytes, &r);
    if (r.failed()) {
        eng::Log::write("Error: " + r.errorText());
        co_return;
    }
    Json j = catalogue::parseAnswer(r.body);
    if (!j.is_object()) {
        eng::Log::write("Error: the ad settings' answer is not a JSON object");
        co_return;
    }
    adData = std::move(j);
    startRoutine(SetupGamesad());
}

eng::Routine MoreGamesDataManager::SetupGames() {
    co_await eng::seconds(0.1f);  // game time
    auto it = appData.find(records);
    if (it == appData.end() || !it->is_array()) co_return;  // nothing saved, nothing changes
    // The array is saved as received, before this app's own entry is left out and before the cut
    // to kMaxEntries.
    StorageUtilities::StorageHandler().SaveData(*it, kSavedFile);
    auto list = catalogue::readPromotionList(*it, ownPackage());
    // The cut comes after filtering, so this app's own entry does not use up one of the 48 places.
    if (list.entries.size() > kMaxEntries) list.entries.resize(kMaxEntries);
    moreApps = std::move(list.entries);
    if (!list.complete) co_return;  // entries so far stay; no icons for this answer
    icons.reset(moreApps, true);
    icons.want(0, kIconsAhead);
}

eng::Routine MoreGamesDataManager::SetupGamesad() {
    co_await eng::nextFrame();
    auto it = adData.find(records);
    if (it == adData.end() || !it->is_array()) co_return;
    // When the reader gives nothing, Adsenabled keeps its value; a switch that was read as off is
    // a present false and is applied.
    if (auto on = catalogue::readAdSwitch(*it)) Admanager::Instance->Adsenabled = *on;
}

}  // namespace rummy
