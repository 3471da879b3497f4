/*
 * Checks the lookup tables that CEffectTables fills for a screen size, either by computing them or
 * by reading them from a stored block of bytes. Single entries are compared with hand-worked
 * values, and whole tables with fixed hashes for three sizes. Further tests cover the process-wide
 * tables built on a background thread, where a reader must get finished tables, and the stored
 * form, which is taken only when its length fits the screen size exactly. The screen-sized tables
 * are built once and shared read-only by the tests of their fixture.
 */
#include "graphics/effect_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// With 1024 by 768 the centre lies at (512, 384), the point the expected map values are measured
// from.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class ScreenTables : public testing::Test {
  protected:
    // Runs once for the suite, not once per test, so the tests must not change the shared tables.
    static void SetUpTestSuite() {
        tables_ = new CEffectTables;
        tables_->Build(kWidth, kHeight);
    }
    static void TearDownTestSuite() {
        delete tables_;
        tables_ = nullptr;
    }
    // Maps are stored row after row; (1023, 767) gives 767 x 1024 + 1023 = 786431, the last entry.
    static size_t At(int x, int y) { return static_cast<size_t>(y) * kWidth + x; }
    static CEffectTables* tables_;
};
CEffectTables* ScreenTables::tables_ = nullptr;

TEST_F(ScreenTables, MapsAboutTheCentreAndTheTopEdge) {
    struct Case {
        const char* what;
        // A reference, so the cases do not copy whole maps; the shared tables outlive them.
        const std::vector<int16_t>& map;
        int x, y;
        int16_t expected;
    };
    const CEffectTables& t = *tables_;
    // The distances are right triangles: the corner is 512 and 384 from the centre, giving 640,
    // and 30 and 40 from the middle of the top edge give 50. Below the centre the angle entry is
    // sin(0.5) x 1024 = 490.9, cut to 490. Above it the sine is negative, so 1024 is added: -490.9
    // + 1024 = 533.1, cut to 533.
    const Case cases[] = {
        {"distance at the centre", t.centred_distance, 512, 384, 0},
        {"distance at the corner", t.centred_distance, 0, 0, 640},
        {"angle right of the centre", t.centred_angle, 600, 384, 0},
        {"angle below the centre", t.centred_angle, 512, 500, 490},
        {"negative angle lifted by a turn", t.centred_angle, 512, 300,
         static_cast<int16_t>(std::sin(-0.5) * 1024.0 + 1024.0)},
        {"top angle straight below", t.top_angle, 512, 100, 253},
        {"top distance", t.top_distance, 512 + 30, 40, 50},
        {"ring at the centre", t.ring_value, 512, 384, 861},
        {"ring inside the inner disc", t.ring_value, 512 + 9, 384, 861},
        {"ring distance", t.ring_distance, 0, 0, 640},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.map[At(c.x, c.y)], c.expected) << c.what;
    }
    // Far from the centre the ring value falls toward 0.
    EXPECT_LT(t.ring_value[At(0, 0)], t.ring_value[At(400, 300)]);
    EXPECT_LT(t.ring_value[At(400, 300)], 861);
    // Distances wrap at 1024: corners of a wide screen would exceed it, these do not.
    for (int16_t v : t.centred_distance) {
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 1024);
    }
}

TEST_F(ScreenTables, SineCosineDitherAndClamp) {
    const CEffectTables& t = *tables_;
    EXPECT_EQ(t.sine1024[0], 0);
    // An index of 1024 would be a full turn, so 256 is a quarter and 768 three quarters. Values
    // are scaled by 1024 and cut toward zero: entry 100 is 589.6 before the cut and 589 in the
    // table.
    EXPECT_EQ(t.sine1024[256], 1024);
    EXPECT_EQ(t.cosine1024[256], 0);
    EXPECT_EQ(t.sine1024[512], 0);
    EXPECT_EQ(t.sine1024[768], -1024);
    EXPECT_EQ(t.cosine1024[0], 1024);
    EXPECT_EQ(t.sine1024[100], static_cast<int16_t>(std::sin(100 * 0.006135923151542565) * 1024));

    const struct {
        int x, y;
        uint8_t expected;
    } dither[] = {{0, 0, 10}, {3, 0, 8}, {0, 1, 12}, {5, 6, 9}, {1023, 767, 1}};
    for (const auto& c : dither) {
        EXPECT_EQ(t.dither[At(c.x, c.y)], c.expected) << c.x << "," << c.y;
    }

    // The lower half of the table, up to 524287, stands for negative values and gives 0. From
    // 524288 on the result grows by one every 2048 entries, so +2047 is still 0, +2048 is 1, and
    // the last index gives 524287 / 2048 = 255.
    const struct {
        size_t index;
        uint8_t expected;
    } clamp[] = {
        {0, 0},        {524287, 0}, {524288 + 2047, 0}, {524288 + 2048, 1}, {524288 + 4095, 1},
        {1048575, 255}};
    for (const auto& c : clamp) {
        EXPECT_EQ(t.clamp[c.index], c.expected) << c.index;
    }
    ASSERT_EQ(t.clamp.size(), CEffectTables::kClampSize);
}

