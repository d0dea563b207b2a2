/*
 * Works out from the time since the last claim which day's prize is due, pays it and drives the
 * panel that shows it. The stored claim in the preferences is the source of truth: CheckRewards
 * derives availableReward and lastReward from it, and ClaimPrize writes it and checks again.
 * Control passes through two notifications: Start raises onInitialize, which refreshes and may
 * open the panel, and ClaimPrize raises onClaimPrize, whose subscribers pay the coins and add to
 * the running total. Subscribers must therefore be enabled before Start or a claim to hear of it.
 */
#include "progress/daily_rewards.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/wall_clock.h"
#include "progress/goals.h"
#include "progress/goals_data.h"
#include "store/achievements.h"
#include "store/user_prefs.h"

namespace rummy {
namespace {
constexpr std::int64_t kTicksPerHour = 3600 * CalendarTime::kTicksPerSecond;

std::vector<Reward> builtInPrizes() {
    std::vector<Reward> out;
    for (const PrizeSpec& p : goalsData().prizes) out.push_back({p.unit, p.reward, p.icon});
    return out;
}

CalendarTime plusHours(CalendarTime t, int hours) {
    t.ticks += static_cast<std::int64_t>(hours) * kTicksPerHour;
    return t;
}
}  // namespace

// The offset is added to the ticks first, so the date is broken down with offset 0 and the result
// is local time.
std::string formatRoundTrip(const CalendarTime& t) {
    const std::int64_t local =
        t.ticks + static_cast<std::int64_t>(t.offsetMinutes) * 60 * CalendarTime::kTicksPerSecond;
    std::int64_t secs = local / CalendarTime::kTicksPerSecond;
    std::int64_t frac = local % CalendarTime::kTicksPerSecond;
    // Division rounds toward zero, so a moment before 1970 needs a borrow to keep the fraction
    // positive: -1 tick becomes second -1 and fraction 9999999, which prints as 23:59:59.9999999.
    if (frac < 0) {
        frac += CalendarTime::kTicksPerSecond;
        --secs;
    }
    const eng::LocalDateTime d = eng::LocalDateTime::fromUnix(secs, 0);
    const int off = std::abs(t.offsetMinutes);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d", d.year,
                  d.month, d.day, d.hour, d.minute, d.second, static_cast<long long>(frac),
                  t.offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
    return buf;
}

std::optional<CalendarTime> parseRoundTrip(std::string_view s) {
    // yyyy-MM-ddTHH:mm:ss.fffffff+HH:mm, exactly.
    if (s.size() != 33 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':' || s[19] != '.' || (s[27] != '+' && s[27] != '-') || s[30] != ':')
        return std::nullopt;
    // Reads exactly `n` digits from position `at`; a sign or a space makes it fail, which keeps
    // the fixed layout strict.
    auto num = [&](size_t at, size_t n, long long& v) {
        v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    long long y, mo, d, h, mi, se, f, oh, om;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) ||
        !num(17, 2, se) || !num(20, 7, f) || !num(28, 2, oh) || !num(31, 2, om) || oh > 14 ||
        om > 59)
        return std::nullopt;
    char text[40];
    // The date and time are handed over marked as UTC, although they are local; the offset is
    // taken off below.
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lldZ", y, mo, d, h, mi,
                  se);
    const auto date = eng::LocalDateTime::parse(text);
    if (!date) return std::nullopt;
    CalendarTime t;
    // The sign covers both hours and minutes, so "-05:30" is -330. For "10:00" at +05:30 the
    // offset is 330 minutes and the ticks stand for 04:30 UTC.
    t.offsetMinutes = static_cast<int>((s[27] == '-' ? -1 : 1) * (oh * 60 + om));
    t.ticks = (date->unixSeconds() - static_cast<std::int64_t>(t.offsetMinutes) * 60) *
                  CalendarTime::kTicksPerSecond +
              f;
    return t;
}

// --- the calendar

CalendarTime DailyRewards::DeviceNow() {
    if (deviceClock) return deviceClock();
    CalendarTime t;
    t.ticks = std::llround(eng::WallClock::unixTime() * CalendarTime::kTicksPerSecond);
    t.offsetMinutes = eng::WallClock::now().offsetMinutes;
    return t;
}

