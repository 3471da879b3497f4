#include "core/csv_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CsvText, FieldsOfALine) {
    struct Case {
        const char* line;
        int n;
        int result;
        const char* field;  // "(unchanged)" when out must stay as it was
    };
    const Case cases[] = {
        {"a,,c", 0, 1, "a"},
        {"a,,c", 1, 0, "(unchanged)"},
        {"a,,c", 2, 1, "c"},
        {"a,,c", 3, 0, "(unchanged)"},
        {"\x95\x5C,b", 0, 1, "\x95\x5C"},  // second byte 0x5C is not a delimiter
        {"\x95\x5C,b", 1, 1, "b"},         // the comma after it still splits
        {"\x83\x41,\x83\x42", 1, 1, "\x83\x42"},
    };
    for (const Case& c : cases) {
        char out[260];
        std::strcpy(out, "(unchanged)");
        EXPECT_EQ(CCsvText::GetField(c.line, out, sizeof(out), ',', c.n), c.result)
            << c.line << " field " << c.n;
        EXPECT_STREQ(out, c.field) << c.line << " field " << c.n;
    }
    // Even with "\\" as the delimiter, a second byte 0x5C belongs to its character.
    char out[16];
    EXPECT_EQ(CCsvText::GetField("\x95\x5C\\b", out, sizeof(out), '\\', 0), 1);
    EXPECT_STREQ(out, "\x95\x5C");
    EXPECT_EQ(CCsvText::GetField("\x95\x5C\\b", out, sizeof(out), '\\', 1), 1);
    EXPECT_STREQ(out, "b");
}

TEST(CsvText, FieldsAsNumbers) {
    struct Case {
        const char* line;
        int result;
        int value;
    };
    const Case cases[] = {
        {"x,12ab", 1, 12},
        {"x,abc", 1, 0},
        {"x,  -7", 1, -7},
        {"x,+3", 1, 3},
        {"x,", 0, 99},
        {"x", 0, 99},
        {"x,99999999999", 1, 2147483647},
        {"x,-99999999999", 1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        int value = 99;
        EXPECT_EQ(CCsvText::GetFieldInt(c.line, &value, ',', 1), c.result) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(CsvText, OutputIsCutWhereACharacterStarts) {
    char out[4];
    // "ab" then a double-byte character that would need the last byte of the buffer's zero.
    EXPECT_EQ(CCsvText::GetField("ab\x82\xA0,z", out, sizeof(out), ',', 0), 1);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(CCsvText::CopyUntil("a\x82\xA0z,", 5, 0, out, sizeof(out), ','), 5);
    EXPECT_STREQ(out, "a\x82\xA0");

    // A line longer than the readers' limit loses its tail, never half a character.
    std::string line(CCsvText::kMaxLine - 1, 'a');
    line += "\x82\xA0tail";
    char field[2048];
    EXPECT_EQ(CCsvText::GetField(line.c_str(), field, sizeof(field), ',', 0), 1);
    EXPECT_EQ(std::string(field), std::string(CCsvText::kMaxLine - 1, 'a'));
}

TEST(CsvText, LinesAndTokens) {
    const char text[] = "a\r\nb";
    char out[16];
    EXPECT_EQ(CCsvText::ReadLine(text, 4, out, sizeof(out)), 3);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(CCsvText::SkipLine(text, 4, '\n'), 3);
    EXPECT_EQ(CCsvText::SkipLine("abc", 3, '\n'), 3);  // no line end: nothing follows

    // The last line of a text without a final line end ends with the text.
    EXPECT_EQ(CCsvText::ReadLine("xyz", 3, out, sizeof(out)), 5);
    EXPECT_STREQ(out, "xyz");

    EXPECT_EQ(CCsvText::GetToken("key=val;rest", 12, out, sizeof(out), '=', ';'), 4);
    EXPECT_STREQ(out, "key");
    EXPECT_EQ(CCsvText::CopyUntil("key=val;rest", 12, 4, out, sizeof(out), '=', ';'), 8);
    EXPECT_STREQ(out, "val");
    EXPECT_EQ(CCsvText::CopyUntil("key", 3, 0, out, sizeof(out), ','), 4);

    CCsvText::RestAfter("label,\x8C\x88\x92\xE8", 10, out, sizeof(out), ',');
    EXPECT_STREQ(out, "\x8C\x88\x92\xE8");
    CCsvText::RestAfter("nocomma", 7, out, sizeof(out), ',');
    EXPECT_STREQ(out, "");
}

}  // namespace
