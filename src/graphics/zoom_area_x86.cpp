// SSE2 and AVX2 forms of the general 8888 zoom (zoom_area.h). What a blit shares between its
// rows is worked out once: each destination column's left source neighbour and weights, and
// the source rows interpolated across, kept two at a time while the next destination rows
// still fall between them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/simd_level.h"
#include "graphics/zoom_area.h"

#include "graphics/simd_lanes_x86.h"

namespace graphics {

#ifdef SORVELT_X86_SIMD
namespace {

// The three colour lanes of a column's four 16-bit lanes.
constexpr uint64_t kColourLanes = 0x0000FFFFFFFFFFFFu;
// The widest group of destination pixels a vector step draws; the tables cover whole groups.
constexpr int kWidestGroup = 8;

// Per destination column: its left neighbour counted from the first source column read, and
// 255 - fx in four 16-bit lanes. Columns past w repeat the last one.
struct ZoomColumns {
    int first = 0, span = 0;  // the source columns read: first .. first + span - 1
    int padded = 0;
    std::vector<int32_t> index;
    std::vector<uint64_t> keep;

    explicit ZoomColumns(const ZoomArea& area)
        : padded((area.w + kWidestGroup - 1) / kWidestGroup * kWidestGroup),
          index(static_cast<size_t>(padded)),
          keep(static_cast<size_t>(padded)) {
        int lo = INT_MAX, hi = INT_MIN;
        for (int i = 0; i < padded; ++i) {
            const int column = std::min(i, area.w - 1);
            const uint32_t px = static_cast<uint32_t>(area.first_col + column) * area.step_x;
            index[static_cast<size_t>(i)] = static_cast<int32_t>(px >> 16);
            keep[static_cast<size_t>(i)] = (255 - ((px >> 8) & 255)) * 0x0001000100010001u;
            lo = std::min(lo, index[static_cast<size_t>(i)]);
            hi = std::max(hi, index[static_cast<size_t>(i)]);
        }
        for (int32_t& x : index) {
            x -= lo;
        }
        first = lo;
        span = hi + 2 - lo;  // each column reads its right neighbour too
    }
};

// A source pixel with the alpha plane's byte in its fourth byte.
inline uint32_t CombinePixel(const uint8_t* pixel, uint8_t alpha) {
    uint32_t p;
    std::memcpy(&p, pixel, 4);
    return (p & 0x00FFFFFFu) | uint32_t{alpha} << 24;
}

// The two source rows last interpolated across, by row.
class AcrossRows {
  public:
    struct Slot {
        int row = -1;
        std::vector<uint16_t> across;
        std::vector<uint64_t> live;
    };

    explicit AcrossRows(const ZoomColumns& columns) : combined_(static_cast<size_t>(columns.span)) {
        for (Slot& slot : slots_) {
            slot.across.resize(static_cast<size_t>(columns.padded) * 4);
            slot.live.resize(static_cast<size_t>(columns.padded));
        }
    }

    uint32_t* combined() { return combined_.data(); }

    // The slots of rows y and y + 1 (of y alone when the second is not wanted), filling a slot
    // by fill(row, slot) only when it holds another row; a row still wanted is never dropped.
    template <class Fill>
    std::pair<const Slot*, const Slot*> Pair(int y, bool with_next, Fill&& fill) {
        Slot* top = Find(y);
        Slot* bottom = with_next ? Find(y + 1) : nullptr;
        if (top == nullptr) {
            top = bottom == &slots_[0] ? &slots_[1] : &slots_[0];
            Take(*top, y, fill);
        }
        if (!with_next) {
            return {top, top};
        }
        if (bottom == nullptr) {
            bottom = top == &slots_[0] ? &slots_[1] : &slots_[0];
            Take(*bottom, y + 1, fill);
        }
        return {top, bottom};
    }

  private:
    Slot* Find(int row) {
        for (Slot& slot : slots_) {
            if (slot.row == row) {
                return &slot;
            }
        }
        return nullptr;
    }

    template <class Fill>
    static void Take(Slot& slot, int row, Fill& fill) {
        fill(row, slot);
        slot.row = row;
    }

