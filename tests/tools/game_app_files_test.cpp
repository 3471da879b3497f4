/*
 * Installs a tiny game in a temporary folder and checks how CGameApp finds, reads and reports its
 * files. SetUp writes one archive per slot and an install file, which the app finds through
 * SORVELT_INSTALL_FILE. A test may then damage or replace these before it calls Start, which reads
 * the installation, opens the log and opens the archives, in that order. Message boxes go to a
 * headless window system and the time is fixed, so boxes and log lines can be compared word for
 * word.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../support/scoped_env.h"
#include "../support/temp_folder.h"
#include "app/game_app.h"
#include "core/archive_slots.h"
#include "lib/archive_writer.h"
#include "lib/file_bytes.h"
#include "lib/lib_scrambler.h"
#include "load_text.h"
#include "platform/headless/headless_window_system.h"
#include "platform/local_time.h"

namespace {

using Members = std::vector<tools::ArchiveMember>;

tools::ArchiveMember Member(const std::string& name, const std::string& text) {
    return {name, std::vector<uint8_t>(text.begin(), text.end())};
}

// Indexed by slot number, so the order must follow the slot constants: data.arc is slot 3,
// pict2.arc slot 5.
const char* const kArchiveFiles[core::kArchiveSlotCount] = {
    "script.arc", "pict.arc", "sound.arc", "data.arc", "lib.arc", "pict2.arc", "patch.arc"};

// An installed game in a temporary folder: one archive per slot and an install file.
class GameAppFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = folder_.Path() + "game/";
        std::filesystem::create_directories(root_);
        // Scrambled in place and then stored as a member, so this table is scrambled on its own
        // besides the archive's scrambled index.
        std::string scrambled_keys = "label,action\r\nleft,\x8C\x88\x92\xE8\r\n";
        tools::ScrambleLib(reinterpret_cast<uint8_t*>(scrambled_keys.data()), scrambled_keys.size(),
                           core::kLibTableKey);
        archives_[core::kScriptArchive] = {Member("main.txt", "script")};
        // "both.png" is in both picture archives with different contents, which lets a test see
        // which of them is asked first.
        archives_[core::kPictureArchive] = {Member("both.png", "from pict"),
                                            Member("pict_only.png", "p1")};
        archives_[core::kSoundArchive] = {Member("bgm01.ogg", "sound")};
        archives_[core::kDataArchive] = {Member("variable.csv", "type,name\r\n")};
        archives_[core::kLibraryArchive] = {Member("system2.lib", scrambled_keys)};
        archives_[core::kSecondPictureArchive] = {Member("both.png", "from pict2"),
                                                  Member("pict2_only.png", "p2")};
        archives_[core::kPatchArchive] = {Member("patch_only.png", "patched"),
                                          Member("se_patch.ogg", "patched sound")};
        for (int slot = 0; slot < core::kArchiveSlotCount; ++slot) {
            WriteArchive(slot, archives_[slot]);
        }
        WriteInstallFile(root_);
    }

    void WriteArchive(int slot, const Members& members) {
        std::vector<uint8_t> bytes;
        std::string error;
        // Even slots are packed and odd ones stored, so one installation covers both forms:
        // script.arc (0) is packed, pict.arc (1) is stored.
        ASSERT_TRUE(tools::BuildArchive(members, slot % 2 == 0, core::ArchiveKeyOfSlot(slot), bytes,
                                        error));
        ASSERT_TRUE(tools::WriteBytes(root_ + kArchiveFiles[slot], bytes));
    }

    // Only INSTALL_PATH follows the argument; the archive paths always point into root_. The patch
    // archive has no line of its own, as the app derives its path from the install folder. Without
    // `with_lib` the LIB_ARC value is missing.
    void WriteInstallFile(const std::string& install_path, const std::string& extra = "",
                          bool with_lib = true) {
        std::ofstream out(install_file_, std::ios::binary | std::ios::trunc);
        out << "[Software\\Fernquill\\Sorvelt]\n"
            << "INSTALL_PATH=" << install_path << "\n"
            << "PICT_ARC=" << root_ << "pict.arc\nPICT_ARC2=" << root_ << "pict2.arc\n"
            << "SCRIPT_ARC=" << root_ << "script.arc\nSOUND_ARC=" << root_ << "sound.arc\n"
            << "DATA_ARC=" << root_ << "data.arc\n";
        if (with_lib) {
            out << "LIB_ARC=" << root_ << "lib.arc\n";
        }
        out << "MEDIA_TYPE=DVD\nINSTALL_TYPE=1\n" << extra;
    }

    // Reads the installation, opens the error log and every archive.
    void Start() {
        ASSERT_EQ(app_.ReadInstallInfo(1), 1);
        // Opened before the archives, so that what goes wrong while opening them is logged.
        app_.GetErrorLog().Open(1, nullptr, (root_ + "GameErrorLog.txt").c_str());
        app_.OpenArchives();
    }

    std::string Load(const char* name, int slot) { return LoadText(app_, name, slot); }

    std::string Log() {
        std::ifstream in(root_ + "GameErrorLog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The order of these members matters: the install file's path needs the folder, the
    // environment variable needs that path, and app_ comes last so that it is built after the
    // variable, windows and time are in place and destroyed before they go.
    testing_support::TempFolder folder_;
    std::string root_;
    std::string install_file_ = folder_.Path() + "install.ini";
    testing_support::ScopedEnv use_install_file_{"SORVELT_INSTALL_FILE", install_file_.c_str()};
    platform::HeadlessWindowSystem windows_;
    platform::ScopedWindowSystem use_windows_{windows_};
    // Thursday (4), 2 January 2025, 03:04:00, the time that each expected log line starts with.
    platform::FixedLocalTime time_{{2025, 1, 2, 4, 3, 4, 0}};
    platform::ScopedLocalTime use_time_{time_};
    Members archives_[core::kArchiveSlotCount];
    CGameApp app_;
};

TEST_F(GameAppFilesTest, EverySlotReadsItsArchive) {
    Start();
    EXPECT_EQ(app_.IsArchiveMode(), 0);  // start-up switches it on
    EXPECT_EQ(Load("main.txt", core::kScriptArchive), "script");
    EXPECT_EQ(Load("VARIABLE.CSV", core::kDataArchive), "type,name\r\n");
    EXPECT_EQ(app_.GetFileSize("bgm01.ogg", core::kSoundArchive), 5u);
    EXPECT_EQ(app_.FileExists("main.txt", core::kScriptArchive), 1);
    EXPECT_EQ(app_.FileExists("main.txt", core::kDataArchive), 0);
    // Asking whether a missing file exists is no error, so it leaves no line in the log.
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(windows_.MessageBoxes().empty());
    EXPECT_EQ(app_.GetArchivePath(core::kPatchArchive), root_ + "patch.arc");
    EXPECT_EQ(app_.GetMediaType(), "DVD");
    EXPECT_EQ(app_.GetInstallType(), 1u);
}

TEST_F(GameAppFilesTest, LookupOrderOfPicturesAndSounds) {
    Start();
    // Sounds fall back to the patch archive; other slots never do.
    EXPECT_EQ(Load("se_patch.ogg", core::kSoundArchive), "patched sound");
    EXPECT_EQ(Load("se_patch.ogg", core::kPictureArchive), "(failed)");
    EXPECT_EQ(Load("patch_only.png", core::kPictureArchive), "(failed)");
    EXPECT_EQ(app_.GetFileSize("se_patch.ogg", core::kSoundArchive), 0u);  // no fallback here

    // Pictures are looked for in the first picture archive, then the second. The patch archive is
    // the answer for any other name, even one it does not hold, so a result here does not prove
    // that the picture exists.
    EXPECT_EQ(app_.FindPictureArchive("both.png"), app_.GetArchive(core::kPictureArchive));
    EXPECT_EQ(app_.FindPictureArchive("PICT2_ONLY.png"),
              app_.GetArchive(core::kSecondPictureArchive));
    EXPECT_EQ(app_.FindPictureArchive("patch_only.png"), app_.GetArchive(core::kPatchArchive));
    EXPECT_EQ(app_.FindPictureArchive("nowhere.png"), app_.GetArchive(core::kPatchArchive));
}

TEST_F(GameAppFilesTest, AMissingNameLeavesTheBufferNullAndLogsOneLine) {
    Start();
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(app_.LoadFile("main.txt", core::kScriptArchive, &buffer, &size), 1);
    EXPECT_NE(buffer, nullptr);
    // The next load frees the first buffer before anything else.
    EXPECT_EQ(app_.LoadFile("bg99.png", core::kPictureArchive, &buffer, &size), 0);
    EXPECT_EQ(buffer, nullptr);
    // Still the length of "script" from the first load: after a failure the buffer is null but the
    // size is stale, so callers must go by the return value.
    EXPECT_EQ(size, 6u);  // untouched
    EXPECT_EQ(Log(), "2025/01/02 03:04 : [×]ファイルのサイズが取得できませんでした [bg99.png]\r\n");
    EXPECT_EQ(app_.LoadFile("main.txt", 99, &buffer, &size), 0);  // no such slot
    // The buffer is already null here; freeing it again still counts as success.
    EXPECT_EQ(app_.FreeBuffer(&buffer), 1);
}

TEST_F(GameAppFilesTest, MissingAndDamagedArchivesAreLoggedAndStartUpGoesOn) {
    std::filesystem::remove(root_ + "pict2.arc");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(tools::ReadBytes(root_ + "data.arc", bytes));
    // This archive is stored and holds a single entry of 11 bytes, of which 8 remain. The index is
    // whole, so the archive opens and only the entry is lost.
    bytes.resize(bytes.size() - 3);  // the last entry's data runs past the end
    ASSERT_TRUE(tools::WriteBytes(root_ + "data.arc", bytes));
    Start();
    const std::string pict2 = root_ + "pict2.arc";
    // Only the missing archive shows a box; the damaged entry is reported in the log alone.
    ASSERT_EQ(windows_.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows_.MessageBoxes()[0].text_sjis, pict2 + "ファイルが見当たりません\n");
    EXPECT_EQ(Log(),
              "2025/01/02 03:04 : [×]アーカイブ内のファイルが壊れています [variable.csv]\r\n"
              "2025/01/02 03:04 : [×]アーカイブデータがありませんでした [" +
                  pict2 + "]\r\n");  // slots open in order: data (3) before pict2 (5)
    EXPECT_EQ(Load("main.txt", core::kScriptArchive), "script");
    EXPECT_EQ(Load("variable.csv", core::kDataArchive), "(failed)");

    char text[64];
    // The text is filled in even though the call answers 0, so it can be shown without checking
    // the result.
    EXPECT_EQ(app_.GetArchiveTimeText(core::kSecondPictureArchive, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "ファイル実行");
}

TEST_F(GameAppFilesTest, ArchiveTimeText) {
    // 2024-03-09 07:05 UTC, a Saturday; the fixed time source converts in UTC.
    const timeval times[2] = {{1709967900, 0}, {1709967900, 0}};
    // Set before Start, because the time is taken when the archives are opened; ClearArchiveTimes
    // below forgets it again.
    ASSERT_EQ(utimes((root_ + "script.arc").c_str(), times), 0);
    Start();
    char text[64];
    EXPECT_EQ(app_.GetArchiveTimeText(core::kScriptArchive, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "2024/ 3/ 9(土) 07:05");
    // The 11 bytes up to "(" and the closing zero fill the buffer exactly.
    char small[12];  // cut where a character starts: "2024/ 3/ 9(" and not half of "土"
    app_.GetArchiveTimeText(core::kScriptArchive, small, sizeof(small));
    EXPECT_STREQ(small, "2024/ 3/ 9(");
    app_.ClearArchiveTimes();
    EXPECT_EQ(app_.GetArchiveTimeText(core::kScriptArchive, text, sizeof(text)), 0);
}

TEST_F(GameAppFilesTest, MissingInstallValueShowsTheBox) {
    WriteInstallFile(root_, "", false);
    EXPECT_EQ(app_.ReadInstallInfo(1), 0);
    ASSERT_EQ(windows_.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows_.MessageBoxes()[0].text_sjis, "『ゲーム』がインストールされていません。");
    EXPECT_EQ(windows_.MessageBoxes()[0].caption_sjis, "Kestrelune");
    // Values read before the missing one stay.
    EXPECT_EQ(app_.GetInstallFolder(), root_);
    EXPECT_EQ(app_.GetArchivePath(core::kDataArchive), root_ + "data.arc");
    EXPECT_EQ(app_.GetArchivePath(core::kLibraryArchive), "");

    std::filesystem::remove(install_file_);
    EXPECT_EQ(app_.ReadInstallInfo(1), 0);
    EXPECT_EQ(windows_.MessageBoxes().size(), 2u);
}

TEST_F(GameAppFilesTest, AnInstallPathWithoutItsLastSeparatorGetsOne) {
    std::filesystem::create_directory(folder_.Path() + "game");
    WriteInstallFile(folder_.Path() + "game");
    ASSERT_EQ(app_.ReadInstallInfo(1), 1);
    // Only the missing "/" is added; without it the name would run together as "gamepatch.arc".
    EXPECT_EQ(app_.GetArchivePath(core::kPatchArchive), folder_.Path() + "game/patch.arc");
    char path[260];
    EXPECT_EQ(app_.MakeInstallPath("GameErrorLog.txt", sizeof(path), path), 1);
    EXPECT_EQ(std::string(path), folder_.Path() + "game/GameErrorLog.txt");
}

TEST_F(GameAppFilesTest, AnInstallFolderThatIsGoneIsNotInstalled) {
    // Each value is present and the archives exist, so the missing folder alone makes the call
    // fail.
    WriteInstallFile(folder_.Path() + "gone/");
    EXPECT_EQ(app_.ReadInstallInfo(1), 0);
    ASSERT_EQ(windows_.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows_.MessageBoxes()[0].text_sjis, "『ゲーム』がインストールされていません。");
}

TEST_F(GameAppFilesTest, PathsStayInsideTheInstallFolder) {
    Start();
    char path[260];
    EXPECT_EQ(app_.GetInstallPath(path, sizeof(path)), 1);
    EXPECT_EQ(std::string(path), root_);
    EXPECT_EQ(app_.MakeInstallPath("save\\save01.dat", sizeof(path), path), 1);
    EXPECT_EQ(std::string(path), root_ + "save\\save01.dat");
    // A parent step with a backslash, an absolute path, a climb hidden behind a folder and an
    // empty name are all refused, and the output is emptied so that no earlier path is left in it.
    for (const char* name : {"..\\outside.txt", "/etc/passwd", "movie/../../x", ""}) {
        EXPECT_EQ(app_.MakeInstallPath(name, sizeof(path), path), 0) << name;
        EXPECT_STREQ(path, "") << name;
        EXPECT_EQ(app_.MakeFolder(name), 0) << name;
    }
    char tiny[8];
    EXPECT_EQ(app_.MakeInstallPath("x.txt", sizeof(tiny), tiny), 0);  // would not fit

    EXPECT_EQ(app_.MakeFolder("save"), 1);
    // The folder already exists, under another case; that counts as success, so callers need not
    // check first.
    EXPECT_EQ(app_.MakeFolder("SAVE"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "save"));

    EXPECT_EQ(app_.IsMovieEnabled(), 1);
    // An empty movie.ini is enough: its presence switches movies off, whatever it holds.
    std::ofstream(root_ + "movie.ini") << "";
    EXPECT_EQ(app_.IsMovieEnabled(), 0);
}

TEST(GameAppNames, FileNamesAndExtensions) {
    char out[260];
    // The last character's second byte is 0x5C, the code of a backslash. Taking it for a separator
    // would cut the name down to ".bmp".
    EXPECT_EQ(CGameApp::GetFileName("movie\\op\x95\x5C.bmp", out, sizeof(out)), 1);
    EXPECT_STREQ(out, "op\x95\x5C.bmp");
    // The dot belongs to the folder, so the file itself has no extension.
    EXPECT_EQ(CGameApp::GetExtension("a.b\\name", out, sizeof(out)), 1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(CGameApp::GetExtension("system1.LIB", out, sizeof(out)), 1);
    EXPECT_STREQ(out, "LIB");
    EXPECT_EQ(CGameApp::HasExtension("system1.LIB", "lib"), 1);
    // Only the part after the last dot counts, here "csv".
    EXPECT_EQ(CGameApp::HasExtension("system1.lib.csv", "lib"), 0);
}

TEST_F(GameAppFilesTest, LibTablesAreDescrambledBeforeParsing) {
    Start();
    std::string seen;
    const auto keep = [&](const char* text, int length) { seen.assign(text, length); };
    EXPECT_EQ(app_.LoadLibTable("system2.lib", keep), 1);
    EXPECT_EQ(seen, "label,action\r\nleft,\x8C\x88\x92\xE8\r\n");

    // A missing table still answers 1. The callback is not called, so `seen` keeps its text, and
    // the box is the only sign of the failure.
    seen = "untouched";
    EXPECT_EQ(app_.LoadLibTable("system1.lib", keep), 1);
    EXPECT_EQ(seen, "untouched");
    ASSERT_EQ(windows_.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows_.MessageBoxes()[0].text_sjis, "system1.lib がありません。");
    EXPECT_EQ(windows_.MessageBoxes()[0].caption_sjis, "ERROR");
}

}  // namespace
