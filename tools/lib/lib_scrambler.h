// The writer's side of ".lib" tables (core/lib_table.h): every byte raised by the key text's
// first byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tools {

void ScrambleLib(uint8_t* bytes, size_t length, const char* key);

}  // namespace tools
