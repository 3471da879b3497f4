/*
 * Decodes flag bytes, literals and back references, and copies each output byte into a ring from
 * which later references read.
 */
#include "core/lzss.h"

namespace core {

size_t LzssUnpack(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size) {
    uint8_t ring[kLzssRingSize] = {};
    size_t r = kLzssRingStart;
    size_t read = 0;
    size_t written = 0;
    unsigned flags = 0;
    while (written < out_size) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (read >= in_size) {
                break;
            }
            // Seven shifts keep bit 8 set; the eighth clears it, and the test above then fetches a
            // new flag byte.
            flags = in[read++] | 0xFF00u;  // the high byte counts the eight flag bits
        }
        if (flags & 1) {
            if (read >= in_size) {
                break;
            }
            const uint8_t c = in[read++];
            out[written++] = c;
            ring[r] = c;
            r = (r + 1) % kLzssRingSize;
            continue;
        }
        if (read + 2 > in_size) {
            break;
        }
        const size_t b0 = in[read];
        const size_t b1 = in[read + 1];
        read += 2;
        // Bytes 0x12 and 0x34 give position 0x312 and length 4 + 3 = 7.
        const size_t position = b0 | ((b1 & 0xF0) << 4);
        const size_t length = (b1 & 0x0F) + kLzssMinMatch;
        for (size_t k = 0; k < length && written < out_size; ++k) {
            // Read one byte at a time because a match may overlap the bytes it is just writing.
            const uint8_t c = ring[(position + k) % kLzssRingSize];
            out[written++] = c;
            ring[r] = c;
            r = (r + 1) % kLzssRingSize;
        }
    }
    return written;
}

}  // namespace core
