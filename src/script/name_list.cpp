/*
 * Fills a fixed array of rows from the speaker table and finds a name by scanning them in file
 * order.
 */
#include "script/name_list.h"

#include <cstring>

#include "script/table_lines.h"

int CNameList::Load(const char* file) {
    std::memset(rows_, 0, sizeof rows_);
    count_ = 0;
    script::ForEachTableLine(app_, file, 1, [this](const char* line) {
        if (count_ >= kMaxRows) {
            return false;
        }
        SNameRow& row = rows_[count_++];
        script::ReadTableField(line, 0, row.name, sizeof row.name);
        // Field 0 is the name, so values[i] comes from field i + 1.
        for (int i = 0; i < 7; ++i) {
            row.values[i] = script::ReadTableNumber(line, i + 1);
        }
        return true;
    });
    return 1;
}

const SNameRow* CNameList::Find(const char* name) const {
    for (int i = 0; i < count_; ++i) {
        if (std::strcmp(rows_[i].name, name) == 0) {
            return &rows_[i];
        }
    }
    return nullptr;
}
