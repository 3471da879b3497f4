// Shift-JIS scanning helpers shared by the script reader and the variable store. Every scan
// steps over a two-byte character as a unit, so a trail byte is never taken for a delimiter,
// never case-folded and never split when a text is cut to fit a buffer.
#pragma once

namespace script {

// Bytes taken by the character at text[pos]: 2 for a lead byte followed by a non-zero byte
// inside the text, else 1. A lead byte at the very end therefore never reaches past it.
int CharLength(const char* text, int pos, int size);

// The length of the longest prefix of text[0, length) that fits in max_bytes without cutting
// a two-byte character in half.
int FitOnCharBoundary(const char* text, int length, int max_bytes);

// Equality of two zero-terminated names over at most max_bytes bytes, folding the case of
// single-byte ASCII letters only; two-byte characters compare exactly.
bool NamesEqual(const char* a, const char* b, int max_bytes);

}  // namespace script
