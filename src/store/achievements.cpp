/*
 * Reads, changes and rewrites goal records held as JSON text in the preferences. Increment() and
 * Decrement() both go through change(), which lets changeRecord() update the stored string and
 * then tells the boards if a record was written. An increment may also reach the matching daily
 * quest, depending on the drawn list.
 */
#include "store/achievements.h"

#include <charconv>
#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "store/user_prefs.h"

namespace rummy {
namespace {
// Lets a member be a string or a bare value: "7" and 7 both give the text 7.
std::string memberText(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// Changes one record; true when it changed.
bool changeRecord(const std::string& id, bool up) {
    eng::Prefs& prefs = eng::Prefs::global();
    const std::string text = prefs.getString(id);
    eng::Log::write(id + " : " + text);
    if (text.empty()) return false;  // a goal without a record does not count
    auto rec = parseGoalRecord(text);
    if (!rec) {
        eng::Log::write("Could not read the progress of " + id + ": " + text);
        return false;
    }
    if (up) {
        // Stops at INT_MAX because adding one more would be signed overflow.
        if (rec->count < INT_MAX) rec->count += 1;
    } else {
        // A count of 25 becomes 15 and a count of 7 becomes 0.
        rec->count = rec->count < 10 ? 0 : rec->count - 10;
        rec->claimed = false;
    }
    const std::string out = formatGoalRecord(*rec);
    prefs.setString(id, out);
    eng::Log::write(id + " : " + out);
    return true;
}

void change(const std::string& id, bool up) {
    bool changed = changeRecord(id, up);
    const std::string quest = std::string(kDailyQuestPrefix) + id;
    // Raising "won250" also tries "Daily.won250"; an id already carrying the prefix is not
    // prefixed twice. The call stands left of the || so that the quest is written even when the
    // achievement already changed.
    if (up && !id.starts_with(kDailyQuestPrefix) && isDrawnQuest(quest))
        changed = changeRecord(quest, up) || changed;
    // The boards are told once, after both records are stored, so a rebuild sees the two new
    // counts together.
    if (!changed) return;
    if (AchievementInterface::onAchievementsChanged) AchievementInterface::onAchievementsChanged();
    if (AchievementInterface::onQuestsChanged) AchievementInterface::onQuestsChanged();
}
}  // namespace

bool isDrawnQuest(std::string_view questId) {
    const std::string list = eng::Prefs::global().getString(PrefKeys::QuestDrawn);
    std::string_view rest = list;
    while (!rest.empty()) {
        // The last entry has no comma after it, so the search result is capped at the remaining
        // length. Whole entries are compared: "Daily.won25" does not match "Daily.won250".
        const size_t comma = std::min(rest.find(','), rest.size());
        if (rest.substr(0, comma) == questId) return true;
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return false;
}

std::optional<GoalRecord> parseGoalRecord(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("progress")) return std::nullopt;
    const std::string p = memberText(j["progress"]);
    GoalRecord r;
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), r.count);
    // The whole text must be consumed, so "12x", " 5" and "+5" are refused, as is 4000000000,
    // which does not fit an int.
    if (p.empty() || ec != std::errc() || end != p.data() + p.size()) return std::nullopt;
    r.claimed = !(j.contains("isClaimed") && memberText(j["isClaimed"]) == "False");
    return r;
}

std::string formatGoalRecord(const GoalRecord& r) {
    return "{\"progress\":\"" + std::to_string(r.count) + "\",\"isClaimed\":\"" +
           (r.claimed ? "True" : "False") + "\"}";
}

void AchievementInterface::Increment(const std::string& id) {
    change(id, true);
}
void AchievementInterface::Decrement(const std::string& id) {
    change(id, false);
}

}  // namespace rummy
