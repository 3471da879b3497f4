#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8(const char8_t* s) {
    return reinterpret_cast<const char*>(s);
}

TEST(TextEncoding, ConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::string sjis;  // plain literals are compiled to Shift-JIS
    };
    const Case cases[] = {
        {Utf8(u8"ascii 123"), "ascii 123"},
        {Utf8(u8"決定"), "決定"},
        {Utf8(u8"【ゲームメイン】"), "【ゲームメイン】"},
        {Utf8(u8"ｱｲｳ"), "ｱｲｳ"},                // single-byte katakana
        {Utf8(u8"表示"), "\x95\x5C\x8E\xA6"},  // trail byte 0x5C is not a backslash
        {Utf8(u8"①"), "\x87\x40"},             // vendor extension row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
        EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8) << c.utf8;
    }
}

TEST(TextEncoding, BadInputIsReplacedNotOverrun) {
    EXPECT_EQ(platform::SjisToUtf8("ab\x82"), "ab");      // lead byte cut off at the end
    EXPECT_EQ(platform::SjisToUtf8("\x85\x40"), "?");     // unassigned code
    EXPECT_EQ(platform::Utf8ToSjis("a\xE3\x81"), "a??");  // truncated UTF-8 sequence
    EXPECT_EQ(platform::Utf8ToSjis("\xF0\x9F\x98\x80"), "?");
}

TEST(TextEncoding, SingleCharacters) {
    EXPECT_EQ(platform::SjisCharToUnicode('A'), U'A');
    EXPECT_EQ(platform::SjisCharToUnicode(0x8140), U'\u3000');
    EXPECT_EQ(platform::SjisCharToUnicode(0x5C), U'\\');
    EXPECT_TRUE(platform::IsSjisLeadByte('\x81'));
    EXPECT_FALSE(platform::IsSjisLeadByte('\xA0'));
    EXPECT_FALSE(platform::IsSjisLeadByte('\x5C'));
}

}  // namespace
