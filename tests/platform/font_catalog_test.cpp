/*
 * Checks how a requested font name is turned into an installed face. A catalog is built from a
 * list of faces, drops those without a file, and resolves names against what remains, with a
 * leading "@" asking for the vertical variant. The last test looks at the real machine, so it
 * fails where the fonts are not installed.
 */
#include "platform/fonts/font_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Gothic comes first; the tests below rely on that order for faces[0] and for enumeration.
std::vector<InstalledFace> BothFaces() {
    return {{"ＭＳ ゴシック", "IPAGothic", "/fonts/gothic.ttf", 0},
            {"ＭＳ 明朝", "IPAMincho", "/fonts/mincho.ttf", 0}};
}

TEST(FontCatalogTest, GameNamesMapToTheirFacesAndUnknownNamesToGothic) {
    const FontCatalog catalog(BothFaces());
    struct Case {
        const char* name;
        const char* family;
        bool vertical;
    };
    // The "@" is split off before the lookup, so "@" alone gives the fallback face with vertical
    // set. A proportional name such as "ＭＳ Ｐ明朝" is not matched to its fixed-width relative.
    const Case cases[] = {
        {"ＭＳ ゴシック", "IPAGothic", false},
        {"ＭＳ 明朝", "IPAMincho", false},
        {"@ＭＳ 明朝", "IPAMincho", true},
        {"@ＭＳ ゴシック", "IPAGothic", true},
        {"ＭＳ Ｐ明朝", "IPAGothic", false},
        {"", "IPAGothic", false},
        {"@", "IPAGothic", true},
        {"Arial", "IPAGothic", false},
    };
    for (const Case& c : cases) {
        const FontCatalog::Resolved r = catalog.Resolve(c.name);
        ASSERT_NE(r.face, nullptr) << c.name;
        EXPECT_EQ(r.face->family, c.family) << c.name;
        EXPECT_EQ(r.vertical, c.vertical) << c.name;
    }
}

TEST(FontCatalogTest, MissingFacesAreLeftOutAndTheFallbackTakesWhatIsThere) {
    std::vector<InstalledFace> faces = BothFaces();
    faces[0].file.clear();  // no Gothic installed
    const FontCatalog catalog(faces);
    ASSERT_EQ(catalog.faces().size(), 1u);
    EXPECT_EQ(catalog.Resolve("ＭＳ ゴシック").face->family, "IPAMincho");

    const FontCatalog empty(std::vector<InstalledFace>{});
    // With no faces at all there is no fallback either, so callers of Resolve must be ready for
    // null.
    EXPECT_EQ(empty.Resolve("ＭＳ ゴシック").face, nullptr);
}

TEST(FontCatalogTest, EnumeratesEachFaceThenItsVerticalTwinInTableOrder) {
    const FontCatalog catalog(BothFaces());
    std::vector<std::string> names;
    catalog.EnumerateFamilies([&](const LogFontRecord& record, uint32_t type) {
        // Tests just this bit; other type bits may be set too.
        EXPECT_EQ(type & kTrueTypeFontType, kTrueTypeFontType);
        EXPECT_EQ(record.char_set, kShiftJisCharSet);
        names.emplace_back(record.face_name);
    });
    const std::vector<std::string> expected = {"ＭＳ ゴシック", "@ＭＳ ゴシック", "ＭＳ 明朝",
                                               "@ＭＳ 明朝"};
    EXPECT_EQ(names, expected);
}

TEST(FontCatalogTest, FindsTheInstalledIpaFaces) {
    const std::vector<InstalledFace> faces = FontCatalog::FindInstalledFaces();
    // Both entries are expected in the list; an empty file path marks a face that was not found.
    ASSERT_EQ(faces.size(), 2u);
    for (const InstalledFace& face : faces) {
        EXPECT_FALSE(face.file.empty()) << face.family << " is not installed";
    }
    EXPECT_EQ(FontCatalog::Instance().faces().size(), 2u);
}

}  // namespace
}  // namespace platform
