/*
 * Fills a fixed block of rows from a table file and finds a row by scanning from the start, so the
 * earlier of two equal aliases wins. Find's pointers lead into that block, and a further Load
 * rewrites what they point to.
 */
#include "script/image_alias_table.h"

#include <cstring>

#include "core/archive_slots.h"

#include "script/table_lines.h"

int CImageAliasTable::Load(const char* file) {
    // Empty fields are not written, so without zeroing a row would keep the text of the table
    // loaded before.
    std::memset(rows_.get(), 0, sizeof(SImageAlias) * kMaxRows);
    count_ = 0;
    if (!app_.FileExists(file, core::kDataArchive)) {
        return 0;
    }
    script::ForEachTableLine(app_, file, 1, [this](const char* line) {
        if (count_ >= kMaxRows) {
            return false;
        }
        SImageAlias& row = rows_[count_++];
        script::ReadTableField(line, 0, row.alias, sizeof row.alias);
        script::ReadTableField(line, 2, row.picture, sizeof row.picture);
        script::ReadTableField(line, 3, row.overlay, sizeof row.overlay);
        row.overlay_x = script::ReadTableNumber(line, 4);
        row.overlay_y = script::ReadTableNumber(line, 5);
        return true;
    });
    return 1;
}

const SImageAlias* CImageAliasTable::Find(const char* alias) const {
    for (int i = 0; i < count_; ++i) {
        if (std::strcmp(rows_[i].alias, alias) == 0) {
            return &rows_[i];
        }
    }
    return nullptr;
}
