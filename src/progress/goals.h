#pragma once
// The two boards of goals: the achievements board and the daily-quest board, each a list of
// rows. The rows and boards here are the plain model (store records, counts, claims); the
// panels in the main menu mirror them (progress/goal_panels.h).
#include <functional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "progress/goals_data.h"
#include "store/achievements.h"

namespace rummy {
namespace AchievementSystem {

struct Achievement {
    int id = 0;
    std::string nameId;
    std::string name;
    std::string description;
    int reward = 0;
    int condition = 1;
    int progress = 0;  // not used: a row keeps its own count
    bool isDone = false;
    std::string icon;
    int arg = 0;
};

Achievement fromSpec(const GoalSpec& s);

}  // namespace AchievementSystem

using AchievementSystem::Achievement;

// Where a claim's coins go: the one purse code, and the menu's coin burst.
struct GoalPorts {
    // Adds coins to the purse and refreshes the coin labels.
    static inline std::function<void(long long)> payCoins;
    static inline std::function<void()> coinBurst;
    static void PayCoins(long long amount);
    static void CoinBurst();
};

// One row of a board.
class AchievemetItem {
  public:
    enum class ButtonLook { Locked, Ready, Claimed };

    Achievement* achivemet = nullptr;
    int id = 0;
    std::string nameId;
    int reward = 0;
    int progress = 0;
    bool isDone = false;
    bool isClaimed = true;
    // What the row shows.
    std::string conditionText;  // "count/target"
    ButtonLook look = ButtonLook::Locked;

    void setUpAchivement();
    void claimAchivement();
    bool claimPressable() const { return look == ButtonLook::Ready; }

    void saveValue(const std::string& key, int value);
    void saveValue(int key, int value) { saveValue(std::to_string(key), value); }
    static std::string getValueFromId(const std::string& key);
    static std::string getValueFromId(int key) { return getValueFromId(std::to_string(key)); }
};

// The achievements board: its goals and their rows.
class AchievementBoard : public AchievementInterface {
  public:
    static inline AchievementBoard* instance = nullptr;
    std::vector<Achievement> achivement;
    std::vector<AchievemetItem> rows;
    bool shown = false;
    // Called after the rows are rebuilt, so a panel can mirror them.
    std::function<void()> onRowsChanged;

    AchievementBoard();  // the goals of the built-in file
    virtual ~AchievementBoard();
    AchievementBoard(const AchievementBoard&) = delete;
    AchievementBoard& operator=(const AchievementBoard&) = delete;

    void SetUpAchivement();
    void OnClose() { shown = !shown; }
    // Integer-keyed twins for on-screen controls: the key is the decimal text of `id`.
    void increment(int id);
    void decrement(int id);

  protected:
    explicit AchievementBoard(std::vector<Achievement> goals);
    void rebuild(std::vector<Achievement>& goals);
};

// The daily-quest board: three goals of the pool drawn each new day.
class DailyQuest : public AchievementBoard {
  public:
    static inline DailyQuest* instance = nullptr;
    static constexpr const char* QuestList = "QuestList";
    static constexpr const char* LastDayQuest = "LastDayQuest";
    std::vector<Achievement> TodayQuest;
    bool isNewDay = false;

    DailyQuest();  // the pool of the built-in file
    explicit DailyQuest(std::vector<Achievement> pool);
    ~DailyQuest() override;

    // The daily cycle, run when the menu is entered: `dayOfMonth` of the local clock, the draw
    // on `rng` (the menus' stream).
    void Start(int dayOfMonth, eng::RandomStream& rng);
    bool CheckDate(int dayOfMonth);
    void FetchQuest(eng::RandomStream& rng);
    void ResetDailyQuest();
    // Reads "QuestList"; false (and nothing added) when it is not three different positions of
    // the pool.
    bool GetQuestList();
    void SetUpQuest();
    void UpdateQuest() { SetUpQuest(); }

  private:
    // Writes today's quests' ids under PrefKeys::QuestDrawn: only their records count.
    void markDrawn() const;
};

}  // namespace rummy
