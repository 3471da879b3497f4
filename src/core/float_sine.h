// The float sine of the effects: sin(i * 0.00153398046875) in 5120 entries (a turn and a
// quarter of 4096 steps, so a cosine is the entry 1024 further on).
#pragma once

#include <cstddef>
#include <span>

namespace core {

inline constexpr size_t kFloatSineSize = 5120;

// Entry i, computed in double precision and rounded to float.
float FloatSineEntry(size_t i);

// Every entry, computed once on first use.
std::span<const float> FloatSineTable();

}  // namespace core
