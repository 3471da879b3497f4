// How the text engine draws: a page rendered with its outline into pixels and alpha, the
// character-by-character reveal from the page surface, and plain strings.
#include <cstring>

#include "core/sjis_text.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/text_renderer.h"
#include "platform/text_encoding.h"
#include "script/message_text.h"

namespace {

// DrawLayout sets this weight for a page cell, and the ruby drawn after it keeps it, since
// DrawRuby sets size and colour alone.
constexpr int kHeaviestWeight = 10;
// The fade count at which a cell is fully shown, and the divisor that turns a fade count into an
// opacity of 0 to 255.
constexpr int kFullyShown = 10;

bool HasPixels(CDirectDrawSurface* surface) {
    return surface != nullptr && surface->HasPixels();
}

int Clamp0(int v) {
    return v < 0 ? 0 : v;
}

// Copies the square of `size` at p from the page onto the target at (x, y) + p: with the
// page's own alpha at full level, else with the level as a constant opacity over it.
void CopySquare(CDirectDrawSurface* target, int x, int y, CDirectDrawSurface* page, SCellPos p,
                int width, int height, int level, bool per_pixel) {
    // Source and target move by the same clamped amount, so a square that starts above or left of
    // the page is shifted to its edge while its pixels still land where the page has them.
    const int px = Clamp0(p.x);
    const int py = Clamp0(p.y);
    if (per_pixel) {
        target->Blt(x + px, y + py, width, height, page, px, py, 2);
    } else {
        target->BitBltAlpha(x + px, y + py, width, height, page, px, py, level);
    }
}

// The opacity of a fully shown square drawn under a window opacity other than 255.
int ShownLevel(int opacity) {
    // Rounds in the same order as the last fading step, so nothing jumps when a cell becomes fully
    // shown: opacity 128 gives 1280 / 255 = 5, then 5 * 255 / 10 = 127.
    return (opacity * kFullyShown / 255 * 255) / kFullyShown;
}

}  // namespace

// Clears colour and alpha together; alpha left from an earlier page would let old shapes show
// through when the page is copied with its own alpha.
int CMessageText::ClearSurface(CDirectDrawSurface* surface) {
    if (surface == nullptr) {
        return 0;
    }
    surface->Clear(0, 0, 0);
    surface->GetAlphaMap().Fill(0);
    return 1;
}

// Draws with whatever size, weight and colour the renderer holds, so callers set those first.
void CMessageText::DrawCharacter(CDirectDrawSurface* surface, const char* text, int x, int y) {
    renderer_.SetPos(x, y);
    renderer_.DrawStringAlpha(surface, text);
}

// Renders at (0, 0), which keeps the page's pixels at exactly the positions GetCellPos and
// GetRubyCharPos give; DrawReveal cuts its squares from the page by those positions.
int CMessageText::RenderPage(const SMessageLayout& layout, CDirectDrawSurface* surface, int read,
                             int clear) {
    return RenderLayout(layout, surface, 0, 0, read, clear);
}

int CMessageText::RenderLayout(const SMessageLayout& layout, CDirectDrawSurface* surface, int x,
                               int y, int read, int clear) {
    return DrawLayout(layout, surface, x, y, read, clear, true);
}

int CMessageText::RenderForBacklog(const SMessageLayout& layout, CDirectDrawSurface* surface, int x,
                                   int y, int read, int clear) {
    // In horizontal writing GetCellPos already adds the text offsets, so taking them off here
    // makes x and y the origin of the text itself. Backlog text has no outline.
    return DrawLayout(layout, surface, x - text_offset_x_, y - text_offset_y_, read, clear, false);
}

