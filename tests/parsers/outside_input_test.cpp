// The readers of outside data under seeded random input: each target's seeds of fuzz/corpus and a
// few thousand changes of them, made with its dictionary, through the same property checks the
// libFuzzer programs run (fuzz/parser_checks.h). The same seed tries the same inputs. Then the
// faults they found, each in its smallest form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "../support/temp_dir.h"
#include "app/game_log.h"
#include "engine/image.h"
#include "engine/paths.h"
#include "parser_checks.h"
#include "platform/json_nesting.h"
#include "services/more_games_data.h"
#include "services/player_records.h"

namespace rummy::fuzzcheck {
void PrintTo(const Target& t, std::ostream* out) {
    *out << t.name;
}
}  // namespace rummy::fuzzcheck

namespace {

namespace fs = std::filesystem;
using rummy::fuzzcheck::Target;

const fs::path kFuzzDir = fs::path(RUMMY_TEST_DIR) / ".." / "fuzz";
constexpr int kMutations = 3000;

class OutsideInput : public testing::TestWithParam<Target> {
  protected:
    void SetUp() override { eng::Paths::setDataDir(data.path()); }
    void TearDown() override { eng::Paths::setDataDir(""); }
    testsupport::TempDir data;
};

TEST_P(OutsideInput, SeedsAndSeededChangesKeepEveryProperty) {
    const Target& target = GetParam();
    std::vector<std::string> pool;
    for (const auto& e : fs::directory_iterator(kFuzzDir / "corpus" / target.name))
        pool.push_back(testsupport::readFile(e.path().string()));
    std::sort(pool.begin(), pool.end());  // the folder's order is the file system's
    ASSERT_GE(pool.size(), 3u) << "the seeds of " << target.name;
    const auto tokens = rummy::fuzzcheck::readDictionary(
        testsupport::readFile((kFuzzDir / "dict" / (std::string(target.name) + ".dict")).string()));
    ASSERT_FALSE(tokens.empty());

    int faults = 0;
    const auto check = [&](const std::string& input) {
        const std::string fault = target.check(input);
        if (fault.empty()) return;
        ADD_FAILURE() << target.name << ": " << fault
                      << "\ninput: " << rummy::fuzzcheck::printable(input);
        ++faults;
    };
    for (const std::string& seed : pool) check(seed);
    rummy::fuzzcheck::Mutator mutator(0x5eed);
    eng::RandomStream pick(0xf00d);
    const size_t seeds = pool.size();
    int accepted = 0;
    for (int i = 0; i < kMutations && faults < 5; ++i) {
        // Half from a seed, half from a change the reader took in.
        const size_t from = pick.range(0, 2) ? pick.range(0, static_cast<int>(seeds))
                                             : pick.range(0, static_cast<int>(pool.size()));
        std::string input = pool[from];
        const std::string& other = pool[pick.range(0, static_cast<int>(pool.size()))];
        for (int k = pick.range(1, 3); k > 0; --k) input = mutator.mutate(input, tokens, other);
        check(input);
        if (!target.accepts(input)) continue;
        ++accepted;
        if (pool.size() < seeds + 256)
            pool.push_back(std::move(input));
        else
            pool[seeds + pick.range(0, 256)] = std::move(input);
    }
    // Else the changes would only ever try the readers' refusals.
    EXPECT_GT(accepted, kMutations / 50) << target.name;
}

INSTANTIATE_TEST_SUITE_P(Readers, OutsideInput, testing::ValuesIn(rummy::fuzzcheck::targets()),
                         [](const testing::TestParamInfo<Target>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '_');
                             return name;
                         });

}  // namespace

TEST(CatalogueReaders, AnUnsignedNumberPastAnIntIsNoInteger) {
    using Json = nlohmann::json;
    const Json e = {{"big", 18446744073709551615u}, {"max", 2147483647u}, {"past", 2147483648u}};
    EXPECT_EQ(rummy::catalogue::integer(e, "big"), std::nullopt);
    EXPECT_EQ(rummy::catalogue::integer(e, "past"), std::nullopt);
    EXPECT_EQ(rummy::catalogue::integer(e, "max"), 2147483647);
    // So such an element stops the ad settings: the switch of the one before it holds.
    const auto row = [](Json adp) {
        return Json{{"App Name", "R"}, {"Package Name", "com.a.b"},
                    {"Image", ""},     {"Ads", 1},
                    {"Virsion", 1},    {"adp", adp},
                    {"aid", 0}};
    };
    Json last = row(0);
    last["Ads"] = 0;
    last["adp"] = 18446744073709551615u;
    EXPECT_EQ(rummy::catalogue::readAdSwitch(Json::array({row(0), last})), true);
}

