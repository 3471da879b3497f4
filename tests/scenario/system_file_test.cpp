// The system file "option.dat": its bytes, what a file written under another variable table
// gives back, damaged and missing files, and the event CG list that numbers the seen bits.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../sound/sound_files.h"
#include "game_fixture.h"
#include "script/event_cg_list.h"
#include "script/variable_manager.h"

namespace {

using testing_support::GameScenario;
using testing_support::ReadBytes;

constexpr char kVariables[] =
    "type,name,value,min,max\r\n"
    "NUM,g_scene_mode,0,0,1\r\n"
    "NUM,G_clear,0,0,5\r\n"
    "NUM,local,3,0,9\r\n"
    "STR,g_name,abc,,\r\n";

class SystemFileTest : public GameScenario {
  protected:
    SystemFileTest() { AddFile(core::kDataArchive, "variable.csv", kVariables); }
    std::string Path() const { return folder_.Path() + "sys/option.dat"; }
    CVariableManager& Variables() { return app_.GetVariableManager(); }
    void Write(const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(folder_.Path() + "sys");
        std::ofstream(Path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
};

template <class T>
void Put(std::vector<uint8_t>& out, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

TEST_F(SystemFileTest, WritesEveryVariableTheSettingsAndTheSeenBits) {
    Install();
    Variables().SetValue("G_clear", 4, 0);
    game_->GetSettings()[SGameSettings::kTextSpeed] = 5;
    ASSERT_EQ(game_->SaveSystemData("option.dat"), 1);

    std::vector<uint8_t> expected;
    Put(expected, int32_t{3});
    Put(expected, int32_t{1});
    for (int i = 0; i < 3; ++i) {
        Put(expected, *Variables().GetNumericAt(i));
    }
    Put(expected, *Variables().GetStringAt(0));
    SGameSettings settings;
    settings.SetDefaults();
    settings[SGameSettings::kTextSpeed] = 5;
    Put(expected, settings);
    expected.resize(expected.size() + kCgSeenBytes, 0);
    const std::vector<uint8_t> written = ReadBytes(Path());
    ASSERT_EQ(written.size(), 8u + 3 * 48 + 292 + 224 + 126);
    EXPECT_EQ(written, expected);
    // The second numeric record: handle, the name in 32 bytes, value, minimum, maximum.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&written[8 + 48 + 4])), "G_clear");
    EXPECT_EQ(written[8 + 48 + 36], 4);
    EXPECT_EQ(written[8 + 48 + 44], 5);
}

// Records are matched by name: only the global ones come back, clamped to today's limits; a
// name that is not declared any more is passed over; settings words are clamped.
TEST_F(SystemFileTest, FileOfAnotherVariableTableGivesBackItsGlobals) {
    std::vector<uint8_t> file;
    Put(file, int32_t{3});
    Put(file, int32_t{1});
    auto numeric = [&](const char* name, int32_t value) {
        SNumericVariable v{};
        std::strncpy(v.name, name, sizeof v.name);
        v.value = value;
        Put(file, v);
    };
    numeric("G_old", 1);
    numeric("g_CLEAR", 99);
    numeric("local", 7);
    SStringVariable s{};
    std::strcpy(s.name, "G_NAME");
    std::strcpy(s.value, "xyz");
    Put(file, s);
    SGameSettings settings;
    settings.SetDefaults();
    settings[SGameSettings::kMusicVolume] = 40;
    settings[SGameSettings::kWheel] = -3;
    Put(file, settings);
    std::vector<uint8_t> seen(kCgSeenBytes, 0);
    seen[124] = 0x80;
    file.insert(file.end(), seen.begin(), seen.end());
    Write(file);

    Install();
    EXPECT_EQ(Variables().GetValue("G_clear"), 5);
    EXPECT_EQ(Variables().GetValue("local"), 3);
    char name[256];
    Variables().GetString("g_name", name, sizeof name);
    EXPECT_STREQ(name, "xyz");
    EXPECT_EQ(game_->GetSettings()[SGameSettings::kMusicVolume], 9);
    EXPECT_EQ(game_->GetSettings()[SGameSettings::kWheel], 0);
    EXPECT_EQ(game_->GetCgSeenBits()[124], 0x80);
}

// A file whose length is not that of its counts is logged and changes nothing; a missing file
// keeps what the game holds, the seen pictures too.
TEST_F(SystemFileTest, DamagedOrMissingFilesChangeNothing) {
    Install();
    game_->GetSettings()[SGameSettings::kTextSpeed] = 3;
    ASSERT_EQ(game_->SaveSystemData("option.dat"), 1);
    std::vector<uint8_t> file = ReadBytes(Path());
    file[4] = 2;  // one string record more than the file holds
    Write(file);
    game_->GetSettings()[SGameSettings::kTextSpeed] = 6;
    EXPECT_EQ(game_->LoadSystemData("option.dat"), 0);
    EXPECT_EQ(game_->GetSettings()[SGameSettings::kTextSpeed], 6);
    EXPECT_NE(Log().find("システムファイル"), std::string::npos);
    file.resize(100);
    Write(file);
    EXPECT_EQ(game_->LoadSystemData("option.dat"), 0);

    std::filesystem::remove(Path());
    EXPECT_EQ(game_->LoadSystemData("option.dat"), 0);
    EXPECT_EQ(game_->GetSettings()[SGameSettings::kTextSpeed], 6);
}

// A write of option.dat or kidoku.dat killed before its rename leaves its temporary file; the
// next start clears those of the two files and nothing else in "sys/".
TEST_F(SystemFileTest, StartUpClearsWhatAKilledWriteOfTheSystemFilesLeft) {
    const std::string sys = folder_.Path() + "sys/";
    std::filesystem::create_directories(sys);
    const char* stale[] = {"option.dat.q7x2k9m1.tmp", "kidoku.dat.00000000.tmp"};
    const char* kept[] = {"notes.q7x2k9m1.tmp", "option.dat.old", "kidoku.dat"};
    for (const char* name : stale) {
        std::ofstream(sys + name) << "torn";
    }
    for (const char* name : kept) {
        std::ofstream(sys + name) << "mine";
    }
    Install();
    for (const char* name : stale) {
        EXPECT_FALSE(std::filesystem::exists(sys + name)) << name;
    }
    for (const char* name : kept) {
        EXPECT_TRUE(std::filesystem::exists(sys + name)) << name;
    }
}

TEST_F(SystemFileTest, EventCgListNumbersTheSeenBits) {
    std::string list = "見出し\r\n二行目\r\n三行目\r\n";
    for (int i = 0; i < 1200; ++i) {
        list += "ev" + std::to_string(i) + ".png,x\r\n";
    }
    AddFile(core::kDataArchive, "イベントＣＧリスト.csv", list);
    std::vector<uint8_t> file;
    Put(file, int32_t{0});
    Put(file, int32_t{0});
    SGameSettings settings;
    settings.SetDefaults();
    Put(file, settings);
    std::vector<uint8_t> seen(kCgSeenBytes, 0);
    seen[124] = 0x80;  // CG 999
    seen[0] = 0x02;    // CG 1
    file.insert(file.end(), seen.begin(), seen.end());
    Write(file);
    Install();
    CEventCgList& list_of = app_.GetEventCgList();
    ASSERT_EQ(list_of.Load(), 1);
    EXPECT_EQ(list_of.GetCount(), 1000);
    EXPECT_EQ(list_of.IndexOf("EV999.PNG"), 999);
    EXPECT_EQ(list_of.IndexOf("ev1000.png"), -1);
    EXPECT_EQ(game_->IsCgSeen("ev999.png"), 1);
    EXPECT_EQ(game_->IsCgSeen("ev1.png"), 1);
    EXPECT_EQ(game_->IsCgSeen("ev2.png"), 0);
    EXPECT_EQ(game_->IsCgSeen("other.png"), 0);
    // Showing a picture of the list marks it; other pictures mark nothing.
    game_->MarkCgSeen("EV7.png");
    game_->MarkCgSeen("other.png");
    EXPECT_EQ(game_->IsCgSeen("ev7.png"), 1);
    EXPECT_EQ(game_->GetCgSeenBits()[0], 0x82);
}

}  // namespace
