// The process-wide random generator. It behaves like the C library's rand of the game's
// original runtime: a 32-bit linear congruential generator giving values 0 to 32767, so a
// given seed yields the same sequence on every machine.
#pragma once

#include <cstdint>

namespace core {

constexpr int kRandMax = 0x7FFF;

void SeedRandom(uint32_t seed);
int Random();  // 0 to kRandMax

}  // namespace core
