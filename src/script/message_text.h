// The message text engine: lays Shift-JIS text out into the character cells of an
// SMessageLayout (automatic breaks with the Japanese line-breaking rules, ruby, links, inline
// icons), places every cell for horizontal or vertical writing with left, centred or right
// alignment, and renders a page into a surface with a black outline. One engine serves every
// message window, the choice window and the back log; each brings its own layout, and the
// game loads the window's style into the engine before laying out or drawing.
#pragma once

#include <cstdint>

#include "script/message_window.h"

class CDirectDrawSurface;
#include "script/game_services.h"
class CTextRenderer;

struct SIconRow {
    char name[260];
    char file[260];
};

struct SCellPos {
    int32_t x;
    int32_t y;
};

class CMessageText {
  public:
    static constexpr int kMaxIcons = 100;
    // Style mode 2 draws smoothed glyphs.
    static constexpr int kDefaultStyleMode = 2;

    CMessageText(script::FileService& app, CTextRenderer& renderer);
    ~CMessageText();
    CMessageText(const CMessageText&) = delete;
    CMessageText& operator=(const CMessageText&) = delete;

    // ---- settings (each answers 1)
    int SetColor(int r, int g, int b);
    int SetSize(int size);
    // Also turns the renderer: 270 degrees for vertical writing, else 0.
    int SetVertical(int flag);
    int SetTextOffset(int x, int y);
    int SetBox(int alignment, int width, int height);
    int SetAlign(int alignment);
    int SetFaceName(const char* name);
    // The face of that name in the renderer's horizontal list, taken from the same place of
    // the horizontal or (when vertical) the vertical list.
    int SetFontByName(const char* name);
    int FindFontIndex(const char* name) const;
    int SelectFont(int index);

    // ---- icons
    // Reads "iconlist.csv" again.
    int Init();
    int LoadIconList();
    // The first row whose name is byte for byte `name`, else -1.
    int FindIcon(const char* name) const;
    // The row's picture file into buffer (zero-filled); 0 for a row that is not loaded.
    int GetIconFile(int row, char* buffer, int size) const;
    int GetIconCount() const { return icon_count_; }

    // ---- building a layout
    int ClearLayout(SMessageLayout& layout);
    // Adds at most max_cells characters in the current size and colour; 0 when the layout
    // filled up, else 1.
    int AddText(SMessageLayout& layout, const char* text, int max_cells);
    int AddCells(SMessageLayout& layout, const char* text, int max_cells, int size, int r, int g,
                 int b);
    // The text, then a ruby entry over exactly the cells it added.
    int AddTextWithRuby(SMessageLayout& layout, const char* text, int max_cells, const char* ruby);
    int AddRuby(SMessageLayout& layout, int first, int last, const char* ruby);
    int AddIcon(SMessageLayout& layout, const char* name);
    int BeginLink(SMessageLayout& layout, int k, int cell);
    int EndLink(SMessageLayout& layout, int k, int cell);
    int SetLinkName(SMessageLayout& layout, int k, const char* name);
    const STextLink* GetLink(const SMessageLayout& layout, int k) const;
    int SetCellFade(SMessageLayout& layout, int i, int value);
    // Every cell shown; 1 when that changed the revealed count.
    int RevealAll(SMessageLayout& layout);
    int IsFullyRevealed(const SMessageLayout& layout) const;
    int Relayout(SMessageLayout& layout);
    int RelayoutAtSize(SMessageLayout& layout, int size);

    // ---- positions and hits (relative to the window's top-left)
    SCellPos GetCellPos(const SMessageLayout& layout, int i) const;
    SCellPos GetRubyCharPos(const SMessageLayout& layout, int k, int byte_offset) const;
    int GetLineOffset(const SMessageLayout& layout, int line) const;
    int HitTestLink(const SMessageLayout& layout, int mouse_x, int mouse_y, int window_x,
                    int window_y) const;

    // ---- drawing
    int RenderPage(const SMessageLayout& layout, CDirectDrawSurface* surface, int read, int clear);
    int RenderLayout(const SMessageLayout& layout, CDirectDrawSurface* surface, int x, int y,
                     int read, int clear);
    int RenderForBacklog(const SMessageLayout& layout, CDirectDrawSurface* surface, int x, int y,
                         int read, int clear);
    // Copies the shown cells of the page surface onto target at (x, y), each with its fade;
    // advances every cell that is fading in by one step.
    int DrawReveal(SMessageLayout& layout, CDirectDrawSurface* target, int x, int y,
                   CDirectDrawSurface* page, int opacity);
    int DrawString(const char* text, CDirectDrawSurface* surface, int x, int y, int size, int r,
                   int g, int b);
    int DrawPlainText(const char* text, CDirectDrawSurface* surface, int x, int y);
    int ClearSurface(CDirectDrawSurface* surface);

    // ---- the engine's state
    int GetSize() const { return font_size_; }
    int GetVertical() const { return vertical_; }
    int GetAlignment() const { return alignment_; }
    int GetBoxWidth() const { return box_width_; }
    int GetBoxHeight() const { return box_height_; }
    int GetTextOffsetX() const { return text_offset_x_; }
    int GetTextOffsetY() const { return text_offset_y_; }
    const char* GetFaceName() const { return face_name_; }
    const uint8_t* GetColor() const { return colour_; }

    // Character classes of the line-breaking rules; only a double-byte character can be one.
    static bool IsLineStartForbidden(const char* character);
    static bool IsLineEndForbidden(const char* character);
    // A cell's width: double-byte and icon cells are size wide, single-byte ones half of it.
    static int CellWidth(const SMessageCell& cell);
    // The layout's cell count inside 0..400, whatever a stored layout holds.
    static int CellCount(const SMessageLayout& layout);

  private:
    // Draws the layout's cells with or without the outline passes.
    int DrawLayout(const SMessageLayout& layout, CDirectDrawSurface* surface, int x, int y,
                   int read, int clear, bool outline);
    void DrawIcon(const SMessageCell& cell, CDirectDrawSurface* surface, int x, int y);
    void DrawRuby(const SMessageLayout& layout, int k, CDirectDrawSurface* surface, int x, int y,
                  const uint8_t* colour);
    // Draws one character at (x, y) into pixels and alpha.
    void DrawCharacter(CDirectDrawSurface* surface, const char* text, int x, int y);
    int LineHeight(const SMessageLayout& layout, int line, int fallback) const;
    int Spacing() const;

    script::FileService& app_;
    CTextRenderer& renderer_;

    int32_t style_mode_ = kDefaultStyleMode;
    int32_t text_offset_x_ = 0;
    int32_t text_offset_y_ = 0;
    int32_t line_length_ = 30;
    int32_t font_size_ = 22;
    uint8_t colour_[3] = {255, 255, 255};
    uint8_t read_colour_[3] = {0, 255, 255};
    int32_t alignment_ = 0;
    int32_t box_width_ = 800;
    int32_t box_height_ = 400;
    char face_name_[260] = {};
    int32_t vertical_ = 0;
    int32_t line_gap_on_ = 1;
    int32_t ruby_line_on_ = 1;
    int32_t line_gap_ = 4;
    int32_t ruby_size_ = 10;
    SIconRow icons_[kMaxIcons] = {};
    int32_t icon_count_ = 0;
};