DailyRewards::DailyRewards() : DailyRewards(builtInPrizes()) {}

// The first calendar built becomes the shared instance; later ones leave it alone, and the
// destructor clears it only for the calendar that holds it.
DailyRewards::DailyRewards(std::vector<Reward> prizes) : rewards(std::move(prizes)) {
    if (!instance) instance = this;
}

DailyRewards::~DailyRewards() {
    if (instance == this) instance = nullptr;
}

void DailyRewards::Start() {
    now = DeviceNow();
    isInitialized = true;
    if (isErrorConnect) {
        onInitialize.raise(true, errorMessage);
        return;
    }
    // Loaded before CheckRewards, which adds these hours to the clock when it measures the gap.
    debugTime = eng::Prefs::global().getInt(PrefKeys::DebugTime);
    CheckRewards();
    onInitialize.raise(false, "");
}

// Days count from 1. A day outside the list gives an empty prize with amount 0, so callers need no
// range check of their own.
Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return {};
    return rewards[day - 1];
}

// Sets the claimable day, 0 for none, from the stored claim. It changes only the fields, not the
// preferences, so it can be run as often as needed.
void DailyRewards::CheckRewards() {
    eng::Prefs& prefs = eng::Prefs::global();
    const std::string last = prefs.getString(PrefKeys::LastRewardTime);
    lastReward = prefs.getInt(PrefKeys::LastReward);
    if (last.empty()) {
        availableReward = 1;
        return;
    }
    const auto parsed = parseRoundTrip(last);
    if (!parsed) {
        // Not a text the calendar writes: treated as never claimed, so the player is not stuck.
        eng::Log::write("LastRewardTime could not be read: " + last);
        availableReward = 1;
        lastReward = 0;
        return;
    }
    lastRewardTime = *parsed;
    const double h =
        static_cast<double>(plusHours(now, debugTime).ticks - lastRewardTime.ticks) / kTicksPerHour;
    eng::Log::write(" Last claim was " + std::to_string(static_cast<long long>(h)) + " hours ago.");
    // Whole days since the claim: 23.5 hours give 0 (too early), 30 give 1 (next prize), 50 give 2
    // (a day was missed, back to day 1).
    const int days = static_cast<int>(std::fabs(static_cast<float>(h)) / 24);
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        if (lastReward == static_cast<int>(rewards.size())) {
            availableReward = 1;
            // Zeroed so that the panel shows no cell as claimed in the new round; the stored value
            // stays until the next claim overwrites it.
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            eng::Log::write(" Player can claim prize " + std::to_string(availableReward));
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        eng::Log::write(" Prize reset ");
    }
}

void DailyRewards::ClaimPrize() {
    if (availableReward >= 1) {
        // The prize, its goals, the running total and the claim: one transaction, so a stop
        // part-way neither pays a day twice nor records a claim that paid nothing.
        eng::Prefs& prefs = eng::Prefs::global();
        prefs.batch([&] {
            // Subscribers run synchronously here, inside the batch, so the payment is made before
            // the claim is recorded.
            onClaimPrize.raise(availableReward);
            const Reward r = GetReward(availableReward);
            eng::Log::write(" Reward [" + r.unit + " " + std::to_string(r.reward) + "] Claimed!");
            prefs.setInt(PrefKeys::LastReward, availableReward);
            prefs.setString(PrefKeys::LastRewardTime, formatRoundTrip(plusHours(now, debugTime)));
            prefs.setInt(PrefKeys::DebugTime, debugTime);
        });
    } else {
        eng::Log::write("Error! The player is trying to claim the same reward twice.");
    }
    // The claim just stored is now zero hours old, so this sets availableReward to 0 and a second
    // press pays nothing.
    CheckRewards();
}

// The last claim plus 24 hours, less the clock with its debug hours. Claimed 10 hours ago gives
// 50400 seconds, or 43200 with debugTime 2; zero or below means the prize is due.
double DailyRewards::GetTimeDifference() const {
    const std::int64_t t = (lastRewardTime.ticks - now.ticks) -
                           static_cast<std::int64_t>(debugTime) * kTicksPerHour +
                           24 * kTicksPerHour;
    return static_cast<double>(t) / CalendarTime::kTicksPerSecond;
}

