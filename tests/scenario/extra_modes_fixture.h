// A small installed game for the extra modes: their layout tables, lists and pictures, the
// title they return to, and sound channels that play through the capture output.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../graphics/png_fixture.h"
#include "../sound/sound_device_fixture.h"
#include "core/archive_slots.h"
#include "full_screen_fixture.h"
#include "layout_table.h"
#include "sound_rig.h"

namespace testing_support {

class ExtraModesScenario : protected SoundRig, public FullScreenScenario {
  protected:
    // Title rows 6, 7 and 8 (gallery, replay, music room) down the left of the screen.
    static constexpr int kTitleRowX = 20;
    static int TitleRowY(int row) { return 100 + 50 * (row - 6); }

    ExtraModesScenario() {
        app_.GetSoundManager().Init(nullptr);
        std::vector<LayoutPlace> title(16);
        for (int row = 6; row <= 8; ++row) {
            title[row - 1] = {kTitleRowX, TitleRowY(row), 200, 40, 0, 0};
        }
        AddFile(core::kLibraryArchive, "system4.lib", LayoutTable(title));
        AddSound("BGM_27_loop.ogg", 2000);
        AddSound("song01.ogg", 2000);
        AddScript("main.txt", "[start]first page<KW>");
    }

    // A sound of `ms` milliseconds (a wave, whatever its name says: sounds are known by
    // their content).
    void AddSound(const std::string& name, int ms) {
        const std::vector<uint8_t> wave =
            MakeWave(2, 44100, std::vector<int16_t>(static_cast<size_t>(ms) * 88, 700));
        AddFile(core::kSoundArchive, name, std::string(wave.begin(), wave.end()));
    }
    void AddPicture(const std::string& name, int w, int h, uint32_t rgb) {
        AddFile(core::kPictureArchive, name,
                graphics_test::SolidPng(w, h, rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF));
    }
    void Variables(const std::string& lines) {
        AddFile(
            core::kDataArchive, "variable.csv",
            "type,name,value,min,max\r\nNUM,g_scene_mode,0,0,1\r\nNUM,g_extra,1,0,1\r\n" + lines);
    }

    void InstallOnScreen() {
        Install();
        app_.GetEventCgList().Load();
        ASSERT_EQ(app_.GetDraw().GetBackBuffer()->Create(1024, 768, kSurfaceSystemMemory,
                                                         kSurfaceFormat8888),
                  0);
    }

    CSoundProcess& ScreenChannel(int c) { return *game_->GetScreenChannel(c); }
    bool Plays(int channel, const char* file) {
        return ScreenChannel(channel).IsPlaying() &&
               std::string(ScreenChannel(channel).GetFileName()) == file;
    }
};

}  // namespace testing_support