// Draws cell by cell: the outline, then the character or icon, then the readings that begin at
// that cell. With clear other than 1 the text goes over what the surface already holds.
int CMessageText::DrawLayout(const SMessageLayout& layout, CDirectDrawSurface* surface, int x,
                             int y, int read, int clear, bool outline) {
    if (!HasPixels(surface)) {
        return 0;
    }
    if (clear == 1) {
        ClearSurface(surface);
    }
    renderer_.SetMode(style_mode_);
    renderer_.SetFace(face_name_);
    const int count = CellCount(layout);
    static constexpr int kOutline[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < count; ++i) {
        const SMessageCell& cell = layout.cells[i];
        if (cell.kind == 2 || cell.kind == 3) {
            continue;
        }
        const SCellPos p = GetCellPos(layout, i);
        const int px = x + p.x;
        const int py = y + p.y;
        // Set again for each cell because DrawRuby leaves its own size behind. A single-byte
        // character is half as wide as it is high: size 24 gives 12 by 24.
        renderer_.SetSize(cell.kind == 1 ? cell.size / 2 : cell.size, cell.size);
        renderer_.SetWeight(kHeaviestWeight);
        if (outline) {
            renderer_.SetColor(0, 0, 0);
            // Four black copies, each one pixel off diagonally, go down before the coloured
            // character so that it covers their middle and leaves a rim.
            for (const auto& d : kOutline) {
                DrawCharacter(surface, cell.text, px + d[0], py + d[1]);
            }
        }
        // r, g and b lie next to each other in the cell, so a pointer to r serves as a three-byte
        // colour like read_colour_.
        const uint8_t* colour = read == 1 ? read_colour_ : &cell.r;
        if (cell.kind == 4) {
            DrawIcon(cell, surface, px, py);
        } else {
            renderer_.SetColor(colour[0], colour[1], colour[2]);
            DrawCharacter(surface, cell.text, px, py);
        }
        const int rubies = layout.ruby_count < kMaxRuby ? layout.ruby_count : kMaxRuby;
        for (int k = 0; k < rubies; ++k) {
            // A reading is drawn with its first base cell and takes that cell's colour; if that
            // cell is a line break, the loop has already passed it over.
            if (layout.ruby[k].first_cell == i) {
                DrawRuby(layout, k, surface, x, y, colour);
            }
        }
    }
    return 1;
}

void CMessageText::DrawIcon(const SMessageCell& cell, CDirectDrawSurface* surface, int x, int y) {
    char file[260];
    if (!GetIconFile(cell.icon, file, sizeof file) || file[0] == '\0') {
        return;  // a name not in the table draws nothing
    }
    CDirectDrawSurface picture;
    app_.LoadSurface(file, &picture, nullptr);
    const int width = picture.GetWidth();
    // The width is the divisor below, so an empty picture has to leave here.
    if (width <= 0 || !picture.HasPixels()) {
        return;  // the picture could not be read
    }
    // Scales by width alone, with 1024 as full size: a picture 48 wide in a cell of size 24 gives
    // 24 * 1024 / 48 = 512, half size.
    surface->ZoomAlphaBlt(x, y, &picture, cell.size * 1024 / width);
}

void CMessageText::DrawRuby(const SMessageLayout& layout, int k, CDirectDrawSurface* surface, int x,
                            int y, const uint8_t* colour) {
    const SRubyEntry& entry = layout.ruby[k];
    renderer_.SetSize(ruby_size_, ruby_size_);
    renderer_.SetColor(colour[0], colour[1], colour[2]);
    // The reading may fill its 32 bytes without a terminator, hence the bounded length.
    const int n = static_cast<int>(strnlen(entry.text, sizeof entry.text));
    for (int at = 0; at < n;) {
        const int bytes = static_cast<int>(core::CharLengthAt(
            std::string_view(entry.text, static_cast<size_t>(n)), static_cast<size_t>(at)));
        char character[3] = {entry.text[at], bytes == 2 ? entry.text[at + 1] : '\0', '\0'};
        // The position goes by byte offset, not by character count, so a double-byte character
        // moves the next one on by 10 pixels.
        const SCellPos p = GetRubyCharPos(layout, k, at);
        DrawCharacter(surface, character, x + p.x, y + p.y);
        at += bytes;
    }
}

