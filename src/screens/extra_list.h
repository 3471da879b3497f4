// The entry lists of the CG gallery and the scene replay: one Shift-JIS CSV file per heroine,
// split into pages by lines beginning "【". An entry names the scenario it starts (or, for a
// picture entry, a label), its kind and the variables or pictures that unlock it.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

#include "script/game_services.h"

class CVariableManager;

namespace screens {

constexpr int kExtraTextSize = 260;
constexpr int kExtraPages = 3;

enum ExtraEntryKind : int32_t {
    kFlagEntry = 0,     // unlocked by variables
    kPictureEntry = 1,  // unlocked by pictures seen; shows them
};

template <int kNames>
struct SExtraEntry {
    static constexpr int kNameCount = kNames;
    char title[kExtraTextSize];
    int32_t kind;
    char names[kNames][kExtraTextSize];
};

template <int kEntries, int kNames>
struct SExtraList {
    static constexpr int kEntryCount = kEntries;
    using Entry = SExtraEntry<kNames>;
    Entry pages[kExtraPages][kEntries];
};

// Reads the list file of the data archive: three heading lines, then entry lines in grid
// order, the next page after each line beginning "【" (the third such line ends the list).
// Hands each entry line that fits its page, with the page and its place there, to `take`;
// entry lines beyond `entries_per_page` of a page are skipped. 0 when the file cannot be
// read (the loader has logged it), else 1.
int ForEachExtraEntryLine(script::FileService& files, const char* name, int entries_per_page,
                          const std::function<void(int page, int index, const char* line)>& take);

// The fields of an entry line: field 1 the title, field 2 the kind ("フラグ"; with
// `picture_kinds` also "ＣＳＶ参照" for a picture entry; anything else a flag entry), fields 3
// onward the names, up to the first empty field or `max_names`.
void ReadExtraEntry(const char* line, bool picture_kinds, char* title, int32_t* kind,
                    char (*names)[kExtraTextSize], int max_names);

// Reads the whole list into `list`, emptied first (a missing file leaves it empty).
template <class List>
int ReadExtraList(script::FileService& files, const char* name, bool picture_kinds, List& list) {
    std::memset(&list, 0, sizeof list);
    return ForEachExtraEntryLine(files, name, List::kEntryCount,
                                 [&](int page, int index, const char* line) {
                                     auto& entry = list.pages[page][index];
                                     ReadExtraEntry(line, picture_kinds, entry.title, &entry.kind,
                                                    entry.names, List::Entry::kNameCount);
                                 });
}

// A title beginning "×" marks an empty place of the grid.
bool IsEmptyPlace(const char* title);
// A picture entry whose title begins "全部" needs every one of its pictures seen.
bool NeedsAllPictures(const char* title);
// Whether any non-empty name of the first `count` is a numeric variable holding 1.
bool AnyVariableSet(const CVariableManager& variables, const char (*names)[kExtraTextSize],
                    int count);

}  // namespace screens
