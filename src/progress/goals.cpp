/*
 * Turns goal records in the store into board rows, pays claimed rewards and draws the daily
 * quests. A goal's count and claim live in the store under its nameId, and rows are rebuilt from
 * those records. DailyQuest reuses the same row code on three goals picked from its pool. Both
 * boards hook themselves to a change callback, through which the rows of the live board can be
 * refreshed.
 */
#include "progress/goals.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "engine/log.h"
#include "engine/prefs.h"
#include "store/purse.h"
#include "store/user_prefs.h"

namespace rummy {
namespace AchievementSystem {
Achievement fromSpec(const GoalSpec& s) {
    Achievement a;
    a.id = s.id;
    a.nameId = s.nameId;
    a.name = s.name;
    a.description = s.description;
    a.reward = s.reward;
    a.condition = s.condition;
    a.icon = s.icon;
    a.arg = s.arg;
    return a;
}
}  // namespace AchievementSystem

namespace {
std::vector<Achievement> fromSpecs(const std::vector<GoalSpec>& specs) {
    std::vector<Achievement> out;
    for (const GoalSpec& s : specs) out.push_back(AchievementSystem::fromSpec(s));
    return out;
}
}  // namespace

void GoalPorts::PayCoins(long long amount) {
    if (payCoins) {
        payCoins(amount);
        return;
    }
    // The one place goals and prizes change the purse; the profile shows it on the coin labels.
    Purse::add(amount);
}

void GoalPorts::CoinBurst() {
    if (coinBurst) coinBurst();
}

// --- a row

std::string AchievemetItem::getValueFromId(const std::string& key) {
    return eng::Prefs::global().getString(key);
}

// Stores the row's present isClaimed with the count, so the flag has to be right before the call.
void AchievemetItem::saveValue(const std::string& key, int value) {
    eng::Prefs::global().setString(key, formatGoalRecord({value, isClaimed}));
}

void AchievemetItem::setUpAchivement() {
    look = ButtonLook::Locked;
    id = achivemet->id;
    nameId = achivemet->nameId;
    reward = achivemet->reward;
    const int target = achivemet->condition;
    const std::string text = getValueFromId(nameId);
    int count = 0;
    if (text.empty()) {
        // isClaimed starts true in a new row; without this the first record of a goal would be
        // saved as already claimed.
        isClaimed = false;
        saveValue(nameId, 0);
    } else {
        // An unreadable record shows as nothing done and is left as it is.
        const auto rec = parseGoalRecord(text).value_or(GoalRecord{0, false});
        count = rec.count;
        isClaimed = rec.claimed;
    }
    // With a target of 5, a stored count of 7 is saved back as 5, shown as 5/5 and Ready if
    // unclaimed. A count of 0 is never done, even for a target of 0.
    if (count != 0 && count >= target) {
        achivemet->isDone = isDone = true;
        saveValue(nameId, target);
        count = target;
    } else if (count == 0 && !text.empty() && parseGoalRecord(text)) {
        saveValue(nameId, 0);
    }
    progress = count;
    conditionText = std::to_string(count) + "/" + std::to_string(target);
    if (isDone)
        look = isClaimed ? ButtonLook::Claimed : ButtonLook::Ready;
    else if (isClaimed)
        look = ButtonLook::Claimed;
}

void AchievemetItem::claimAchivement() {
    // Ready means done and unclaimed, so a second press ends here and pays nothing.
    if (!isDone || look != ButtonLook::Ready) return;
    look = ButtonLook::Claimed;
    isClaimed = true;
    // The reward and the claim in one transaction: a goal pays once.
    eng::Prefs::global().batch([&] {
        GoalPorts::PayCoins(reward);
        saveValue(nameId, achivemet->condition);
    });
    GoalPorts::CoinBurst();
}

// --- the achievements board

AchievementBoard::AchievementBoard() : AchievementBoard(fromSpecs(goalsData().achievements)) {
    instance = this;
    onAchievementsChanged = [] {
        if (instance) instance->SetUpAchivement();
    };
}

// Sets no instance and no callback: DailyQuest builds on this constructor and must not displace
// the achievements board.
AchievementBoard::AchievementBoard(std::vector<Achievement> goals) : achivement(std::move(goals)) {}

AchievementBoard::~AchievementBoard() {
    // A newer board may have taken over; then its instance and callback are left alone.
    if (instance == this) {
        instance = nullptr;
        onAchievementsChanged = nullptr;
    }
}

// Each row keeps a pointer into goals, so a change to that vector calls for another rebuild before
// the rows are used. Rows are made anew because setUpAchivement never turns isDone back to false.
void AchievementBoard::rebuild(std::vector<Achievement>& goals) {
    rows.clear();
    rows.reserve(goals.size());
    for (Achievement& g : goals) {
        rows.emplace_back();
        rows.back().achivemet = &g;
        rows.back().setUpAchivement();
    }
    if (onRowsChanged) onRowsChanged();
}

void AchievementBoard::SetUpAchivement() {
    rebuild(achivement);
}

// An unreadable record is left untouched, and the count stops at INT32_MAX instead of overflowing.
// Unlike decrement, this does not rebuild the rows.
void AchievementBoard::increment(int id) {
    const std::string key = std::to_string(id);
    auto rec = parseGoalRecord(AchievemetItem::getValueFromId(key));
    if (!rec) return;
    if (rec->count < INT32_MAX) ++rec->count;
    eng::Prefs::global().setString(key, formatGoalRecord(*rec));
}

void AchievementBoard::decrement(int id) {
    const std::string key = std::to_string(id);
    auto rec = parseGoalRecord(AchievemetItem::getValueFromId(key));
    if (!rec) return;
    rec->count = std::max(0, rec->count - 1);
    // A step back also drops the claim, so the goal can be earned and paid again.
    rec->claimed = false;
    eng::Prefs::global().setString(key, formatGoalRecord(*rec));
    SetUpAchivement();
}

// --- the daily-quest board

DailyQuest::DailyQuest() : DailyQuest(fromSpecs(goalsData().daily)) {}

DailyQuest::DailyQuest(std::vector<Achievement> pool) : AchievementBoard(std::move(pool)) {
    instance = this;
    onQuestsChanged = [] {
        if (instance) instance->SetUpQuest();
    };
}

DailyQuest::~DailyQuest() {
    if (instance == this) {
        instance = nullptr;
        onQuestsChanged = nullptr;
    }
}

// A stored 0 means no earlier visit; otherwise 14 then 15 is a new day and 15 then 15 is not.
// Today is stored at once, so a second call on the same day returns false.
bool DailyQuest::CheckDate(int dayOfMonth) {
    eng::Prefs& prefs = eng::Prefs::global();
    const int last = prefs.getInt(LastDayQuest);
    eng::Log::write("Daily quests, day of the month " + std::to_string(dayOfMonth));
    isNewDay = last == 0 || last != dayOfMonth;
    prefs.setInt(LastDayQuest, dayOfMonth);
    return isNewDay;
}

// Draws without repeats by removing each pick: from positions 0 to 4, picks 1, 1, 0 take 1, then 2
// out of 0,2,3,4, then 0, and the stored list is 1,2,0.
void DailyQuest::FetchQuest(eng::RandomStream& rng) {
    std::vector<int> remaining;
    for (int i = 0; i < static_cast<int>(achivement.size()); ++i) remaining.push_back(i);
    std::string list;
    for (int k = 0; k < 3 && !remaining.empty(); ++k) {
        const int pick = rng.range(0, static_cast<int>(remaining.size()));
        const int pos = remaining[pick];
        remaining.erase(remaining.begin() + pick);
        TodayQuest.push_back(achivement[pos]);
        list += (k ? "," : "") + std::to_string(pos);
    }
    eng::Prefs::global().setString(QuestList, list);
}

void DailyQuest::ResetDailyQuest() {
    for (const Achievement& g : achivement) Decrement(g.nameId);
}

bool DailyQuest::GetQuestList() {
    const std::string text = eng::Prefs::global().getString(QuestList);
    eng::Log::write("QuestList : " + text);
    std::vector<int> pos;
    size_t start = 0;
    while (pos.size() < 3 && start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        int v = -1;
        auto [end, ec] = std::from_chars(text.data() + start, text.data() + comma, v);
        // An empty field, stray characters, a position outside the pool or a repeat rejects the
        // whole list.
        if (ec != std::errc() || end != text.data() + comma || v < 0 ||
            v >= static_cast<int>(achivement.size()) ||
            std::find(pos.begin(), pos.end(), v) != pos.end())
            return false;
        pos.push_back(v);
        start = comma + 1;
    }
    // A short list such as 4,0 leaves the loop after two positions and fails here, before
    // TodayQuest is touched.
    if (pos.size() != 3) return false;
    for (int p : pos) TodayQuest.push_back(achivement[p]);
    return true;
}

void DailyQuest::Start(int dayOfMonth, eng::RandomStream& rng) {
    // FetchQuest and GetQuestList both append, so quests of an earlier visit have to go first.
    TodayQuest.clear();
    if (CheckDate(dayOfMonth)) {
        FetchQuest(rng);
        ResetDailyQuest();
        eng::Prefs::global().setInt(PrefKeys::lastTimerCollect, 0);
    } else if (!GetQuestList()) {
        // A damaged list is not trusted: today's quests are drawn again, nothing else reset.
        eng::Log::write("QuestList could not be read; drawing today's quests again");
        FetchQuest(rng);
    }
    markDrawn();
    SetUpQuest();
}

void DailyQuest::SetUpQuest() {
    rebuild(TodayQuest);
}

void DailyQuest::markDrawn() const {
    std::string ids;
    for (const Achievement& q : TodayQuest) ids += (ids.empty() ? "" : ",") + q.nameId;
    eng::Prefs::global().setString(PrefKeys::QuestDrawn, ids);
}

}  // namespace rummy
