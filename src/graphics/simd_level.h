// Which vector unit the per-frame blits use. The widest one the processor has is chosen at
// run time; every level gives the same bytes, and tests lower the level to compare them.
#pragma once

namespace graphics {

// kAvx512 stands for the 512-bit units with byte and word lanes, 128/256-bit forms of them
// and byte permutes (AVX-512 F, BW, VL, DQ and VBMI), with the OS saving their registers.
enum class SimdLevel { kScalar = 0, kSse2 = 1, kAvx2 = 2, kAvx512 = 3 };

// The level in force: the processor's best unless a ScopedSimdLevel lowered it.
SimdLevel ActiveSimdLevel();
// The best level the processor offers.
SimdLevel SupportedSimdLevel();

// The one of four forms that the level in force runs.
template <class Fn>
Fn SelectForLevel(Fn scalar, Fn sse2, Fn avx2, Fn avx512) {
    switch (ActiveSimdLevel()) {
        case SimdLevel::kAvx512:
            return avx512;
        case SimdLevel::kAvx2:
            return avx2;
        case SimdLevel::kSse2:
            return sse2;
        case SimdLevel::kScalar:
            break;
    }
    return scalar;
}

// The one of three forms that the level in force runs, for a routine with no 512-bit form:
// the AVX2 form serves the 512-bit level too.
template <class Fn>
Fn SelectForLevel(Fn scalar, Fn sse2, Fn avx2) {
    return SelectForLevel(scalar, sse2, avx2, avx2);
}

// Caps the level for the life of a scope (never above what the processor offers).
class ScopedSimdLevel {
  public:
    explicit ScopedSimdLevel(SimdLevel cap);
    ~ScopedSimdLevel();
    ScopedSimdLevel(const ScopedSimdLevel&) = delete;
    ScopedSimdLevel& operator=(const ScopedSimdLevel&) = delete;

  private:
    SimdLevel previous_;
};

}  // namespace graphics
