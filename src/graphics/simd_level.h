// Which vector unit the per-frame blits use. The widest one the processor has is chosen at
// run time; every level gives the same bytes, and tests lower the level to compare them.
#pragma once

namespace graphics {

enum class SimdLevel { kScalar = 0, kSse2 = 1, kAvx2 = 2 };

// The level in force: the processor's best unless a ScopedSimdLevel lowered it.
SimdLevel ActiveSimdLevel();
// The best level the processor offers.
SimdLevel SupportedSimdLevel();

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
