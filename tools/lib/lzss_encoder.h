// The writer's side of the archive LZSS form (core/lzss.h): the same 4096-byte ring, zero
// filled, written from 0xFEE, so matches may also reach into the ring's initial zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

std::vector<uint8_t> LzssPack(const uint8_t* data, size_t size);

}  // namespace tools
