/*
 * Tests how Paths turns arbitrary text into a file name and how it picks, creates and remembers
 * the data folder. The data folder, the environment and the working directory are all shared by
 * the whole process, so the tests that change them put them back for whatever runs next.
 */
#include "engine/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::Paths;

TEST(Paths, SafeFileNamesStayInTheirFolderAndStayDistinct) {
    struct Row {
        const char* text;
        const char* name;
    };
    // A dot is encoded just at the front, so "../x" becomes "%2E.%2Fx": first dot encoded, second
    // kept, slash encoded. Encoding the percent sign itself is what keeps names distinct.
    const Row rows[] = {
        {"App_Data", "App_Data"},
        {"v1.2-beta", "v1.2-beta"},
        {"app Ludo", "app%20Ludo"},
        {"a/b", "a%2Fb"},
        {"a\\b", "a%5Cb"},
        {"../x", "%2E.%2Fx"},
        {"..", "%2E."},
        {".", "%2E"},
        {".hidden", "%2Ehidden"},
        {"", "%"},
        {"50%", "50%25"},
        {"é", "%C3%A9"},
        {"a%2Fb", "a%252Fb"},  // differs from the name of "a/b"
    };
    for (const Row& r : rows) EXPECT_EQ(Paths::safeFileName(r.text), r.name) << r.text;
}

TEST(Paths, TheDataFolderIsTheOverrideOrThePlatformsAndIsCreated) {
    testsupport::TempDir dir;
    Paths::setDataDir(dir.path() + "/data/dir/");
    EXPECT_EQ(Paths::dataDir(), dir.path() + "/data/dir");
    EXPECT_TRUE(fs::is_directory(dir.path() + "/data/dir"));
    EXPECT_EQ(Paths::inDataDir("prefs.sqlite"), dir.path() + "/data/dir/prefs.sqlite");

    Paths::setDataDir("");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. The pointer's null test
    // is still used below to tell an unset variable from an empty one.
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(Paths::dataDir(), dir.path() + "/rummy13/rummy");
    EXPECT_TRUE(fs::is_directory(dir.path() + "/rummy13/rummy"));
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// A relative folder is taken from where the game was started, once: the paths kept in the store
// (the picture's copy) name the same file when a later run starts elsewhere.
TEST(Paths, ARelativeDataFolderIsMadeAbsolute) {
    testsupport::TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    Paths::setDataDir("./data/../saves/");
    // Moving away before the first dataDir() call shows that the folder was fixed in setDataDir;
    // resolving it now would give "/saves".
    fs::current_path("/");
    EXPECT_EQ(Paths::dataDir(), dir.path() + "/saves");
    EXPECT_EQ(Paths::inDataDir("avatar_custom_1.png"), dir.path() + "/saves/avatar_custom_1.png");
    EXPECT_TRUE(fs::is_directory(dir.path() + "/saves"));
    fs::current_path(before);
    Paths::setDataDir("");
}

}  // namespace
