/*
 * Builds a small installed game in a temporary folder and checks how CGameApp finds pictures in
 * its archives and turns them into DIBs, surfaces and alpha planes. The fixture writes an archive
 * for each slot and an ini file that names them, then reads the install info, opens the error log
 * and opens the archives, so a test starts with a ready game. The blue value of a loaded pixel
 * tells which archive answered. Failed loads are judged by the emptied target and the text of the
 * logs, because the load calls return 1 for them as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../graphics/png_fixture.h"
#include "../support/bmp_bytes.h"
#include "../support/scoped_env.h"
#include "../support/temp_folder.h"
#include "app/game_app.h"
#include "core/archive_slots.h"
#include "core/engine_log.h"
#include "graphics/alpha_map.h"
#include "graphics/dib.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/surface_registry.h"
#include "lib/archive_writer.h"
#include "lib/file_bytes.h"
#include "platform/headless/headless_window_system.h"

namespace {

// A 24-bit BMP of w x 1 pixels all of one blue value, which tells the archives apart.
std::vector<uint8_t> BlueBmp(int w, uint8_t blue) {
    std::vector<uint8_t> bmp = testing_support::MakeBmp(w, 1, 24, false);
    for (int x = 0; x < w; ++x) {
        // Pixel data starts after the 14-byte file header and the 40-byte info header, and a pixel
        // is stored blue first, so pixel 2 has its blue at byte 54 + 6 = 60. One row means no row
        // padding has to be counted.
        bmp[54 + x * 3] = blue;
    }
    return bmp;
}

// An installed game whose picture archives hold small pictures.
class GameAppPictures : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<uint8_t> deep = BlueBmp(2, 0);
        // Offset 28 holds the bit count of a BMP. With 16 there the file is still found in the
        // archive, but the reader refuses its depth.
        testing_support::Put16(deep, 28, 16);
        // Two RGBA pixels, (1, 2, 3, 40) and (4, 5, 6, 50): the tests look for blue 3 in the first
        // and alpha 50 in the second.
        graphics_test::PngImage png{
            2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {1, 2, 3, 40, 4, 5, 6, 50}, {}, {}, false};
        // The index is the archive slot. both.bmp lies in slots 1 and 5 with different blues, so
        // the search order shows in the result. broken.png has just the first four bytes of the
        // PNG signature, enough to be found but not decoded.
        const std::vector<tools::ArchiveMember> members[core::kArchiveSlotCount] = {
            {},
            {{"both.bmp", BlueBmp(3, 11)}, {"mask.bmp", BlueBmp(4, 77)}, {"deep.bmp", deep}},
            {},
            {},
            {},
            {{"both.bmp", BlueBmp(3, 22)}, {"second.bmp", BlueBmp(5, 33)}},
            {{"patch.png", graphics_test::WritePng(png)}, {"broken.png", {0x89, 'P', 'N', 'G'}}},
        };
        std::string ini = "[Software\\Fernquill\\Sorvelt]\nINSTALL_PATH=" + dir_ + "\n";
        // The patch archive has no ini key. It gets no line below and just lies as patch.arc in
        // the folder that INSTALL_PATH names.
        const char* keys[core::kArchiveSlotCount] = {
            "SCRIPT_ARC", "PICT_ARC", "SOUND_ARC", "DATA_ARC", "LIB_ARC", "PICT_ARC2", nullptr};
        for (int slot = 0; slot < core::kArchiveSlotCount; ++slot) {
            const std::string file =
                slot == core::kPatchArchive ? "patch.arc" : "slot" + std::to_string(slot) + ".arc";
            std::vector<uint8_t> bytes;
            std::string error;
            // The index is enciphered with the key of its own slot. A slot without members still
            // gets a file, made of the header alone.
            ASSERT_TRUE(tools::BuildArchive(members[slot], false, core::ArchiveKeyOfSlot(slot),
                                            bytes, error));
            ASSERT_TRUE(tools::WriteBytes(dir_ + file, bytes));
            if (keys[slot]) {
                ini += std::string(keys[slot]) + "=" + dir_ + file + "\n";
            }
        }
        ini += "MEDIA_TYPE=DVD\nINSTALL_TYPE=1\n";
        ASSERT_TRUE(tools::WriteBytes(install_file_, std::vector<uint8_t>(ini.begin(), ini.end())));
        ASSERT_EQ(app_.ReadInstallInfo(1), 1);
        app_.GetErrorLog().Open(1, nullptr, (dir_ + "GameErrorLog.txt").c_str());
        app_.OpenArchives();
    }

    // Reads the file anew at each call, so a test can look before and after a load. A log that
    // cannot be opened gives an empty string.
    std::string Log() const {
        std::ifstream in(dir_ + "GameErrorLog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The order of these members matters: each path is built from the one above it, and the
    // environment variable and the window system are in place before app_ is constructed.
    // Destruction runs backwards, so app_ goes before the windows and the folder it uses.
    testing_support::TempFolder folder_;
    std::string dir_ = folder_.Path();
    std::string install_file_ = dir_ + "install.ini";
    testing_support::ScopedEnv use_install_file_{"SORVELT_INSTALL_FILE", install_file_.c_str()};
    platform::HeadlessWindowSystem windows_;
    platform::ScopedWindowSystem use_windows_{windows_};
    CGameApp app_;
};

TEST_F(GameAppPictures, PicturesComeFromTheArchivesInTheirOrder) {
    // both.bmp must give 11 from slot 1, not 22 from slot 5, and the upper-case name must find the
    // same picture. second.bmp is only in slot 5, so the search has to go on past slot 1.
    const struct {
        const char* name;
        int width;
        uint8_t blue;
    } cases[] = {
        {"both.bmp", 3, 11}, {"BOTH.BMP", 3, 11}, {"second.bmp", 5, 33}, {"patch.png", 2, 3}};
    for (const auto& c : cases) {
        CDIB picture;
        picture.Create(9, 9, 1, 24);  // a loaded picture is released first
        EXPECT_EQ(app_.LoadDib(c.name, &picture, nullptr), 1);
        ASSERT_EQ(picture.GetWidth(), c.width) << c.name;
        EXPECT_EQ(picture.GetPixelPtr(0, 0)[0], c.blue) << c.name;
        EXPECT_STREQ(picture.GetFileName(), c.name);
    }
    CDIB png;
    app_.LoadDib("patch.png", &png, nullptr);
    EXPECT_EQ(png.HasAlpha(), 1);
    EXPECT_EQ(png.GetAlphaMap().GetRow(0)[1], 50);
}

TEST_F(GameAppPictures, AGivenArchiveIsTheOnlyOneAsked) {
    CDIB picture;
    // With nullptr this name gives blue 11; with the archive of slot 5 given, it gives 22.
    app_.LoadDib("both.bmp", &picture, app_.GetArchive(core::kSecondPictureArchive));
    EXPECT_EQ(picture.GetPixelPtr(0, 0)[0], 22);
    CDIB missing;
    // second.bmp exists in slot 5, but the search must not fall back to it when slot 1 is given.
    app_.LoadDib("second.bmp", &missing, app_.GetArchive(core::kPictureArchive));
    EXPECT_EQ(missing.IsLoaded(), 0);
}

TEST_F(GameAppPictures, MissingAndRefusedPicturesLeaveTheTargetEmpty) {
    CDIB picture;
    picture.Create(4, 4, 1, 24);
    // The result is 1 for a missing picture and for a refused one, so a caller has to ask
    // IsLoaded. The 4 x 4 picture made above must be gone as well.
    EXPECT_EQ(app_.LoadDib("nowhere.bmp", &picture, nullptr), 1);
    EXPECT_EQ(picture.IsLoaded(), 0);
    EXPECT_EQ(app_.LoadDib("deep.bmp", &picture, nullptr), 1);
    EXPECT_EQ(picture.IsLoaded(), 0);
    EXPECT_EQ(GetEngineLog().GetLastMessage(), "CDIB::Readで無効なフォーマットのファイル deep.bmp");
}

// A picture that is in the archive but cannot be decoded reaches the error log by name, on
// each road a picture is loaded; a missing one does not.
TEST_F(GameAppPictures, PicturesThatCannotBeDecodedAreLogged) {
    CDIB picture;
    app_.LoadDib("nowhere.bmp", &picture, nullptr);
    EXPECT_EQ(Log().find("nowhere.bmp"), std::string::npos);
    app_.LoadDib("deep.bmp", &picture, nullptr);
    CDirectDrawSurface surface;
    app_.LoadSurface("broken.png", &surface, nullptr);
    CAlphaMap plane;
    app_.LoadAlphaMap("broken.png", &plane, nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("画像ファイルを読み込めませんでした [deep.bmp]"), std::string::npos);
    // Both the surface load and the alpha map load fail on broken.png. Searching again from first
    // + 1 skips the first hit, so one entry for the two loads would not pass.
    const size_t first = log.find("[broken.png]");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("[broken.png]", first + 1), std::string::npos);
}

TEST_F(GameAppPictures, SurfacesTakeTheDisplayFormatAndJoinTheRegistry) {
    CDirectDrawManager& manager = GetDirectDrawManager();
    // The manager outlives this test, so its format is put back at the end. The checks in between
    // are EXPECTs, which do not leave the function early and skip that step.
    const SurfaceFormat saved = manager.GetPixelFormatCode();
    manager.SetPixelFormatCode(kSurfaceFormat565);
    {
        CDirectDrawSurface surface;
        // The surface starts as 8 x 8 in 8888, so the width of 5 and the 565 format below can only
        // come from the load.
        surface.Create(8, 8, kSurfaceSystemMemory, kSurfaceFormat8888);
        EXPECT_EQ(app_.LoadSurface("second.bmp", &surface, nullptr), 1);
        EXPECT_EQ(surface.GetPixelFormat(), kSurfaceFormat565);
        EXPECT_EQ(surface.GetWidth(), 5);
        EXPECT_EQ(surface.GetFileName(), "second.bmp");
        EXPECT_TRUE(IsSurfaceRegistered(&surface));
        // Blue 33 keeps its high five bits.
        uint16_t pixel;
        std::memcpy(&pixel, surface.Lock(), 2);
        // Blue takes the low five bits of a 565 pixel, which the mask 0x1F picks out: 33 >> 3 is
        // 4.
        EXPECT_EQ(pixel & 0x1F, 33 >> 3);
        // A failed load also undoes the earlier good one: the surface, its name and its registry
        // entry all go.
        EXPECT_EQ(app_.LoadSurface("nowhere.bmp", &surface, nullptr), 1);
        EXPECT_EQ(surface.GetSurface(), nullptr);
        EXPECT_EQ(surface.GetFileName(), "");
        EXPECT_FALSE(IsSurfaceRegistered(&surface));
    }
    manager.SetPixelFormatCode(saved);
}

TEST_F(GameAppPictures, AlphaPlanesTakeThePicturesBlueChannel) {
    CAlphaMap plane;
    // The plane starts 2 wide, so a width of 4 shows that it was sized anew for the picture.
    plane.Create(2, 2);
    EXPECT_EQ(app_.LoadAlphaMap("mask.bmp", &plane, nullptr), 1);
    ASSERT_EQ(plane.GetWidth(), 4);
    EXPECT_EQ(plane.GetRow(0)[3], 77);
    EXPECT_EQ(app_.LoadAlphaMap("nowhere.bmp", &plane, nullptr), 1);
    EXPECT_TRUE(plane.IsEmpty());
}

}  // namespace
