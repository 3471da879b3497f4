// What the save and load screen draws of a save file: its thumbnail scaled into a box and its
// scene title as a caption, both read back from a file the game wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../graphics/png_fixture.h"
#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "platform/file_system.h"
#include "script/object_surface.h"
#include "script/save_file.h"

namespace {

using testing_support::GameScenario;

class SavePreviewTest : public GameScenario {
  protected:
    SavePreviewTest() {
        BuildBlendTables();
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        AddFile(core::kPictureArchive, "bg.png",
                graphics_test::SolidPng(1024, 768, 0, 0, 200, false));
        AddFile(core::kPictureArchive, "red.png",
                graphics_test::SolidPng(256, 192, 200, 0, 0, false));
        // A small picture whose highlight (a white mask) lights the whole screen.
        AddFile(core::kPictureArchive, "dot.png", graphics_test::SolidPng(8, 8, 0, 0, 200, false));
        AddFile(core::kPictureArchive, "glow.png",
                graphics_test::SolidPng(1024, 768, 255, 255, 255, false));
        AddFile(core::kDataArchive, "highlight.csv", "dot.png,glow.png\r\n");
    }
    ~SavePreviewTest() override { GetDirectDrawManager().SetPixelFormatCode(saved_format_); }

    // A scene of a blue background with a red quarter-size picture in its bottom right
    // corner, titled "Chapter 01", saved as "save0.sav".
    void SaveScene() {
        StartGameOnScreen(
            "<SceneSet Chapter 01><ImageLoad 0,bg.png,0,0><ImageLoad 1,red.png,768,576>"
            "<Update Cross,0>"
            "page<KW>end");
        Frame(3);
        ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    }

    static uint32_t Pixel(CDirectDrawSurface& s, int x, int y) {
        uint32_t v;
        std::memcpy(&v, s.Lock() + y * s.GetPitch() + x * 4, 4);
        return v & 0xFFFFFF;
    }
    static void Paint(CDirectDrawSurface& s, uint8_t grey, uint8_t alpha) {
        s.Clear(grey, grey, grey);
        s.GetAlphaMap().Fill(alpha);
    }

    // A pixel of the file's thumbnail, as 0xRRGGBB.
    uint32_t ThumbnailPixel(const char* name, int x, int y) {
        std::string bytes;
        platform::InputFile file;
        EXPECT_TRUE(file.Open(folder_.Path() + "save/" + name));
        EXPECT_EQ(platform::ReadWholeFile(file, 1 << 20, bytes), platform::ReadResult::kRead);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) +
                        (size_t{script::kThumbnailWidth} * y + x) * 3;
        return bytes.size() < script::kThumbnailBytes ? 0 : uint32_t{p[2]} << 16 | p[1] << 8 | p[0];
    }

    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
};

