// The image alias table "省略.csv" behind the short image command: an alias names a picture
// file, an overlay file and the overlay's position.
#pragma once

#include <cstdint>
#include <memory>

#include "script/game_services.h"

struct SImageAlias {
    char alias[260];
    char picture[260];
    char overlay[260];
    int32_t overlay_x;
    int32_t overlay_y;
};

class CImageAliasTable {
  public:
    static constexpr int kMaxRows = 300;

    explicit CImageAliasTable(script::FileService& app) : app_(app) {}

    // Empties the table, then reads `file` from the data archive: a header line, then one row
    // a line (every line counts, at most kMaxRows); each field is taken only when it is not
    // empty, and field 1 is not used. 0 when the file is not in the archive, else 1.
    int Load(const char* file);
    // The first row whose alias equals `alias` byte for byte, else null.
    const SImageAlias* Find(const char* alias) const;
    int GetCount() const { return count_; }

  private:
    script::FileService& app_;
    int32_t count_ = 0;
    std::unique_ptr<SImageAlias[]> rows_ = std::make_unique<SImageAlias[]>(kMaxRows);  // 230 KB
};
