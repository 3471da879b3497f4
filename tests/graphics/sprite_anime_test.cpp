// Sprite animations over definition files served by a fake file loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graphics/sprite_anime.h"
#include "graphics/sprite_files.h"
#include "surface_fixture.h"

namespace {

using graphics_test::BlendTest;
using graphics_test::PixelAt;
using graphics_test::SetPixel;

// Files by name; pictures are made as 8 x 2 8888 surfaces, red on the left half, white on
// the right, with an opaque alpha plane.
class FakeFiles : public graphics::SpriteFiles {
  public:
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> pictures;
    int last_slot = -1;

    // The old buffer goes first, so a name that is not found leaves *buffer null. On success the
    // caller owns the new array until FreeBuffer; it holds one zero byte more than *size reports.
    int LoadFile(const char* name, int slot, uint8_t** buffer, uint32_t* size) override {
        FreeBuffer(buffer);
        last_slot = slot;
        const auto it = files.find(name);
        if (it == files.end()) {
            return 0;
        }
        *buffer = new uint8_t[it->second.size() + 1]();
        std::memcpy(*buffer, it->second.data(), it->second.size());
        *size = static_cast<uint32_t>(it->second.size());
        return 1;
    }
    int FreeBuffer(uint8_t** buffer) override {
        delete[] * buffer;
        *buffer = nullptr;
        return 1;
    }
    // Returns 1 for an unknown name as well and leaves the surface released, so only the missing
    // pixels tell the caller that there is no picture. The lost.png case below gets its inactive
    // record this way.
    int LoadSurface(const char* name, CDirectDrawSurface* surface, CArcFile*) override {
        surface->Release();
        if (std::find(pictures.begin(), pictures.end(), name) != pictures.end()) {
            surface->Create(8, 2, kSurfaceSystemMemory, kSurfaceFormat8888);
            surface->FillRect(0, 0, 4, 2, 255, 0, 0);
            surface->FillRect(4, 0, 4, 2, 255, 255, 255);
            surface->GetAlphaMap().Fill(255);
        }
        return 1;
    }
};

struct Definition {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kSpriteDefinitionSize, 0);

    // memcpy writes the value in the machine's byte order and needs no alignment; the caller keeps
    // at + 4 within the definition.
    void Put(size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
    Definition& Frame(int i, int sx, int w, int duration) {
        const size_t at = static_cast<size_t>(i) * kSpriteFrameSize;
        Put(at, sx);
        Put(at + 4, 0);
        Put(at + 8, w);
        Put(at + 12, 2);
        Put(at + 24, duration);
        return *this;
    }
    Definition& Limit(int n) {
        Put(kSpriteLoopLimitOffset, n);
        return *this;
    }
    Definition& Image(const char* name) {
        // The terminator is not copied; for a name shorter than its field, the zero bytes already
        // there end it.
        std::memcpy(bytes.data() + kSpriteImageNameOffset, name, std::strlen(name));
        return *this;
    }
    Definition& Blend(uint8_t b) {
        bytes[kSpriteBlendOffset] = b;
        return *this;
    }
};

// files is declared before anime, which is built on it, so it is constructed first and destroyed
// last of the two.
class SpriteAnimeTest : public BlendTest {
  protected:
    FakeFiles files;
    CSpriteAnime anime{files};
    SSpriteAnime record{};
    CDirectDrawSurface image, screen;

    void SetUp() override {
        files.pictures = {"sprite.png"};
        ASSERT_EQ(screen.Create(8, 2, kSurfaceSystemMemory, kSurfaceFormat8888), 0);
    }
    // The frame each Draw call shows, until the record stops or n calls are made.
    std::vector<int> Run(int n) {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            // Draw moves the record on, so the frame has to be read before the call. A Draw that
            // returns 0 ends the run, and its frame is not listed.
            const int frame = record.frame;
            if (!anime.Draw(record, &screen, 0, 0, 1)) {
                break;
            }
            shown.push_back(frame);
        }
        return shown;
    }
};

