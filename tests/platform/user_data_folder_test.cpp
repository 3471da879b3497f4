/*
 * Checks how the per-user folder is derived from XDG_DATA_HOME and HOME, and that the resulting
 * path can be created and written. ScopedEnv overrides the variables for the length of a scope,
 * which is why the cases sit in separate blocks.
 */
#include "platform/user_data_folder.h"

#include <gtest/gtest.h>

#include "../support/scoped_env.h"
#include "../support/temp_folder.h"
#include "platform/file_system.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

TEST(UserDataFolder, FollowsTheDataHomeElseTheHomeFolder) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/data");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(platform::UserDataFolder("game"), "/data/sorvelt/game/");
    }
    {
        // An empty data home counts as unset, so the path falls back to HOME.
        ScopedEnv data("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(platform::UserDataFolder("game"), "/home/player/.local/share/sorvelt/game/");
        EXPECT_EQ(platform::UserDataFolder(""), "");
    }
    {
        // A relative data home is ignored, as the base directory rules say.
        ScopedEnv data("XDG_DATA_HOME", "relative");
        // With the relative path ignored and no home folder either, nothing is left to build on
        // and the result is empty.
        ScopedEnv home("HOME", "");
        EXPECT_EQ(platform::UserDataFolder("game"), "");
    }
}

TEST(UserDataFolder, IsMadeWithTheFoldersAboveIt) {
    TempFolder folder;
    ScopedEnv data("XDG_DATA_HOME", folder.Path().c_str());
    const std::string made = platform::UserDataFolder("game");
    ASSERT_TRUE(platform::MakeDirectories(made));
    EXPECT_TRUE(platform::IsFolderWritable(made));
    // The query must not create the folder it asks about.
    EXPECT_FALSE(platform::IsFolderWritable(made + "missing/"));
}

}  // namespace
