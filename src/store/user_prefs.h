#pragma once
// The common preference entries of the game, their key names and the economy constants.
// Every property reads the process-wide store on each get and writes it at once on each set:
//   Purse::add(Constants::AD_REWARD);          // the purse changes through store/purse.h
//   if (UserPrefs::Sound == 1) ...;   std::string name = UserPrefs::UserName.get();
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs.h"

namespace rummy {

struct Constants {
    static constexpr const char* cardFace = "card_Face";
    static constexpr const char* cardBack = "card_Back";
    static constexpr const char* background = "bg";
    static constexpr const char* table = "table";
    static constexpr const char* sound = "sound";
    static constexpr const char* notification = "notification";
    static constexpr const char* coin = "coin";
    static constexpr const char* gamesPlayed = "games_played";
    static constexpr const char* gamesWon = "games_won";
    static constexpr const char* rate = "rate";
    static constexpr const char* point2p = "point2p";
    static constexpr const char* point3p = "point3p";
    static constexpr const char* point4p = "point4p";
    static constexpr const char* userName = "name";
    static constexpr const char* language = "language";

    static constexpr int INIT_CHIPS = 10000;  // the purse of the first launch
    static constexpr int AD_REWARD = 500;     // coins paid for a completed reward video

    // The store-listing link appended to shared text: $RUMMY_PLAYSTORELINK, else a built-in one.
    static std::string PLAYSTORELINK();
};

// Keys that feature classes read and write directly.
struct PrefKeys {
    static constexpr const char* isFirstGameLaunch = "isFirstGameLaunch";  // int
    static constexpr const char* DP = "DP";                                // int, >3 gallery
    static constexpr const char* userCustomAvatar = "userCustomAvatar";    // string
    static constexpr const char* isSpinAvailable = "isSpinAvailable";      // int
    static constexpr const char* lastTimerCollect = "lastTimerCollect";    // int
    static constexpr const char* LastDayQuest = "LastDayQuest";            // int
    static constexpr const char* QuestList = "QuestList";                  // string
    // Today's drawn quests by id ("Daily.welcome,Daily.Spiner,Daily.Bagman"): only these count.
    static constexpr const char* QuestDrawn = "QuestDrawn";  // string
    // Bought theme ids per category ("2,5,"); not the current choices "card_Face", "bg", ...
    static constexpr const char* boughtCardFace = "CardFace";
    static constexpr const char* boughtCardBack = "CardBack";
    static constexpr const char* boughtBackground = "Background";
    static constexpr const char* boughtTable = "Table";
    static constexpr const char* playerName = "playerName";          // string
    static constexpr const char* fbID = "fbID";                      // string
    static constexpr const char* email = "email";                    // string
    static constexpr const char* MY_REWARD_KEY = "MY_REWARD_KEY";    // int
    static constexpr const char* LastRewardTime = "LastRewardTime";  // string
    static constexpr const char* LastReward = "LastReward";          // int
    static constexpr const char* DebugTime = "DebugTime";            // int
    // How the opponents play: 0 as their rules say, 1 stronger (they keep their jokers), 2 the
    // expert (it remembers the table and plays by the solver); anything else reads as 0.
    static constexpr const char* OpponentLevel = "OpponentLevel";  // int
    // The coins a wheel spin drew and has not paid yet: written with the spin, cleared with the
    // payment, paid at the next start when the spin never finished.
    static constexpr const char* SpinPrize = "SpinPrize";  // int
    // The file name of the newest counted game's log ("game-000012.log"), written in the same
    // transaction that counts the game.
    static constexpr const char* LastGameLog = "LastGameLog";  // string
    // 1 when the player switched the table's hints off; missing or 0, they are on.
    static constexpr const char* HintsOff = "HintsOff";  // int
    // 1: the connection check sends nothing, and the game plays as with no connection.
    static constexpr const char* ConnectionCheckOff = "ConnectionCheckOff";  // int
    // A pool or deals match under way, as its standing at the start of the hand being played
    // ("match 1 pool101 3 3 0 0 25 90 0"); empty when none is. Written with the entry, after
    // each hand, and cleared with the prize or when the player leaves.
    static constexpr const char* VariantMatch = "VariantMatch";  // string
    // When the match under way was entered (UTC seconds): its hands' logs name it.
    static constexpr const char* VariantMatchId = "VariantMatchId";  // int
    // 1: the player's cards drawn larger at the table; 1: the table's controls mirrored for the
    // left hand. Missing or 0, the table is as it always was.
    static constexpr const char* LargeCards = "LargeCards";    // int
    static constexpr const char* LeftHanded = "LeftHanded";    // int
};

// Every fixed key of the game with its type (goal ids, which are keys too, are strings).
struct PrefKey {
    const char* key;
    eng::Prefs::Type type;
};
std::span<const PrefKey> AllPrefKeys();
std::optional<eng::Prefs::Type> PrefKeyType(std::string_view key);

// One entry of the store seen as a static property. Not copyable, so `auto x = UserPrefs::Sound`
// cannot make a live alias by mistake; use get().
class IntProperty {
  public:
    constexpr explicit IntProperty(const char* key) : key_(key) {}
    IntProperty(const IntProperty&) = delete;
    IntProperty& operator=(const IntProperty&) = delete;
    int get() const;
    void set(int value) const;
    // One more, held at 2^31 - 1 (a counter never wraps to a negative count).
    void increment() const;
    operator int() const { return get(); }
    const IntProperty& operator=(int value) const {
        set(value);
        return *this;
    }
    constexpr const char* key() const { return key_; }

