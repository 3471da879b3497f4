/*
 * Adds the key's first byte to every byte in place, modulo 256: 0xFF plus 2 becomes 0x01.
 */
#include "lib/lib_scrambler.h"

namespace tools {

void ScrambleLib(uint8_t* bytes, size_t length, const char* key) {
    const uint8_t shift = static_cast<uint8_t>(key[0]);
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] + shift);
    }
}

}  // namespace tools