    std::vector<uint32_t> combined_;
    Slot slots_[2];
};

}  // namespace

namespace zoom_area_sse2 {
namespace {

using V = __m128i;
constexpr int kLanes = 2;

inline V Zero() {
    return _mm_setzero_si128();
}
inline V Set16(int v) {
    return _mm_set1_epi16(static_cast<int16_t>(v));
}
inline V Set64(uint64_t v) {
    return _mm_set1_epi64x(static_cast<int64_t>(v));
}
template <class T>
inline V Load(const T* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
template <class T>
inline void Store(T* at, V v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}
inline V Add16(V a, V b) {
    return _mm_add_epi16(a, b);
}
inline V Sub16(V a, V b) {
    return _mm_sub_epi16(a, b);
}
inline V Mullo(V a, V b) {
    return _mm_mullo_epi16(a, b);
}
inline V Mulhi(V a, V b) {
    return _mm_mulhi_epu16(a, b);
}
inline V And(V a, V b) {
    return _mm_and_si128(a, b);
}
inline V Or(V a, V b) {
    return _mm_or_si128(a, b);
}
// ~a & b
inline V AndNot(V a, V b) {
    return _mm_andnot_si128(a, b);
}
inline V CmpEq16(V a, V b) {
    return _mm_cmpeq_epi16(a, b);
}
inline V CmpGt16(V a, V b) {
    return _mm_cmpgt_epi16(a, b);
}
inline V Min16(V a, V b) {
    return _mm_min_epi16(a, b);
}
template <int kBits>
inline V Srli16(V v) {
    return _mm_srli_epi16(v, kBits);
}
template <int kBits>
inline V Slli16(V v) {
    return _mm_slli_epi16(v, kBits);
}
inline V UnpackLo8(V v) {
    return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}
inline V UnpackHi8(V v) {
    return _mm_unpackhi_epi8(v, _mm_setzero_si128());
}
inline V UnpackLo64(V a, V b) {
    return _mm_unpacklo_epi64(a, b);
}
inline V UnpackHi64(V a, V b) {
    return _mm_unpackhi_epi64(a, b);
}
// Each pixel's fourth lane over all four of its lanes.
inline V Alpha4(V v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
}
inline bool AnyBits(V v) {
    return _mm_movemask_epi8(v) != 0;
}
// Four source pixels with their alpha bytes in their fourth bytes.
constexpr int kCombined = 4;
inline void CombineRun(const uint8_t* src, const uint8_t* alpha, uint32_t* combined) {
    uint32_t four;
    std::memcpy(&four, alpha, 4);
    const __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
    const __m128i top = _mm_slli_epi32(UnpackLo8(UnpackLo8(a)), 24);
    const __m128i colour = _mm_and_si128(Load(src), _mm_set1_epi32(0x00FFFFFF));
    Store(combined, _mm_or_si128(colour, top));
}
// Two columns' left and right neighbours, one column after the other.
inline V LoadPairs(const uint32_t* combined, const int32_t* index) {
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(combined + index[0]));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(first),
                                         reinterpret_cast<const double*>(combined + index[1])));
}
// Four pixels' bytes as two vectors of 16-bit channels, and back.
inline void Unpack(V bytes, V& lo, V& hi) {
    lo = UnpackLo8(bytes);
    hi = UnpackHi8(bytes);
}
inline V Pack(V lo, V hi) {
    return _mm_packus_epi16(lo, hi);
}
// The plane's four bytes raised, with saturation, by the first byte of each pixel in packed.
inline void RaiseAlpha(uint8_t* plane, V packed) {
    V firsts = _mm_and_si128(packed, _mm_set1_epi32(0xFF));
    firsts = _mm_packus_epi16(_mm_packs_epi32(firsts, firsts), firsts);
    uint32_t own;
    std::memcpy(&own, plane, 4);
    const int raised =
        _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(own)), firsts));
    std::memcpy(plane, &raised, 4);
}