  private:
    const char* key_;
};

class StringProperty {
  public:
    constexpr explicit StringProperty(const char* key) : key_(key) {}
    StringProperty(const StringProperty&) = delete;
    StringProperty& operator=(const StringProperty&) = delete;
    std::string get() const;
    void set(std::string_view value) const;
    operator std::string() const { return get(); }
    const StringProperty& operator=(std::string_view value) const {
        set(value);
        return *this;
    }
    constexpr const char* key() const { return key_; }

  private:
    const char* key_;
};

// The purse: a 64-bit count to the game, stored as the nearest float under "coin", truncated
// toward zero on read, never below 0 and never above kMax.
class CoinsProperty {
  public:
    // The largest whole amount the float keeps that a 64-bit count can hold (2^63 - 2^39): a
    // bigger purse, written or found in the store, is held here, so sums of it cannot overflow.
    static constexpr std::int64_t kMax = 0x7FFFFF8000000000;
    constexpr CoinsProperty() = default;
    CoinsProperty(const CoinsProperty&) = delete;
    CoinsProperty& operator=(const CoinsProperty&) = delete;
    std::int64_t get() const;
    void set(std::int64_t value) const;  // 0 or less stores 0; above kMax stores kMax
    operator std::int64_t() const { return get(); }
    const CoinsProperty& operator=(std::int64_t value) const {
        set(value);
        return *this;
    }
    constexpr const char* key() const { return Constants::coin; }
};

struct UserPrefs {
    static constexpr IntProperty CardFace{Constants::cardFace};
    static constexpr IntProperty CardBack{Constants::cardBack};
    static constexpr IntProperty Background{Constants::background};
    static constexpr IntProperty Tabel{Constants::table};
    static constexpr IntProperty Sound{Constants::sound};
    static constexpr IntProperty Notification{Constants::notification};
    static constexpr CoinsProperty Coins{};
    static constexpr IntProperty GamesPlayed{Constants::gamesPlayed};
    static constexpr IntProperty GamesWon{Constants::gamesWon};
    static constexpr IntProperty RateUs{Constants::rate};
    static constexpr IntProperty Points2Player{Constants::point2p};
    static constexpr IntProperty Points3Player{Constants::point3p};
    static constexpr IntProperty Points4Player{Constants::point4p};
    static constexpr StringProperty UserName{Constants::userName};
    static constexpr StringProperty Language{Constants::language};

    // The first-launch values, for the profile manager: when "isFirstGameLaunch" reads 0, writes
    // 1 there and Coins = INIT_CHIPS, UserName = userName, Background = 0, Sound = 1,
    // Notification = 1, all in one batch so a kill part-way cannot leave the flag set without
    // the purse. Returns true when it wrote them.
    static bool WriteFirstLaunchValues(std::string_view userName);
};

}  // namespace rummy
