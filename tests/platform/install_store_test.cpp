/*
 * Writes small ini files and reads them back through InstallStore, then checks where the default
 * file is looked for. Open picks one section of the file, and ReadText and ReadNumber then serve
 * values from it. Failures are reported by a false return, so each test pairs a refused input with
 * one that works.
 */
#include "platform/install_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "../support/scoped_env.h"
#include "../support/temp_folder.h"

namespace {

class InstallStoreTest : public testing::Test {
  protected:
    // Replaces the same install.ini on each call. Binary mode keeps the line endings as given, and
    // the temporary stream closes before the path is returned, so the text is on disk by then.
    std::string Write(const std::string& text) {
        const std::string path = folder_.Path() + "install.ini";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    testing_support::TempFolder folder_;
};

TEST_F(InstallStoreTest, ReadsTheValuesOfItsKey) {
    // Key and value names match in any case, spaces around "=" and a trailing carriage return are
    // dropped, and the INSTALL_PATH of the other section must not leak in.
    const std::string path = Write(
        "; the game's installation\n"
        "[Other\\Key]\nINSTALL_PATH=/wrong/\n"
        "[software\\Maker\\Game]\r\n"
        "install_path = /games/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0/\r\n"  // UTF-8 on disk
        "INSTALL_TYPE=0x10\nMEDIA_TYPE=DVD\nBAD_NUMBER=12x\n");
    platform::InstallStore store;
    ASSERT_TRUE(store.Open("Software\\Maker\\Game", path));
    std::string text;
    EXPECT_TRUE(store.ReadText("INSTALL_PATH", text, 260));
    EXPECT_EQ(text, "/games/ゲーム/");  // handed out in Shift-JIS
    // Starts at a value that is not in the file, so the 16 must come from reading 0x10.
    uint32_t number = 7;
    EXPECT_TRUE(store.ReadNumber("INSTALL_TYPE", number));
    EXPECT_EQ(number, 16u);
    EXPECT_FALSE(store.ReadNumber("BAD_NUMBER", number));
    EXPECT_FALSE(store.ReadNumber("MEDIA_TYPE", number));
    // The two failed reads left the earlier number untouched.
    EXPECT_EQ(number, 16u);
    EXPECT_FALSE(store.ReadText("PICT_ARC", text, 260));
}

TEST_F(InstallStoreTest, MissingFileKeyOrOverlongValueFails) {
    platform::InstallStore store;
    EXPECT_FALSE(store.Open("Software\\Maker\\Game", folder_.Path() + "none.ini"));
    const std::string path =
        Write("[A]\nV=" + std::string(259, 'x') + "\nW=" + std::string(260, 'x') + "\n");
    EXPECT_FALSE(store.Open("B", path));
    ASSERT_TRUE(store.Open("A", path));
    std::string text;
    EXPECT_TRUE(store.ReadText("V", text, 260));  // 259 bytes and the ending zero fit
    EXPECT_FALSE(store.ReadText("W", text, 260));
}

// Devices, pipes and oversized files would hang the start or grow its memory without end.
TEST_F(InstallStoreTest, ReadsOnlyARegularFileOfBoundedSize) {
    platform::InstallStore store;
    EXPECT_FALSE(store.Open("A", "/dev/zero"));
    const std::string fifo = folder_.Path() + "fifo.ini";
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait forever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(store.Open("A", fifo));
    // The comment line pushes a well-formed file just over 1 MiB, so size alone is the reason to
    // refuse it.
    const std::string path = Write("[A]\nV=1\n;" + std::string(1 << 20, 'x') + "\n");
    EXPECT_FALSE(store.Open("A", path));
    // The store can still be opened after failed attempts.
    EXPECT_TRUE(store.Open("A", Write("[A]\nV=1\n")));
}

using testing_support::ScopedEnv;

TEST(InstallStorePath, FromTheEnvironment) {
    // HOME stays set throughout, so each step shows that a more specific variable wins: the
    // install file first, then the config folder, then HOME.
    ScopedEnv home("HOME", "/home/p");
    {
        ScopedEnv file("SORVELT_INSTALL_FILE", "/x/install.ini");
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(platform::InstallStore::DefaultPath(), "/x/install.ini");
    }
    ScopedEnv file("SORVELT_INSTALL_FILE", nullptr);
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(platform::InstallStore::DefaultPath(), "/cfg/sorvelt/install.ini");
    }
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(platform::InstallStore::DefaultPath(), "/home/p/.config/sorvelt/install.ini");
}

}  // namespace
