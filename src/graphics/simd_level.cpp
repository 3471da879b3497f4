/*
 * Probes the processor for its widest vector unit and holds the answer twice: fixed as the
 * ceiling, and in a slot that scoped caps change and put back.
 */
#include "graphics/simd_level.h"

#include "platform/cpu_features.h"

namespace graphics {
namespace {

SimdLevel Detect() {
    if (platform::CpuHasAvx512()) {
        return SimdLevel::kAvx512;
    }
    if (platform::CpuHasAvx2()) {
        return SimdLevel::kAvx2;
    }
    return platform::CpuHasSse2() ? SimdLevel::kSse2 : SimdLevel::kScalar;
}

SimdLevel& ActiveSlot() {
    static SimdLevel level = Detect();
    return level;
}

}  // namespace

SimdLevel SupportedSimdLevel() {
    static const SimdLevel supported = Detect();
    return supported;
}

SimdLevel ActiveSimdLevel() {
    return ActiveSlot();
}

ScopedSimdLevel::ScopedSimdLevel(SimdLevel cap) : previous_(ActiveSlot()) {
    // The cap is measured against the supported level, not the active one, so a nested scope can
    // raise the level again.
    ActiveSlot() = cap < SupportedSimdLevel() ? cap : SupportedSimdLevel();
}

ScopedSimdLevel::~ScopedSimdLevel() {
    ActiveSlot() = previous_;
}

}  // namespace graphics