#include "graphics/zoom_area_vector.inc"

}  // namespace
}  // namespace zoom_area_sse2

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace zoom_area_avx2 {
namespace {

using V = __m256i;
constexpr int kLanes = 4;

inline V Zero() {
    return _mm256_setzero_si256();
}
inline V Set16(int v) {
    return _mm256_set1_epi16(static_cast<int16_t>(v));
}
inline V Set64(uint64_t v) {
    return _mm256_set1_epi64x(static_cast<int64_t>(v));
}
template <class T>
inline V Load(const T* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
template <class T>
inline void Store(T* at, V v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
}
inline V Add16(V a, V b) {
    return _mm256_add_epi16(a, b);
}
inline V Sub16(V a, V b) {
    return _mm256_sub_epi16(a, b);
}
inline V Mullo(V a, V b) {
    return _mm256_mullo_epi16(a, b);
}
inline V Mulhi(V a, V b) {
    return _mm256_mulhi_epu16(a, b);
}
inline V And(V a, V b) {
    return _mm256_and_si256(a, b);
}
inline V Or(V a, V b) {
    return _mm256_or_si256(a, b);
}
// ~a & b
inline V AndNot(V a, V b) {
    return _mm256_andnot_si256(a, b);
}
inline V CmpEq16(V a, V b) {
    return _mm256_cmpeq_epi16(a, b);
}
inline V CmpGt16(V a, V b) {
    return _mm256_cmpgt_epi16(a, b);
}
inline V Min16(V a, V b) {
    return _mm256_min_epi16(a, b);
}
template <int kBits>
inline V Srli16(V v) {
    return _mm256_srli_epi16(v, kBits);
}
template <int kBits>
inline V Slli16(V v) {
    return _mm256_slli_epi16(v, kBits);
}
inline V UnpackLo8(V v) {
    return _mm256_unpacklo_epi8(v, _mm256_setzero_si256());
}
inline V UnpackHi8(V v) {
    return _mm256_unpackhi_epi8(v, _mm256_setzero_si256());
}
inline V UnpackLo64(V a, V b) {
    return _mm256_unpacklo_epi64(a, b);
}
inline V UnpackHi64(V a, V b) {
    return _mm256_unpackhi_epi64(a, b);
}
// Each pixel's fourth lane over all four of its lanes.
inline V Alpha4(V v) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
}
inline bool AnyBits(V v) {
    return !_mm256_testz_si256(v, v);
}
// Eight source pixels with their alpha bytes in their fourth bytes.
constexpr int kCombined = 8;
inline void CombineRun(const uint8_t* src, const uint8_t* alpha, uint32_t* combined) {
    const __m256i a =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha)));
    const __m256i colour = _mm256_and_si256(Load(src), _mm256_set1_epi32(0x00FFFFFF));
    Store(combined, _mm256_or_si256(colour, _mm256_slli_epi32(a, 24)));
}
// Four columns' left and right neighbours, one column after the other.
inline V LoadPairs(const uint32_t* combined, const int32_t* index) {
    const auto pair = [combined](int32_t at) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(combined + at));
    };
    const auto two = [&pair, combined](int32_t first, int32_t second) {
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(pair(first)),
                                             reinterpret_cast<const double*>(combined + second)));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(two(index[0], index[1])),
                                   two(index[2], index[3]), 1);
}
// Eight pixels' bytes as two vectors of 16-bit channels, and back.
inline void Unpack(V bytes, V& lo, V& hi) {
    lo = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes));
    hi = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1));
}
inline V Pack(V lo, V hi) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8);
}
// The plane's eight bytes raised, with saturation, by the first byte of each pixel in packed.
inline void RaiseAlpha(uint8_t* plane, V packed) {
    V firsts = _mm256_and_si256(packed, _mm256_set1_epi32(0xFF));
    firsts = _mm256_packus_epi16(_mm256_packus_epi32(firsts, firsts), firsts);
    firsts = _mm256_permutevar8x32_epi32(firsts, _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0));
    const __m128i own = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(plane),
                     _mm_adds_epu8(own, _mm256_castsi256_si128(firsts)));
}

#include "graphics/zoom_area_vector.inc"

}  // namespace
}  // namespace zoom_area_avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

ZoomAreaFn SelectZoomArea8888(ZoomMode mode) {
    switch (mode) {
        case ZoomMode::kAlpha:
            return SelectForLevel<ZoomAreaFn>(nullptr,
                                              zoom_area_sse2::ZoomArea8888<ZoomMode::kAlpha>,
                                              zoom_area_avx2::ZoomArea8888<ZoomMode::kAlpha>);
        case ZoomMode::kBlend:
            return SelectForLevel<ZoomAreaFn>(nullptr,
                                              zoom_area_sse2::ZoomArea8888<ZoomMode::kBlend>,
                                              zoom_area_avx2::ZoomArea8888<ZoomMode::kBlend>);
        case ZoomMode::kScreen:
            break;
    }
    return SelectForLevel<ZoomAreaFn>(nullptr, zoom_area_sse2::ZoomArea8888<ZoomMode::kScreen>,
                                      zoom_area_avx2::ZoomArea8888<ZoomMode::kScreen>);
}

#else
ZoomAreaFn SelectZoomArea8888(ZoomMode) {
    return nullptr;
}
#endif

}  // namespace graphics
