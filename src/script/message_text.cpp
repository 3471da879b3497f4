// The text engine's settings, its icon table and the building of a layout.
#include "script/message_text.h"

#include <cstring>

#include "core/sjis_text.h"
#include "graphics/text_renderer.h"
#include "platform/text_encoding.h"
#include "script/table_lines.h"

namespace {

constexpr char kIconList[] = "iconlist.csv";

// Each list holds two-byte characters only.
constexpr char kLineStartForbidden[] = "°’”‰′″℃、。々〉》」』】〕゛゜ゝゞ・ヽヾ！％）？";
constexpr char kLineEndForbidden[] = "‘“〈《「『【〔＄（［｛￡￥";

// Compares both bytes and steps through the list two at a time, so the second byte of one entry
// and the first of the next are never taken for a character. This needs a list of whole two-byte
// characters; a single-byte character is turned away before its second byte is looked at.
bool InList(const char* list, const char* character) {
    if (!platform::IsSjisLeadByte(static_cast<uint8_t>(character[0]))) {
        return false;
    }
    for (const char* p = list; *p != '\0'; p += 2) {
        if (p[0] == character[0] && p[1] == character[1]) {
            return true;
        }
    }
    return false;
}

}  // namespace

CMessageText::CMessageText(script::FileService& app, CTextRenderer& renderer)
    : app_(app), renderer_(renderer) {}

CMessageText::~CMessageText() = default;

bool CMessageText::IsLineStartForbidden(const char* character) {
    return InList(kLineStartForbidden, character);
}

bool CMessageText::IsLineEndForbidden(const char* character) {
    return InList(kLineEndForbidden, character);
}

// Line breaks and other kinds take no width. The half is a whole-number division, so a single-byte
// cell of size 22 is 11 wide and one of size 23 is also 11.
int CMessageText::CellWidth(const SMessageCell& cell) {
    switch (cell.kind) {
        case 0:
        case 4:
            return cell.size;
        case 1:
            return cell.size / 2;
        default:
            return 0;
    }
}

// ---- settings

int CMessageText::SetColor(int r, int g, int b) {
    colour_[0] = static_cast<uint8_t>(r);
    colour_[1] = static_cast<uint8_t>(g);
    colour_[2] = static_cast<uint8_t>(b);
    return 1;
}

int CMessageText::SetSize(int size) {
    font_size_ = size;
    return 1;
}

// SelectFont picks its font list by this flag, so set the direction before choosing a font; a face
// chosen earlier is not exchanged here.
int CMessageText::SetVertical(int flag) {
    vertical_ = flag;
    renderer_.SetAngle(flag == 1 ? 270 : 0);
    return 1;
}

int CMessageText::SetTextOffset(int x, int y) {
    text_offset_x_ = x;
    text_offset_y_ = y;
    return 1;
}

int CMessageText::SetBox(int alignment, int width, int height) {
    alignment_ = alignment;
    box_width_ = width;
    box_height_ = height;
    return 1;
}

int CMessageText::SetAlign(int alignment) {
    alignment_ = alignment;
    return 1;
}

int CMessageText::SetFaceName(const char* name) {
    core::CopyText(name != nullptr ? name : "", face_name_, sizeof face_name_);
    return 1;
}

// Searches the horizontal list even when writing is vertical. An unknown name gives 0, the same
// answer as the first face, so SetFontByName then selects the first face of the list in use.
int CMessageText::FindFontIndex(const char* name) const {
    const platform::LogFontRecord* fonts = renderer_.GetNormalFonts();
    for (int i = 0; i < renderer_.GetNormalFontCount(); ++i) {
        if (std::strcmp(fonts[i].face_name, name) == 0) {
            return i;
        }
    }
    return 0;
}

int CMessageText::SelectFont(int index) {
    const bool vertical = vertical_ != 0;
    const platform::LogFontRecord* fonts =
        vertical ? renderer_.GetVerticalFonts() : renderer_.GetNormalFonts();
    const int count = vertical ? renderer_.GetVerticalFontCount() : renderer_.GetNormalFontCount();
    // An index outside the list keeps the face chosen before, and the answer is still 1.
    if (index >= 0 && index < count) {
        SetFaceName(fonts[index].face_name);
    }
    return 1;
}

int CMessageText::SetFontByName(const char* name) {
    return SelectFont(FindFontIndex(name));
}

// ---- icons

int CMessageText::Init() {
    return LoadIconList();
}

int CMessageText::LoadIconList() {
    std::memset(icons_, 0, sizeof icons_);
    icon_count_ = 0;
    script::ForEachTableLine(app_, kIconList, 1, [this](const char* line) {
        // The table has room for 100 rows; this test must come before icon_count_ is raised, or
        // the next row would be written past the end.
        if (icon_count_ >= kMaxIcons) {
            return false;
        }
        SIconRow& row = icons_[icon_count_++];
        script::ReadTableField(line, 1, row.name, sizeof row.name);
        script::ReadTableField(line, 2, row.file, sizeof row.file);
        return true;
    });
    return 1;
}

