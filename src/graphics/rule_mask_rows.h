// The rows of the masks that rule pictures give: the image cross's scaled rule and the image
// blind's switch at a threshold, both taken a vector at a time.
#pragma once

#include <cstdint>

namespace graphics {

// mask[x] := (base + rule[x] * scale) >> 8 in 16-bit arithmetic; base + 255 * scale stays
// below 65536.
inline void ScaleRuleRowScalar(uint8_t* mask, const uint8_t* rule, int n, uint16_t base,
                               uint16_t scale) {
    for (int x = 0; x < n; ++x) {
        mask[x] = static_cast<uint8_t>(static_cast<uint16_t>(base + rule[x] * scale) >> 8);
    }
}

// mask[x] := 255 once rule[x] reaches the threshold; a byte already 255 stays.
inline void SwitchRuleRowScalar(uint8_t* mask, const uint8_t* rule, int n, uint8_t threshold) {
    for (int x = 0; x < n; ++x) {
        mask[x] = static_cast<uint8_t>(mask[x] | (rule[x] >= threshold ? 255 : 0));
    }
}

using ScaleRuleRowFn = void (*)(uint8_t* mask, const uint8_t* rule, int n, uint16_t base,
                                uint16_t scale);
using SwitchRuleRowFn = void (*)(uint8_t* mask, const uint8_t* rule, int n, uint8_t threshold);
// The forms of the widest vector unit in force (the bytes of the scalar forms).
ScaleRuleRowFn SelectScaleRuleRow();
SwitchRuleRowFn SelectSwitchRuleRow();

}  // namespace graphics
