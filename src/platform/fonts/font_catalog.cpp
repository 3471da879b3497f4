/*
 * Asks fontconfig which file holds each family in a fixed name table, keeps the rows that were
 * found and answers name lookups from them. Instance runs the search once and hands the result to
 * the constructor; EnumerateFamilies and Resolve then only read faces_. A Resolved points into
 * faces_, so it must not outlive its catalog.
 */
#include "platform/fonts/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

struct FaceName {
    const char* game_name;  // Shift-JIS (the sources are compiled to CP932)
    const char* family;
};

// The first row is also the face of every name the table does not know.
constexpr FaceName kFaceNames[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
};

// The file of the installed family `family`, the lowest path first so the choice does not
// depend on the order of fontconfig's cache.
bool FindFamilyFile(FcConfig* config, const char* family, std::string& file, int& index) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_OUTLINE, nullptr);
    // FcFontList returns only fonts that carry this family name, with no substitution, so a family
    // that is not installed stays unfound.
    FcFontSet* set = FcFontList(config, pattern, objects);
    bool found = false;
    if (set != nullptr) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* path = nullptr;
            FcBool outline = FcFalse;
            int face_index = 0;
            // A font that does not say whether it is an outline font is kept; only an explicit
            // false rules it out.
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch ||
                (FcPatternGetBool(set->fonts[i], FC_OUTLINE, 0, &outline) == FcResultMatch &&
                 !outline)) {
                continue;
            }
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &face_index);
            // The path belongs to the set, so it is copied before the set is destroyed.
            const std::string candidate = reinterpret_cast<const char*>(path);
            if (!found || candidate < file) {
                file = candidate;
                index = face_index;
                found = true;
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// Keeps at most 31 bytes and the NUL. The longest table name takes 13 bytes in CP932, 14 with its
// "@".
void CopyName(char (&target)[32], std::string_view name) {
    const size_t n = std::min(name.size(), sizeof(target) - 1);
    std::memcpy(target, name.data(), n);
    target[n] = '\0';
}

}  // namespace

std::vector<InstalledFace> FontCatalog::FindInstalledFaces() {
    std::vector<InstalledFace> faces;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return faces;
    }
    for (const FaceName& name : kFaceNames) {
        InstalledFace face{name.game_name, name.family, {}, 0};
        // The result can be ignored: a family not found leaves `file` empty, and the constructor
        // drops such rows.
        FindFamilyFile(config, name.family, face.file, face.index);
        faces.push_back(std::move(face));
    }
    FcConfigDestroy(config);
    return faces;
}

const FontCatalog& FontCatalog::Instance() {
    static const FontCatalog catalog(FindInstalledFaces());
    return catalog;
}

// FontRasterizer indexes its open faces by position in faces_, so the list must not change
// afterwards.
FontCatalog::FontCatalog(std::vector<InstalledFace> faces) {
    for (InstalledFace& face : faces) {
        if (!face.file.empty()) {
            faces_.push_back(std::move(face));
        }
    }
}

void FontCatalog::EnumerateFamilies(
    const std::function<void(const LogFontRecord&, uint32_t font_type)>& family) const {
    for (const InstalledFace& face : faces_) {
        // One record serves both calls, so a callback that keeps it must copy it.
        LogFontRecord record;
        record.weight = 400;
        record.char_set = kShiftJisCharSet;
        CopyName(record.face_name, face.game_name);
        family(record, kTrueTypeFontType);
        CopyName(record.face_name, std::string(1, kVerticalFacePrefix) + face.game_name);
        family(record, kTrueTypeFontType);
    }
}

FontCatalog::Resolved FontCatalog::Resolve(std::string_view name) const {
    Resolved resolved;
    // "@" plus a known name gives that name's face with `vertical` set; the flag also survives the
    // fallback below.
    if (!name.empty() && name.front() == kVerticalFacePrefix) {
        resolved.vertical = true;
        name.remove_prefix(1);
    }
    for (const InstalledFace& face : faces_) {
        if (face.game_name == name) {
            resolved.face = &face;
            return resolved;
        }
    }
    // Unknown names draw in the table's first face, or in whatever Japanese face there is.
    const auto fallback = std::find_if(faces_.begin(), faces_.end(), [](const InstalledFace& f) {
        return f.game_name == kFaceNames[0].game_name;
    });
    if (fallback != faces_.end()) {
        resolved.face = &*fallback;
    } else if (!faces_.empty()) {
        resolved.face = &faces_.front();
    }
    return resolved;
}

}  // namespace platform
