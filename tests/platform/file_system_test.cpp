#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/temp_folder.h"
#include "platform/text_encoding.h"

namespace {

TEST(FileSystem, GamePathsFindFilesWithoutRegardToCase) {
    testing_support::TempFolder folder;
    const std::string root = folder.Path();
    std::filesystem::create_directories(root + "Save/Sub");
    std::ofstream(root + "Save/Sub/Data01.DAT") << "x";
    // "表" is 0x95 0x5C in Shift-JIS: its second byte is no separator.
    std::ofstream(root + "\xE8\xA1\xA8.txt") << "y";

    const std::string sjis_root = platform::Utf8ToSjis(root);
    EXPECT_EQ(platform::HostPath(sjis_root + "save\\SUB\\data01.dat"),
              root + "Save/Sub/Data01.DAT");
    EXPECT_EQ(platform::HostPath(sjis_root + "表.txt"), root + "\xE8\xA1\xA8.txt");
    EXPECT_TRUE(platform::IsFileReadable(sjis_root + "SAVE/sub/DATA01.dat"));
    EXPECT_FALSE(platform::IsFileReadable(sjis_root + "save"));  // a folder is no file
    // A name not on disk keeps its spelling, so it can be created.
    EXPECT_EQ(platform::HostPath(sjis_root + "save\\New.txt"), root + "Save/New.txt");
}

TEST(FileSystem, ReadsAppendsAndMakesFolders) {
    testing_support::TempFolder folder;
    const std::string root = platform::Utf8ToSjis(folder.Path());
    EXPECT_TRUE(platform::AppendToFile(root + "log.txt", "ab"));
    EXPECT_TRUE(platform::AppendToFile(root + "LOG.TXT", "cd"));  // same file, other case

    platform::InputFile file;
    ASSERT_TRUE(file.Open(root + "log.txt"));
    EXPECT_EQ(file.Size(), 4u);
    char buffer[8] = {};
    EXPECT_EQ(file.ReadAt(1, buffer, sizeof(buffer)), 3u);  // short at the end
    EXPECT_STREQ(buffer, "bcd");
    // From an offset to the end, within a limit on the whole file's size.
    const struct {
        uint64_t offset;
        size_t limit;
        platform::ReadResult result;
        const char* bytes;
    } reads[] = {
        {0, 4, platform::ReadResult::kRead, "abcd"}, {3, 4, platform::ReadResult::kRead, "d"},
        {4, 4, platform::ReadResult::kRead, ""},     {9, 4, platform::ReadResult::kRead, ""},
        {3, 3, platform::ReadResult::kTooLarge, ""},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.offset);
        platform::FileBytes bytes;
        EXPECT_EQ(platform::ReadFileFrom(file, read.offset, read.limit, bytes), read.result);
        EXPECT_EQ(bytes.View(), read.bytes);
    }
    platform::FileBytes none;
    EXPECT_EQ(platform::ReadFileFrom(platform::InputFile{}, 0, 4, none),
              platform::ReadResult::kMissing);