TEST_F(ScreenTables, FloatSineRunsAQuarterTurnPastOneTurn) {
    const CEffectTables& t = *tables_;
    // 4096 entries make one turn and 1024 more follow, so a cosine can be read 1024 entries
    // further on without wrapping the index.
    ASSERT_EQ(t.float_sine.size(), 5120u);
    EXPECT_EQ(t.float_sine[0], 0.0f);
    EXPECT_FLOAT_EQ(t.float_sine[1024], 1.0f);
    // The step is slightly less than a 4096th of a turn. The expected value uses the same step in
    // double precision and rounds to float last, which is why exact equality can be asked for.
    EXPECT_EQ(t.float_sine[1000], static_cast<float>(std::sin(1000 * 0.00153398046875)));
    // Entry i + 1024 is the cosine of entry i's angle, up to the step's shortfall.
    EXPECT_NEAR(t.float_sine[4096 + 1024 - 1], std::cos(4095 * 0.00153398046875), 1e-5);
}

// FNV-1a over a table's bytes.
template <class Table>
uint64_t HashOf(const Table& table) {
    uint64_t hash = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const uint8_t*>(table.data());
    // Runs over bytes, not entries, so the hash of a 16-bit table also depends on the machine's
    // byte order. The product wraps modulo 2 to the 64th, as unsigned arithmetic does.
    for (size_t i = 0; i < table.size() * sizeof table[0]; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// Every entry of every computed table, for the game's screen and two odd sizes, is what the
// tables held when they were computed row after row on one thread.
TEST(ComputedTables, MatchTheOneThreadResultEntryForEntry) {
    // The second and sixth hashes of each row are equal: centred distance and ring distance must
    // hold the same bytes. Sine, cosine, clamp and float sine have the same hashes in all three
    // rows because they do not depend on the screen size.
    const struct {
        int width, height;
        uint64_t hashes[11];
    } cases[] = {
        {1024,
         768,
         {0xe52ff6f09e48a430ull, 0x61131183b0ed408cull, 0x4fa487b305a37e2aull,
          0xf7573b9e527c5e5aull, 0x09866f792706563dull, 0x61131183b0ed408cull,
          0xb6f915c5029e50f7ull, 0x4e86766eb30fb83full, 0xc69282fd13e90383ull,
          0x6da23b8a3bcd0383ull, 0x7295043aa00cd08cull}},
        {1023,
         767,
         {0x499d765dd99d83fdull, 0x087ceff4a07a8ad3ull, 0xa1e1566d4117fe49ull,
          0xd84556627f4a64f2ull, 0x5b4284c736b5f7a7ull, 0x087ceff4a07a8ad3ull,
          0xb6f915c5029e50f7ull, 0x4e86766eb30fb83full, 0xc69282fd13e90383ull,
          0x707da8f41b6b4ae6ull, 0x7295043aa00cd08cull}},
        {7,
         5,
         {0x68e862a6f8952703ull, 0xfefabfd5cc33b01bull, 0x34ea111fe4521271ull,
          0xbe29865290b032afull, 0x8bcc116b70e4589bull, 0xfefabfd5cc33b01bull,
          0xb6f915c5029e50f7ull, 0x4e86766eb30fb83full, 0xc69282fd13e90383ull,
          0x8a833bcb9c8c90d5ull, 0x7295043aa00cd08cull}},
    };
    const char* const names[] = {"centred angle", "centred distance", "top angle", "top distance",
                                 "ring value",    "ring distance",    "sine",      "cosine",
                                 "clamp",         "dither",           "float sine"};
    for (const auto& c : cases) {
        CEffectTables t;
        t.Build(c.width, c.height);
        // Hashes, names and this list are matched by position, so a table added or moved in one
        // must be added or moved in all three.
        const uint64_t got[] = {
            HashOf(t.centred_angle), HashOf(t.centred_distance), HashOf(t.top_angle),
            HashOf(t.top_distance),  HashOf(t.ring_value),       HashOf(t.ring_distance),
            HashOf(t.sine1024),      HashOf(t.cosine1024),       HashOf(t.clamp),
            HashOf(t.dither),        HashOf(t.float_sine)};
        for (size_t i = 0; i < std::size(got); ++i) {
            EXPECT_EQ(got[i], c.hashes[i]) << c.width << " x " << c.height << ": " << names[i];
        }
    }
}

// The start-up build on its own thread: whoever asks for the process-wide tables while it runs
// gets them complete, the same as a build on the caller.
TEST(BackgroundBuild, TheFirstReaderWaitsForCompleteTables) {
    CEffectTables reference;
    reference.Build(1023, 767);
    {
        // The reference was built on the calling thread; this object starts the same build in the
        // background. It ends with the block, before the next build replaces the tables that the
        // reference below points at.
        EffectTablesBuild build(1023, 767);
        const CEffectTables& tables = GetEffectTables();
        ASSERT_EQ(tables.ring_value.size(), reference.ring_value.size());
        EXPECT_EQ(tables.ring_value, reference.ring_value);
        EXPECT_EQ(tables.top_distance, reference.top_distance);
        EXPECT_EQ(tables.dither, reference.dither);
    }
    // A later build replaces the tables once it has ended.
    EffectTablesBuild build(7, 5);
    // Waits for the running build. Only then is the size sure to be that of the new tables, 7 x 5
    // = 35.
    EffectTablesBuild::Finish();
    EXPECT_EQ(GetEffectTables().centred_angle.size(), 35u);
}

// A table file for a small screen: every table filled with values that a computation would
// never give, so the test sees which were read.
std::vector<uint8_t> TableFile(int width, int height) {
    std::vector<uint8_t> file(CEffectTables::StoredSize(width, height));
    for (size_t i = 0; i < file.size(); ++i) {
        // The bytes go 3, 10, 17 and so on, wrapping at 256. Neighbouring bytes differ, so a read
        // shifted by one byte is noticed.
        file[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return file;
}

TEST(StoredTables, AreReadInFileOrderWhenTheSizeIsExact) {
    constexpr int w = 8;
    constexpr int h = 6;
    constexpr size_t pixels = w * h;
    const std::vector<uint8_t> file = TableFile(w, h);
    // One byte per pixel for the dither and two for each of six maps make 13. The clamp table adds
    // 1048576 bytes, and sine and cosine 1024 words each, 4096 bytes together. For 48 pixels that
    // is 1053296.
    ASSERT_EQ(file.size(), pixels * 13 + 1048576 + 4096);

    CEffectTables t;
    t.Build(w, h, file);
    // Words are stored low byte first; the file's first two bytes, 3 and 10, would read as 3 + 10
    // x 256 = 2563.
    auto word = [&](size_t offset) {
        return static_cast<int16_t>(file[offset] | file[offset + 1] << 8);
    };
    EXPECT_EQ(t.dither[5], file[5]);
    EXPECT_EQ(t.clamp[0], file[pixels]);
    size_t offset = pixels + 1048576;
    // The list is in file order, with the three distance maps after the angles and the ring
    // values. Checking the first and last word of each map catches a wrong start as well as a
    // wrong length.
    for (const auto* map : {&t.centred_angle, &t.top_angle, &t.ring_value, &t.centred_distance,
                            &t.top_distance, &t.ring_distance}) {
        EXPECT_EQ((*map)[0], word(offset));
        EXPECT_EQ((*map)[pixels - 1], word(offset + 2 * (pixels - 1)));
        offset += 2 * pixels;
    }
    EXPECT_EQ(t.sine1024[0], word(offset));
    // This is the last word of the file: the cosine table begins 2048 bytes after the sine, and
    // its entry 1023 ends at the final byte.
    EXPECT_EQ(t.cosine1024[1023], word(offset + 2048 + 2 * 1023));
    // The float sine never comes from the file.
    EXPECT_EQ(t.float_sine[0], 0.0f);
}

TEST(StoredTables, OfAnyOtherSizeAreIgnored) {
    constexpr int w = 8;
    constexpr int h = 6;
    CEffectTables computed;
    computed.Build(w, h);
    const std::vector<uint8_t> file = TableFile(w, h);
    std::vector<uint8_t> longer = file;
    longer.push_back(0);
    // One byte too few and one too many. The spans own nothing, so both vectors have to live until
    // the loop is done.
    const std::span<const uint8_t> wrong_sizes[] = {std::span(file).first(file.size() - 1), longer};
    for (std::span<const uint8_t> wrong : wrong_sizes) {
        CEffectTables t;
        t.Build(w, h, wrong);
        EXPECT_EQ(t.dither, computed.dither) << wrong.size();
        EXPECT_EQ(t.clamp, computed.clamp) << wrong.size();
        EXPECT_EQ(t.centred_angle, computed.centred_angle) << wrong.size();
        EXPECT_EQ(t.cosine1024, computed.cosine1024) << wrong.size();
    }
    // A file made for another screen size is not taken either.
    CEffectTables t;
    // An extra row of 8 pixels would need 104 more bytes, so the file is refused and the first
    // dither entry is the computed 10, not the file's 3.
    t.Build(w, h + 1, file);
    EXPECT_EQ(t.dither[0], 10);
}

}  // namespace