std::string DailyRewards::GetFormattedTime(double seconds) {
    // The span's hours, minutes and seconds components (whole days left out).
    const long long total = static_cast<long long>(seconds);
    char buf[32];
    // Fractions of a second are dropped: 3725.9 gives "01:02:05".
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600 % 24, total / 60 % 60,
                  total % 60);
    return buf;
}

void DailyRewards::TickTime(double unscaledSeconds) {
    if (isInitialized) now.ticks += std::llround(unscaledSeconds * CalendarTime::kTicksPerSecond);
}

void DailyRewards::OnBackground() {
    CheckRewards();
}

void DailyRewards::OnForeground() {
    // The clock otherwise advances only by the frame times passed to TickTime, so it is read from
    // the device again on return.
    now = DeviceNow();
    CheckRewards();
}

const char* stateName(DailyRewardState s) {
    switch (s) {
        case DailyRewardState::UNCLAIMED_AVAILABLE:
            return "claimable";
        case DailyRewardState::CLAIMED:
            return "claimed";
        default:
            return "later";
    }
}

// --- a cell

void DailyRewardUI::Initialize(const std::function<std::string(const std::string&)>& localize) {
    const std::string unit = localize ? localize(reward.unit) : reward.unit;
    // A prize with an amount below 1 is shown by its label alone. Without a `localize` function
    // the label is the unit's key.
    if (reward.reward >= 1)
        textReward = std::to_string(reward.reward) + (showRewardName ? " " + unit : "");
    else
        textReward = unit;
}

// --- the panel's model

DailyRewardsInterface::DailyRewardsInterface(DailyRewards& calendar) : dailyRewards(calendar) {
    rewardPanel = false;
    dailyRewardsUI.clear();
}

DailyRewardsInterface::~DailyRewardsInterface() {
    // The subscribed handlers hold `this`, so they must be removed before the panel's model goes
    // away.
    OnDisable();
}

void DailyRewardsInterface::OnEnable() {
    // A second subscription would run OnClaimPrize twice for one claim and pay the coins twice.
    if (subscribed_) return;
    claimToken_ = dailyRewards.onClaimPrize.subscribe([this](int day) { OnClaimPrize(day); });
    initToken_ = dailyRewards.onInitialize.subscribe(
        [this](bool e, const std::string& m) { OnInitialize(e, m); });
    subscribed_ = true;
}

void DailyRewardsInterface::OnDisable() {
    if (!subscribed_) return;
    dailyRewards.onClaimPrize.unsubscribe(claimToken_);
    dailyRewards.onInitialize.unsubscribe(initToken_);
    subscribed_ = false;
}

void DailyRewardsInterface::StartPanel() {
    eng::Log::write("InitializeDailyRewardsUI Reward Count: " +
                    std::to_string(dailyRewards.rewards.size()));
    dailyRewardsUI.clear();
    for (int d = 1; d <= static_cast<int>(dailyRewards.rewards.size()); ++d) {
        DailyRewardUI cell;
        cell.day = d;
        cell.reward = dailyRewards.GetReward(d);
        cell.Initialize(localize);
        dailyRewardsUI.push_back(cell);
    }
    UpdateUI();
    // Overrides what UpdateUI has just set, so the close button starts off even when no prize
    // waits.
    buttonClose = false;
}

// Checks the calendar again, then sorts the cells against it: with lastReward 3 and
// availableReward 4, days 1 to 3 are claimed, day 4 is claimable and the rest come later. An
// availableReward of 0 matches no cell, because days start at 1.
void DailyRewardsInterface::UpdateUI() {
    dailyRewards.CheckRewards();
    bool available = false;
    for (DailyRewardUI& c : dailyRewardsUI) {
        if (c.day == dailyRewards.availableReward) {
            c.state = DailyRewardState::UNCLAIMED_AVAILABLE;
            available = true;
        } else if (c.day <= dailyRewards.lastReward) {
            c.state = DailyRewardState::CLAIMED;
        } else {
            c.state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
        }
    }
    buttonClaim = available;
    buttonClose = !available;
    if (available) {
        ScrollToPrize();
        textTimeDue = "You can claim your reward!";
        countdown.clear();
    }
    readyToClaim = available;
}

