// Shift-JIS scanning and bounded copies into the fixed-size fields the game fills. Every scan
// steps over a two-byte character as a unit, so a trail byte is never taken for a delimiter,
// never case-folded and never split when a text is cut to fit. The rules differ only where
// their names say: how a text's end or a zero byte after a lead byte is treated.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text_encoding.h"

namespace core {

// Bytes of the character at text[i]: 2 for a lead byte with a further byte inside the text,
// else 1, so a lead byte cut off by the end never reaches past it.
constexpr size_t CharLengthAt(std::string_view text, size_t i) {
    return platform::IsSjisLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

// The same in a zero-terminated field of `size` bytes: a lead byte followed by the zero that
// ends the text is one byte.
int FieldCharLength(const char* text, int pos, int size);

// The length of the longest prefix of text[0, length) that fits in max_bytes without cutting
// a two-byte character in half; a lead byte cut off by the end counts as one byte.
int FitOnCharBoundary(const char* text, int length, int max_bytes);

// The length of text[0, length) without a lead byte that the end cuts off.
int LengthWithoutCutLeadByte(const char* text, int length);

// Zero-fills out to out_size bytes, then copies the whole characters of text that fit before
// its ending zero; a double-byte character that would not fit is left out entirely.
// Returns the number of bytes copied.
int CopyText(std::string_view text, char* out, int out_size);

// Equality of two zero-terminated names over at most max_bytes bytes, folding the case of
// single-byte ASCII letters only; two-byte characters compare exactly.
bool NamesEqual(const char* a, const char* b, int max_bytes);

// Whether the zero-terminated text begins with every byte of prefix (exact bytes, so a prefix of
// whole Shift-JIS characters matches only those characters).
inline bool BeginsWith(const char* text, std::string_view prefix) {
    return std::string_view(text).substr(0, prefix.size()) == prefix;
}

}  // namespace core
