/*
 * Runs three independent request paths of the same shape: a public method builds the JSON body and
 * starts its send routine, which awaits postJson and logs the outcome. postJson is the one place
 * that talks to the network, and it fills a response owned by the waiting routine. The answer
 * texts are turned into log lines by plain functions that touch no state, so the helper objects
 * share nothing but their static instance pointers.
 */
#include "services/player_records.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/http.h"
#include "platform/json_nesting.h"
#include "platform/web_settings.h"

namespace rummy {
namespace {

using Json = nlohmann::ordered_json;

// A stored name or id that is not valid UTF-8 still makes a valid body.
std::string compact(const Json& j) {
    // Indent -1 gives a single line and the false keeps non-ASCII text as UTF-8. With the
    // library's default strict handler an invalid byte would throw here; replace puts U+FFFD in
    // its place.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Sends one POST with a JSON body and waits for its answer. Ending the routine (its object
// destroyed, the scene left) cancels the request.
eng::Routine postJson(std::string url, std::string body, platform::HttpResponse* out) {
    // The body is moved into the request below, so the observer needs its own copy.
    const std::string sentBody = body;
    platform::HttpCall call =
        platform::Http::post(url, std::move(body), {{"Content-Type", "application/json"}});
    // The lambda refers to a local of this coroutine, which stays alive in the suspended frame
    // while the wait polls it.
    auto answered = [&call] { return call.done(); };
    co_await eng::until(answered);
    *out = call.response();
    // This runs before the awaiting send resumes, and for failed requests too. The out pointer is
    // valid because it points into that send's frame, which is suspended until this routine ends.
    if (PlayerRecordsObserver::onAnswer) PlayerRecordsObserver::onAnswer(url, sentBody, *out);
}

}  // namespace

std::string DatabaseHelper::SERVER() {
    return platform::WebSettings::get().records.url();
}
std::string DatabaseHelper::ADDPLAYER() {
    return SERVER() + "/gameaddplayer";
}
std::string DatabaseHelper::GETPLAYER() {
    return SERVER() + "/gamegetplayer";
}
std::string DatabaseHelper::UPDATEPLAYER() {
    return SERVER() + "/gameupdateplayer";
}

PlayerData PlayerData::fromPrefs() {
    const eng::Prefs& prefs = eng::Prefs::global();
    PlayerData d;
    d.NAME = prefs.getString("playerName");
    d.FBID = prefs.getString("fbID");
    d.EMAIL = prefs.getString("email");
    return d;
}

std::string PlayerData::toJson() const {
    // The ordered JSON type keeps insertion order, so the order of these assignments is the order
    // of the fields sent.
    Json j;
    j["GAME"] = GAME;
    j["NAME"] = NAME;
    j["FBID"] = FBID;
    j["EMAIL"] = EMAIL;
    return compact(j);
}

std::string fbIdJson(const std::string& fbId) {
    Json j;
    j["FBID"] = fbId;
    return compact(j);
}

std::vector<std::string> registrationAnswer(const std::string& body) {
    // The match is exact: "Exist" gives "Updating User", while "exist" or "Exist" with a trailing
    // newline gives "User Registered".
    return {"Result: " + body, body == "Exist" ? "Updating User" : "User Registered"};
}

std::vector<std::string> lookupAnswer(const std::string& body) {
    if (body.empty()) return {};
    std::vector<std::string> lines{"Got PLayer All Data" + body};
    if (body == "Error") {
        lines.push_back("Ther was internal server error !!!");
        return lines;
    }
    // Anything but a JSON array ends the lookup without effect.
    const Json records = platform::jsonNestsWithin(body) ? Json::parse(body, nullptr, false)
                                                         : Json(Json::value_t::discarded);
    // The nesting check comes first, so a body nested too deeply never reaches the parser, and a
    // parse error yields a discarded value instead of an exception. For example, [ {"a": 1} ] adds
    // the line [{"a":1}], while {"a": 1} adds nothing beyond the raw text.
    if (!records.is_discarded() && records.is_array()) lines.push_back(compact(records));
    return lines;
}

AddDataHelper* AddDataHelper::instance = nullptr;
GetDataHelper* GetDataHelper::instance = nullptr;
UpdateDataHelper* UpdateDataHelper::instance = nullptr;

void AddDataHelper::onDestroy() {
    // A newer object may have taken the pointer since, and destroying an older one must not clear
    // it.
    if (instance == this) instance = nullptr;
}
void GetDataHelper::onDestroy() {
    if (instance == this) instance = nullptr;
}
void UpdateDataHelper::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AddDataHelper::AddNewPlayer() {
    eng::Log::write("AddNewPlayer");
    // The preferences are read now, so a change made while the request is out does not affect it.
    startRoutine(send(PlayerData::fromPrefs().toJson()));
}

eng::Routine AddDataHelper::send(std::string body) {
    platform::HttpResponse r;
    co_await postJson(DatabaseHelper::ADDPLAYER(), std::move(body), &r);
    if (r.failed()) {
        eng::Log::write(r.errorText());
        co_return;
    }
    for (const std::string& line : registrationAnswer(r.body)) eng::Log::write(line);
}

void GetDataHelper::GetPlayerAllData(std::string fb_id) {
    eng::Log::write("GetPlayerAllData");
    startRoutine(send(fbIdJson(fb_id)));
}

eng::Routine GetDataHelper::send(std::string body) {
    platform::HttpResponse r;
    co_await postJson(DatabaseHelper::GETPLAYER(), std::move(body), &r);
    if (r.failed()) {
        eng::Log::write(r.errorText());
        co_return;
    }
    for (const std::string& line : lookupAnswer(r.body)) eng::Log::write(line);
}

void UpdateDataHelper::UpdatePlayer() {
    eng::Log::write("UpdatePlayer");
    startRoutine(send(PlayerData::fromPrefs().toJson()));
}

eng::Routine UpdateDataHelper::send(std::string body) {
    platform::HttpResponse r;
    co_await postJson(DatabaseHelper::UPDATEPLAYER(), std::move(body), &r);
    if (r.failed()) {
        eng::Log::write(r.errorText());
        co_return;
    }
    eng::Log::write("Result: " + r.body);
}

}  // namespace rummy
