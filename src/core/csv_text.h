// Reading of the game's tables: Shift-JIS text in lines ended by CR LF, fields separated by a
// delimiter, no quoting and no trimming. Delimiters are recognised only where a character
// starts, so the second byte of a double-byte character never ends a field. Every output
// buffer is zero-filled to its size and receives only whole characters that fit before its
// ending zero.
#pragma once

class CCsvText {
  public:
    static constexpr int kNoDelimiter = -1;
    static constexpr int kMaxLine = 1023;  // longest line or field the readers work on

    // Copies characters from `start` until one equal to delimiter A or B or the end of the
    // text. Returns the offset after the stopping character (length + 1 at the end).
    static int CopyUntil(const char* text, int length, int start, char* out, int out_size,
                         char delimiter_a, int delimiter_b = kNoDelimiter);
    // CopyUntil from offset 0.
    static int GetToken(const char* text, int length, char* out, int out_size, char delimiter_a,
                        int delimiter_b = kNoDelimiter);
    // The offset just after the first delimiter; the length when there is none.
    static int SkipLine(const char* text, int length, char delimiter);
    // The text up to the first "\n" or "\r"; returns that position + 2, the start of the next
    // line when lines end with CR LF.
    static int ReadLine(const char* text, int length, char* out, int out_size);
    // Everything after the first delimiter; empty when there is none.
    static void RestAfter(const char* text, int length, char* out, int out_size, char delimiter);
    // Field n (from 0) of a zero-ended line of at most kMaxLine bytes (longer lines are cut).
    // 1 and the field in out; 0 when the field is empty or missing (out is left alone).
    static int GetField(const char* line, char* out, int out_size, char delimiter, int n);
    // Field n as a decimal integer: leading blanks and a sign are accepted, reading stops at
    // the first non-digit, no digits give 0, values beyond 32 bits stop at the limit.
    // 0 when the field is empty or missing (out is left alone).
    static int GetFieldInt(const char* line, int* out, char delimiter, int n);
};
