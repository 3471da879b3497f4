// The Japanese faces installed on this machine and the game's names for them.
//
// The game asks for faces by the names its fonts had on its original platform; each of those
// names maps to one installed face found through fontconfig, and any other name falls back to
// the Gothic face. A name with a leading "@" asks for the same face in vertical writing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_record.h"

namespace platform {

struct InstalledFace {
    std::string game_name;  // Shift-JIS, as the game spells it
    std::string family;     // the installed family it maps to
    std::string file;       // font file; empty when the family is not installed
    int index = 0;          // face index inside the file
};

class FontCatalog {
  public:
    // The faces of the name table, each with the file fontconfig finds for it (if any).
    static std::vector<InstalledFace> FindInstalledFaces();
    // The catalog of this machine, looked up once.
    static const FontCatalog& Instance();

    explicit FontCatalog(std::vector<InstalledFace> faces);

    // Calls `family` once per installed face and once more for its vertical twin, in the order
    // of the name table, each as a TrueType Shift-JIS family.
    void EnumerateFamilies(
        const std::function<void(const LogFontRecord&, uint32_t font_type)>& family) const;

    struct Resolved {
        const InstalledFace* face = nullptr;  // null when no Japanese face is installed
        bool vertical = false;
    };
    // The face that draws the Shift-JIS face name `name`.
    Resolved Resolve(std::string_view name) const;

    const std::vector<InstalledFace>& faces() const { return faces_; }

  private:
    std::vector<InstalledFace> faces_;  // installed ones only, in table order
};

}  // namespace platform
