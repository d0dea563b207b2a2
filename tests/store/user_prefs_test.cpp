/*
 * Pins down the player's settings as they are stored: which key and type a property uses, what a
 * new install starts with, and how out-of-range numbers are brought back into range. Most tests
 * write through a property and look at the raw entry in the store, or do the reverse, so both
 * directions are covered. The properties all act on the one global store, which is why tests swap
 * it for an in-memory one before and after. The file tests open a real SQLite database in a
 * temporary folder and must leave it before that folder goes.
 */
#include "store/user_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "../support/temp_dir.h"

namespace {

using namespace rummy;
using Type = eng::Prefs::Type;

class UserPrefsTest : public ::testing::Test {
  protected:
    // Starts from an empty store, so a property that was never written reads as its default.
    void SetUp() override { eng::Prefs::useInMemory(); }
    void TearDown() override { eng::Prefs::useInMemory(); }
    eng::Prefs& store() { return eng::Prefs::global(); }
};

TEST_F(UserPrefsTest, FreshInstallThenFirstLaunchValues) {
    // Nothing has been written yet, so these are the defaults for a missing entry: 0 for numbers
    // and empty text for strings.
    EXPECT_EQ(UserPrefs::Coins.get(), 0);
    EXPECT_EQ(UserPrefs::UserName.get(), "");
    EXPECT_EQ(UserPrefs::Language.get(), "");
    EXPECT_EQ(UserPrefs::Sound, 0);

    // The result tells whether this was the first launch. The call also sets isFirstGameLaunch,
    // and the second call further down returns false and changes nothing.
    EXPECT_TRUE(UserPrefs::WriteFirstLaunchValues("Guest"));
    EXPECT_EQ(store().getInt("isFirstGameLaunch"), 1);
    EXPECT_EQ(UserPrefs::Coins.get(), 10000);
    EXPECT_EQ(UserPrefs::UserName.get(), "Guest");
    EXPECT_EQ(UserPrefs::Sound, 1);
    EXPECT_EQ(UserPrefs::Notification, 1);
    EXPECT_EQ(UserPrefs::Background, 0);
    EXPECT_EQ(store().typeOf("bg"), Type::Int);  // written, not just reading the default
    EXPECT_EQ(UserPrefs::CardFace, 0);
    EXPECT_EQ(UserPrefs::CardBack, 0);
    EXPECT_EQ(UserPrefs::Tabel, 0);
    EXPECT_EQ(UserPrefs::Language.get(), "");
    // Unlike the background, the language gets no entry at all; its empty text is the default for
    // a missing key.
    EXPECT_EQ(store().typeOf("language"), std::nullopt);

    // Later launches leave the player's values alone.
    UserPrefs::Coins = 5;
    UserPrefs::UserName = "Asha";
    EXPECT_FALSE(UserPrefs::WriteFirstLaunchValues("Guest"));
    EXPECT_EQ(UserPrefs::Coins.get(), 5);
    EXPECT_EQ(UserPrefs::UserName.get(), "Asha");
}

// Keys and types are what the saved data of every install depends on.
TEST_F(UserPrefsTest, EachPropertyWritesItsOwnKeyWithItsType) {
    // Holds a reference, so assigning to r.prop writes through the real property rather than a
    // copy.
    struct Row {
        const IntProperty& prop;
        const char* key;
    };
    const Row ints[] = {
        {UserPrefs::CardFace, "card_Face"},
        {UserPrefs::CardBack, "card_Back"},
        {UserPrefs::Background, "bg"},
        {UserPrefs::Tabel, "table"},
        {UserPrefs::Sound, "sound"},
        {UserPrefs::Notification, "notification"},
        {UserPrefs::GamesPlayed, "games_played"},
        {UserPrefs::GamesWon, "games_won"},
        {UserPrefs::RateUs, "rate"},
        {UserPrefs::Points2Player, "point2p"},
        {UserPrefs::Points3Player, "point3p"},
        {UserPrefs::Points4Player, "point4p"},
    };
    // Incremented before each write, so the twelve properties receive 2 to 13. The values are all
    // different and none is the default 0.
    int value = 1;
    for (const Row& r : ints) {
        SCOPED_TRACE(r.key);
        // Still 0 just before its own first write; a key shared with an earlier row would already
        // hold that row's value.
        EXPECT_EQ(r.prop, 0);
        r.prop = ++value;
        EXPECT_EQ(store().typeOf(r.key), Type::Int);
        EXPECT_EQ(store().getInt(r.key), value);
        EXPECT_EQ(r.prop, value);
        EXPECT_EQ(PrefKeyType(r.key), Type::Int);
    }
    UserPrefs::UserName = "Ravi";
    UserPrefs::Language = "Hindi";
    EXPECT_EQ(store().getString("name"), "Ravi");
    EXPECT_EQ(store().getString("language"), "Hindi");
    // The purse is assigned as a whole number but stored as a float, unlike the counters above.
    UserPrefs::Coins = 250;
    EXPECT_EQ(store().typeOf("coin"), Type::Float);
    EXPECT_EQ(store().getFloat("coin"), 250.0f);
    // Nothing landed on another key: every entry still holds its own value.
    value = 1;
    // Reads everything again in the same order after all the writes, which catches a later
    // property overwriting an earlier one.
    for (const Row& r : ints) EXPECT_EQ(store().getInt(r.key), ++value) << r.key;
}

TEST_F(UserPrefsTest, ThemeChoicesAndBoughtListsNeverShareAnEntry) {
    UserPrefs::Tabel = 3;
    UserPrefs::Background = 2;
    // Keys are case-sensitive: the choice just written under "table" must not create an entry
    // "Table".
    EXPECT_EQ(store().typeOf("Table"), std::nullopt);
    EXPECT_EQ(store().typeOf("Background"), std::nullopt);
    store().setString(PrefKeys::boughtTable, "2,5,");
    store().setString(PrefKeys::boughtBackground, "1,");
    EXPECT_EQ(UserPrefs::Tabel, 3);
    EXPECT_EQ(UserPrefs::Background, 2);

    std::set<std::string> keys;
    // insert reports false for a key already in the set, so a key listed twice fails here.
    for (const PrefKey& k : AllPrefKeys()) EXPECT_TRUE(keys.insert(k.key).second) << k.key;
    EXPECT_EQ(PrefKeyType("CardFace"), Type::String);
    EXPECT_EQ(PrefKeyType("won250"), std::nullopt);  // goal ids are not fixed keys
}

TEST_F(UserPrefsTest, CoinsAreWholeNeverNegativeAndKeptAsTheNearestFloat) {
    struct Row {
        std::int64_t write;
        std::int64_t reads;
        float coinEntry;  // the float stored under "coin"
    };
    // Floats hold whole numbers exactly up to 2^24. 16777217 lies halfway between two floats and
    // goes to the even one, 16777216. Near 123456789012 floats are 8192 apart, so it reads back as
    // 123456790528. INT64_MAX would round up to 2^63, which no longer fits in 64 bits; the entry
    // is held at 2^63 - 2^39, the largest float below that.
    const Row rows[] = {
        {-250, 0, 0.0f},
        {0, 0, 0.0f},
        {1, 1, 1.0f},
        {10000, 10000, 10000.0f},
        {16777216, 16777216, 16777216.0f},
        // Past 2^24 the purse is the nearest float.
        {16777217, 16777216, 16777216.0f},
        {123456789012, 123456790528, 123456789012.0f},
        // A purse the float keeps but a 64-bit count could not: held at the largest it can.
        {CoinsProperty::kMax, CoinsProperty::kMax, 9223371487098961920.0f},
        {INT64_MAX, CoinsProperty::kMax, 9223371487098961920.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.write);
        UserPrefs::Coins = r.write;
        EXPECT_EQ(UserPrefs::Coins.get(), r.reads);
        EXPECT_EQ(store().getFloat("coin"), r.coinEntry);
    }
}

TEST_F(UserPrefsTest, CoinsWrittenAsAFloatAloneAreTruncated) {
    struct Row {
        float coin;
        std::int64_t reads;
    };
    // The fraction is dropped, so 2.9 reads as 2. 3e19, 3e38 and infinity lie above the 64-bit
    // range of about 9.22e18, where a plain conversion is undefined in C++, so the limit has to be
    // applied before converting.
    const Row rows[] = {{2.9f, 2},
                        {-5.0f, 0},
                        {5000.0f, 5000},
                        {3e19f, CoinsProperty::kMax},
                        {3e38f, CoinsProperty::kMax},
                        {std::numeric_limits<float>::infinity(), CoinsProperty::kMax},
                        {-std::numeric_limits<float>::infinity(), 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.coin);
        store().setFloat("coin", r.coin);
        EXPECT_EQ(UserPrefs::Coins.get(), r.reads);
    }
    store().setString("coin", "12");  // another type reads as no purse at all
    EXPECT_EQ(UserPrefs::Coins.get(), 0);
}

TEST_F(UserPrefsTest, CountersStopAtTheLargestCount) {
    // Starts one below the limit: the first increment reaches INT_MAX, the second must leave it
    // there, as adding 1 would overflow a signed int.
    UserPrefs::GamesWon = INT_MAX - 1;
    UserPrefs::GamesWon.increment();
    EXPECT_EQ(UserPrefs::GamesWon.get(), INT_MAX);
    UserPrefs::GamesWon.increment();
    EXPECT_EQ(UserPrefs::GamesWon.get(), INT_MAX);
    UserPrefs::GamesPlayed.increment();  // never written: from 0
    EXPECT_EQ(UserPrefs::GamesPlayed.get(), 1);
}

// Values put into the file by hand (sqlite3 prefs.sqlite "update prefs set value=..."), beyond
// what the game writes, read back as the nearest value the game can use.
TEST(UserPrefsFile, HandEditedValuesReadBackWithinTheirLimits) {
    testsupport::TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    struct Row {
        const char* key;
        const char* sqlValue;
        std::int64_t reads;  // the purse for "coin", the count for the others
    } rows[] = {
        {"coin", "99999999999", 99999999999},  // a whole number: still the purse
        {"coin", "-99999999999", 0},
        {"coin", "9223372036854775807", CoinsProperty::kMax},
        {"coin", "1e39", CoinsProperty::kMax},  // beyond the float
        {"coin", "-1e39", 0},
        {"games_won", "99999999999", INT_MAX},
        {"games_won", "-99999999999", INT_MIN},
    };
    // 99999999999 must come back exactly. As a float it would be 99999997952, so a stored integer
    // cannot be passing through one on its way to the purse.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = " + r.sqlValue);
        // Moves the global store off the file that the previous row opened, before the file is
        // deleted and built anew.
        eng::Prefs::useInMemory();
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The value column has no declared type, so SQLite keeps what the literal is: 99999999999
        // stays an integer and 1e39 a real. That lets a row store a type the game would not write
        // itself.
        const std::string sql =
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO prefs VALUES('" +
            std::string(r.key) + "', " + r.sqlValue + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The hand-made connection is closed before the preferences open the same file.
        sqlite3_close(db);
        eng::Prefs::open(path);
        if (std::string(r.key) == "coin") {
            EXPECT_EQ(UserPrefs::Coins.get(), r.reads);
        } else {
            EXPECT_EQ(UserPrefs::GamesWon.get(), r.reads);
            UserPrefs::GamesWon.increment();
            // The clamped count must still be usable: INT_MIN goes up by one to -2147483647, while
            // INT_MAX stays put. The sum is done in 64 bits, as reads is a 64-bit field.
            EXPECT_EQ(UserPrefs::GamesWon.get(), r.reads == INT_MAX ? INT_MAX : r.reads + 1);
        }
    }
    eng::Prefs::useInMemory();
}

TEST(UserPrefsFile, PurseAndNameSurviveReopening) {
    testsupport::TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    eng::Prefs::open(path);
    UserPrefs::WriteFirstLaunchValues("Guest");
    // Adds to the 10000 coins of the first launch, which gives the 12500 expected after reopening.
    UserPrefs::Coins = UserPrefs::Coins + 2500;
    eng::Prefs::open(path);
    EXPECT_EQ(UserPrefs::Coins.get(), 12500);
    EXPECT_EQ(UserPrefs::UserName.get(), "Guest");
    // Leaves the file before dir goes out of scope and deletes its folder.
    eng::Prefs::useInMemory();
}

TEST(Constants, StoreLinkIsASetting) {
    ::unsetenv("RUMMY_PLAYSTORELINK");
    // Taken with the variable unset, so a value in the developer's own environment cannot pass for
    // the built-in link.
    const std::string builtIn = Constants::PLAYSTORELINK();
    EXPECT_FALSE(builtIn.empty());
    ::setenv("RUMMY_PLAYSTORELINK", "https://example.org/listing", 1);
    // The new value shows at once, and the built-in one returns after unsetting, so the variable
    // must be looked up on each call and not cached.
    EXPECT_EQ(Constants::PLAYSTORELINK(), "https://example.org/listing");
    ::unsetenv("RUMMY_PLAYSTORELINK");
    EXPECT_EQ(Constants::PLAYSTORELINK(), builtIn);
    EXPECT_EQ(Constants::INIT_CHIPS, 10000);
    EXPECT_EQ(Constants::AD_REWARD, 500);
}

}  // namespace
