// rummy-tool calendar --prizes N --last-claim TIME --last-day D --now TIME [--debug-hours H]
// The daily-reward calendar at moment --now after the claim of day D at --last-claim ("none"
// for never), through the calendar and its panel's own code, in a store of its own.
#include <charconv>

#include "engine/prefs.h"
#include "engine/wall_clock.h"
#include "progress/daily_rewards.h"
#include "progress/goals_data.h"
#include "store/user_prefs.h"
#include "tool.h"

namespace tool {
namespace {
// A moment as the game's --now takes it, or as the calendar stores it.
rummy::CalendarTime parseMoment(std::string_view option, std::string_view word) {
    if (auto t = rummy::parseRoundTrip(word)) return *t;
    const auto d = eng::LocalDateTime::parse(word);
    if (!d)
        throw UsageError("bad time for " + std::string(option) + " '" + std::string(word) +
                         "' (YYYY-MM-DD HH:MM:SS+HH:MM)");
    return {d->unixSeconds() * rummy::CalendarTime::kTicksPerSecond, d->offsetMinutes};
}

int parseSignedHours(std::string_view word) {
    int v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || v < -100000 ||
        v > 100000)
        throw UsageError("bad hour count '" + std::string(word) + "'");
    return v;
}
}  // namespace

Json runCalendar(Args& args) {
    std::uint64_t prizes = 0, lastDay = 0;
    std::optional<rummy::CalendarTime> lastClaim, now;
    bool haveLastClaim = false;
    int debugHours = 0;
    while (!args.done()) {
        const std::string_view w = args.next();
        if (w == "--prizes") {
            prizes = parseNumber(w, args.value(w), 1, 366);
        } else if (w == "--last-day") {
            lastDay = parseNumber(w, args.value(w), 0, 366);
        } else if (w == "--last-claim") {
            const std::string_view v = args.value(w);
            if (v != "none") lastClaim = parseMoment(w, v);
            haveLastClaim = true;
        } else if (w == "--now") {
            now = parseMoment(w, args.value(w));
        } else if (w == "--debug-hours") {
            debugHours = parseSignedHours(args.value(w));
        } else {
            throw UsageError("unknown option '" + std::string(w) + "'");
        }
    }
    if (!prizes || !haveLastClaim || !now)
        throw UsageError("--prizes, --last-claim and --now are needed");
    if (lastDay > prizes) throw UsageError("--last-day is past the last prize");

    // The built-in prizes, repeated when more days are asked for.
    const auto& authored = rummy::goalsData().prizes;
    std::vector<rummy::Reward> list;
    for (std::uint64_t d = 0; d < prizes; ++d) {
        const auto& p = authored[d % authored.size()];
        list.push_back({p.unit, p.reward, p.icon});
    }
    eng::Prefs::useInMemory();
    eng::Prefs& prefs = eng::Prefs::global();
    if (lastClaim)
        prefs.setString(rummy::PrefKeys::LastRewardTime, rummy::formatRoundTrip(*lastClaim));
    prefs.setInt(rummy::PrefKeys::LastReward, static_cast<int>(lastDay));
    prefs.setInt(rummy::PrefKeys::DebugTime, debugHours);
    rummy::DailyRewards::deviceClock = [t = *now] { return t; };

    rummy::DailyRewards calendar(std::move(list));
    rummy::DailyRewardsInterface panel(calendar);
    panel.OnEnable();
    calendar.Start();
    panel.StartPanel();
    panel.Update(0, 0);  // the opening routine waits a frame
    panel.Update(0, 0);

    Json out;
    out["claimable"] = calendar.availableReward;
    out["last_day"] = calendar.lastReward;
    out["text"] = panel.textTimeDue;
    out["countdown"] = panel.countdown.empty() ? Json(nullptr) : Json(panel.countdown);
    Json cells = Json::array();
    for (const auto& c : panel.dailyRewardsUI) {
        Json cell;
        cell["day"] = c.day;
        cell["state"] = rummy::stateName(c.state);
        cell["reward"] = c.reward.reward;
        cells.push_back(std::move(cell));
    }
    out["cells"] = std::move(cells);
    rummy::DailyRewards::deviceClock = nullptr;
    return out;
}

}  // namespace tool