// Needs a page rendered from the same layout with the same alignment and offsets, because the
// positions are worked out anew here. Each call also moves fading cells one step on, so the call
// rate sets the speed of the reveal.
int CMessageText::DrawReveal(SMessageLayout& layout, CDirectDrawSurface* target, int x, int y,
                             CDirectDrawSurface* page, int opacity) {
    if (target == nullptr || page == nullptr) {
        return 0;
    }
    const int count = CellCount(layout);
    for (int i = 0; i < count; ++i) {
        SMessageCell& cell = layout.cells[i];
        if (cell.fade <= 0) {
            continue;
        }
        const SCellPos p = GetCellPos(layout, i);
        if (cell.fade < kFullyShown) {
            ++cell.fade;
            // At opacity 128 a cell whose fade has just become 5 gets 5 * 128 / 255 = 2, and then
            // 2 * 255 / 10 = 51.
            const int level = opacity == 255 ? cell.fade : cell.fade * opacity / 255;
            CopySquare(target, x, y, page, p, cell.size, cell.size, level * 255 / kFullyShown,
                       false);
        } else if (opacity == 255) {
            CopySquare(target, x, y, page, p, cell.size, cell.size, 255, true);
        } else {
            CopySquare(target, x, y, page, p, cell.size, cell.size, ShownLevel(opacity), false);
        }
    }
    const int rubies = layout.ruby_count < kMaxRuby ? layout.ruby_count : kMaxRuby;
    for (int k = 0; k < rubies; ++k) {
        const SRubyEntry& entry = layout.ruby[k];
        // The ruby's own fade just switches it on; its level follows the first base cell, which
        // the loop above has already stepped.
        if (entry.fade <= 0 || entry.first_cell < 0 || entry.first_cell >= count) {
            continue;
        }
        const int fade = layout.cells[entry.first_cell].fade;
        const bool shown = fade >= kFullyShown;
        int level =
            opacity == 255 ? fade * 255 / kFullyShown : fade * 255 / kFullyShown * opacity / 255;
        // Uses the rounding of the cells, so a reading ends at the same opacity as its base text:
        // 127 for a window opacity of 128, not 128.
        if (shown && opacity != 255) {
            level = ShownLevel(opacity);
        }
        const int n = static_cast<int>(strnlen(entry.text, sizeof entry.text));
        // Squares are cut every two bytes, 10 pixels apart, whatever the character lengths, since
        // they copy finished pixels and not characters.
        for (int at = 0; at < n; at += 2) {
            CopySquare(target, x, y, page, GetRubyCharPos(layout, k, at), ruby_size_, ruby_size_,
                       level, shown && opacity == 255);
        }
    }
    return 1;
}

int CMessageText::DrawString(const char* text, CDirectDrawSurface* surface, int x, int y, int size,
                             int r, int g, int b) {
    if (!HasPixels(surface)) {
        return 0;
    }
    renderer_.SetMode(style_mode_);
    renderer_.SetFace(face_name_);
    renderer_.SetColor(r, g, b);
    renderer_.SetSize(size, size);
    // The alpha drawing is chosen when the alpha map matches the surface in both dimensions;
    // otherwise the text goes onto the colour pixels alone.
    const bool with_alpha = surface->GetAlphaMap().GetWidth() == surface->GetWidth() &&
                            surface->GetAlphaMap().GetHeight() == surface->GetHeight();
    const int length = static_cast<int>(std::strlen(text));
    int advance = 0;
    int line_offset = 0;
    for (int at = 0; at < length;) {
        const uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte == '\r') {
            // A carriage return with its line feed counts as one break.
            at += at + 1 < length && text[at + 1] == '\n' ? 2 : 1;
            line_offset += size;
            advance = 0;
            continue;
        }
        const int bytes = static_cast<int>(core::CharLengthAt(
            std::string_view(text, static_cast<size_t>(length)), static_cast<size_t>(at)));
        char character[3] = {text[at], bytes == 2 ? text[at + 1] : '\0', '\0'};
        if (vertical_) {
            // Lines become columns counted from the right edge, and x and y swap roles: width 640,
            // y 10, size 24 and the second line give 640 - 24 - 10 - 24 = 582.
            renderer_.SetPos(surface->GetWidth() - line_offset - y - size, advance + x);
        } else {
            renderer_.SetPos(x + advance, y + line_offset);
        }
        if (with_alpha) {
            renderer_.DrawStringAlpha(surface, character);
        } else {
            renderer_.DrawString(surface, character);
        }
        // Single-byte characters advance by half the size, as they do in a page.
        advance += bytes == 2 ? size : size / 2;
        at += bytes;
    }
    return 1;
}

int CMessageText::DrawPlainText(const char* text, CDirectDrawSurface* surface, int x, int y) {
    return DrawString(text, surface, x, y, font_size_, colour_[0], colour_[1], colour_[2]);
}