    EXPECT_TRUE(platform::MakeDirectory(root + "save"));
    EXPECT_TRUE(platform::MakeDirectory(root + "SAVE"));  // existing, in any case
    EXPECT_FALSE(platform::MakeDirectory(root + "log.txt"));
    int64_t seconds = 0;
    EXPECT_TRUE(platform::FileModificationTime(root + "log.txt", seconds));
    EXPECT_GT(seconds, 0);
    EXPECT_FALSE(platform::FileModificationTime(root + "none", seconds));
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Links planted where a writer might put its temporary file or its log: the file they point at
// must stay as it was, and the written file must hold exactly the new bytes.
TEST(FileSystem, WritesNeverGoThroughPlantedLinks) {
    testing_support::TempFolder folder;
    const std::string root = folder.Path();
    const std::string victim = root + "victim.txt";
    std::ofstream(victim) << "keep";
    std::ofstream(root + "kidoku.dat") << "old";
    std::filesystem::create_symlink(victim, root + "kidoku.dat.new");
    std::filesystem::create_hard_link(victim, root + "kidoku.dat.tmp");

    EXPECT_TRUE(platform::ReplaceFile(root + "kidoku.dat", "fresh"));
    EXPECT_EQ(Contents(root + "kidoku.dat"), "fresh");
    EXPECT_EQ(Contents(victim), "keep");
    // Nothing but the planted links and the two files is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root),
                            std::filesystem::directory_iterator()),
              4);

    // A log name that is a link is refused, not written through.
    std::filesystem::create_symlink(victim, root + "GameErrorLog.txt");
    EXPECT_FALSE(platform::AppendToFile(root + "GameErrorLog.txt", "line"));
    EXPECT_EQ(Contents(victim), "keep");
}

// The same bytes leave the file itself in place (a replacement is a new file); other bytes,
// or a missing file, are written.
TEST(FileSystem, ReplacesAFileOnlyWhenItsBytesChange) {
    testing_support::TempFolder folder;
    const std::string path = folder.Path() + "option.dat";
    ASSERT_TRUE(platform::ReplaceFileUnlessSame(path, "settings"));
    EXPECT_EQ(Contents(path), "settings");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_TRUE(platform::ReplaceFileUnlessSame(path, "settings"));
    struct stat same {};
    ASSERT_EQ(stat(path.c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, before.st_ino);
    for (const char* bytes : {"settings2", "setting", "Settings"}) {
        ASSERT_TRUE(platform::ReplaceFileUnlessSame(path, bytes));
        EXPECT_EQ(Contents(path), bytes);
    }
}

// What a writer killed between creating its temporary file and renaming it leaves behind goes;
// every other name, and a link under a temporary's name, stays.
TEST(FileSystem, RemovesOnlyStaleTemporaryFiles) {
    testing_support::TempFolder folder;
    const std::string root = folder.Path();
    const std::string victim = root + "victim.txt";
    std::ofstream(victim) << "keep";
    const char* stale[] = {"save0.sav.a1b2c3d4.tmp", "option.dat.zzzzzzzz.tmp",
                           "kidoku.dat.q7x2k9m1.tmp"};
    const char* kept[] = {
        "save0.sav",
        "save0.sav.tmp",
        "save0.sav.A1B2C3D4.tmp",
        ".a1b2c3d4.tmp",
        "save0.sav.a1b2c3d.tmp",
        "save0.sav.a1b2c3d45.tmp",
        "save0.sav_a1b2c3d4.tmp",
        "save0.sav.a1b2c3d4.tmp.txt",
    };
    for (const char* name : stale) {
        std::ofstream(root + name) << "torn";
    }
    for (const char* name : kept) {
        std::ofstream(root + name) << "mine";
    }
    std::filesystem::create_symlink(victim, root + "saveq.sav.00000000.tmp");
    std::filesystem::create_directory(root + "save1.sav.11111111.tmp");

    // Those of one file only: the others stay for a sweep of the whole folder.
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(root, "kidoku.dat"), 1);
    EXPECT_FALSE(std::filesystem::exists(root + "kidoku.dat.q7x2k9m1.tmp"));
    EXPECT_TRUE(std::filesystem::exists(root + "option.dat.zzzzzzzz.tmp"));
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(root, "dat"), 0);
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(platform::Utf8ToSjis(root)), 2);
    for (const char* name : stale) {
        EXPECT_FALSE(std::filesystem::exists(root + name)) << name;
    }
    for (const char* name : kept) {
        EXPECT_EQ(Contents(root + name), "mine") << name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(root + "saveq.sav.00000000.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "save1.sav.11111111.tmp"));
    EXPECT_EQ(Contents(victim), "keep");
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(root + "missing"), 0);
}

}  // namespace