void DailyRewardsInterface::ScrollToPrize() {
    const int n = static_cast<int>(dailyRewardsUI.size());
    if (n == 0) return;
    // Stops at the last cell: of 7 cells, lastReward 3 gives 4/7, while 6 and 7 both give 6/7.
    const int k = dailyRewards.lastReward < n - 1 ? dailyRewards.lastReward + 1 : n - 1;
    scrollPosition = static_cast<float>(k) / static_cast<float>(n);
}

void DailyRewardsInterface::checkCountdown() {
    if (readyToClaim) return;
    const double left = dailyRewards.GetTimeDifference();
    if (left <= 0) {
        readyToClaim = true;
        // Decides from the stored claim whether a prize is really available, and sets readyToClaim
        // again from the answer.
        UpdateUI();
        ScrollToPrize();
    } else {
        countdown = DailyRewards::GetFormattedTime(left);
        textTimeDue = "Come back in " + countdown + " for your next reward";
    }
}

void DailyRewardsInterface::Update(double unscaled, double scaled) {
    if (ticksClock) dailyRewards.TickTime(unscaled);
    checkCountdown();
    // OnInitialize sets the counter to 1, so the first frame only lowers it to 0 and the second
    // opens the panel; after that it rests at -1. A panel that is already open stays open.
    if (openIn_ >= 0 && openIn_-- == 0) rewardPanel = rewardPanel || openWanted_;
    if (closeIn >= 0) {
        closeIn -= scaled;
        if (closeIn <= 0) {
            closeIn = -1;
            rewardPanel = false;
        }
    }
}

void DailyRewardsInterface::OnClaimButton() {
    // Raises onClaimPrize, so while this model is subscribed OnClaimPrize has filled in the popup
    // before the cells are refreshed below.
    dailyRewards.ClaimPrize();
    readyToClaim = false;
    UpdateUI();
    closeIn = 2;
}

void DailyRewardsInterface::OnClosePopup() {
    panelReward = false;
    rewardPanel = dailyRewards.keepOpen;
}

// Runs inside ClaimPrize's batch. Coins are paid only for amounts of 1 or more, but the popup and
// the "DailyReward" count apply to every claim; day 7 adds to "reward" as well.
void DailyRewardsInterface::OnClaimPrize(int day) {
    panelReward = true;
    const Reward r = dailyRewards.GetReward(day);
    popupDay = day;
    popupAmount = r.reward;
    if (r.reward >= 1) {
        GoalPorts::PayCoins(r.reward);
        GoalPorts::CoinBurst();
    }
    if (day == 7) AchievementInterface::Increment("reward");
    AchievementInterface::Increment("DailyReward");
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string&) {
    if (error) return;
    const bool waiting = dailyRewards.availableReward > 0;
    UpdateUI();
    // Only notes the wish to open; Update acts on it when the frame counter runs out.
    openWanted_ = opensByItself && (dailyRewards.keepOpen || waiting);
    openIn_ = 1;
    checkCountdown();
}

// --- the running total

void IntegrationDailyRewards::OnEnable() {
    // Zero can stand for "not subscribed" because Notification hands out tokens from 1.
    if (token_) return;
    token_ = calendar_.onClaimPrize.subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void IntegrationDailyRewards::OnDisable() {
    if (token_) calendar_.onClaimPrize.unsubscribe(token_);
    token_ = 0;
}

// Only counts what was claimed; the coins themselves are paid by the panel's OnClaimPrize.
void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    const Reward r = calendar_.GetReward(day);
    eng::Log::write("Daily reward " + r.unit + " " + std::to_string(r.reward));
    eng::Prefs& prefs = eng::Prefs::global();
    // Held at the largest int rather than wrapping to a negative total.
    const std::int64_t sum = std::int64_t{prefs.getInt(PrefKeys::MY_REWARD_KEY)} + r.reward;
    prefs.setInt(PrefKeys::MY_REWARD_KEY, static_cast<int>(std::min<std::int64_t>(sum, INT32_MAX)));
    prefs.flush();
}

}  // namespace rummy
