/*
 * Exercises saving and loading JSON arrays as files in a temporary data folder, and checks the log
 * lines as well as the results. A load that fails returns an empty optional, and a save that fails
 * keeps the former document; both report through the log and not by throwing. One test kills a
 * child process during its saves to show that the file stays whole. Others cover size and depth
 * caps, awkward file names and a folder standing where the file belongs.
 */
#include "store/storage_handler.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "../support/temp_dir.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using rummy::StorageUtilities::StorageHandler;
using testsupport::readFile;

// Builds n small objects, so records(1) is [{"name":"app0","id":0}]. The ordered JSON type keeps
// name before id, and different counts give documents that are easy to tell apart.
json records(int n) {
    json a = json::array();
    for (int k = 0; k < n; ++k) a.push_back({{"name", "app" + std::to_string(k)}, {"id", k}});
    return a;
}

// The data folder lies one level below the temporary root, so a file written through ".." would
// land in the root, where a test can see it.
class StorageHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Paths::setDataDir(dataDir());
        eng::Paths::dataDir();  // creates it
    }
    // The folder setting is static, so it is cleared before the temporary directory goes away with
    // the fixture.
    void TearDown() override { eng::Paths::setDataDir(""); }
    std::string dataDir() const { return root.path() + "/data"; }
    std::string appData() const { return dataDir() + "/App_Data.bin"; }
    // Finds temporary files by ".tmp" anywhere in the name; tests expect none after a save,
    // whether it succeeded or failed.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dataDir()))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }
    testsupport::TempDir root;
};

TEST_F(StorageHandlerTest, AMissingFileLoadsNothingAndLogsOnlyThePath) {
    eng::Log::Capture log;
    EXPECT_EQ(StorageHandler().LoadData("App_Data"), std::nullopt);
    EXPECT_EQ(log.lines(), std::vector<std::string>{appData()});
}

TEST_F(StorageHandlerTest, SaveCreatesThenReplacesTheWholeDocument) {
    eng::Log::Capture log;
    StorageHandler().SaveData(records(5), "App_Data");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{appData(), "Creating new file"}));
    EXPECT_EQ(readFile(appData()), records(5).dump());  // compact JSON text

    log.clear();
    StorageHandler().SaveData(records(2), "App_Data");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{appData(), "Writing in Existing file"}));
    EXPECT_EQ(StorageHandler().LoadData("App_Data"), records(2));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(StorageHandlerTest, ContentsThatAreNotOneArrayLoadNothing) {
    // In turn: an object instead of an array, an array cut short, an empty file, a bare string,
    // and bytes that are not valid UTF-8.
    const char* contents[] = {"{\"records\":[]}", "[1,2", "", "\"text\"", "\xff\xfe\x01"};
    for (const char* c : contents) {
        SCOPED_TRACE(c);
        testsupport::writeFile(appData(), c);
        eng::Log::Capture log;
        EXPECT_EQ(StorageHandler().LoadData("App_Data"), std::nullopt);
        ASSERT_EQ(log.lines().size(), 2u);
        // rfind with position 0 is a prefix test: the second line must start with this text, after
        // the path on the first line.
        EXPECT_EQ(log.lines()[1].rfind("Excption : ", 0), 0u) << log.lines()[1];
    }
}

// A saved file is held to an answer's caps: one too large or nested too deep loads nothing,
// and is not read whole (a 300 MB file froze the exit).
TEST_F(StorageHandlerTest, AFileOverTheAnswersCapsLoadsNothing) {
    // The large case is valid JSON, an array of blanks two bytes over the cap, so only its size
    // can rule it out. The deep case is small and well formed but has 100 levels against the 64
    // allowed.
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"too large", "[" + std::string(StorageHandler::kMaxFileBytes, ' ') + "]", "too large"},
        {"too deep", std::string(100, '[') + std::string(100, ']'), "nests deeper than 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(appData(), c.text);
        eng::Log::Capture log;
        EXPECT_EQ(StorageHandler().LoadData("App_Data"), std::nullopt);
        EXPECT_EQ(log.count(c.says), 1) << log.lines().back();
    }
    // Two brackets around kMaxFileBytes - 2 blanks make a file of exactly the cap, which must
    // still load.
    testsupport::writeFile(appData(),
                           "[" + std::string(StorageHandler::kMaxFileBytes - 2, ' ') + "]");
    EXPECT_TRUE(StorageHandler().LoadData("App_Data"));
}

