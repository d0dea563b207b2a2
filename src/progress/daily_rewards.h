#pragma once
// The daily-reward calendar: one prize per day of play, the next one claimable from 24 to 48
// hours after a claim, back to day 1 after that or after the last day. DailyRewards is the plain
// calendar with its own clock; DailyRewardsInterface is the panel's model (cells, claim button,
// status line, prize popup) that the menu's panel mirrors; IntegrationDailyRewards keeps the
// running total of claimed prizes.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rummy {

// A moment of the calendar's clock: ticks of 100 ns since 1970 UTC (the stored text's
// precision) and the local offset it is read at.
struct CalendarTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    std::int64_t ticks = 0;
    int offsetMinutes = 0;
    double seconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
};

// "2026-12-24T10:00:00.0000000+05:30": seven decimals of seconds and the local offset.
std::string formatRoundTrip(const CalendarTime& t);
std::optional<CalendarTime> parseRoundTrip(std::string_view text);

struct Reward {
    std::string unit;  // key of its label among the screen texts
    int reward = 0;
    std::string sprite;
};

template <typename... A>
class Notification {
  public:
    int subscribe(std::function<void(A...)> f) {
        handlers_[++next_] = std::move(f);
        return next_;
    }
    void unsubscribe(int token) { handlers_.erase(token); }
    void raise(A... a) {
        auto copy = handlers_;
        for (auto& [k, f] : copy) f(a...);
    }

  private:
    std::map<int, std::function<void(A...)>> handlers_;
    int next_ = 0;
};

struct DailyRewardsCore {
    bool isSingleton = true;
    std::string errorMessage;
    bool isErrorConnect = false;
    CalendarTime now;
    int maxRetries = 3;
    Notification<bool, std::string> onInitialize;
    bool isInitialized = false;
};

class DailyRewards : public DailyRewardsCore {
  public:
    static inline DailyRewards* instance = nullptr;
    // The device's local date and time; by default the wall clock.
    static inline std::function<CalendarTime()> deviceClock;
    static CalendarTime DeviceNow();

    std::vector<Reward> rewards;
    CalendarTime lastRewardTime;
    int availableReward = 0;
    int lastReward = 0;
    bool keepOpen = false;  // opens by itself only when a prize waits
    Notification<int> onClaimPrize;
    int debugTime = 0;  // whole hours

    DailyRewards();  // the prizes of the built-in file
    explicit DailyRewards(std::vector<Reward> prizes);
    ~DailyRewards();
    DailyRewards(const DailyRewards&) = delete;
    DailyRewards& operator=(const DailyRewards&) = delete;

    void Start();
    Reward GetReward(int day) const;
    void ClaimPrize();
    void CheckRewards();
    // Seconds left until the next prize.
    double GetTimeDifference() const;
    static std::string GetFormattedTime(double seconds);
    void TickTime(double unscaledSeconds);
    void OnBackground();
    void OnForeground();
};

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };
const char* stateName(DailyRewardState s);

struct DailyRewardUI {
    bool showRewardName = true;
    int day = 0;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    std::string textReward;  // the amount and unit, or the unit alone
    bool claimColour() const { return state != DailyRewardState::UNCLAIMED_UNAVAILABLE; }
    void Initialize(const std::function<std::string(const std::string&)>& localize);
};

// The panel's model: what is shown, what the buttons do; the menu's panel mirrors it.
class DailyRewardsInterface {
  public:
    explicit DailyRewardsInterface(DailyRewards& calendar);
    ~DailyRewardsInterface();
    DailyRewardsInterface(const DailyRewardsInterface&) = delete;
    DailyRewardsInterface& operator=(const DailyRewardsInterface&) = delete;

    DailyRewards& dailyRewards;
    std::vector<DailyRewardUI> dailyRewardsUI;
    bool rewardPanel = false;  // shown
    bool panelReward = false;  // the prize popup shown
    int popupDay = 0;
    long long popupAmount = 0;
    bool buttonClaim = false;
    bool buttonClose = false;
    std::string textTimeDue;  // English: the panel shows it keyed
    std::string countdown;    // "HH:MM:SS" while the countdown runs
    bool readyToClaim = false;
    float scrollPosition = 0;
    double closeIn = -1;  // game seconds until the panel hides after a claim
    // Whether the panel shows itself at start when a prize waits (the menu lets it once a run).
    bool opensByItself = true;
    // Whether a frame of the panel ticks the calendar's clock; false where the app ticks it in
    // every scene.
    bool ticksClock = true;
    // The screen texts, by key (the panel's language); English keys by default.
    std::function<std::string(const std::string&)> localize;

    void OnEnable();
    void OnDisable();
    void StartPanel();
    void UpdateUI();
    // One frame: the calendar's clock and the countdown; `unscaled` and `scaled` seconds.
    void Update(double unscaled, double scaled);
    void OnGiftIconClick() { rewardPanel = !rewardPanel; }
    void OnClaimButton();
    void OnClosePopup();
    void OnClosePanel() { rewardPanel = false; }
    void OnClaimPrize(int day);
    void OnInitialize(bool error, const std::string& message);
    // Where the cells' scroll view stands, 0 to 1.
    void ScrollToPrize();

  private:
    void checkCountdown();
    int claimToken_ = 0, initToken_ = 0;
    bool subscribed_ = false;
    int openIn_ = -1;  // frames until the opening routine shows the panel
    bool openWanted_ = false;
};

class IntegrationDailyRewards {
  public:
    explicit IntegrationDailyRewards(DailyRewards& calendar) : calendar_(calendar) {}
    void OnEnable();
    void OnDisable();
    void OnClaimPrizeDailyRewards(int day);

  private:
    DailyRewards& calendar_;
    int token_ = 0;
};

}  // namespace rummy
