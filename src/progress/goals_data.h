#pragma once
// The goals and the calendar's prizes, authored in assets/menu/goals.json, built into the program
// and checked when the program is built (a faulty file fails the build) and again when read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/achievements.h"

namespace rummy {

struct GoalSpec {
    int id = 0;
    std::string nameId;       // the id play raises; also the store key of its record
    std::string name;         // key of its title among the screen texts
    std::string description;  // key of its description; {0} takes `arg`
    int condition = 1;        // target count, 1 or more
    int reward = 0;           // coins paid on the claim
    std::string icon;         // one of kGoalIcons
    int arg = 0;              // the number the description shows (a stake), 0 when none
};

struct PrizeSpec {
    std::string unit;  // key of the label shown with or instead of the amount
    int reward = 0;    // coins, 0 or more
    std::string icon;  // one of kPrizeIcons
};

struct GoalsData {
    std::vector<GoalSpec> achievements;
    std::vector<GoalSpec> daily;
    std::vector<PrizeSpec> prizes;
};

inline constexpr const char* kGoalIcons[] = {"play",  "win",      "stake", "wheel",
                                             "video", "calendar", "week"};
inline constexpr const char* kPrizeIcons[] = {"coins", "chest"};
inline constexpr std::string_view kDailyPrefix = kDailyQuestPrefix;
inline constexpr size_t kMinDailyQuests = 8;
inline constexpr size_t kCalendarDays = 7;

// Every id the program raises (the stake ids, "won250", "welcome", ...).
std::vector<std::string> raisedGoalIds();

// The file's text; nothing, with `error` naming the first fault, when an id is missing, repeated
// or unknown, a text key is not among the screen texts, a number is out of range, the daily pool
// is smaller than kMinDailyQuests or there are not kCalendarDays prizes.
std::optional<GoalsData> parseGoalsData(std::string_view json, std::string& error);

// The built-in file (empty lists, with the fault logged, should it be faulty).
const GoalsData& goalsData();
std::string_view goalsDataJson();

}  // namespace rummy