TEST(CatalogueReaders, DeeplyNestedAnswersAreRefusedWithoutCrashing) {
    const auto nested = [](size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // A few hundred kilobytes, well under the body limits, overflowed the stack when copied.
    const std::string deep = nested(100000);
    EXPECT_EQ(rummy::catalogue::recordsOf("{\"records\":" + deep + "}"), std::nullopt);
    EXPECT_EQ(rummy::lookupAnswer(deep), std::vector<std::string>{"Got PLayer All Data" + deep});
    // Up to the limit they read as before.
    const std::string fine = nested(rummy::platform::kMaxJsonNesting - 1);
    ASSERT_TRUE(rummy::catalogue::recordsOf("{\"records\":" + fine + "}"));
    EXPECT_EQ(rummy::lookupAnswer(fine).size(), 2u);
    // Brackets inside strings are text.
    EXPECT_TRUE(rummy::platform::jsonNestsWithin("[\"" + std::string(100, '[') + "\\\"[\"]", 1));
    EXPECT_FALSE(rummy::platform::jsonNestsWithin("[{\"a\":[]}]", 2));
}

TEST(CatalogueReaders, ALongAppNameStillMakesOneIconFileName) {
    testsupport::TempDir data;
    eng::Paths::setDataDir(data.path());
    std::string hindi;  // 40 letters, 120 bytes, 360 once made safe
    for (int i = 0; i < 40; ++i) hindi += "\xe0\xa4\xa4";
    const std::string other = hindi + "\xe0\xa4\xa5";
    for (const std::string& name : {hindi, other, std::string(300, 'a')}) {
        const std::string file = fs::path(rummy::catalogue::iconCacheFile(name)).filename();
        EXPECT_LE(file.size() + 5, 255u) << "with .part beside it";
        EXPECT_EQ(fs::path(rummy::catalogue::iconCacheFile(name)).parent_path(), data.path());
        EXPECT_EQ(rummy::catalogue::iconCacheFile(name), rummy::catalogue::iconCacheFile(name));
    }
    EXPECT_NE(rummy::catalogue::iconCacheFile(hindi), rummy::catalogue::iconCacheFile(other));
    // Short names keep their plain form.
    EXPECT_EQ(fs::path(rummy::catalogue::iconCacheFile("Ludo King")).filename(),
              "appLudo%20King.png");
    eng::Paths::setDataDir("");
}

TEST(GameLogErrors, ADamagedWordIsShownShortAndPrintable) {
    const std::string head = "rummy-game-log 1\nseed 1 players 2 stake 5 level 0 human 1\ndeck 5D ";
    for (const std::string& word :
         {std::string("4\x0fS"), std::string(5000, 'Q'), std::string("\x1b[31mJK")}) {
        for (const std::string& text : {head + word + "\nend\n", head + "\n" + word + " 1\n"}) {
            std::string error;
            ASSERT_FALSE(rummy::parseGameLog(text, error));
            EXPECT_LE(error.size(), 80u) << error;
            EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](unsigned char c) {
                return c >= 0x20 && c < 0x7f;
            })) << rummy::fuzzcheck::printable(error);
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        }
    }
}

TEST(GameLogErrors, ASecondPointsOrChipsLineIsRefused) {
    // Accepted, it gave each seat two figures, and its own text then read as no log at all.
    const std::string head =
        "rummy-game-log 1\nseed 1 players 2 stake 5 level 0 human 1\npoints 3 0\nchips -30 30\n";
    std::string error;
    ASSERT_TRUE(rummy::parseGameLog(head + "end\n", error)) << error;
    for (const char* again : {"points 0 4\n", "chips 10 -10\n", "points\n"}) {
        EXPECT_FALSE(rummy::parseGameLog(head + again + "end\n", error)) << again;
        EXPECT_EQ(error.rfind("line 5: a second ", 0), 0u) << error;
    }
}

TEST(IconPictures, APngWithAChunkPastItsEndIsRefusedBeforeDecoding) {
    // 81 bytes whose tRNS chunk runs past the end: the decoder never came back from it.
    const std::string hostile = (kFuzzDir / "corpus/icon_picture/chunk_past_end.png").string();
    std::string error;
    EXPECT_FALSE(eng::loadImageFile(hostile, &error, rummy::catalogue::iconLimits()));
    EXPECT_NE(error.find("cut short or damaged"), std::string::npos) << error;
    // A whole PNG is complete; cut anywhere, it is not.
    const std::string png =
        testsupport::readFile((kFuzzDir / "corpus/icon_picture/tiny.png").string());
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    EXPECT_TRUE(eng::pngChunksComplete(bytes));
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(eng::pngChunksComplete({bytes.begin(), bytes.begin() + long(n)})) << n;
}