TEST_F(StorageHandlerTest, AFailedSaveLeavesTheFormerDocument) {
    struct Case {
        const char* name;
        std::function<void()> save;
    };
    // 2000 strings of 100 characters come to about 206,000 bytes of JSON, far more than the
    // limited write can hold.
    json big = json::array();
    for (int k = 0; k < 2000; ++k) big.push_back(std::string(100, 'x'));
    const Case cases[] = {
        {"disk full",
         [&] {
             // The limit ends with the lambda, so it no longer applies when the test loads the
             // file again.
             testsupport::FileSizeLimit diskFull(64);
             StorageHandler().SaveData(big, "App_Data");
         }},
        {"unwritable text", [] { StorageHandler().SaveData(json::array({"\xff"}), "App_Data"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved afresh for each case, and before the log capture starts, so the one exception
        // counted belongs to the failing save.
        StorageHandler().SaveData(records(3), "App_Data");
        eng::Log::Capture log;
        c.save();
        EXPECT_EQ(log.count("Excption : "), 1);
        EXPECT_EQ(StorageHandler().LoadData("App_Data"), records(3));
        EXPECT_TRUE(leftovers().empty());
    }
}

// A child saves two large documents in turn until it is killed mid-save, at a different moment
// each round: the file must always load as one of them, whole.
TEST_F(StorageHandlerTest, AnInterruptedSaveLeavesAWholeDocument) {
    // The two documents differ in content and length, about 860,000 bytes against 109,000, so a
    // mixture or a cut-off file would equal neither.
    json a = json::array(), b = json::array();
    for (int k = 0; k < 20000; ++k) {
        a.push_back(std::string(40, 'a'));
        b.push_back(k);
    }
    // A whole document is in place before the first child starts.
    StorageHandler().SaveData(a, "App_Data");
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The child loops until it is killed and never returns into the test framework.
            // Switching the log off here affects only the child's copy of the process.
            eng::Log::setEnabled(false);
            for (int k = 0;; ++k) {
                StorageHandler().SaveData(k % 2 ? a : b, "App_Data");
                // Reports each finished save to the parent. If the pipe fails, _exit ends the
                // child without running the exit handlers it inherited.
                if (::write(fds[1], &k, sizeof k) != sizeof k) ::_exit(3);
            }
        }
        ::close(fds[1]);
        int k = 0;
        // Waits for two finished saves, one of each document, so the kill falls in a later save.
        // The parent closed its own write end first; otherwise a child that died early would leave
        // this read blocked. The pause after it grows by 150 microseconds a round, from 0 to 1050.
        for (int saves = 0; saves < 2 && ::read(fds[0], &k, sizeof k) == sizeof k; ++saves) {
        }
        ::usleep(150 * round);
        ::kill(pid, SIGKILL);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Confirms that the signal ended the child; one that left through _exit(3) would fail
        // here.
        ASSERT_TRUE(WIFSIGNALED(status));
        std::optional<json> loaded = StorageHandler().LoadData("App_Data");
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(*loaded == a || *loaded == b);
    }
}

TEST_F(StorageHandlerTest, NamesFromOutsideCannotLeaveTheFolderOrCollide) {
    // "a/b" and "a%2Fb" are a pair: escaping the slash but not the percent sign would give both
    // the same file.
    const char* names[] = {"../evil", "..", ".", "", "a/b", "a%2Fb", "/tmp/x", "a\\b", "App_Data"};
    // All names are saved before any is loaded, so two names sharing a file would show up as the
    // later index under the earlier name.
    for (int k = 0; k < static_cast<int>(std::size(names)); ++k)
        StorageHandler().SaveData(json::array({k}), names[k]);
    for (int k = 0; k < static_cast<int>(std::size(names)); ++k)
        EXPECT_EQ(StorageHandler().LoadData(names[k]), json::array({k})) << names[k];
    int files = 0;
    for (const auto& e : fs::directory_iterator(dataDir())) {
        EXPECT_TRUE(e.is_regular_file()) << e.path();
        ++files;
    }
    // Nine names must give nine files in the folder; a name that led elsewhere, such as "/tmp/x",
    // would leave the count short.
    EXPECT_EQ(files, static_cast<int>(std::size(names)));
    // The root may hold only the data folder, so a file saved as "../evil" beside it would make
    // the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 1);
}

TEST_F(StorageHandlerTest, AFolderInTheFilesPlaceIsLoggedNotThrown) {
    fs::create_directories(appData());
    eng::Log::Capture log;
    StorageHandler().SaveData(records(1), "App_Data");
    EXPECT_EQ(StorageHandler().LoadData("App_Data"), std::nullopt);
    // One exception from the save and one from the load. The folder must also survive, so the save
    // may not replace it.
    EXPECT_EQ(log.count("Excption : "), 2);
    EXPECT_TRUE(fs::is_directory(appData()));
}

}  // namespace
