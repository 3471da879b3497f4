/*
 * Cuts text to a buffer by measuring each character before copying it, so the cut falls between
 * characters.
 */
#include "core/bounded_text.h"

#include <cstring>

#include "platform/text_encoding.h"

namespace core {

int CopyText(std::string_view text, char* out, int out_size) {
    if (out_size <= 0) {
        return 0;
    }
    std::memset(out, 0, static_cast<size_t>(out_size));
    int used = 0;
    for (size_t i = 0; i < text.size();) {
        const int n = static_cast<int>(platform::SjisCharLength(text, i));
        // With out_size 4, one double-byte character is copied; a second would reach 4, past the
        // limit of 3.
        if (used + n > out_size - 1) {
            break;
        }
        std::memcpy(out + used, text.data() + i, static_cast<size_t>(n));
        used += n;
        i += static_cast<size_t>(n);
    }
    return used;
}

}  // namespace core
