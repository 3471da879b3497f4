// The speaker list "name.csv": for each speaker the rectangle of its name plate in the
// name-plate sheet. A speaker found here is drawn with its face and plate; any other with the
// plain rendered plate.
#pragma once

#include <cstdint>

#include "script/game_services.h"

struct SNameRow {
    char name[32];
    // Fields 1 to 7 of the line. Fields 4 to 7 are the plate's source x, y, width and height
    // in "name.png"; 1 to 3 are kept but not used by the game.
    int32_t values[7];

    int32_t PlateX() const { return values[3]; }
    int32_t PlateY() const { return values[4]; }
    int32_t PlateWidth() const { return values[5]; }
    int32_t PlateHeight() const { return values[6]; }
};

class CNameList {
  public:
    static constexpr int kMaxRows = 200;

    explicit CNameList(script::FileService& app) : app_(app) {}

    // Empties the list, then reads `file` from the data archive: a header line, then one row a
    // line, at most kMaxRows. A missing file leaves the list empty. Returns 1.
    int Load(const char* file);
    // The first row whose name equals `name` byte for byte (case matters), else null.
    const SNameRow* Find(const char* name) const;
    int GetCount() const { return count_; }

  private:
    script::FileService& app_;
    SNameRow rows_[kMaxRows] = {};
    int32_t count_ = 0;
};
