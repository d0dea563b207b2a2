/*
 * Reads the goals' JSON text into GoalsData and stops at the first fault, leaving its message in
 * `error`. parseGoalsData takes both goal lists through parseGoals, which checks each entry by
 * itself, then compares the lists with raisedGoalIds and reads the prizes last, so nothing half
 * read comes out. goalsData runs this once on the built-in text; with RUMMY_GOALS_CHECK_ONLY
 * defined, that text and its two accessors are left out and the parser stands alone.
 */
#include "progress/goals_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log.h"
#include "rules/match_rules.h"
#include "services/localization_manager.h"

#ifndef RUMMY_GOALS_CHECK_ONLY
#include "progress/goals_data_json.h"
#endif

namespace rummy {
namespace {
using nlohmann::json;

// The lookup asks for English only, so it says nothing about the other languages.
bool isKey(const std::string& key) {
    return LocalizationManager::Find(BuiltInLocalizationTable(), key, "English") !=
           LocalizationManager::kNotFound;
}

// contains() comes first because operator[] on a const json must not be given a missing key.
bool isText(const json& o, const char* m) {
    return o.contains(m) && o[m].is_string();
}
// True for 10 but not for 10.0, which is read as a floating-point number.
bool isInt(const json& o, const char* m) {
    return o.contains(m) && o[m].is_number_integer();
}

template <size_t N>
bool oneOf(const std::string& s, const char* const (&list)[N]) {
    return std::any_of(std::begin(list), std::end(list), [&](const char* x) { return s == x; });
}

// `ids` belongs to the caller and gathers nameIds over several calls, so a nameId used in one list
// is refused in the next.
std::optional<std::vector<GoalSpec>> parseGoals(const json& doc, const char* list,
                                                std::set<std::string>& ids, std::string& error) {
    if (!doc.contains(list) || !doc[list].is_array()) {
        error = std::string("needs an array \"") + list + "\"";
        return std::nullopt;
    }
    std::vector<GoalSpec> out;
    for (size_t i = 0; i < doc[list].size(); ++i) {
        const json& g = doc[list][i];
        const std::string where = std::string(list) + " " + std::to_string(i + 1) + ": ";
        // The types are settled here because the get calls below throw on a wrong one.
        if (!g.is_object() || !isInt(g, "id") || !isText(g, "nameId") || !isText(g, "name") ||
            !isText(g, "description") || !isInt(g, "condition") || !isInt(g, "reward") ||
            !isText(g, "icon") || (g.contains("arg") && !g["arg"].is_number_integer())) {
            error = where +
                    "needs a whole number id, condition and reward, texts nameId, name, "
                    "description and icon, and an optional whole number arg";
            return std::nullopt;
        }
        GoalSpec s;
        s.id = g["id"].get<int>();
        s.nameId = g["nameId"].get<std::string>();
        s.name = g["name"].get<std::string>();
        s.description = g["description"].get<std::string>();
        s.icon = g["icon"].get<std::string>();
        // Read wider than int so that the range check sees the true number: 3000000000 is refused
        // below instead of being cut to fit.
        const auto cond = g["condition"].get<long long>();
        const auto reward = g["reward"].get<long long>();
        s.arg = g.contains("arg") ? g["arg"].get<int>() : 0;
        // insert().second is false when the set already holds the id, so one call both tests and
        // records it.
        if (s.nameId.empty() || !ids.insert(s.nameId).second) {
            error = where + "the id '" + s.nameId + "' is empty or used twice";
            return std::nullopt;
        }
        for (const std::string* k : {&s.name, &s.description})
            if (!isKey(*k)) {
                error = where + "'" + *k + "' is not a key of the screen texts";
                return std::nullopt;
            }
        if (cond < 1 || cond > 100000 || reward < 0 || reward > 10000000) {
            error = where + "condition must be 1 to 100000 and reward 0 to 10000000";
            return std::nullopt;
        }
        if (!oneOf(s.icon, kGoalIcons)) {
            error = where + "unknown icon '" + s.icon + "'";
            return std::nullopt;
        }
        s.condition = static_cast<int>(cond);
        s.reward = static_cast<int>(reward);
        out.push_back(std::move(s));
    }
    return out;
}
}  // namespace

// Spelling and case must match the nameIds in the JSON exactly. An id added here makes
// parseGoalsData fail until the achievements board has an entry for it.
std::vector<std::string> raisedGoalIds() {
    std::vector<std::string> ids;
    for (const auto& [stake, id] : stakeAchievementIds()) ids.emplace_back(id);
    for (const char* id : {"won250", "welcome", "Spiner", "DailyVideo", "video", "DailyReward",
                           "reward", "PoolWinner", "DealsWinner"})
        ids.emplace_back(id);
    return ids;
}

std::optional<GoalsData> parseGoalsData(std::string_view text, std::string& error) {
    // No callback and no exceptions: malformed text yields a discarded value, caught by the next
    // line, instead of a throw.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    GoalsData d;
    std::set<std::string> ids;
    auto board = parseGoals(doc, "achievements", ids, error);
    if (!board) return std::nullopt;
    auto daily = parseGoals(doc, "daily", ids, error);
    if (!daily) return std::nullopt;
    d.achievements = std::move(*board);
    d.daily = std::move(*daily);
    const std::vector<std::string> raised = raisedGoalIds();
    // The two loops check both directions: each raised id has a board entry, and each board entry
    // is raised. As nameIds are unique, the board ends up with one entry per raised id, in the
    // file's order.
    for (const std::string& id : raised)
        if (std::none_of(d.achievements.begin(), d.achievements.end(),
                         [&](const GoalSpec& g) { return g.nameId == id; })) {
            error = "the achievements board lacks '" + id + "', which play raises";
            return std::nullopt;
        }
    for (const GoalSpec& g : d.achievements)
        if (std::find(raised.begin(), raised.end(), g.nameId) == raised.end()) {
            error = "achievement '" + g.nameId + "' is not an id play raises";
            return std::nullopt;
        }
    if (d.daily.size() < kMinDailyQuests) {
        error = "the daily pool needs at least " + std::to_string(kMinDailyQuests) + " quests";
        return std::nullopt;
    }
    for (const GoalSpec& g : d.daily) {
        const std::string_view id = g.nameId;
        // For an id shorter than the prefix, substr(0, n) gives the whole id, which differs, so
        // the test ends before the second substr, which would throw when starting past the end.
        if (id.substr(0, kDailyPrefix.size()) != kDailyPrefix ||
            std::find(raised.begin(), raised.end(), id.substr(kDailyPrefix.size())) ==
                raised.end()) {
            error = "daily quest '" + g.nameId + "' must be '" + std::string(kDailyPrefix) +
                    "' and an id play raises";
            return std::nullopt;
        }
    }
    if (!doc.contains("prizes") || !doc["prizes"].is_array() ||
        doc["prizes"].size() != kCalendarDays) {
        error = "needs an array \"prizes\" of " + std::to_string(kCalendarDays) + " prizes";
        return std::nullopt;
    }
    // The exact size was checked above, so every index is present.
    for (size_t i = 0; i < kCalendarDays; ++i) {
        const json& p = doc["prizes"][i];
        const std::string where = "prize " + std::to_string(i + 1) + ": ";
        if (!p.is_object() || !isText(p, "unit") || !isInt(p, "reward") || !isText(p, "icon")) {
            error = where + "needs a text unit and icon and a whole number reward";
            return std::nullopt;
        }
        PrizeSpec s{p["unit"].get<std::string>(), 0, p["icon"].get<std::string>()};
        const auto amount = p["reward"].get<long long>();
        if (!isKey(s.unit) || !oneOf(s.icon, kPrizeIcons) || amount < 0 || amount > 10000000) {
            error = where +
                    "unit must be a key of the screen texts, icon a known one and reward "
                    "0 to 10000000";
            return std::nullopt;
        }
        s.reward = static_cast<int>(amount);
        d.prizes.push_back(std::move(s));
    }
    return d;
}

#ifndef RUMMY_GOALS_CHECK_ONLY
std::string_view goalsDataJson() {
    return kGoalsJson;
}

// The local static is filled on the first call and shared by later ones. A fault is logged that
// one time and the parse is not tried again, so callers must cope with empty lists.
const GoalsData& goalsData() {
    static const GoalsData data = [] {
        std::string error;
        auto parsed = parseGoalsData(goalsDataJson(), error);
        if (!parsed) {
            eng::Log::write("goals.json: " + error);
            return GoalsData{};
        }
        return std::move(*parsed);
    }();
    return data;
}
#endif

}  // namespace rummy
