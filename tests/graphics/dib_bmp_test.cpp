/*
 * Feeds CDIB small BMP files built by MakeBmp, from memory or from a temporary folder, and checks
 * pixels, alpha, result codes and the log. The files hold a pattern computed from x and y, so
 * ExpectPattern can check a picture without stored expected data. The DibFiles fixture points the
 * engine's global work_dir at its own folder, because reads by name are resolved there, and puts
 * the old value back afterwards. The last two tests use no BMP data: they cover the choice of
 * format by name and pictures made blank with Create.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/bmp_bytes.h"
#include "../support/temp_folder.h"
#include "core/engine_globals.h"
#include "core/engine_log.h"
#include "graphics/dib.h"

namespace {

using testing_support::MakeBmp;
using testing_support::Put16;
using testing_support::Put32;

// The bytes of a pixel are blue = x, green = y, red = x + y, and its alpha is x * 10 + y: pixel
// (3, 1) holds 3, 1, 4 and alpha 31. With alpha false the map is still read and must give zeros,
// so a picture without alpha needs map rows too. A failed ASSERT leaves only this helper; the
// calling test goes on.
void ExpectPattern(const CDIB& picture, bool alpha) {
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const uint8_t* p = picture.GetPixelPtr(x, y);
            ASSERT_EQ(p[0], x);
            ASSERT_EQ(p[1], y);
            ASSERT_EQ(p[2], x + y);
            ASSERT_EQ(picture.GetAlphaMap().GetRow(y)[x], alpha ? x * 10 + y : 0);
        }
    }
}

TEST(DibBmp, ReadsTheThreeVariants) {
    // The 24-bit file carries alpha only when a separate plane follows its rows, while the 32-bit
    // file has it in each pixel.
    const struct {
        int bits;
        bool alpha_plane;
        int has_alpha;
    } cases[] = {{24, false, 0}, {24, true, 1}, {32, false, 1}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> bmp = MakeBmp(5, 3, c.bits, c.alpha_plane);
        CDIB picture;
        ASSERT_EQ(picture.ReadFromMemory(bmp.data(), bmp.size(), 1), kDibOk) << c.bits;
        EXPECT_EQ(picture.HasAlpha(), c.has_alpha);
        // Five pixels of three bytes make 15, rounded up to a multiple of four. The 32-bit file
        // gives 16 as well, since the picture holds three bytes a pixel and keeps alpha apart.
        EXPECT_EQ(picture.GetStride(), 16);
        ExpectPattern(picture, c.has_alpha != 0);
    }
}

TEST(DibBmp, RefusesOtherDepthsAndDamagedHeaders) {
    const std::vector<uint8_t> good = MakeBmp(5, 3, 24, true);
    // Changes one field of a fresh copy of the good file, so each such case is refused for that
    // field alone. The offsets are those of the BMP headers: 10 is the start of the rows, 18 the
    // width, 22 the height and 28 the bits per pixel.
    auto with = [&](size_t at, uint32_t v, int bytes) {
        std::vector<uint8_t> b = good;
        bytes == 2 ? Put16(b, at, v) : Put32(b, at, v);
        return b;
    };
    // The cuts fall one byte short of a boundary: 53 of the 54 header bytes, 101 of the 102 bytes
    // that end the third 16-byte row, and all but the last byte of the alpha plane.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"16-bit", with(28, 16, 2)},
        {"8-bit", with(28, 8, 2)},
        {"headers cut", {good.begin(), good.begin() + 53}},
        {"rows cut", {good.begin(), good.begin() + 54 + 16 * 3 - 1}},
        {"alpha plane cut", {good.begin(), good.end() - 1}},
        {"rows offset past the end", with(10, 0xFFFFFFF0, 4)},
        {"top-down", with(22, static_cast<uint32_t>(-3), 4)},
        {"zero width", with(18, 0, 4)},
        {"huge width", with(18, 0x7FFFFFFF, 4)},
        {"huge height", with(22, 0x7FFFFFFF, 4)},
    };
    for (const auto& c : cases) {
        // A known last message, set anew for each case, shows whether the read logged anything.
        GetEngineLog().Write("before");
        CDIB picture;
        EXPECT_EQ(picture.ReadFromMemory(c.bytes.data(), c.bytes.size(), 1), kDibBadBmp) << c.what;
        EXPECT_EQ(picture.IsLoaded(), 0) << c.what;
        // Damage is logged; another depth is only logged on the archive road.
        const bool depth = std::strstr(c.what, "-bit") != nullptr;
        // The expected logging is taken from the case's name, so only cases of another depth may
        // have "-bit" in theirs.
        EXPECT_EQ(GetEngineLog().GetLastMessage() == "before", depth) << c.what;
    }
}

class DibFiles : public ::testing::Test {
  protected:
    // work_dir is shared by the whole process, so the old value is kept for TearDown; otherwise
    // later tests would look in a folder that belongs to this one.
    void SetUp() override {
        saved_work_dir_ = GetEngineGlobals().work_dir;
        GetEngineGlobals().work_dir = folder_.Path();
    }
    void TearDown() override { GetEngineGlobals().work_dir = saved_work_dir_; }
    // Joined without a separator, so Path() has to end in one for the file to land inside the
    // folder.
    std::string PathOf(const char* name) const { return folder_.Path() + name; }
    void WriteFile(const char* name, const std::vector<uint8_t>& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the test reads them.
        std::ofstream(PathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::vector<uint8_t> ReadFile(const char* name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        // Stream buffer iterators take every byte, white space included. A file that can't be
        // opened gives an empty vector.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testing_support::TempFolder folder_;
    std::string saved_work_dir_;
};

TEST_F(DibFiles, DumpHasTheFixedLayoutAndReadsBack) {
    const std::vector<uint8_t> bmp = MakeBmp(5, 3, 32, false);
    CDIB picture;
    ASSERT_EQ(picture.ReadFromMemory(bmp.data(), bmp.size(), 1), kDibOk);
    ASSERT_EQ(picture.SaveBmp(PathOf("dump.bmp").c_str()), 0);
    const std::vector<uint8_t> dump = ReadFile("dump.bmp");
    ASSERT_EQ(dump.size(), 54u + 16 * 3);
    // The fields are little-endian: file size 102 = 54 + 48, rows at 54, info header of 40 bytes,
    // width 5, height 3, one plane, 24 bits, 48 bytes of rows. The elements not listed are zero.
    const uint8_t header[54] = {'B', 'M', 102, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                5,   0,   0,   0, 3, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 48, 0};
    EXPECT_EQ(std::memcmp(dump.data(), header, 54), 0);
    CDIB back;
    ASSERT_EQ(back.ReadFromMemory(dump.data(), dump.size(), 1), kDibOk);
    // The source had alpha, but the dump is plain 24-bit, so only the colours come back.
    EXPECT_EQ(back.HasAlpha(), 0);
    ExpectPattern(back, false);
}

// A link planted under the dump's name is replaced, and the file it points at stays.
TEST_F(DibFiles, DumpNeverWritesThroughALink) {
    WriteFile("victim.bin", {1, 2, 3});
    std::filesystem::create_symlink(PathOf("victim.bin"), PathOf("dump.bmp"));
    const std::vector<uint8_t> bmp = MakeBmp(2, 2, 24, false);
    CDIB picture;
    ASSERT_EQ(picture.ReadFromMemory(bmp.data(), bmp.size(), 1), kDibOk);
    ASSERT_EQ(picture.SaveBmp(PathOf("dump.bmp").c_str()), 0);
    EXPECT_EQ(ReadFile("victim.bin"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::is_symlink(PathOf("dump.bmp")));
    // Two pixels take 6 bytes, padded to 8, for each of two rows.
    EXPECT_EQ(ReadFile("dump.bmp").size(), 54u + 8 * 2);
}

TEST_F(DibFiles, ReadsFromTheWorkFolderUnderTheFileName) {
    // The file's extension is in capitals and the read asks for small letters: the look-up must
    // ignore case even where the file system doesn't. The picture then keeps the name it was asked
    // for, not the one on disk.
    WriteFile("pic.BMP", MakeBmp(4, 2, 24, true));
    CDIB picture;
    ASSERT_EQ(picture.Read("pic.bmp", nullptr), kDibOk);
    EXPECT_STREQ(picture.GetFileName(), "pic.bmp");
    ExpectPattern(picture, true);
    // Into a loaded picture: the name is looked up first (absent: 1, the file name kept),
    // a present one becomes the file name and the pixels stay.
    WriteFile("other.bmp", MakeBmp(6, 6, 24, false));
    EXPECT_EQ(picture.Read("none.bmp", nullptr), kDibNoStore);
    EXPECT_STREQ(picture.GetFileName(), "pic.bmp");
    EXPECT_EQ(picture.Read("other.bmp", nullptr), kDibLoaded);
    EXPECT_STREQ(picture.GetFileName(), "other.bmp");
    EXPECT_EQ(picture.GetWidth(), 4);
    ExpectPattern(picture, true);
    CDIB missing, outside;
    EXPECT_EQ(missing.Read("none.bmp", nullptr), kDibNoStore);
    // A path leading out of the work folder gives the same code as an absent file.
    EXPECT_EQ(outside.Read("..\\pic.bmp", nullptr), kDibNoStore);
    picture.Release();
    // A released picture has an empty name, unlike a new one, which is called "none".
    EXPECT_STREQ(picture.GetFileName(), "");
}

TEST_F(DibFiles, LoadFromFileTakesTheBlueChannel) {
    WriteFile("mask.bmp", MakeBmp(4, 2, 32, false));
    CAlphaMap plane;
    ASSERT_EQ(plane.LoadFromFile("mask.bmp", nullptr), 0);
    // At (3, 1) the file's alpha would be 31, so 3 can only have come from the blue byte.
    EXPECT_EQ(plane.GetRow(1)[3], 3);  // blue is x, not the picture's own alpha
    CAlphaMap missing;
    EXPECT_EQ(missing.LoadFromFile("none.bmp", nullptr), 1);
    EXPECT_TRUE(missing.IsEmpty());
}

TEST(Dib, PngOrBmpByTheName) {
    // The three letters after the dot decide, in either case, and more may follow them, as in
    // "c.pngx". A dot in a folder's name doesn't count. In the last name a byte equal to a
    // backslash stands right before the dot, and the name must still be taken as PNG.
    const struct {
        const char* name;
        bool png;
    } cases[] = {{"a.png", true},       {"A.PNG", true},       {"b.PnG", true},
                 {"c.pngx", true},      {"d.bmp", false},      {"e.pn", false},
                 {"noext", false},      {"dir.png\\f", false}, {"x.bmp.png", true},
                 {"\x83\x5C.png", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(CDIB::IsPngName(c.name), c.png) << c.name;
    }
}

TEST(Dib, CreateMakesAZeroPictureOnce) {
    CDIB picture;
    EXPECT_STREQ(picture.GetFileName(), "none");
    EXPECT_EQ(picture.GetHandlerName(), "CDIB");
    EXPECT_EQ(picture.Create(5, 4, 1, 24), 0);
    EXPECT_EQ(picture.GetStride(), 16);
    // Four rows of 16 bytes; the two spare rows that follow them are not counted.
    EXPECT_EQ(picture.GetImageBytes(), 64);
    EXPECT_EQ(picture.GetPixelPtr(5, 0), nullptr);
    EXPECT_EQ(picture.GetPixelPtr(0, -1), nullptr);
    // Starts outside the picture and reaches past its far edges, so it must be clipped to all 5 by
    // 4 pixels.
    picture.FillRect(-1, -1, 9, 9, 1, 2, 3);
    // A grey fills its bytes alike, up to the row's last pixel and not into its padding.
    picture.FillRect(1, 1, 9, 1, 7, 7, 7);
    // Row 1, where the grey starts at pixel 1, byte 3. Pixel 4 ends at byte 14, and byte 15 is
    // padding.
    const uint8_t* row = picture.GetBits() + 16;
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[2], 3);
    EXPECT_EQ(row[3], 7);
    EXPECT_EQ(row[14], 7);
    EXPECT_EQ(row[15], 0);
    EXPECT_EQ(row[16 + 3], 1);  // the next row is left
    // The two spare rows below the picture stay zero.
    for (int i = 0; i < 2 * 16; ++i) {
        ASSERT_EQ(picture.GetBits()[4 * 16 + i], 0) << i;
    }
    // Create on a picture that has pixels returns 0 too but changes nothing: the width stays 5 and
    // the first fill is still there.
    EXPECT_EQ(picture.Create(9, 9, 1, 24), 0);
    EXPECT_EQ(picture.GetWidth(), 5);
    EXPECT_EQ(picture.GetPixelPtr(4, 3)[2], 3);
    CDIB impossible;
    // A size that can't be made also returns 0, so callers have to ask IsLoaded to learn whether
    // there is a picture.
    EXPECT_EQ(impossible.Create(0x40000000, 4, 1, 24), 0);
    EXPECT_EQ(impossible.IsLoaded(), 0);
}

}  // namespace
