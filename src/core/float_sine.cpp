/*
 * Builds the sine table on the first FloatSineTable call and afterwards returns a view of the same
 * static array.
 */
#include "core/float_sine.h"

#include <array>
#include <cmath>

namespace core {

namespace {
constexpr double kFloatSineStep = 0.00153398046875;
}

float FloatSineEntry(size_t i) {
    // Multiplying the index avoids accumulated rounding; entry 1024 is sin(1.570796), almost
    // exactly 1.
    return static_cast<float>(std::sin(static_cast<double>(i) * kFloatSineStep));
}

std::span<const float> FloatSineTable() {
    static const std::array<float, kFloatSineSize> table = [] {
        std::array<float, kFloatSineSize> entries{};
        for (size_t i = 0; i < kFloatSineSize; ++i) {
            entries[i] = FloatSineEntry(i);
        }
        return entries;
    }();
    return table;
}

}  // namespace core
