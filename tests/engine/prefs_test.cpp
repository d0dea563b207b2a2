/*
 * Exercises the Prefs key-value store, both in memory and in an SQLite file, from typed reads and
 * writes up to crashes, damage and full disks. Most tests follow one pattern: write through one
 * Prefs in an inner block so that it closes, disturb the files or the process, then open a second
 * Prefs on the same path and compare. Log::Capture counts the messages that opening or writing
 * produces. Numeric keys and the global store are static state of Prefs, so the tests that set
 * them reset them at the end.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "../support/mounts.h"
#include "../support/temp_dir.h"
#include "engine/log.h"

namespace {

using eng::Prefs;
using Type = Prefs::Type;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Sorting removes the dependence on directory order. It also puts a set-aside file before its
// "-wal" companion, since a name sorts ahead of any longer name that begins with it; callers rely
// on this when they take the first entry as the store itself.
std::vector<std::string> damagedAsides(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        std::string n = e.path().filename().string();
        if (n.find(".damaged-") != std::string::npos) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Prefs, ReadsTheWrittenTypeAndDefaultsForEverythingElse) {
    struct Row {
        const char* key;
        int i;
        float f;
        const char* s;
        std::optional<Type> type;
    };
    const Row rows[] = {
        {"i", -42, 0.0f, "", Type::Int},
        {"f", 0, 2.5f, "", Type::Float},
        {"s", 0, 0.0f, "Guest", Type::String},
        {"retyped", 0, 0.0f, "five", Type::String},  // int first, then string
        {"empty", 0, 0.0f, "", Type::String},        // written empty: still a string entry
        {"I", 0, 0.0f, "", std::nullopt},            // keys are case-sensitive
        {"never", 0, 0.0f, "", std::nullopt},
    };
    // Calls every getter on every key, so that a read of the wrong type must give the default and
    // not a conversion: "i" holds -42, yet getFloat("i") must be 0 and getString("i") empty.
    auto check = [&](const Prefs& p, const char* when) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(when) + " key " + r.key);
            EXPECT_EQ(p.getInt(r.key), r.i);
            EXPECT_EQ(p.getFloat(r.key), r.f);
            EXPECT_EQ(p.getString(r.key), r.s);
            EXPECT_EQ(p.typeOf(r.key), r.type);
        }
    };
    TempDir dir;
    for (std::string path : {std::string(Prefs::kInMemory), dir.file("prefs.sqlite")}) {
        {
            // The inner block destroys this store before the file is reopened below, so the second
            // check reads what reached the file. An in-memory store has nothing to reopen and gets
            // the first check alone.
            Prefs p(path);
            EXPECT_EQ(p.persistent(), path != Prefs::kInMemory);
            EXPECT_TRUE(p.setInt("i", -42));
            EXPECT_TRUE(p.setFloat("f", 2.5f));
            EXPECT_TRUE(p.setString("s", "Guest"));
            EXPECT_TRUE(p.setInt("retyped", 5));
            EXPECT_TRUE(p.setString("retyped", "five"));
            EXPECT_TRUE(p.setString("empty", ""));
            check(p, "at once");
        }
        if (path != Prefs::kInMemory) check(Prefs(path), "after reopening");
    }
}

TEST(Prefs, ValuesComeBackExactlyAfterReopening) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    // The length is given because building the string from the literal alone would stop at the
    // zero byte and keep just "a".
    const std::string withNul("a\0b", 3);
    // Values at the edges of float. 16777217 is 2^24 + 1, which a float cannot hold, so the
    // literal is already 16777216 when it is stored.
    const float floats[] = {0.1f, -0.0f, 16777217.0f, FLT_MAX, -FLT_MIN, INFINITY};
    {
        Prefs p(path);
        p.setInt("min", INT_MIN);
        p.setInt("max", INT_MAX);
        for (std::size_t k = 0; k < std::size(floats); ++k)
            p.setFloat("f" + std::to_string(k), floats[k]);
        p.setString("nul", withNul);
        p.setString("utf8", "ગુજરાતી हिन्दी");
        p.setString("long", std::string(100000, 'x'));
    }
    Prefs p(path);
    EXPECT_EQ(p.getInt("min"), INT_MIN);
    EXPECT_EQ(p.getInt("max"), INT_MAX);
    for (std::size_t k = 0; k < std::size(floats); ++k) {
        float v = p.getFloat("f" + std::to_string(k));
        EXPECT_EQ(v, floats[k]);
        // -0.0f == 0.0f is true, so a lost minus sign would slip past the comparison above.
        EXPECT_EQ(std::signbit(v), std::signbit(floats[k]));
    }
    EXPECT_EQ(p.getString("nul"), withNul);
    EXPECT_EQ(p.getString("utf8"), "ગુજરાતી हिन्दी");
    EXPECT_EQ(p.getString("long").size(), 100000u);
}

TEST(Prefs, NanIsRefusedAndTheOldValueStays) {
    Prefs p;
    p.setFloat("f", 1.5f);
    eng::Log::Capture log;
    EXPECT_FALSE(p.setFloat("f", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(p.getFloat("f"), 1.5f);
    EXPECT_EQ(log.count("NaN"), 1);
}

TEST(Prefs, TextKeepsTheStoredTypeAndPicksOneForNewKeys) {
    struct Row {
        const char* key;
        const char* text;
        bool ok;
        std::optional<Type> type;
        const char* readBack;  // getAsText afterwards
    };
    // The rows run in order on one store, so a refused row must read back what the previous row
    // for that key left: "int" takes 12, then refuses "2.5" and "x" and still reads "12".
    // "2147483648" is one more than INT_MAX and so becomes a float; being a power of two, it is
    // held exactly and prints without loss.
    const Row rows[] = {
        // New keys: the text decides.
        {"newInt", "42", true, Type::Int, "42"},
        {"newNeg", "-7", true, Type::Int, "-7"},
        {"newFloat", "2.5", true, Type::Float, "2.5"},
        {"newExp", "1e3", true, Type::Float, "1000"},
        {"newBig", "2147483648", true, Type::Float, "2147483648"},
        {"newStr", "Guest", true, Type::String, "Guest"},
        {"newSpaced", " 42", true, Type::String, " 42"},
        {"newNan", "nan", true, Type::String, "nan"},
        {"newEmpty", "", true, Type::String, ""},
        // Existing keys keep their type.
        {"int", "12", true, Type::Int, "12"},
        {"int", "2.5", false, Type::Int, "12"},
        {"int", "x", false, Type::Int, "12"},
        {"float", "3", true, Type::Float, "3"},
        {"float", "0.1", true, Type::Float, "0.1"},
        {"float", "abc", false, Type::Float, "0.1"},
        {"float", "inf", false, Type::Float, "0.1"},
        {"str", "123", true, Type::String, "123"},
    };
    Prefs p;
    p.setInt("int", 1);
    p.setFloat("float", 1.0f);
    p.setString("str", "s");
    EXPECT_EQ(p.getAsText("never"), std::nullopt);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " <- \"" + r.text + "\"");
        EXPECT_EQ(p.setFromText(r.key, r.text), r.ok);
        EXPECT_EQ(p.typeOf(r.key), r.type);
        EXPECT_EQ(p.getAsText(r.key), std::optional<std::string>(r.readBack));
    }
    // A caller that knows the key's type (a string entry of the game) can say so for a new key.
    EXPECT_TRUE(p.setFromText("name", "123", Type::String));
    EXPECT_EQ(p.getString("name"), "123");
    EXPECT_TRUE(p.setFromText("int", "99", Type::String));  // the stored type still wins
    EXPECT_EQ(p.getInt("int"), 99);
}

// The child writes as fast as it can and reports each write after it has returned; the parent
// kills it mid-burst. Every reported write must be in the file when it is opened again.
class PrefsDurability : public ::testing::TestWithParam<Prefs::Sync> {};

TEST_P(PrefsDurability, EveryReportedWriteSurvivesSigkill) {
    constexpr int kKillAfter = 150;
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        // The child opens the store itself, after the fork, because an SQLite connection must not
        // be carried across one.
        Prefs prefs(path, GetParam());
        for (int i = 0; i < 10000000; ++i) {
            const std::string key = "k" + std::to_string(i);
            // The type rotates with i % 3, so all three setters are exercised: k3 is the int 3, k4
            // the float 2.0, k5 the string "v5". The parent rebuilds the same values from the
            // index alone.
            bool ok = i % 3 == 0   ? prefs.setInt(key, i)
                      : i % 3 == 1 ? prefs.setFloat(key, i * 0.5f)
                                   : prefs.setString(key, "v" + std::to_string(i));
            // The call stands before && so that "last" is written even when the key's own write
            // failed.
            ok = prefs.setInt("last", i) && ok;
            // _exit skips the destructors and exit handlers inherited from the test program. Code
            // 2 means a write was refused, 3 that the report could not be sent.
            if (!ok) ::_exit(2);
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // Counts from -1 so that index 0 registers as a report. The parent has just closed its own
    // writing end of the pipe; otherwise the draining loop after the kill would never see the end
    // of the data and would block.
    int reported = -1;
    int i = 0;
    while (reported < kKillAfter && ::read(fds[0], &i, sizeof i) == sizeof i) reported = i;
    ::kill(pid, SIGKILL);
    while (::read(fds[0], &i, sizeof i) == sizeof i) reported = i;  // reports already sent
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // If the child had ended by itself, no write would have been interrupted and the test would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own with status " << status;
    ASSERT_GE(reported, kKillAfter);

    eng::Log::Capture log;
    Prefs p(path);
    EXPECT_TRUE(p.persistent());
    // A kill in mid-write must not count as damage: opening is silent and nothing is set aside.
    // The front() in the message is evaluated only when the check fails, and then there is a line
    // to show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_TRUE(damagedAsides(dir).empty());
    // May be greater than the last report: the child can be killed after storing "last" but before
    // sending its index.
    EXPECT_GE(p.getInt("last"), reported);
    int missing = 0;
    for (int k = 0; k <= reported; ++k) {
        const std::string key = "k" + std::to_string(k);
        bool ok = k % 3 == 0   ? p.getInt(key) == k
                  : k % 3 == 1 ? p.getFloat(key) == k * 0.5f
                               : p.getString(key) == "v" + std::to_string(k);
        if (!ok) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << reported + 1 << " reported writes";
}

// Both modes must pass, since killing a process does not lose data it has already handed to the
// operating system; that takes a power cut or a system crash.
INSTANTIATE_TEST_SUITE_P(SyncModes, PrefsDurability,
                         ::testing::Values(Prefs::Sync::Full, Prefs::Sync::Normal),
                         [](const auto& info) {
                             return info.param == Prefs::Sync::Full ? "Full" : "Normal";
                         });

TEST(Prefs, ABatchReachesTheFileWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The first batch ends normally and must be complete in the file. The second is cut off
        // from inside by _exit, which runs no destructors, so its two writes must both be absent.
        Prefs prefs(path);
        prefs.batch([&] {
            prefs.setInt("whole1", 1);
            prefs.batch([&] { prefs.setString("whole2", "x"); });  // nested: no early commit
        });
        prefs.batch([&] {
            prefs.setInt("part1", 1);
            prefs.setString("part2", "y");
            ::_exit(0);  // dies before the batch ends
        });
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Status 0 can come only from the _exit inside the second batch; a child that got past it
    // would return 1.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Prefs p(path);
    EXPECT_EQ(p.getInt("whole1"), 1);
    EXPECT_EQ(p.getString("whole2"), "x");
    EXPECT_EQ(p.typeOf("part1"), std::nullopt);
    EXPECT_EQ(p.typeOf("part2"), std::nullopt);
}

// Work after a commit (a file shown once the store counts it) runs when the outermost batch
// has committed, once, with the file already holding the batch; outside a batch at once.
TEST(Prefs, AfterCommitWorkRunsOnceTheOutermostBatchHasCommitted) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    Prefs prefs(path);
    std::vector<std::string> seen;
    // getInt gives 0 for a missing key, so work that ran before the commit would record "a=0" and
    // fail the comparison below.
    const auto fileHolds = [&](const char* key) {
        Prefs other(path);  // a second connection sees only what was committed
        return other.getInt(key);
    };
    prefs.batch([&] {
        prefs.setInt("a", 1);
        prefs.afterCommit([&] { seen.push_back("a=" + std::to_string(fileHolds("a"))); });
        prefs.batch([&] {
            prefs.setInt("b", 2);
            prefs.afterCommit([&] { seen.push_back("b=" + std::to_string(fileHolds("b"))); });
        });
        EXPECT_TRUE(seen.empty()) << "ran at the nested batch's end";
        EXPECT_TRUE(prefs.flush());  // waits for the commit
    });
    // Both entries see committed values and appear in the order they were queued, even though the
    // second was queued by the nested batch.
    EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "b=2"}));
    prefs.afterCommit([&] { seen.push_back("now"); });
    EXPECT_EQ(seen.back(), "now");
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Prefs, AFailedWriteStillReadsBackAndIsStoredByTheNextWrite) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        Prefs p(path);
        p.setInt("k", 1);
        eng::Log::Capture log;
        bool ok = true;
        {
            // The limit covers this one write. It is gone by the time 7 is written again below, so
            // that write can succeed.
            testsupport::FileSizeLimit diskFull(1);
            ok = p.setInt("k", 7);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(log.count("cannot store \"k\""), 1);
        EXPECT_EQ(p.getInt("k"), 7);    // the run goes on with the value it wrote
        EXPECT_TRUE(p.setInt("k", 7));  // the same value again is not skipped: the file lacks it
    }
    // A fresh store reads the file itself, which proves the repeated write was not answered from
    // memory alone.
    EXPECT_EQ(Prefs(path).getInt("k"), 7);
}

TEST(Prefs, ADamagedFileIsMovedAsideAndAnEmptyStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    // Four ways a file can be unusable: no database at all, a database with ruined pages, a file
    // of no length, and a sound database whose prefs table has other columns. SQLite by itself
    // would open the last two without complaint, so Prefs has to recognise them as damage.
    const Case cases[] = {
        {"garbage",
         [](const std::string& path) {
             std::string junk;
             // A fixed formula gives the same junk on each run: k = 0 yields 13, k = 1 yields 7932
             // % 251 = 151.
             for (int k = 0; k < 8192; ++k) junk += static_cast<char>((k * 7919 + 13) % 251);
             testsupport::writeFile(path, junk);
             // A log beside the store lets the test check that it is moved aside together with the
             // main file.
             testsupport::writeFile(path + "-wal", junk.substr(0, 100));
         }},
        {"broken pages",
         [](const std::string& path) {
             {
                 Prefs p(path);
                 // 400 values of 200 bytes come to 80,000 bytes, enough for the file to reach well
                 // past the range overwritten below.
                 for (int k = 0; k < 400; ++k)
                     p.setString("key" + std::to_string(k), std::string(200, 'a' + k % 26));
             }
             std::string bytes = testsupport::readFile(path);
             ASSERT_GT(bytes.size(), 16384u);
             // Leaves the first 8192 bytes alone, so the file still begins like a proper database
             // and the damage lies further in.
             for (std::size_t k = 8192; k < 16384; ++k) bytes[k] = static_cast<char>(k * 31);
             testsupport::writeFile(path, bytes);
         }},
        {"empty", [](const std::string& path) { testsupport::writeFile(path, ""); }},
        {"another layout",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2)", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("prefs.sqlite");
        c.damage(path);
        // Read before the store is opened, because opening moves the files away from this path.
        const std::string before = testsupport::readFile(path);
        const std::string walBefore = testsupport::readFile(path + "-wal");
        {
            eng::Log::Capture log;
            Prefs p(path);
            // Exactly two messages, in this order: the damage, then the number of entries
            // recovered. It is an ASSERT because the next lines index into the list.
            ASSERT_EQ(log.lines().size(), 2u);
            EXPECT_NE(log.lines()[0].find("is damaged"), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[1].find("entries back from"), std::string::npos)
                << log.lines()[1];
            EXPECT_TRUE(p.persistent());
            EXPECT_EQ(p.typeOf("prefs"), std::nullopt);
            // The new store remembers where the old file went, so a later run can find that out
            // from the store alone.
            EXPECT_EQ(p.getString(Prefs::kSetAsideKey), p.setAside());
            p.setInt("fresh", 5);
        }
        std::vector<std::string> asides = damagedAsides(dir);
        ASSERT_FALSE(asides.empty());
        const std::string aside = dir.file(asides[0]);
        EXPECT_TRUE(testsupport::readFile(aside) == before) << "the damaged file was changed";
        if (!walBefore.empty()) EXPECT_EQ(testsupport::readFile(aside + "-wal"), walBefore);

        eng::Log::Capture log;
        Prefs reopened(path);
        // The replacement must be a healthy store: a second opening logs nothing, and the list of
        // files set aside stays the same.
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(reopened.getInt("fresh"), 5);
        EXPECT_EQ(damagedAsides(dir), asides);
    }
}

// A store with a damaged page in the middle: the new store gets every entry that still reads,
// from the front up to the damage and from the back down to it, and says where the old file is.
TEST(Prefs, ADamagedStoreIsSalvagedRowByRowIntoTheNewOne) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    constexpr int kFiller = 600;
    {
        Prefs p(path);
        p.setFloat("coin", 123456.f);
        p.setString("name", "Asha");
        p.setInt("DP", 4);
        for (int k = 0; k < kFiller; ++k) {
            char key[16];
            // Zero padding makes text order agree with the order of writing (m0002 before m0010).
            // "zz-last" follows the fillers in either order, so it lies behind the damage made
            // half way through.
            std::snprintf(key, sizeof key, "m%04d", k);
            p.setString(key, std::string(150, 'a' + k % 26));
        }
        p.setString("zz-last", "the end");
    }
    std::string bytes = testsupport::readFile(path);
    // 600 values of 150 bytes are 90,000 bytes, or about 22 pages of 4096 before any overhead,
    // hence the check for more than 20. With 30 pages, for example, the noise would cover pages 15
    // and 16 counted from zero, bytes 61440 to 69631.
    const std::size_t page = 4096, pages = bytes.size() / page;
    ASSERT_GT(pages, 20u);
    // Two leaf pages half way through the entries turned to noise.
    for (std::size_t k = page * (pages / 2); k < page * (pages / 2 + 2); ++k)
        bytes[k] = static_cast<char>(k * 131 + 7);
    testsupport::writeFile(path, bytes);

    eng::Log::Capture log;
    Prefs p(path);
    ASSERT_FALSE(p.setAside().empty());
    EXPECT_EQ(testsupport::readFile(p.setAside()), bytes) << "the damaged file was changed";
    EXPECT_EQ(p.getFloat("coin"), 123456.f);
    EXPECT_EQ(p.getString("name"), "Asha");
    EXPECT_EQ(p.getInt("DP"), 4);
    EXPECT_EQ(p.getString("zz-last"), "the end");  // behind the damage, read from the back
    int kept = 0;
    for (int k = 0; k < kFiller; ++k) {
        char key[16];
        std::snprintf(key, sizeof key, "m%04d", k);
        kept += p.typeOf(key).has_value();
    }
    // One page holds at most 27 values of 150 bytes, so two lost pages cost about 54 of the 600
    // entries, well within the 150 allowed here. Some must be missing, or the noise hit nothing
    // that mattered.
    EXPECT_GT(kept, kFiller * 3 / 4);
    EXPECT_LT(kept, kFiller);
    // The 4 are "coin", "name", "DP" and "zz-last". The entry that records the set-aside path is
    // written by the store itself and is not counted as salvaged.
    EXPECT_EQ(p.salvaged(), kept + 4);
    EXPECT_EQ(p.getString(Prefs::kSetAsideKey), p.setAside());
    EXPECT_EQ(log.count("entries back from"), 1);
}

// A purse of the wrong type is damage too: the store is set aside and salvaged, the purse kept
// only when its text is a number.
TEST(Prefs, ANumberOfTheWrongTypeIsDamage) {
    struct Case {
        const char* name;
        const char* sql;  // the coin's value
        std::optional<float> coin;
    } cases[] = {
        {"text", "'plenty'", std::nullopt},
        {"a number as text", "'2500'", 2500.f},
        {"a blob", "x'00ff'", std::nullopt},
    };
    // Set before the stores are opened, since the type check is made during opening. The setting
    // is static and is cleared at the end so that later tests can use "coin" freely.
    Prefs::setNumericKeys({"coin"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("prefs.sqlite");
        { Prefs(path).setString("name", "Ravi"); }
        // Goes around Prefs and inserts with plain SQL, so the value has exactly the type its
        // literal spells: '2500' is text, x'00ff' a blob.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      db, (std::string("INSERT INTO prefs VALUES('coin', ") + c.sql + ")").c_str(),
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        eng::Log::Capture log;
        Prefs p(path);
        EXPECT_EQ(log.count("\"coin\" holds"), 1);
        EXPECT_FALSE(p.setAside().empty());
        EXPECT_EQ(p.getString("name"), "Ravi");
        // Text that reads as a number is rescued as a float, '2500' becoming 2500; for 'plenty'
        // and the blob the key must be absent, not zero.
        EXPECT_EQ(p.typeOf("coin").has_value(), c.coin.has_value());
        if (c.coin) EXPECT_EQ(p.getFloat("coin"), *c.coin);
    }
    // A number under the key is no damage.
    {
        TempDir dir;
        const std::string path = dir.file("prefs.sqlite");
        { Prefs(path).setFloat("coin", 10.f); }
        Prefs p(path);
        EXPECT_TRUE(p.setAside().empty());
        EXPECT_EQ(p.getFloat("coin"), 10.f);
    }
    Prefs::setNumericKeys({});
}

// The bytes of a store's files, to show that nothing in them changed.
std::string storeBytes(const std::string& path) {
    // The log is included because SQLite may put a write there and leave the main file untouched.
    // The separator marks where one file ends and the other begins.
    return testsupport::readFile(path) + "|" + testsupport::readFile(path + "-wal");
}

TEST(Prefs, AStoreThatCannotBeWrittenIsReadAsItIsAndLeftWhole) {
    struct Case {
        const char* name;
        bool killed;    // the last run was killed: its log still holds the latest writes
        bool fullDisk;  // else a read-only folder
    } cases[] = {
        {"read-only folder", false, false},
        {"read-only folder after a kill", true, false},
        {"full disk", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string store = dir.file("store");
        fs::create_directories(store);
        const std::string path = store + "/prefs.sqlite";
        std::optional<testsupport::TinyDisk> disk;
        if (c.fullDisk) {
            // The small disk, 262,144 bytes, has to be in place before the store is created on it;
            // it is filled up only after the store has been written.
            disk.emplace(store, 256 * 1024);
            // GTEST_SKIP returns from the whole test, so the remaining cases are not run either.
            if (!disk->available()) GTEST_SKIP() << "no mounts here: " << disk->problem();
        }
        {
            Prefs p(path);
            p.setFloat("coin", 55555.0f);
            p.setString("name", "Ravi");
            if (c.killed) {
                // A copy taken while the store is open is what a kill leaves behind.
                for (const char* suffix : {"", "-wal", "-shm"})
                    fs::copy_file(path + suffix, dir.file(std::string("copy") + suffix));
            }
        }
        // The copies were taken while the store was open because closing the last connection
        // normally folds the log into the main file and deletes it. Putting them back now restores
        // the state of a killed run, and the size check makes sure that the log really holds
        // something.
        if (c.killed) {
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::rename(dir.file(std::string("copy") + suffix), path + suffix);
            ASSERT_GT(fs::file_size(path + "-wal"), 0u);
        }
        // Made read-only only now, since the block above still had to write the store.
        std::optional<testsupport::ReadOnlyFolder> readOnly;
        if (c.fullDisk) {
            disk->fill();
        } else {
            readOnly.emplace(store);
            if (!readOnly->available()) GTEST_SKIP() << "no mounts here: " << readOnly->problem();
        }
        const std::string before = storeBytes(path);

        eng::Log::Capture log;
        {
            Prefs p(path);
            EXPECT_TRUE(p.persistent());
            EXPECT_EQ(p.getFloat("coin"), 55555.0f);  // the player's own profile, not a fresh one
            EXPECT_EQ(p.getString("name"), "Ravi");
            EXPECT_FALSE(p.setFloat("coin", 1.0f));
            EXPECT_EQ(p.getFloat("coin"), 1.0f);  // the run goes on with what it wrote
            EXPECT_TRUE(p.unsaved());
        }
        // Being unable to write is not damage: the store must not be set aside, and its files must
        // be byte for byte what they were.
        EXPECT_EQ(log.count("is damaged"), 0);
        EXPECT_EQ(storeBytes(path), before);
        readOnly.reset();
        disk.reset();
    }
}

TEST(Prefs, UnsavedTellsWhenWritesStopReachingTheFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    EXPECT_FALSE(Prefs().unsaved());  // in memory on purpose: nothing was to be kept
    Prefs p(path);
    EXPECT_TRUE(p.setInt("k", 1));
    EXPECT_FALSE(p.unsaved());
    {
        testsupport::FileSizeLimit diskFull(1);
        EXPECT_FALSE(p.setInt("k", 2));
    }
    EXPECT_TRUE(p.unsaved());
    EXPECT_TRUE(p.setInt("k", 3));
    EXPECT_TRUE(p.unsaved());  // for the rest of the run: something may have been lost
    // This store also ends up in memory, but against the caller's wish, so unlike the default one
    // it reports unsaved from the start.
    EXPECT_TRUE(Prefs(dir.file("no/such/folder/prefs.sqlite")).unsaved());
}

TEST(Prefs, AFileThatCannotBeOpenedFallsBackToMemory) {
    TempDir dir;
    const std::string path = dir.file("no/such/folder/prefs.sqlite");
    eng::Log::Capture log;
    Prefs p(path);
    EXPECT_FALSE(p.persistent());
    EXPECT_EQ(log.count("cannot open"), 1);
    // Once it has fallen back, the store counts a write to memory as a success; persistent() and
    // unsaved() are what tell the caller that nothing is kept.
    EXPECT_TRUE(p.setInt("k", 3));
    EXPECT_EQ(p.getInt("k"), 3);
    // The missing folders are not created on the way.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Prefs, TheGlobalStoreIsReplacedByOpenAndUseInMemory) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    Prefs::open(path).setInt("k", 4);
    EXPECT_TRUE(Prefs::global().persistent());
    Prefs::useInMemory();
    EXPECT_FALSE(Prefs::global().persistent());
    // The in-memory store starts empty and takes nothing over from the file store it replaces;
    // opening the path again brings the 4 back from the file.
    EXPECT_EQ(Prefs::global().getInt("k"), 0);
    EXPECT_EQ(Prefs::open(path).getInt("k"), 4);
    // Leaves the global store in memory, so that it no longer uses a file in the temporary folder
    // when that folder goes away.
    Prefs::useInMemory();
}

}  // namespace
