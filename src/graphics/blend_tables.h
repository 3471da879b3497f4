// The process-wide blend tables and the MMX flag that every mixing routine shares.
//
// The tables are filled once by BuildBlendTables when the engine application is built and
// only read afterwards. The MMX flag selects the MMX path of each heavy blend; it is true on
// x86-64, so the MMX results are the ones the player sees.
#pragma once

#include <array>
#include <cstdint>

namespace graphics {

struct BlendTables {
    std::array<uint8_t, 65536> t1;       // [i * 256 + j] = floor(i * j / 255)
    std::array<uint8_t, 65536> t2;       // [i * 256 + j] = i - t1[i * 256 + j]
    std::array<uint8_t, 65536> product;  // [a * 256 + x] = floor(x * a / 255), bilinear sampler
};

const BlendTables& GetBlendTables();

// x weighted by a / 255 and by (255 - a) / 255; the two always add up to x.
inline uint8_t WeightT1(uint8_t x, uint8_t a) {
    return GetBlendTables().t1[x << 8 | a];
}
inline uint8_t WeightT2(uint8_t x, uint8_t a) {
    return GetBlendTables().t2[x << 8 | a];
}

// The plain byte blend: d for a = 0, s for a = 255.
inline uint8_t TableBlend(uint8_t d, uint8_t s, uint8_t a) {
    return static_cast<uint8_t>(WeightT1(s, a) + WeightT2(d, a));
}

// The MMX byte blend: ((255 - a) * d + a * s) >> 8 in 16-bit lanes; one below s at a = 255.
inline uint8_t MmxBlend(uint8_t d, uint8_t s, uint8_t a) {
    return static_cast<uint8_t>(((255 - a) * d + a * s) >> 8);
}

// Pins the MMX flag for the life of a scope, whatever the processor says (tests).
class ScopedMmxFlag {
  public:
    explicit ScopedMmxFlag(bool on);
    ~ScopedMmxFlag();
    ScopedMmxFlag(const ScopedMmxFlag&) = delete;
    ScopedMmxFlag& operator=(const ScopedMmxFlag&) = delete;

  private:
    int previous_pin_;
};

// Sets the MMX flag again from the processor's feature bits (every CDIB constructor does).
void RefreshMmxFlag();

}  // namespace graphics

// Fills the three tables; running it again writes the same values.
void BuildBlendTables();
// 1 when the blends take their MMX path.
int IsMmxAvailable();
