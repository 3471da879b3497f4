// A small installed game for the extra modes: their layout tables, lists and pictures, the
// title they return to, and sound channels that play through the capture output.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../graphics/png_fixture.h"
#include "../sound/sound_device_fixture.h"
#include "core/archive_slots.h"
#include "core/lib_table.h"
#include "game_fixture.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"
#include "screen_input.h"
#include "screens/full_page_screen.h"
#include "sound_rig.h"

namespace testing_support {

// One layout row: its place, and the source of state 0 (the other states take the source
// one picture-width to the right each, so that a row shows its state by its colour).
struct LayoutPlace {
    int x, y, w, h, sx, sy;
};

// A ".lib" layout table: the header and skipped line, then one line a row (row 1 first),
// scrambled as the library archive holds it.
inline std::string LayoutTable(const std::vector<LayoutPlace>& rows) {
    std::string table = "header,1\r\nnames\r\n";
    for (const LayoutPlace& r : rows) {
        // Appended piece by piece: "literal" + std::string&& trips GCC 12's -Wrestrict at -O3.
        table += "r,0";
        for (int value : {r.x, r.y, r.w, r.h, r.sx, r.sy, r.sx, r.sy, r.sx, r.sy, r.sx, r.sy}) {
            table += ',';
            table += std::to_string(value);
        }
        table += "\r\n";
    }
    for (char& c : table) {
        c = static_cast<char>(c + core::kLibTableKey[0]);
    }
    return table;
}

// The colour of a 8888 surface's pixel as 0xRRGGBB.
inline uint32_t PixelAt(CDirectDrawSurface& surface, int x, int y) {
    const uint8_t* row = surface.Lock() + static_cast<ptrdiff_t>(y) * surface.GetPitch();
    const uint8_t* p = row + x * 4;
    const uint32_t colour = p[2] << 16 | p[1] << 8 | p[0];
    surface.Unlock();
    return colour;
}

class ExtraModesScenario : protected SoundRig, public GameScenario {
  protected:
    // Title rows 6, 7 and 8 (gallery, replay, music room) down the left of the screen.
    static constexpr int kTitleRowX = 20;
    static int TitleRowY(int row) { return 100 + 50 * (row - 6); }

    ExtraModesScenario() {
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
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

    ~ExtraModesScenario() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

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

    // Frames until `done`, at most `limit`; false when it never came.
    template <class Done>
    bool RunUntil(Done done, int limit = 60) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
        }
        return done();
    }

    // A left click at (x, y): the mouse moves there in one frame, then the button goes down
    // and up within the next.
    void ClickAt(int x, int y) {
        MoveMouseOverScreens(x, y);
        Frame();
        SendToScreens(platform::WM_LBUTTONDOWN);
        SendToScreens(platform::WM_LBUTTONUP);
        Frame();
    }

    uint32_t ScreenPixel(int x, int y) { return PixelAt(*app_.GetDraw().GetBackBuffer(), x, y); }
    CSoundProcess& ScreenChannel(int c) { return *game_->GetScreenChannel(c); }
    bool Plays(int channel, const char* file) {
        return ScreenChannel(channel).IsPlaying() &&
               std::string(ScreenChannel(channel).GetFileName()) == file;
    }
    bool Listed(CTask* task) { return app_.GetTaskList().Contains(task) && !task->GetKill(); }
    // Running in state 1 with its fade in over.
    bool Shown(CFullPageScreen& screen) { return Listed(&screen) && screen.GetState() == 1; }

    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
};

}  // namespace testing_support
