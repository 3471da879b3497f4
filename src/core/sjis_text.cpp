/*
 * Measures, cuts, copies and compares Shift-JIS text by stepping from character to character,
 * starting at the beginning because a trail byte cannot be recognised on its own.
 */
#include "core/sjis_text.h"

#include <cstring>

namespace core {

namespace {

char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int FieldCharLength(const char* text, int pos, int size) {
    // The bound is tested before the next byte is read, so a lead byte at the field's end reads
    // nothing beyond it.
    if (platform::IsSjisLeadByte(text[pos]) && pos + 1 < size && text[pos + 1] != '\0') {
        return 2;
    }
    return 1;
}

int FitOnCharBoundary(const char* text, int length, int max_bytes) {
    int pos = 0;
    while (pos < length) {
        const int step = FieldCharLength(text, pos, length);
        // With two double-byte characters and max_bytes 3, the second would end at 4, so the
        // answer is 2.
        if (pos + step > max_bytes) {
            break;
        }
        pos += step;
    }
    return pos;
}

int LengthWithoutCutLeadByte(const char* text, int length) {
    int i = 0;
    while (i < length) {
        // Counts a lead byte as 2 even at the end, so a cut one overshoots the length and is left
        // out.
        const int n = platform::IsSjisLeadByte(text[i]) ? 2 : 1;
        if (i + n > length) {
            break;
        }
        i += n;
    }
    return i;
}

int CopyText(std::string_view text, char* out, int out_size) {
    if (out_size <= 0) {
        return 0;
    }
    std::memset(out, 0, static_cast<size_t>(out_size));
    int used = 0;
    for (size_t i = 0; i < text.size();) {
        const int n = static_cast<int>(CharLengthAt(text, i));
        // Stops at the first character that does not fit, even if a narrower one later would, so
        // the copy stays a prefix.
        if (used + n > out_size - 1) {
            break;
        }
        std::memcpy(out + used, text.data() + i, static_cast<size_t>(n));
        used += n;
        i += static_cast<size_t>(n);
    }
    return used;
}

bool NamesEqual(const char* a, const char* b, int max_bytes) {
    int pos = 0;
    while (pos < max_bytes) {
        // When either name ends here, they are equal only if both do.
        if (a[pos] == '\0' || b[pos] == '\0') {
            return a[pos] == b[pos];
        }
        const bool a_double = FieldCharLength(a, pos, max_bytes) == 2;
        const bool b_double = FieldCharLength(b, pos, max_bytes) == 2;
        // One double-byte side is enough for the exact comparison; folding could otherwise alter a
        // trail byte that looks like a letter.
        if (a_double || b_double) {
            if (a[pos] != b[pos] || a[pos + 1] != b[pos + 1]) {
                return false;
            }
            pos += 2;
        } else {
            if (FoldAscii(a[pos]) != FoldAscii(b[pos])) {
                return false;
            }
            ++pos;
        }
    }
    // Names that agree over max_bytes count as equal, whatever follows.
    return true;
}

}  // namespace core
