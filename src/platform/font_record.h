// The record that describes one font request or one enumerated font family.
#pragma once

#include <cstdint>

namespace platform {

// Laid out as the 60-byte font record the game's font code was written around: five 32-bit
// fields, eight bytes of flags and a 32-byte NUL-terminated Shift-JIS face name.
struct LogFontRecord {
    int32_t height = 0;  // positive: the character cell (ascent plus descent) in pixels
    int32_t width = 0;
    int32_t escapement = 0;  // text angle in tenths of a degree, counter-clockwise
    int32_t orientation = 0;
    int32_t weight = 0;  // 0 to 1000; 600 and more is drawn bold
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strike_out = 0;
    uint8_t char_set = 0;
    uint8_t out_precision = 0;
    uint8_t clip_precision = 0;
    uint8_t quality = 0;
    uint8_t pitch_and_family = 0;
    char face_name[32] = {};
};
static_assert(sizeof(LogFontRecord) == 60);

// Font type bit of an enumerated family that is a TrueType outline font.
inline constexpr uint32_t kTrueTypeFontType = 4;
// Character set of the Shift-JIS fonts.
inline constexpr uint8_t kShiftJisCharSet = 128;
// Character set of a request that takes whatever the face offers.
inline constexpr uint8_t kDefaultCharSet = 1;
// First byte of the face name of a vertical-writing face.
inline constexpr char kVerticalFacePrefix = '@';

}  // namespace platform
