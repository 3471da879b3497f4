// The LZSS form of packed archive entries: a 4096-byte window, matches of 3 to 18 bytes, and a
// ring that starts zero-filled with its write position at 0xFEE.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

inline constexpr size_t kLzssRingSize = 4096;
inline constexpr size_t kLzssRingStart = 0xFEE;
inline constexpr size_t kLzssMinMatch = 3;
inline constexpr size_t kLzssMaxMatch = 18;

// Unpacks `in` into `out` until `out_size` bytes are written or the input is used up, also in
// the middle of a copy. Never reads more than `in_size` nor writes more than `out_size` bytes.
// Returns the number of bytes written.
size_t LzssUnpack(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size);

}  // namespace core