TEST_F(SavePreviewTest, ThumbnailOfTheSavedSceneIsDrawnScaledIntoItsBox) {
    SaveScene();
    CDirectDrawSurface box;
    ASSERT_EQ(box.Create(200, 150, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    Paint(box, 0x40, 0);
    ASSERT_EQ(game_->DrawSaveThumbnail("save0.sav", &box, 20, 10, 128, 96), 1);
    EXPECT_EQ(Pixel(box, 10, 5), 0x404040u);              // outside the box nothing is drawn
    EXPECT_EQ(Pixel(box, 20 + 10, 10 + 10), 0x0000C8u);   // the background
    EXPECT_EQ(Pixel(box, 20 + 127, 10 + 95), 0xC80000u);  // the picture's corner
    EXPECT_EQ(Pixel(box, 20 + 96, 10 + 72), 0xC80000u);   // three quarters of the way
    EXPECT_EQ(Pixel(box, 20 + 95, 10 + 71), 0x0000C8u);
    EXPECT_EQ(Pixel(box, 20 + 128, 10 + 96), 0x404040u);
}

// The thumbnail shows what is drawn over the scene: a zoom layer and a picture's highlight.
TEST_F(SavePreviewTest, ThumbnailShowsTheZoomLayersAndHighlightsOverTheScene) {
    SaveScene();
    const struct {
        const char* what;
        std::vector<const char*> tags;
        uint32_t top_left;      // thumbnail pixel (10, 10)
        uint32_t bottom_right;  // (250, 186), inside the red picture
    } scenes[] = {
        {"the scene alone", {}, 0x0000C8, 0xC80000},
        // The red corner magnified into the top left quarter of the screen.
        {"a zoom layer",
         {"<ZoomSrc 0,768,576,256,192>", "<ZoomDst 0,0,0,512,384>", "<ZoomVisible 0,ON>"},
         0xC80000,
         0xC80000},
        {"a highlight", {"<ZoomVisible 0,OFF>", "<ImageLoad 2,dot.png,0,0>"}, 0xFFFFFF, 0xFFFFFF},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.what);
        for (const char* tag : scene.tags) {
            game_->ExecCommand(tag);
        }
        Frame(2);
        ASSERT_EQ(game_->SaveGame("shot.sav"), 1);
        EXPECT_EQ(ThumbnailPixel("shot.sav", 10, 10), scene.top_left);
        EXPECT_EQ(ThumbnailPixel("shot.sav", 250, 186), scene.bottom_right);
    }
}

// A load reads the window frame, the name plates, the page-wait icon and the face again: each
// gets what reading its file gives, whatever was drawn into it since, at the first load and
// later ones, and in the display's format of the time.
TEST_F(SavePreviewTest, ALoadGivesTheWindowPicturesWhatTheirFilesHold) {
    AddFile(core::kPictureArchive, "frame.png", graphics_test::SolidPng(64, 32, 10, 20, 30));
    AddFile(core::kPictureArchive, "name.png", graphics_test::SolidPng(32, 16, 40, 50, 60));
    AddFile(core::kPictureArchive, "okuri.png", graphics_test::SolidPng(16, 16, 70, 80, 90, false));
    SaveScene();
    game_->ExecCommand("<Face frame.png,100>");
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    CDirectDrawSurface* const pictures[] = {game_->GetWindowFrameSurface(0),
                                            game_->GetSpareSurface(3), game_->GetSpareSurface(5),
                                            game_->GetSpareSurface(9)};
    // Name, pixels and alpha plane.
    const auto contents = [](CDirectDrawSurface& picture) {
        const uint8_t* pixels = picture.ReadPixels();
        std::string bytes = picture.GetFileName() + ":";
        if (pixels != nullptr) {
            bytes.append(reinterpret_cast<const char*>(pixels),
                         static_cast<size_t>(picture.GetPitch()) * picture.GetHeight());
        }
        picture.Unlock();
        const CAlphaMap& alpha = picture.GetAlphaMap();
        bytes.append(reinterpret_cast<const char*>(alpha.GetPixels()),
                     static_cast<size_t>(alpha.GetWidth()) * alpha.GetHeight());
        return bytes + (picture.HasAlpha() ? "+alpha" : "");
    };
    std::vector<std::string> read;
    for (CDirectDrawSurface* picture : pictures) {
        ASSERT_TRUE(picture->HasPixels());
        read.push_back(contents(*picture));
    }
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        for (CDirectDrawSurface* picture : pictures) {
            picture->Clear(255, 0, 255);
            picture->GetAlphaMap().Fill(7);
        }
        ASSERT_EQ(game_->LoadGame("save0.sav"), 1);
        for (size_t i = 0; i < std::size(pictures); ++i) {
            EXPECT_TRUE(contents(*pictures[i]) == read[i]) << pictures[i]->GetFileName();
        }
    }
    GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat565);
    ASSERT_EQ(game_->LoadGame("save0.sav"), 1);
    // The three read as they are (the face is drawn into a surface of the screen's format).
    for (CDirectDrawSurface* picture : {pictures[0], pictures[1], pictures[2]}) {
        EXPECT_EQ(picture->GetPixelFormat(), kSurfaceFormat565) << picture->GetFileName();
    }
}

