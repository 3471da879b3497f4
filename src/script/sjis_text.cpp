/*
 * Steps through Shift-JIS text by whole characters, so a cut or a comparison never separates a
 * lead byte from its trail byte. The cut and the comparison both take their step from CharLength,
 * which reads text[pos] at once and so needs a position inside the text.
 */
#include "script/sjis_text.h"

#include "platform/text_encoding.h"

namespace script {

namespace {

char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int CharLength(const char* text, int pos, int size) {
    if (platform::IsSjisLeadByte(text[pos]) && pos + 1 < size && text[pos + 1] != '\0') {
        return 2;
    }
    return 1;
}

int FitOnCharBoundary(const char* text, int length, int max_bytes) {
    int pos = 0;
    while (pos < length) {
        const int step = CharLength(text, pos, length);
        if (pos + step > max_bytes) {
            break;
        }
        pos += step;
    }
    return pos;
}

bool NamesEqual(const char* a, const char* b, int max_bytes) {
    int pos = 0;
    while (pos < max_bytes) {
        if (a[pos] == '\0' || b[pos] == '\0') {
            return a[pos] == b[pos];
        }
        const bool a_double = CharLength(a, pos, max_bytes) == 2;
        const bool b_double = CharLength(b, pos, max_bytes) == 2;
        // One two-byte side is enough to compare both bytes exactly. Neither byte at pos is zero
        // here, so pos + 1 reaches at most the terminator.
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
    return true;
}

}  // namespace script
