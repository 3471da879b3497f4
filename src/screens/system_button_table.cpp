/*
 * Turns the text of the button table into an SSystemButtonTable in one forward pass. A LineCursor
 * hands out lines; ParseSystemButtonTable skips the headings, collects picture names up to their
 * end mark, then reads groups of one button line and five state lines until the closing mark or
 * the end of the text. ListTopLevel runs last, because a parent number can be judged only once the
 * number of buttons is known.
 */
#include "screens/system_button_table.h"

#include <cstring>

#include "core/csv_text.h"
#include "core/sjis_text.h"
#include "script/table_lines.h"

namespace screens {

namespace {

constexpr int kHeaderLines = 2;
constexpr int kColumnHeadingLines = 9;
constexpr char kPicturesEnd[] = "□画像定義終了";
constexpr char kButtonsEnd[] = "□定義終了";
constexpr char kNoPicture[] = "×";
constexpr char kMarked[] = "○";
constexpr char kAbsolute[] = "絶対";
constexpr char kHidden[] = "非表示";

// The table's lines one after another; past the end every line is empty.
class LineCursor {
  public:
    LineCursor(const char* text, int length) : text_(text), length_(length) {}

    bool AtEnd() const { return pos_ >= length_; }
    // The returned pointer is to the cursor's one buffer, which the next call clears and refills,
    // so a caller must take its fields out of a line before asking for another.
    const char* Next() {
        std::memset(line_, 0, sizeof line_);
        if (!AtEnd()) {
            pos_ += CCsvText::ReadLine(text_ + pos_, length_ - pos_, line_, sizeof line_);
        }
        return line_;
    }
    void Skip(int count) {
        for (int i = 0; i < count && !AtEnd(); ++i) {
            pos_ += CCsvText::SkipLine(text_ + pos_, length_ - pos_, '\n');
        }
    }

  private:
    const char* text_;
    int length_;
    int pos_ = 0;
    char line_[script::kTableFieldSize] = {};
};

bool FieldIs(const char* line, int n, const char* word) {
    char field[script::kTableFieldSize];
    script::ReadTableField(line, n, field, sizeof field);
    return std::strcmp(field, word) == 0;
}

SSystemButton ReadButtonLine(const char* line) {
    SSystemButton button = {};
    button.clickable = FieldIs(line, 1, kMarked) ? 1 : 0;
    script::ReadTableField(line, 2, button.name, sizeof button.name);
    button.movable = FieldIs(line, 3, kMarked) ? 1 : 0;
    // A parent other than the absolute mark is read as a button number and stays unchecked until
    // ListTopLevel.
    button.parent =
        FieldIs(line, 4, kAbsolute) ? SSystemButton::kTopLevel : script::ReadTableNumber(line, 4);
    button.visible = FieldIs(line, 5, kHidden) ? 0 : 1;
    return button;
}

// The picture number comes first among the fields read but last in SSystemButtonBlock, hence field
// 1 at the end of the list.
SSystemButtonBlock ReadStateLine(const char* line) {
    return {script::ReadTableNumber(line, 2), script::ReadTableNumber(line, 3),
            script::ReadTableNumber(line, 4), script::ReadTableNumber(line, 5),
            script::ReadTableNumber(line, 6), script::ReadTableNumber(line, 7),
            script::ReadTableNumber(line, 1)};
}

// Parents that name no button of the table make their buttons top-level; the top-level list
// holds the first ten in table order.
void ListTopLevel(SSystemButtonTable& table) {
    const int count = static_cast<int>(table.buttons.size());
    for (int n = 0; n < count; ++n) {
        SSystemButton& button = table.buttons[static_cast<size_t>(n)];
        // Numbers count from 0: with 12 buttons, parent 11 is kept and parent 12 becomes
        // kTopLevel. An eleventh top-level button gets kTopLevel too but no place in the list.
        if (button.parent < 0 || button.parent >= count) {
            button.parent = SSystemButton::kTopLevel;
            if (table.top_level_count < SSystemButtonTable::kMaxTopLevel) {
                table.top_level[table.top_level_count++] = n;
            }
        }
    }
}

}  // namespace

int ParseSystemButtonTable(const char* text, int length, SSystemButtonTable& table) {
    table = SSystemButtonTable{};
    if (text == nullptr || length <= 0) {
        return 0;
    }
    LineCursor lines(text, length);
    lines.Skip(kHeaderLines);
    for (;;) {
        if (lines.AtEnd()) {
            return 0;
        }
        const char* line = lines.Next();
        if (core::BeginsWith(line, kPicturesEnd)) {
            break;
        }
        char name[SSystemButton::kNameSize];
        script::ReadTableField(line, 1, name, sizeof name);
        // An entry is added even for a line without a picture, so the numbers of the pictures
        // after it do not shift.
        table.pictures.emplace_back(core::BeginsWith(name, kNoPicture) ? "" : name);
    }
    lines.Skip(kColumnHeadingLines);
    if (lines.AtEnd()) {
        return 1;
    }
    const char* line = lines.Next();
    while (!core::BeginsWith(line, kButtonsEnd)) {
        SSystemButton button = ReadButtonLine(line);
        for (SSystemButtonBlock& block : button.blocks) {
            block = ReadStateLine(lines.Next());
        }
        table.buttons.push_back(button);
        if (lines.AtEnd()) {
            break;
        }
        line = lines.Next();
    }
    ListTopLevel(table);
    return 1;
}

}  // namespace screens
