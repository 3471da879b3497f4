// Where the text engine places the cells of a layout: the relayout pass with its
// line-breaking exchanges, line offsets for the alignment, cell and ruby positions in
// horizontal and vertical writing, and the link hit test.
#include <cstring>
#include <utility>

#include "script/message_text.h"

int CMessageText::CellCount(const SMessageLayout& layout) {
    return layout.cell_count < 0           ? 0
           : layout.cell_count > kMaxCells ? kMaxCells
                                           : layout.cell_count;
}

int CMessageText::Relayout(SMessageLayout& layout) {
    const int count = CellCount(layout);
    int x = 0;
    int y = 0;
    int line = 0;
    int largest = 0;
    for (int i = 0; i < count; ++i) {
        SMessageCell& cell = layout.cells[i];
        cell.x = x;
        cell.y = y;
        cell.line = line;
        largest = cell.size > largest ? cell.size : largest;
        if (cell.kind == 3) {
            continue;
        }
        if (i + 1 < count) {
            SMessageCell& next = layout.cells[i + 1];
            if (cell.kind == 0 && next.kind == 2 && IsLineEndForbidden(cell.text)) {
                // The opening bracket begins the next line.
                std::swap(cell, next);
            } else if (cell.kind == 2 && next.kind == 0 && IsLineStartForbidden(next.text)) {
                // The closing mark ends this line at the current x.
                std::swap(cell, next);
            }
            cell.x = x;
            cell.y = y;
            cell.line = line;
        }
        if (cell.kind == 2) {
            if (line < kMaxLines) {
                layout.line_heights[line] = largest;
                layout.line_ends[line] = i + 1;
            }
            y += largest;
            x = 0;
            largest = 0;
            ++line;
        } else {
            x += CellWidth(cell);
        }
    }
    if (line < kMaxLines) {
        layout.line_heights[line] = largest;
    }
    const int rubies = layout.ruby_count < kMaxRuby ? layout.ruby_count : kMaxRuby;
    for (int k = 0; k < rubies; ++k) {
        SRubyEntry& entry = layout.ruby[k];
        if (entry.first_cell >= 0 && entry.first_cell < count) {
            entry.x = layout.cells[entry.first_cell].x;
            entry.y = layout.cells[entry.first_cell].y;
        }
    }
    return 1;
}

int CMessageText::RelayoutAtSize(SMessageLayout& layout, int size) {
    const int count = CellCount(layout);
    for (int i = 0; i < count; ++i) {
        if (layout.cells[i].size != 0) {
            layout.cells[i].size = size;
        }
    }
    return Relayout(layout);
}

int CMessageText::LineHeight(const SMessageLayout& layout, int line, int fallback) const {
    // Lines past the table's 20 keep no height: their cells sit as if each filled its line.
    return line >= 0 && line < kMaxLines ? layout.line_heights[line] : fallback;
}

int CMessageText::Spacing() const {
    return (line_gap_on_ ? line_gap_ : 0) + (ruby_line_on_ ? ruby_size_ : 0);
}

int CMessageText::GetLineOffset(const SMessageLayout& layout, int line) const {
    // The cells of a line lie from the previous line's end to its own; the pass gave each of
    // them the line's number.
    const int count = CellCount(layout);
    int width = 0;
    for (int i = 0; i < count; ++i) {
        if (layout.cells[i].line == line) {
            width += CellWidth(layout.cells[i]);
        }
    }
    const int room = (vertical_ ? box_height_ : box_width_) - width;
    switch (alignment_) {
        case 1:
            return room / 2;
        case 2:
            return room;
        default:
            return 0;
    }
}

SCellPos CMessageText::GetCellPos(const SMessageLayout& layout, int i) const {
    if (i < 0 || i >= CellCount(layout)) {
        return {0, 0};
    }
    const SMessageCell& cell = layout.cells[i];
    const int line_height = LineHeight(layout, cell.line, cell.size);
    const int a = GetLineOffset(layout, cell.line) + cell.x + text_offset_x_;
    const int b = cell.y + Spacing() * (cell.line + 1) + text_offset_y_;
    if (vertical_) {
        // Columns run from right to left.
        return {box_width_ - b - line_height, a};
    }
    // Smaller characters sit on the line's bottom.
    return {a, b + (line_height - cell.size)};
}

SCellPos CMessageText::GetRubyCharPos(const SMessageLayout& layout, int k, int byte_offset) const {
    if (k < 0 || k >= kMaxRuby) {
        return {0, 0};
    }
    const SRubyEntry& entry = layout.ruby[k];
    const int count = CellCount(layout);
    if (entry.first_cell < 0 || entry.first_cell >= count) {
        return {0, 0};
    }
    const SMessageCell& first = layout.cells[entry.first_cell];
    const SCellPos p = GetCellPos(layout, entry.first_cell);
    int width = 0;
    for (int i = entry.first_cell; i <= entry.last_cell && i < count; ++i) {
        width += CellWidth(layout.cells[i]);
    }
    const int n = static_cast<int>(strnlen(entry.text, sizeof entry.text));
    const int k_shift = first.size - LineHeight(layout, first.line, first.size);
    // Each byte of ruby is 5 pixels wide; the reading is centred over its base text.
    const int d = width / 2 + byte_offset * 5 - n * 5 / 2;
    if (vertical_) {
        return {p.x + first.size - k_shift, p.y + d};
    }
    return {p.x + d, p.y - ruby_size_ + k_shift};
}

int CMessageText::HitTestLink(const SMessageLayout& layout, int mouse_x, int mouse_y, int window_x,
                              int window_y) const {
    const int count = CellCount(layout);
    for (int k = 0; k < kMaxLinks; ++k) {
        const STextLink& link = layout.links[k];
        if (!link.active) {
            continue;
        }
        const int first = link.first_cell < 0 ? 0 : link.first_cell;
        const int end = link.end_cell > count ? count : link.end_cell;
        for (int i = first; i < end; ++i) {
            const SCellPos p = GetCellPos(layout, i);
            const int left = window_x + p.x;
            const int top = window_y + p.y;
            if (mouse_x >= left && mouse_x <= left + CellWidth(layout.cells[i]) && mouse_y >= top &&
                mouse_y <= top + layout.cells[i].size) {
                return k;
            }
        }
    }
    return -1;
}
