#pragma once
// Goal progress records and the one entry by which play advances a goal.
//
// A record is the preference string under the goal's id: {"progress":"N","isClaimed":"True"},
// both members strings, in that order, without spaces. A goal never shown has no record, and
// advancing it does nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rummy {

struct GoalRecord {
    int count = 0;
    bool claimed = false;
};

// Parses a record; nothing when it is not an object with a decimal `progress` that fits 32 bits.
// The goal counts as claimed unless `isClaimed` is exactly "False".
std::optional<GoalRecord> parseGoalRecord(const std::string& text);
std::string formatGoalRecord(const GoalRecord& r);

// A daily quest follows an id play raises under this prefix ("Daily.won250"): each Increment
// advances both, so the new day's reset of a quest never takes progress off the achievement.
// The quest's record counts only while it is one of today's drawn quests (PrefKeys::QuestDrawn):
// a quest that was not drawn must not gather a count that a later day's draw finds complete.
inline constexpr std::string_view kDailyQuestPrefix = "Daily.";

// Whether a daily quest id ("Daily.won250") is among today's drawn quests.
bool isDrawnQuest(std::string_view questId);

class AchievementInterface {
  public:
    // Adds one to the goal's count (held at 2^31 - 1), keeping its claimed flag; the daily quest
    // of the same id too while it is drawn.
    static void Increment(const std::string& id);
    // Takes ten off the count (not below 0) and makes the goal claimable again.
    static void Decrement(const std::string& id);
    // The boards of the main menu rebuild themselves through these when they exist.
    static inline std::function<void()> onAchievementsChanged;
    static inline std::function<void()> onQuestsChanged;
};

}  // namespace rummy