TEST_F(SavePreviewTest, CaptionClearsTheSurfaceAndCentresTheTitleOnItsLength) {
    SaveScene();
    CDirectDrawSurface caption;
    ASSERT_EQ(caption.Create(400, 260, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    caption.GetAlphaMap().Create(400, 260);
    Paint(caption, 0x80, 255);
    ASSERT_EQ(game_->DrawSaveCaption("save0.sav", &caption, 40, 186), 1);
    // The 10-byte title starts at 40 - 10 x 5 + 80 = 70 and 186 + 14 = 200.
    int left = 400, top = 260, bottom = -1, lit = 0;
    for (int y = 0; y < 260; ++y) {
        const uint8_t* alpha = caption.GetAlphaMap().GetRow(y);
        for (int x = 0; x < 400; ++x) {
            if (alpha[x] != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++lit;
            }
        }
    }
    EXPECT_EQ(Pixel(caption, 5, 5), 0u);
    ASSERT_GT(lit, 0);
    EXPECT_GE(left, 70);
    EXPECT_LT(left, 75);
    EXPECT_GE(top, 200);
    EXPECT_LT(bottom, 200 + 19 + 4);
}

TEST_F(SavePreviewTest, FilesThatCannotBeShownLeaveTheSurface) {
    SaveScene();
    const std::string path = folder_.Path() + "save/short.sav";
    ASSERT_TRUE(platform::ReplaceFile(path, std::string(script::kThumbnailBytes - 1, '\x7f')));
    CDirectDrawSurface box;
    ASSERT_EQ(box.Create(300, 100, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    box.GetAlphaMap().Create(300, 100);
    Paint(box, 0x40, 9);
    for (const char* name : {"short.sav", "missing.sav", "../save/save0.sav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(game_->DrawSaveThumbnail(name, &box, 0, 0, 64, 48), 0);
        EXPECT_EQ(game_->DrawSaveCaption(name, &box, 0, 0), 0);
        EXPECT_EQ(Pixel(box, 1, 1), 0x404040u);
        EXPECT_EQ(box.GetAlphaMap().GetRow(1)[1], 9);
    }
}

TEST_F(SavePreviewTest, DeletingRemovesOnlyThatFileAndAMissingOneIsNoError) {
    SaveScene();
    ASSERT_EQ(game_->SaveGame("save1.sav"), 1);
    EXPECT_EQ(game_->DeleteSaveFile("save0.sav"), 1);
    EXPECT_EQ(game_->SaveFileExists("save0.sav"), 0);
    EXPECT_EQ(game_->SaveFileExists("save1.sav"), 1);
    EXPECT_EQ(game_->DeleteSaveFile("save0.sav"), 1);
    EXPECT_EQ(game_->DeleteSaveFile("../save/save1.sav"), 1);
    EXPECT_EQ(game_->SaveFileExists("save1.sav"), 1);
}

// A load gives each layer its saved picture back whatever the layer holds by then: the same
// picture, the other layer's, the same with a part applied, or none. Saved again, the scene
// has the thumbnail it had.
TEST_F(SavePreviewTest, ALoadedSceneShowsTheSavedPicturesWhateverTheLayersHeld) {
    SaveScene();
    const auto thumbnail = [&](const char* name) {
        std::string bytes;
        platform::InputFile file;
        EXPECT_TRUE(file.Open(folder_.Path() + "save/" + name));
        EXPECT_EQ(platform::ReadWholeFile(file, 1 << 20, bytes), platform::ReadResult::kRead);
        return bytes.substr(0, script::kThumbnailBytes);
    };
    const std::string saved = thumbnail("save0.sav");
    const struct {
        const char* what;
        std::vector<const char*> tags;
        bool layer_0_picture;  // layer 0 holds a picture before the load
        uint32_t layer_0_pixel;
    } changes[] = {
        {"unchanged", {}, true, 0x0000C8},
        {"swapped", {"<ImageLoad 0,red.png,768,576>", "<ImageLoad 1,bg.png,0,0>"}, true, 0xC80000},
        {"grey", {"<ImageMono 0,ON>", "<ImageMono 1,ON>"}, true, 0x0000C8},
        {"cleared", {"<ImageInit ALL>"}, false, 0},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        for (const char* tag : change.tags) {
            game_->ExecCommand(tag);
        }
        CDirectDrawSurface& picture = *game_->GetImageLayer(0)->surface->GetBaseSurface();
        ASSERT_EQ(picture.HasPixels(), change.layer_0_picture);
        if (change.layer_0_picture) {
            EXPECT_EQ(Pixel(picture, 0, 0), change.layer_0_pixel);  // the base, not the part
        }
        ASSERT_EQ(game_->LoadGame("save0.sav"), 1);
        ASSERT_EQ(game_->SaveGame("save1.sav"), 1);
        EXPECT_TRUE(thumbnail("save1.sav") == saved);
        EXPECT_STREQ(game_->GetImageLayer(0)->surface->GetFileName(), "bg.png");
        EXPECT_STREQ(game_->GetImageLayer(1)->surface->GetFileName(), "red.png");
    }
}

}  // namespace
