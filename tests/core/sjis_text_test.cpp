#include "core/sjis_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// "あ" is the two bytes 82 A0; 0x82 alone is a lead byte without its trail.
constexpr char kA[] = "\x82\xA0";

// Each scanning rule on the same inputs, so the places where they are meant to differ (the
// end of the text, a zero after a lead byte) stand side by side.
struct ScanCase {
    const char* what;
    std::string text;  // may hold zeros
    int pos;
    int char_length_at;     // CharLengthAt(text, pos)
    int field_char_length;  // FieldCharLength(text, pos, size)
};

class SjisScan : public testing::TestWithParam<ScanCase> {};

TEST_P(SjisScan, CharacterLengthAtAPosition) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(core::CharLengthAt(c.text, static_cast<size_t>(c.pos)),
              static_cast<size_t>(c.char_length_at));
    EXPECT_EQ(core::FieldCharLength(c.text.data(), c.pos, static_cast<int>(c.text.size())),
              c.field_char_length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SjisScan,
    testing::Values(ScanCase{"single byte", "ab", 0, 1, 1},
                    ScanCase{"two-byte character", std::string(kA) + "b", 0, 2, 2},
                    ScanCase{"trail byte that looks like a backslash", "\x95\x5C", 0, 2, 2},
                    ScanCase{"lead byte cut off by the end", "a\x82", 1, 1, 1},
                    ScanCase{"lead byte before the ending zero", std::string("\x82\0", 2), 0, 2, 1},
                    ScanCase{"half-width katakana is one byte", "\xB1\xB2", 0, 1, 1}),
    [](const testing::TestParamInfo<ScanCase>& info) {
        std::string name;
        for (const char ch : std::string_view(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

struct FitCase {
    std::string text;
    int max_bytes;
    int fit;          // FitOnCharBoundary(text, size, max_bytes)
    int without_cut;  // LengthWithoutCutLeadByte(text, size)
};

TEST(SjisFit, PrefixesStopWhereACharacterStarts) {
    const FitCase cases[] = {
        {"abc", 2, 2, 3},
        {std::string("a") + kA, 2, 1, 3},  // the two-byte character does not fit whole
        {std::string("a") + kA, 3, 3, 3},
        {"ab\x82", 8, 3, 2},  // a lead byte cut off by the end: kept alone, or dropped
        {"", 4, 0, 0},
    };
    for (const FitCase& c : cases) {
        const int size = static_cast<int>(c.text.size());
        EXPECT_EQ(core::FitOnCharBoundary(c.text.data(), size, c.max_bytes), c.fit) << c.text;
        EXPECT_EQ(core::LengthWithoutCutLeadByte(c.text.data(), size), c.without_cut) << c.text;
    }
}

TEST(SjisCopy, CopiesWholeCharactersAndZeroFillsTheField) {
    struct {
        std::string text;
        int out_size;
        std::string copied;
    } const cases[] = {
        {"abc", 8, "abc"},
        {"abc", 3, "ab"},                 // room for the ending zero
        {std::string("a") + kA, 3, "a"},  // the two-byte character left out entirely
        {std::string("a") + kA, 4, std::string("a") + kA},
        {"abc", 1, ""},
    };
    for (const auto& c : cases) {
        char out[8];
        std::memset(out, 'X', sizeof out);
        EXPECT_EQ(core::CopyText(c.text, out, c.out_size), static_cast<int>(c.copied.size()));
        EXPECT_EQ(std::string(out), c.copied);
        for (int i = static_cast<int>(c.copied.size()); i < c.out_size; ++i) {
            EXPECT_EQ(out[i], '\0') << c.text << " at " << i;
        }
        EXPECT_EQ(out[c.out_size < 8 ? c.out_size : 7], c.out_size < 8 ? 'X' : '\0');
    }
    char untouched = 'X';
    EXPECT_EQ(core::CopyText("abc", &untouched, 0), 0);
    EXPECT_EQ(untouched, 'X');
}

TEST(SjisNames, FoldOnlySingleByteLetters) {
    EXPECT_TRUE(core::NamesEqual("Label", "LABEL", 16));
    EXPECT_FALSE(core::NamesEqual("Label", "Labels", 16));
    EXPECT_TRUE(core::NamesEqual("Labels", "Labelz", 5));  // compared over max_bytes only
    // 0x82 0x61 and 0x82 0x41: the trail bytes look like 'a' and 'A' but are not folded.
    EXPECT_FALSE(core::NamesEqual("\x82\x61", "\x82\x41", 16));
    EXPECT_TRUE(core::NamesEqual(kA, kA, 16));
}

}  // namespace