// A duration of n holds a frame for n + 1 draws: duration 2 gives three draws of frame 0 and
// duration 0 one of frame 1, so a pass takes four and twelve draws make three passes. The loop
// limit stays 0, which repeats without end.
TEST_F(SpriteAnimeTest, DurationsAndEndlessLoop) {
    files.files["a.dat"] =
        Definition().Frame(0, 0, 4, 2).Frame(1, 4, 4, 0).Image("sprite.png").bytes;
    ASSERT_EQ(anime.Load(record, &image, "a.dat"), 1);
    EXPECT_EQ(files.last_slot, 3);
    EXPECT_EQ(record.active, 1);
    EXPECT_EQ(Run(12), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(record.active, 1);
}

TEST_F(SpriteAnimeTest, LoopLimitStopsAfterItsPassesAndReloadPlaysThemAgain) {
    files.files["a.dat"] =
        Definition().Frame(0, 0, 4, 2).Frame(1, 4, 4, 0).Limit(1).Image("sprite.png").bytes;
    ASSERT_EQ(anime.Load(record, &image, "a.dat"), 1);
    // A limit of 1 allows one repeat after the first pass: 2 * 4 = 8 draws, and the ninth returns
    // 0. Asking for 20 leaves room to see it stop.
    EXPECT_EQ(Run(20), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(record.active, 0);
    EXPECT_EQ(record.frame, 0);
    EXPECT_EQ(record.tick, 0);
    EXPECT_EQ(anime.Draw(record, &screen, 0, 0, 1), 0);
    // Rewinding a stopped record changes frame and tick only.
    record.tick = 1;
    EXPECT_EQ(anime.Rewind(record), 1);
    EXPECT_EQ(record.active, 0);
    EXPECT_EQ(record.tick, 0);
    // Loaded again, the record counts its passes afresh.
    ASSERT_EQ(anime.Load(record, &image, "a.dat"), 1);
    EXPECT_EQ(Run(20).size(), 8u);
}

TEST_F(SpriteAnimeTest, AllFortySlotsUsedRunForEver) {
    Definition d;
    for (int i = 0; i < kSpriteFrames; ++i) {
        d.Frame(i, 0, 1, 0);
    }
    // Each frame lasts one draw, so with forty slots a limit of 1 would stop play after 80 draws.
    // Here no unused slot follows the last frame; no pass is counted, and all 200 draws go
    // through.
    files.files["full.dat"] = d.Limit(1).Image("sprite.png").bytes;
    ASSERT_EQ(anime.Load(record, &image, "full.dat"), 1);
    EXPECT_EQ(Run(200).size(), 200u);
    EXPECT_EQ(record.passes, 0);
}

TEST_F(SpriteAnimeTest, BlendByteChoosesLighteningOrAlpha) {
    // Frame 0 is the red half. Over grey 100 the alpha blit gives red, the lightening blit
    // raises red and leaves green and blue.
    files.files["alpha.dat"] = Definition().Frame(0, 0, 4, 0).Image("sprite.png").Blend(0).bytes;
    files.files["screen.dat"] = Definition().Frame(0, 0, 4, 0).Image("sprite.png").Blend(1).bytes;
    ASSERT_EQ(anime.Load(record, &image, "alpha.dat"), 1);
    screen.Clear(100, 100, 100);
    ASSERT_EQ(anime.Draw(record, &screen, 0, 0, 0), 1);
    EXPECT_EQ(PixelAt(screen, 1, 1), 0xFF0000u);
    EXPECT_EQ(PixelAt(screen, 5, 1), 0x646464u);  // only the frame's rectangle

    anime.Clear(record, &image);
    ASSERT_EQ(anime.Load(record, &image, "screen.dat"), 1);
    screen.Clear(100, 100, 100);
    // Painted after Load, since loading makes the image anew.
    SetPixel(image, 0, 0, 0x00FF00);  // pure green is left out
    ASSERT_EQ(anime.Draw(record, &screen, 0, 0, 0), 1);
    EXPECT_EQ(PixelAt(screen, 1, 1), 0xFE6464u);  // 100 + (155 * 255 >> 8)
    EXPECT_EQ(PixelAt(screen, 0, 0), 0x646464u);
}

TEST_F(SpriteAnimeTest, MissingFilesShortDefinitionsAndClear) {
    EXPECT_EQ(anime.Load(record, &image, "none.dat"), 0);
    EXPECT_EQ(record.active, 0);
    // The image cannot be had: read, but inactive.
    files.files["lost.dat"] = Definition().Frame(0, 0, 4, 0).Image("lost.png").bytes;
    // Load's result tells only that the definition was read; active tells whether there is
    // something to draw.
    EXPECT_EQ(anime.Load(record, &image, "lost.dat"), 1);
    EXPECT_EQ(record.active, 0);
    EXPECT_EQ(anime.Draw(record, &screen, 0, 0, 1), 0);
    // A definition shorter than its record is zero-padded: one frame, no image name.
    std::vector<uint8_t> short_file = Definition().Frame(0, 0, 4, 5).bytes;
    // The last value Frame writes ends at byte 28, so 40 bytes keep the duration and cut off what
    // comes later.
    short_file.resize(40);
    // Stale bytes in the record show up if Load leaves the part past the file's end as it was.
    std::fill(std::begin(record.definition), std::end(record.definition), uint8_t{0xAB});
    files.files["short.dat"] = short_file;
    EXPECT_EQ(anime.Load(record, &image, "short.dat"), 1);
    EXPECT_EQ(CSpriteAnime::FrameOf(record, 0).duration, 5);
    EXPECT_EQ(record.definition[kSpriteBlendOffset], 0);
    EXPECT_EQ(record.active, 0);
    // A name that fills its whole field, unterminated, is read within the field.
    Definition long_name;
    std::memset(long_name.bytes.data() + kSpriteImageNameOffset, 'a', kSpriteImageNameSize);
    long_name.bytes[kSpriteBlendOffset] = 1;
    files.files["long.dat"] = long_name.bytes;
    // The field has no zero byte, so only its size ends the name. The picture is listed under
    // exactly that many letters; a name read longer or shorter would not match, and the record
    // would stay inactive.
    files.pictures.push_back(std::string(kSpriteImageNameSize, 'a'));
    EXPECT_EQ(anime.Load(record, &image, "long.dat"), 1);
    EXPECT_EQ(record.active, 1);

    record.passes = 3;
    EXPECT_EQ(anime.Clear(record, &image), 0);
    EXPECT_EQ(record.active, 0);
    EXPECT_EQ(record.passes, 0);
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(anime.Draw(record, nullptr, 0, 0, 1), 0);
}

}  // namespace
