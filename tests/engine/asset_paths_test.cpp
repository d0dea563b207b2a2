/*
 * Checks which folder the assets are read from. The first test gives the choice plain strings for
 * the override, the installed tree and the build tree; the other two go through real environment
 * variables, held by ScopedEnv for one block, and the paths set at build time.
 */
#include "engine/asset_paths.h"

#include <gtest/gtest.h>

#include "../support/scoped_env.h"

namespace {

using eng::AssetPaths;
using testsupport::ScopedEnv;

TEST(AssetPaths, TheVariableThenTheInstalledTreeThenTheBuildTree) {
    struct Row {
        const char* env;
        const char* installed;
        const char* want;
    };
    // An empty override counts as none, so the installed tree is next, with "/assets" added, and
    // then the build tree. An override is used without that suffix and loses its trailing slashes:
    // "/mine//" gives "/mine", but "/" stays.
    const Row rows[] = {
        {nullptr, "", "/build/assets"},
        {"", "", "/build/assets"},
        {nullptr, "/usr/share/rummy", "/usr/share/rummy/assets"},
        {"", "/opt/r/share/rummy", "/opt/r/share/rummy/assets"},
        {"/mine//", "/usr/share/rummy", "/mine"},
        {"/mine", "", "/mine"},
        {"/", "", "/"},
        {"rel/dir/", "", "rel/dir"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AssetPaths::choose(r.env, r.installed, "/build/assets"), r.want)
            << (r.env ? r.env : "(unset)") << " | " << r.installed;
}

TEST(AssetPaths, TheOlderSpellingCountsOnlyWhileTheNewOneIsUnset) {
    {
        ScopedEnv now("RUMMY_ASSETS_DIR", nullptr), older("RUMMY_ASSET_DIR", "/old");
        EXPECT_STREQ(AssetPaths::fromEnvironment(), "/old");
        EXPECT_EQ(AssetPaths::assetsDir(), "/old");
    }
    {
        ScopedEnv now("RUMMY_ASSETS_DIR", "/new"), older("RUMMY_ASSET_DIR", "/old");
        EXPECT_EQ(AssetPaths::assetsDir(), "/new");
        // The override also replaces the source tree's folder, not just the one assets are read
        // from.
        EXPECT_EQ(AssetPaths::sourceAssetsDir(), "/new");
    }
    {
        // Set but empty still hides the older name: the result is "", not "/old".
        ScopedEnv now("RUMMY_ASSETS_DIR", ""), older("RUMMY_ASSET_DIR", "/old");
        EXPECT_STREQ(AssetPaths::fromEnvironment(), "");
    }
}

TEST(AssetPaths, TheBuildTreeRunsFromItsOwnFolders) {
    // The test program is not installed: no shared folder beside it, so the build's folders.
    ScopedEnv now("RUMMY_ASSETS_DIR", nullptr), older("RUMMY_ASSET_DIR", nullptr);
    EXPECT_EQ(AssetPaths::installedShareDir(), "");
    EXPECT_EQ(AssetPaths::assetsDir(), RUMMY_BUILD_ASSETS);
    EXPECT_EQ(AssetPaths::sourceAssetsDir(), RUMMY_SOURCE_ASSETS);
}

}  // namespace
