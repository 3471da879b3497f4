// The MMX mask blend row of 8888 pixels must give the scalar bytes at every vector level, for
// every width up to a few 32-pixel steps (whole steps, steps cut short, one pixel short of a
// step), through maps whose whole steps or parts of steps are 0 or 255, and must write nothing
// past its last pixel. So must the block mask blend row, whose map holds one value for each
// block of four pixels.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/block_mask_blend_rows.h"
#include "graphics/mask_block_map.h"
#include "graphics/screen_blend_rows.h"
#include "graphics/simd_level.h"

namespace {

using graphics::SimdLevel;

// A map byte for pixel x of a row.
using MapByte = uint8_t (*)(int x, std::mt19937& random);

struct MapKind {
    const char* what;
    MapByte byte;
};

uint8_t Random(int, std::mt19937& random) {
    return static_cast<uint8_t>(random());
}
// Runs of `length` bytes of `first`, then of `second`, then random ones, over and over.
uint8_t Runs(int x, int length, uint8_t first, uint8_t second, std::mt19937& random) {
    const int run = (x / length) % 3;
    return run == 0 ? first : run == 1 ? second : Random(x, random);
}
// Runs of 0, 255 and mixed bytes, 16 pixels each and then 8 each: the vector forms skip the
// mix for a step (or half step) that is all 0 or all 255.
uint8_t RunsOf16(int x, std::mt19937& random) {
    return Runs(x, 16, 0, 255, random);
}
uint8_t RunsOf8(int x, std::mt19937& random) {
    return Runs(x, 8, 255, 0, random);
}
uint8_t RunsOf32(int x, std::mt19937& random) {
    return Runs(x, 32, 255, 0, random);
}
// A step all 0 or 255 but one pixel, which must not take the shorter way.
uint8_t OneOffFromZero(int x, std::mt19937&) {
    return x % 16 == 5 ? 1 : 0;
}
uint8_t OneOffFromFull(int x, std::mt19937&) {
    return x % 16 == 15 ? 254 : 255;
}
// One pixel off in each 32, at a place that moves from step to step: the last, the first and
// one in each middle eight.
bool OffIn32(int x) {
    static constexpr int kOffAt[] = {31, 0, 13, 22};
    return x % 32 == kOffAt[x / 32 % 4];
}
uint8_t OneOffIn32FromZero(int x, std::mt19937&) {
    return OffIn32(x) ? 1 : 0;
}
uint8_t OneOffIn32FromFull(int x, std::mt19937&) {
    return OffIn32(x) ? 254 : 255;
}
uint8_t Extremes(int, std::mt19937& random) {
    static constexpr uint8_t kBytes[] = {0, 1, 127, 128, 254, 255};
    return kBytes[random() % 6];
}

// Pixel bytes with many 0 and 255, the ends of the mix's signed offset.
uint8_t PixelByte(std::mt19937& random) {
    const uint32_t r = random();
    return r % 4 == 0 ? 0 : r % 4 == 1 ? 255 : static_cast<uint8_t>(r >> 8);
}

TEST(ScreenBlendRows, TheMaskBlendRowGivesTheScalarBytesAtEveryLevel) {
    const MapKind kinds[] = {
        {"random", Random},
        {"runs of 16", RunsOf16},
        {"runs of 8", RunsOf8},
        {"runs of 32", RunsOf32},
        {"0 but one pixel a step", OneOffFromZero},
        {"255 but one pixel a step", OneOffFromFull},
        {"0 but one pixel in 32", OneOffIn32FromZero},
        {"255 but one pixel in 32", OneOffIn32FromFull},
        {"0, 1, 127, 128, 254 and 255", Extremes},
    };
    constexpr size_t kGuard = 64;  // bytes after the row that must stay as they were
    constexpr uint8_t kGuardByte = 0xA5;
    std::mt19937 random(17);
    for (const MapKind& kind : kinds) {
        for (int n = 0; n <= 134; ++n) {
            SCOPED_TRACE(testing::Message() << kind.what << ", width " << n);
            const size_t bytes = static_cast<size_t>(n) * 4;
            std::vector<uint8_t> a(bytes), b(bytes), map(static_cast<size_t>(n));
            for (size_t i = 0; i < bytes; ++i) {
                a[i] = PixelByte(random);
                b[i] = PixelByte(random);
            }
            for (int x = 0; x < n; ++x) {
                map[static_cast<size_t>(x)] = kind.byte(x, random);
            }
            std::vector<uint8_t> scalar(bytes + kGuard, kGuardByte);
            graphics::MaskBlendRowMmxScalar<4>(scalar.data(), a.data(), b.data(), map.data(), n);
            for (const SimdLevel level : {SimdLevel::kSse2, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
                graphics::ScopedSimdLevel cap(level);
                std::vector<uint8_t> out(bytes + kGuard, kGuardByte);
                graphics::SelectMaskBlendRowMmx8888()(out.data(), a.data(), b.data(), map.data(),
                                                      n);
                ASSERT_EQ(out, scalar) << "level " << static_cast<int>(level);
            }
        }
    }
}

// Block values for the block row, by block: runs of four blocks (one 512-bit step) and of
// two (one 256-bit step) of 0, 255 and mixed values; steps all 0 or all 255 but one block.
// The AVX2 form tests sixteen blocks at a time: runs of sixteen fill its groups, runs of
// twenty-four leave groups half 0 and half 255, and groups all 0 or all 255 but one block
// must be mixed.
uint8_t BlockRunsOf4(int k, std::mt19937& random) {
    return RunsOf16(k * 4, random);
}
uint8_t BlockRunsOf2(int k, std::mt19937& random) {
    return RunsOf8(k * 4, random);
}
uint8_t BlockRunsOf16(int k, std::mt19937& random) {
    return Runs(k, 16, 255, 0, random);
}
uint8_t BlockRunsOf24(int k, std::mt19937& random) {
    return Runs(k, 24, 0, 255, random);
}
uint8_t OneBlockOffFromZero(int k, std::mt19937&) {
    return k % 4 == 1 ? 1 : 0;
}
uint8_t OneBlockOffFromFull(int k, std::mt19937&) {
    return k % 4 == 3 ? 254 : 255;
}
uint8_t OneBlockAGroupOffFromZero(int k, std::mt19937&) {
    return k % 16 == 13 ? 1 : 0;
}
uint8_t OneBlockAGroupOffFromFull(int k, std::mt19937&) {
    return k % 16 == 6 ? 254 : 255;
}

TEST(ScreenBlendRows, TheBlockMaskBlendRowGivesTheScalarBytesAtEveryLevel) {
    const MapKind kinds[] = {
        {"random", Random},
        {"runs of 4 blocks", BlockRunsOf4},
        {"runs of 2 blocks", BlockRunsOf2},
        {"0 but one block a step", OneBlockOffFromZero},
        {"255 but one block a step", OneBlockOffFromFull},
        {"runs of 16 blocks", BlockRunsOf16},
        {"runs of 24 blocks", BlockRunsOf24},
        {"0 but one block a group", OneBlockAGroupOffFromZero},
        {"255 but one block a group", OneBlockAGroupOffFromFull},
        {"0, 1, 127, 128, 254 and 255", Extremes},
    };
    constexpr size_t kGuard = 64;
    constexpr uint8_t kGuardByte = 0xA5;
    std::mt19937 random(23);
    for (const MapKind& kind : kinds) {
        // Whole 16-pixel steps, steps cut short, one pixel short of a step, cut last blocks,
        // and the same around three groups of 64 pixels.
        for (int n = 0; n <= 200; ++n) {
            SCOPED_TRACE(testing::Message() << kind.what << ", width " << n);
            const size_t bytes = static_cast<size_t>(n) * 4;
            std::vector<uint8_t> a(bytes), b(bytes);
            std::vector<uint8_t> blocks(static_cast<size_t>(graphics::MaskBlocksFor(n)));
            for (size_t i = 0; i < bytes; ++i) {
                a[i] = PixelByte(random);
                b[i] = PixelByte(random);
            }
            for (size_t k = 0; k < blocks.size(); ++k) {
                blocks[k] = kind.byte(static_cast<int>(k), random);
            }
            std::vector<uint8_t> scalar(bytes + kGuard, kGuardByte);
            graphics::BlockMaskBlendRowMmxScalar(scalar.data(), a.data(), b.data(), blocks.data(),
                                                 n);
            for (const SimdLevel level : {SimdLevel::kSse2, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
                graphics::ScopedSimdLevel cap(level);
                std::vector<uint8_t> out(bytes + kGuard, kGuardByte);
                graphics::SelectBlockMaskBlendRowMmx8888()(out.data(), a.data(), b.data(),
                                                           blocks.data(), n);
                ASSERT_EQ(out, scalar) << "level " << static_cast<int>(level);
            }
        }
    }
}

}  // namespace