int CMessageText::FindIcon(const char* name) const {
    for (int i = 0; i < icon_count_; ++i) {
        if (std::strcmp(icons_[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

int CMessageText::GetIconFile(int row, char* buffer, int size) const {
    if (row < 0 || row >= icon_count_) {
        // The buffer is written on failure too, so a caller that ignores the answer reads an empty
        // name and not old contents.
        core::CopyText("", buffer, size);
        return 0;
    }
    core::CopyText(icons_[row].file, buffer, size);
    return 1;
}

// ---- building a layout

int CMessageText::ClearLayout(SMessageLayout& layout) {
    // Zero counts and a zero line_length make the next AddText begin at cell 0 on a fresh line.
    std::memset(&layout, 0, sizeof layout);
    return 1;
}

int CMessageText::AddText(SMessageLayout& layout, const char* text, int max_cells) {
    return AddCells(layout, text, max_cells, font_size_, colour_[0], colour_[1], colour_[2]);
}

// Walks the text with p and the cell table with i. Kind 0 is a double-byte character, 1 a
// single-byte one and 2 a line break. The width used so far is kept in layout.line_length, counted
// in double-byte characters, so text added by several calls goes on filling the same line.
int CMessageText::AddCells(SMessageLayout& layout, const char* text, int max_cells, int size, int r,
                           int g, int b) {
    const int length = static_cast<int>(std::strlen(text));
    int i = CellCount(layout);
    // Wide: a caller's count near the integer limit must not wrap the end.
    int64_t end = static_cast<int64_t>(i) + max_cells;
    int result = 1;
    int p = 0;
    bool after_break = false;
    for (;;) {
        int copy = 2;
        // Tested before the end of the text, so a text that exactly fills the last cell also
        // answers 0: with 399 cells in use, adding one character stores it and still reports a
        // full layout.
        if (i >= kMaxCells) {
            result = 0;
            break;
        }
        // Stopping at max_cells with text left over is no failure; the answer stays 1.
        if (i >= end || p >= length) {
            break;
        }
        SMessageCell* cell = &layout.cells[i];
        cell->size = size;
        cell->r = static_cast<uint8_t>(r);
        cell->g = static_cast<uint8_t>(g);
        cell->b = static_cast<uint8_t>(b);
        // With line_length_ at 30 a line is full after 30 double-byte or 60 single-byte
        // characters. A character that may not start a line holds the break back, so the line
        // grows past the limit until one comes that may.
        if (layout.line_length >= static_cast<float>(line_length_) &&
            !IsLineStartForbidden(text + p)) {
            cell->kind = 2;
            layout.line_length = 0.0f;
            ++i;
            // The break takes a cell of its own; moving the end along keeps that cell from using
            // up one of the characters the caller allowed.
            ++end;
            after_break = true;
            copy = 0;
            // The character is classified into the next cell, which must still be a cell of
            // the table.
            if (i >= kMaxCells) {
                result = 0;
                break;
            }
            cell = &layout.cells[i];
        }
        std::memset(cell->text, 0, sizeof cell->text);
        const uint8_t byte = static_cast<uint8_t>(text[p]);
        if (platform::IsSjisLeadByte(byte)) {
            cell->kind = 0;
            layout.line_length += 1.0f;
        } else if (byte != '\r') {
            cell->kind = 1;
            layout.line_length += 0.5f;
            copy = 1;
        } else if (!after_break) {
            cell->kind = 2;
            // The carriage return and the byte after it are taken together as one break, so a line
            // end in the text must be two bytes long.
            copy = 2;
            layout.line_length = 0.0f;
        } else {
            cell->kind = 3;
            copy = 0;
            layout.line_length -= 2.0f;
            p += 2;
            after_break = false;
        }
        // A character cut off by the end of the text copies only what is there.
        const int available = length - p < copy ? (length - p < 0 ? 0 : length - p) : copy;
        // A lead byte at the very end asks for 2 bytes where 1 is left, so one is copied and p
        // passes the length, which ends the loop. The lower bound of 0 matters because p may
        // already be past the end here, and a negative count would turn into a huge size.
        std::memcpy(cell->text, text + p, static_cast<size_t>(available));
        p += copy;
        ++i;
    }
    layout.cell_count = i > kMaxCells ? kMaxCells : i;
    // Must run before returning, because AddTextWithRuby goes straight on to AddRuby, which copies
    // the position of the first new cell.
    Relayout(layout);
    return result;
}

int CMessageText::AddTextWithRuby(SMessageLayout& layout, const char* text, int max_cells,
                                  const char* ruby) {
    const int first = layout.cell_count;
    const int result = AddText(layout, text, max_cells);
    // The last cell is part of the range: 3 cells added after the first 10 give 10 to 12. If no
    // cell was added, last is one below first and the entry is still made. The answer is that of
    // AddText alone, so a full ruby table does not show in it.
    AddRuby(layout, first, layout.cell_count - 1, ruby);
    return result;
}

int CMessageText::AddRuby(SMessageLayout& layout, int first, int last, const char* ruby) {
    if (layout.ruby_count < 0 || layout.ruby_count >= kMaxRuby) {
        return 0;
    }
    SRubyEntry& entry = layout.ruby[layout.ruby_count++];
    entry.active = 1;
    entry.first_cell = first;
    entry.last_cell = last;
    core::CopyText(ruby, entry.text, sizeof entry.text);
    // The position is a copy taken now. For a first cell outside the layout, x and y keep what the
    // entry held before.
    if (first >= 0 && first < CellCount(layout)) {
        entry.x = layout.cells[first].x;
        entry.y = layout.cells[first].y;
    }
    entry.fade = 0;
    return 1;
}

int CMessageText::AddIcon(SMessageLayout& layout, const char* name) {
    if (layout.cell_count < 0 || layout.cell_count >= kMaxCells) {
        return 0;
    }
    SMessageCell& cell = layout.cells[layout.cell_count++];
    std::memset(&cell, 0, sizeof cell);
    cell.kind = 4;
    cell.size = font_size_;
    cell.r = colour_[0];
    cell.g = colour_[1];
    cell.b = colour_[2];
    // An unknown name stores -1, and the cell is added all the same, taking the full width of the
    // current size.
    cell.icon = FindIcon(name);
    Relayout(layout);
    return 1;
}

// A cell of -1 stands for the next cell to be added, so call this before adding the text of the
// link.
int CMessageText::BeginLink(SMessageLayout& layout, int k, int cell) {
    if (k < 0 || k >= kMaxLinks) {
        return 0;
    }
    layout.links[k].active = 1;
    layout.links[k].first_cell = cell == -1 ? layout.cell_count : cell;
    return 1;
}

// With -1 the end is one past the last cell so far. A link begun at 5 and followed by 3 cells gets
// end_cell 8 and covers 5 to 7, unlike a ruby entry, whose last cell is included.
int CMessageText::EndLink(SMessageLayout& layout, int k, int cell) {
    if (k < 0 || k >= kMaxLinks) {
        return 0;
    }
    layout.links[k].end_cell = cell == -1 ? layout.cell_count : cell;
    return 1;
}

int CMessageText::SetLinkName(SMessageLayout& layout, int k, const char* name) {
    if (k < 0 || k >= kMaxLinks) {
        return 0;
    }
    core::CopyText(name, layout.links[k].name, sizeof layout.links[k].name);
    return 1;
}

// The pointer goes into the layout itself and is given for unused slots too, so check active
// before using the rest.
const STextLink* CMessageText::GetLink(const SMessageLayout& layout, int k) const {
    return k >= 0 && k < kMaxLinks ? &layout.links[k] : nullptr;
}

int CMessageText::SetCellFade(SMessageLayout& layout, int i, int value) {
    if (i < 0 || i >= CellCount(layout)) {
        return 0;
    }
    layout.cells[i].fade = value;
    // A stored count above the table size must not lead the loop past the ruby array; a negative
    // one simply runs no rounds.
    const int rubies = layout.ruby_count < kMaxRuby ? layout.ruby_count : kMaxRuby;
    for (int k = 0; k < rubies; ++k) {
        // A ruby follows its first cell only, so it appears together with the first character it
        // stands over.
        if (layout.ruby[k].first_cell == i) {
            layout.ruby[k].fade = value;
        }
    }
    return 1;
}

int CMessageText::RevealAll(SMessageLayout& layout) {
    const int count = CellCount(layout);
    for (int i = 0; i < count; ++i) {
        layout.cells[i].fade = 10;
    }
    // Compared before the count is overwritten. Only the count decides: if every cell was already
    // counted as revealed but some were still fading, they jump to 10 and the answer is 0.
    const int changed = layout.revealed_count != count ? 1 : 0;
    layout.revealed_count = count;
    return changed;
}

// A fade of 10 is the fully shown state that RevealAll sets. A layout without cells counts as
// revealed.
int CMessageText::IsFullyRevealed(const SMessageLayout& layout) const {
    const int count = CellCount(layout);
    for (int i = 0; i < count; ++i) {
        if (layout.cells[i].fade < 10) {
            return 0;
        }
    }
    return 1;
}
