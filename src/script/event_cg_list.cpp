/*
 * Fills a fixed table of names from a text table and finds a name by scanning from the front.
 */
#include "script/event_cg_list.h"

#include <cstring>

#include "core/sjis_text.h"
#include "script/table_lines.h"

namespace {

constexpr char kListFile[] = "イベントＣＧリスト.csv";
constexpr int kHeadingLines = 3;

}  // namespace

int CEventCgList::Load() {
    if (LoadFile(kListFile) != 1) {
        return 0;
    }
    // Raised only after LoadFile reports 1; until then IndexOf answers -1, whatever names_ holds.
    loaded_ = 1;
    return 1;
}

int CEventCgList::LoadFile(const char* file) {
    loaded_ = 0;
    count_ = 0;
    std::memset(names_, 0, sizeof names_);
    return script::ForEachTableLine(files_, file, kHeadingLines, [this](const char* line) {
        script::ReadTableField(line, 0, names_[count_], kNameSize);
        // False ends the reading: after the 1,000th name count_ is 1000, and another line would be
        // written past names_.
        return ++count_ < kMaxNames;
    });
}

int CEventCgList::IndexOf(const char* name) const {
    if (!loaded_ || name == nullptr) {
        return -1;
    }
    for (int i = 0; i < count_; ++i) {
        if (core::NamesEqual(names_[i], name, kNameSize)) {
            return i;
        }
    }
    return -1;
}

const char* CEventCgList::GetName(int index) const {
    return index >= 0 && index < count_ ? names_[index] : "";
}
