// Shift-JIS (code page 932) inside the program, UTF-8 where text leaves it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// True for the first byte of a two-byte Shift-JIS character.
constexpr bool IsSjisLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsSjisLeadByte(char c) {
    return IsSjisLeadByte(static_cast<uint8_t>(c));
}

// Conversions through tables built once from the system's CP932 converter. Characters that
// have no counterpart become "?"; a lead byte cut off at the end of the input is dropped.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);

// The Unicode code point of one Shift-JIS character (one or two bytes), 0 when it has none.
char32_t SjisCharToUnicode(uint16_t sjis_char);

}  // namespace platform
