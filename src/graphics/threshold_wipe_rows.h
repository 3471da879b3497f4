// The rows of the threshold wipe through a grey mask: a pixel shows the second picture once
// the threshold reaches its mask value, the first while the mask is kThresholdEdgeWidth or
// more above it, and a mix of the two on the soft edge between.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics/byte_runs.h"
#include "graphics/surface_format.h"

namespace graphics {

// Mask values this far above the threshold or more still show the first picture.
constexpr uint32_t kThresholdEdgeWidth = 8;

// The mix of one 8-bit channel at weight 36 * g toward `first` (g = 1..7 inside the edge).
inline uint8_t ThresholdEdgeChannel(uint8_t first, uint8_t second, int g) {
    const int c = 36 * g;
    return static_cast<uint8_t>((c * first + (255 - c) * second) >> 8);
}

namespace threshold_wipe {

// One channel field of a pixel, widened to 8 bits by shifting, mixed, and narrowed again.
template <int Shift, int Bits>
uint32_t MixField(uint32_t first, uint32_t second, int g) {
    constexpr uint32_t kMask = (1u << Bits) - 1;
    constexpr int kWiden = 8 - Bits;
    const auto a = static_cast<uint8_t>(((first >> Shift) & kMask) << kWiden);
    const auto b = static_cast<uint8_t>(((second >> Shift) & kMask) << kWiden);
    return static_cast<uint32_t>(ThresholdEdgeChannel(a, b, g) >> kWiden) << Shift;
}

// The edge mix of two pixels; 32-bit pixels come out with a zero top byte.
template <class F>
typename F::Pixel MixPixel(uint32_t first, uint32_t second, int g) {
    if constexpr (F::kCode == kSurfaceFormat555) {
        return static_cast<typename F::Pixel>(MixField<10, 5>(first, second, g) |
                                              MixField<5, 5>(first, second, g) |
                                              MixField<0, 5>(first, second, g));
    } else if constexpr (F::kCode == kSurfaceFormat565) {
        return static_cast<typename F::Pixel>(MixField<11, 5>(first, second, g) |
                                              MixField<5, 6>(first, second, g) |
                                              MixField<0, 5>(first, second, g));
    } else {
        return MixField<16, 8>(first, second, g) | MixField<8, 8>(first, second, g) |
               MixField<0, 8>(first, second, g);
    }
}

// Where a pixel of mask value m stands at threshold t: wholly second, wholly first, or mixed.
enum class Side { kSecond, kFirst, kEdge };

inline Side SideOf(uint32_t m, uint32_t threshold) {
    if (threshold >= m) {
        return Side::kSecond;
    }
    return m - threshold >= kThresholdEdgeWidth ? Side::kFirst : Side::kEdge;
}

// The mask values of each side at threshold t, lowest and highest.
struct SideRange {
    uint8_t low, high;
};

inline SideRange RangeOf(Side side, uint32_t threshold) {
    switch (side) {
        case Side::kSecond:
            return {0, static_cast<uint8_t>(threshold)};
        case Side::kFirst:
            return {static_cast<uint8_t>(threshold + kThresholdEdgeWidth), 255};
        case Side::kEdge:
            break;
    }
    const uint32_t high = threshold + kThresholdEdgeWidth - 1;
    return {static_cast<uint8_t>(threshold + 1), static_cast<uint8_t>(high < 255 ? high : 255)};
}

}  // namespace threshold_wipe

// One row at threshold t (0 to 255): runs of whole pixels are copied at once; only the pixels
// of the soft edge are mixed.
template <class F>
void ThresholdWipeRowScalar(uint8_t* out, const uint8_t* first, const uint8_t* second,
                            const uint8_t* mask, int width, uint32_t threshold) {
    using namespace threshold_wipe;
    const CountInRangeFn count_in_range = SelectCountInRange();
    int x = 0;
    while (x < width) {
        const Side side = SideOf(mask[x], threshold);
        const SideRange range = RangeOf(side, threshold);
        const int end = x + count_in_range(mask + x, width - x, range.low, range.high);
        const size_t at = static_cast<size_t>(x) * F::kBytes;
        const size_t bytes = static_cast<size_t>(end - x) * F::kBytes;
        if (side == Side::kSecond) {
            std::memcpy(out + at, second + at, bytes);
        } else if (side == Side::kFirst) {
            std::memcpy(out + at, first + at, bytes);
        } else {
            for (int i = x; i < end; ++i) {
                const size_t p = static_cast<size_t>(i) * F::kBytes;
                F::Store(out + p, MixPixel<F>(F::Load(first + p), F::Load(second + p),
                                              static_cast<int>(mask[i] - threshold)));
            }
        }
        x = end;
    }
}

using ThresholdWipeRowFn = void (*)(uint8_t* out, const uint8_t* first, const uint8_t* second,
                                    const uint8_t* mask, int width, uint32_t threshold);
// The 8888 row with the widest vector unit in force (the bytes of the scalar form).
ThresholdWipeRowFn SelectThresholdWipeRow8888();

}  // namespace graphics
