/*
 * Checks the path helpers on Shift-JIS names, where the second byte of a character can equal a
 * capital letter or a backslash. Each helper has to step over whole characters, or it would change
 * or split such names.
 */
#include "core/game_path.h"

#include <gtest/gtest.h>

namespace {

TEST(GamePath, NamesFoldOnlySingleByteCapitals) {
    EXPECT_EQ(core::NormalizeName("BG01.PNG"), "bg01.png");
    // "\x83\x41" is one character whose second byte looks like "A": it stays.
    EXPECT_EQ(core::NormalizeName("\x83\x41X.txt"), "\x83\x41x.txt");
}

TEST(GamePath, NamesThatStayInsideTheirFolder) {
    struct Case {
        const char* name;
        bool inside;
    };
    // Two dots count only as a complete path part, so "a..b.txt" passes. "movie/../x" is refused
    // although it would end up inside the folder: the check goes by the parts, not by where they
    // lead.
    const Case cases[] = {
        {"save\\save01.dat", true},
        {"movie/op.bmp", true},
        {"a..b.txt", true},
        {"\x95\x5C..", true},  // "\x95\x5C" is one character, not a separator before ".."
        {"", false},
        {"/etc/passwd", false},
        {"\\root.txt", false},
        {"C:\\x.txt", false},
        {"..", false},
        {"save\\..\\..\\x", false},
        {"movie/../x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::IsNameInsideFolder(c.name), c.inside) << c.name;
    }
}

TEST(GamePath, FileNamesAndExtensions) {
    struct Case {
        const char* path;
        const char* extension;
        size_t name_start;
    };
    // A dot in a folder name gives no extension: "dir.d\\noext" has its name at 6 and no dot after
    // that.
    const Case cases[] = {
        {"C:\\game\\bg.png", "png", 8}, {"dir/file.tar.gz", "gz", 4}, {"noext", "", 0},
        {"dir.d\\noext", "", 6},        {"\x95\x5C.txt", "txt", 0},  // the second byte 0x5C
                                                                     // separates nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::ExtensionOf(c.path), c.extension) << c.path;
        EXPECT_EQ(core::FileNameStart(c.path), c.name_start) << c.path;
    }
}

}  // namespace
