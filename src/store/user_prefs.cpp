/*
 * Gives the saved preferences their typed access and lists the known keys with their types. The
 * property objects hold no value of their own: each get and set goes straight to the global
 * eng::Prefs store. Coins need extra care because they are integers to the game but a float in the
 * store, and first-launch values are written as one batch.
 */
#include "store/user_prefs.h"

#include "store/purse.h"
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace rummy {
namespace {

using Type = eng::Prefs::Type;

// The type in each row has to agree with the setter used for that key; coin is the one Float,
// matching CoinsProperty::set(). Goal records are stored under their goal's id and have no row
// here.
constexpr PrefKey kKeys[] = {
    {Constants::cardFace, Type::Int},
    {Constants::cardBack, Type::Int},
    {Constants::background, Type::Int},
    {Constants::table, Type::Int},
    {Constants::sound, Type::Int},
    {Constants::notification, Type::Int},
    {Constants::coin, Type::Float},
    {Constants::gamesPlayed, Type::Int},
    {Constants::gamesWon, Type::Int},
    {Constants::rate, Type::Int},
    {Constants::point2p, Type::Int},
    {Constants::point3p, Type::Int},
    {Constants::point4p, Type::Int},
    {Constants::userName, Type::String},
    {Constants::language, Type::String},
    {PrefKeys::isFirstGameLaunch, Type::Int},
    {PrefKeys::DP, Type::Int},
    {PrefKeys::userCustomAvatar, Type::String},
    {PrefKeys::isSpinAvailable, Type::Int},
    {PrefKeys::lastTimerCollect, Type::Int},
    {PrefKeys::LastDayQuest, Type::Int},
    {PrefKeys::QuestList, Type::String},
    {PrefKeys::QuestDrawn, Type::String},
    {PrefKeys::boughtCardFace, Type::String},
    {PrefKeys::boughtCardBack, Type::String},
    {PrefKeys::boughtBackground, Type::String},
    {PrefKeys::boughtTable, Type::String},
    {PrefKeys::playerName, Type::String},
    {PrefKeys::fbID, Type::String},
    {PrefKeys::email, Type::String},
    {PrefKeys::MY_REWARD_KEY, Type::Int},
    {PrefKeys::LastRewardTime, Type::String},
    {PrefKeys::LastReward, Type::Int},
    {PrefKeys::DebugTime, Type::Int},
    {PrefKeys::OpponentLevel, Type::Int},
    {PrefKeys::SpinPrize, Type::Int},
    {PrefKeys::LastGameLog, Type::String},
    {PrefKeys::HintsOff, Type::Int},
    {PrefKeys::ConnectionCheckOff, Type::Int},
    {PrefKeys::VariantMatch, Type::String},
    {PrefKeys::VariantMatchId, Type::Int},
    {PrefKeys::LargeCards, Type::Int},
    {PrefKeys::LeftHanded, Type::Int},
};

eng::Prefs& store() {
    return eng::Prefs::global();
}

}  // namespace

std::string Constants::PLAYSTORELINK() {
    // A variable that is set but empty counts as unset.
    if (const char* v = std::getenv("RUMMY_PLAYSTORELINK"); v && *v) return v;
    return "https://play.google.com/store/apps/details?id=com.example.rummy13";
}

std::span<const PrefKey> AllPrefKeys() {
    // The span points at a constant table with static storage, so callers may keep it for the
    // whole run.
    return kKeys;
}

std::optional<eng::Prefs::Type> PrefKeyType(std::string_view key) {
    for (const PrefKey& k : kKeys)
        if (key == k.key) return k.type;
    return std::nullopt;
}

int IntProperty::get() const {
    return store().getInt(key_);
}
void IntProperty::set(int value) const {
    store().setInt(key_, value);
}
void IntProperty::increment() const {
    const int v = get();
    // At INT_MAX nothing is written, since v + 1 would overflow.
    if (v < INT_MAX) set(v + 1);
}

std::string StringProperty::get() const {
    return store().getString(key_);
}
void StringProperty::set(std::string_view value) const {
    store().setString(key_, value);
}

std::int64_t CoinsProperty::get() const {
    // The stored type is checked first so that a whole number is read as an integer and keeps
    // digits a float would lose.
    const eng::Prefs& prefs = store();
    // A purse edited by hand into a whole number is still the player's purse.
    if (prefs.typeOf(Constants::coin) == Type::Int)
        return std::clamp<std::int64_t>(prefs.getInt64(Constants::coin), 0, kMax);
    // The purse lives in a float: exact up to 16777216, the nearest float above.
    const float stored = prefs.getFloat(Constants::coin);
    // Written as a negated comparison because every comparison with NaN is false; a plain stored
    // <= 0 test would let NaN through to the cast.
    if (!(stored > 0.0f)) return 0;                       // negative or NaN
    // Must come before the cast: converting a float outside the range of int64 is undefined.
    if (stored >= static_cast<float>(kMax)) return kMax;  // infinity too
    return static_cast<std::int64_t>(stored);             // truncates toward zero
}

void CoinsProperty::set(std::int64_t value) const {
    // The clamp is done on the integer, before any rounding. Above 16777216 the float skips
    // values, so 16777217 is stored as 16777216 and get() returns that; callers should use the
    // amount read back.
    store().setFloat(Constants::coin, static_cast<float>(std::clamp<std::int64_t>(value, 0, kMax)));
}

bool UserPrefs::WriteFirstLaunchValues(std::string_view userName) {
    eng::Prefs& prefs = store();
    bool wrote = false;
    // The launch flag and the starting values go in together, so the flag is not committed ahead
    // of the values it stands for.
    prefs.batch([&] {
        // This return leaves only the lambda; wrote stays false, and a player who has launched
        // before keeps coins and choices.
        if (prefs.getInt(PrefKeys::isFirstGameLaunch) != 0) return;
        prefs.setInt(PrefKeys::isFirstGameLaunch, 1);
        // Goes through Purse and not UserPrefs::Coins, so labels listening to Purse::changed()
        // hear of the starting coins once the batch has committed.
        Purse::set(Constants::INIT_CHIPS);
        UserName = userName;
        Background = 0;
        Sound = 1;
        Notification = 1;
        wrote = true;
    });
    return wrote;
}

}  // namespace rummy
