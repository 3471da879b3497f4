/*
 * Turns the lines of a list file into pages, places, fields and unlock answers.
 * ForEachExtraEntryLine walks the file and hands lines on, ReadExtraEntry splits one such line,
 * and the small tests after it judge the stored strings. Nothing here keeps state between calls.
 */
#include "screens/extra_list.h"

#include "core/sjis_text.h"
#include "script/table_lines.h"
#include "script/variable_manager.h"

namespace screens {

namespace {

constexpr int kHeadingLines = 3;
constexpr char kPageMark[] = "【";
constexpr int kFirstNameField = 3;

}  // namespace

int ForEachExtraEntryLine(script::FileService& files, const char* name, int entries_per_page,
                          const std::function<void(int page, int index, const char* line)>& take) {
    int page = 0;
    int index = 0;
    return script::ForEachTableLine(files, name, kHeadingLines, [&](const char* line) {
        if (core::BeginsWith(line, kPageMark)) {
            // Page 0 has no mark of its own: the first mark opens page 1, and the third makes the
            // count 3, which stops the walk before `take` could get a page outside 0..2.
            ++page;
            index = 0;
            return page < kExtraPages;
        }
        // More lines than the page holds have no place in the grid.
        if (index < entries_per_page) {
            take(page, index, line);
            ++index;
        }
        return true;
    });
}

void ReadExtraEntry(const char* line, bool picture_kinds, char* title, int32_t* kind,
                    char (*names)[kExtraTextSize], int max_names) {
    script::ReadTableField(line, 1, title, kExtraTextSize);
    char field[script::kTableFieldSize];
    script::ReadTableField(line, 2, field, sizeof field);
    *kind = picture_kinds && std::strcmp(field, "ＣＳＶ参照") == 0 ? kPictureEntry : kFlagEntry;
    for (int n = 0; n < max_names; ++n) {
        // Names from the first empty field on are left untouched, so the caller must clear the
        // array beforehand, as ReadExtraList does.
        if (!script::ReadTableField(line, kFirstNameField + n, names[n], kExtraTextSize)) {
            break;
        }
    }
}

bool IsEmptyPlace(const char* title) {
    return core::BeginsWith(title, "×");
}

bool NeedsAllPictures(const char* title) {
    return core::BeginsWith(title, "全部");
}

bool AnyVariableSet(const CVariableManager& variables, const char (*names)[kExtraTextSize],
                    int count) {
    for (int n = 0; n < count; ++n) {
        // A name with no numeric variable counts as unset, and so does a value such as 2.
        if (names[n][0] != '\0' && variables.FindNumeric(names[n]) != nullptr &&
            variables.GetValue(names[n]) == 1) {
            return true;
        }
    }
    return false;
}

}  // namespace screens
