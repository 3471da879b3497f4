/*
 * Splits Shift-JIS table text into lines and fields held in the caller's buffers. The readers find
 * delimiters through FindDelimiter, which steps by whole characters, and those that copy do so
 * through CopyChars. CopyUntil, ReadLine and SkipLine return offsets with which a caller walks a
 * text. GetField instead peels fields off a private copy of one line, and GetFieldInt parses what
 * GetField yields.
 */
#include "core/csv_text.h"

#include <cstdint>
#include <cstring>

#include "core/decimal_reader.h"
#include "core/sjis_text.h"
#include "platform/text_encoding.h"

namespace {

// delimiter_b is compared with the byte as a value from 0 to 255, so the -1 of kNoDelimiter cannot
// match the byte 0xFF.
bool IsDelimiter(char c, char delimiter_a, int delimiter_b) {
    return c == delimiter_a ||
           (delimiter_b != CCsvText::kNoDelimiter && static_cast<unsigned char>(c) == delimiter_b);
}

// Copies the characters of text[begin, end) that fit into out.
void CopyChars(const char* text, int begin, int end, char* out, int out_size) {
    core::CopyText(std::string_view(text + begin, static_cast<size_t>(end - begin)), out, out_size);
}

// Offset of the first delimiter at or after `start`, or length.
int FindDelimiter(const char* text, int length, int start, char delimiter_a, int delimiter_b) {
    int i = start;
    while (i < length && !IsDelimiter(text[i], delimiter_a, delimiter_b)) {
        i += static_cast<int>(core::CharLengthAt(
            std::string_view(text, static_cast<size_t>(length)), static_cast<size_t>(i)));
    }
    // Should the last step carry i past the end, the result is still length.
    return i < length ? i : length;
}

// A longer line is cut where a character starts.
int LineLength(const char* line) {
    return core::LengthWithoutCutLeadByte(line,
                                          static_cast<int>(strnlen(line, CCsvText::kMaxLine)));
}

}  // namespace

int CCsvText::CopyUntil(const char* text, int length, int start, char* out, int out_size,
                        char delimiter_a, int delimiter_b) {
    length = length < 0 ? 0 : length;
    // The length + 1 returned at the end of a text is pulled back to length here, so passing it in
    // again yields an empty output.
    start = start < 0 ? 0 : (start > length ? length : start);
    const int stop = FindDelimiter(text, length, start, delimiter_a, delimiter_b);
    CopyChars(text, start, stop, out, out_size);
    return stop + 1;
}

int CCsvText::GetToken(const char* text, int length, char* out, int out_size, char delimiter_a,
                       int delimiter_b) {
    return CopyUntil(text, length, 0, out, out_size, delimiter_a, delimiter_b);
}

int CCsvText::SkipLine(const char* text, int length, char delimiter) {
    const int stop = FindDelimiter(text, length, 0, delimiter, kNoDelimiter);
    return stop < length ? stop + 1 : length;
}

int CCsvText::ReadLine(const char* text, int length, char* out, int out_size) {
    // For "ab\r\ncd" the scan stops at 2, CopyUntil returns 3, and the added 1 passes the LF to
    // give 4.
    return CopyUntil(text, length, 0, out, out_size, '\n', '\r') + 1;
}

void CCsvText::RestAfter(const char* text, int length, char* out, int out_size, char delimiter) {
    const int stop = FindDelimiter(text, length, 0, delimiter, kNoDelimiter);
    CopyChars(text, stop < length ? stop + 1 : length, length, out, out_size);
}

int CCsvText::GetField(const char* line, char* out, int out_size, char delimiter, int n) {
    char work[kMaxLine + 1];
    const int line_length = LineLength(line);
    CopyChars(line, 0, line_length, work, sizeof(work));
    char rest[kMaxLine + 1];
    // Each pass drops one leading field: with n = 2, "a,,c" becomes ",c" and then "c". Once the
    // fields run out, work is empty and stop is 0 below, the same result as for an empty field.
    for (int i = 0; i < n; ++i) {
        RestAfter(work, static_cast<int>(std::strlen(work)), rest, sizeof(rest), delimiter);
        std::memcpy(work, rest, sizeof(work));
    }
    const int length = static_cast<int>(std::strlen(work));
    const int stop = FindDelimiter(work, length, 0, delimiter, kNoDelimiter);
    if (stop == 0) {
        return 0;
    }
    CopyChars(work, 0, stop, out, out_size);
    return 1;
}

int CCsvText::GetFieldInt(const char* line, int* out, char delimiter, int n) {
    char field[kMaxLine + 1];
    if (!GetField(line, field, sizeof(field), delimiter, n)) {
        return 0;
    }
    *out = core::ReadDecimal(field);
    return 1;
}
