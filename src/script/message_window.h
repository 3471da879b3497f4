// The records of a message window: the laid-out page (cells, ruby, links), the window's place
// on the screen and its style. Three windows, the choice window and the back log's snapshots
// all use them, and save files store them raw, so every size and offset below is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMaxCells = 400;
constexpr int kMaxLines = 20;
constexpr int kMaxRuby = 20;
constexpr int kMaxLinks = 20;
constexpr int kSpeakerNameSize = 32;
constexpr int kFrameNameSize = 32;

// One character, icon or line break of a page.
struct SMessageCell {
    char text[4];  // the character's 1 or 2 bytes, zero-terminated
    int32_t kind;  // 0 double-byte, 1 single-byte, 2 line break, 3 swallowed break, 4 icon
    int32_t size;
    int32_t x;
    int32_t y;
    uint8_t r, g, b;
    uint8_t padding;
    int32_t line;
    int32_t icon;  // row of the icon table, -1 when not found
    int32_t fade;  // 0 not shown, 1..9 fading in, 10 shown
};
static_assert(sizeof(SMessageCell) == 36);

struct SRubyEntry {
    int32_t active;
    int32_t first_cell;
    int32_t last_cell;  // inclusive
    char text[32];
    int32_t x;
    int32_t y;
    int32_t fade;
};
static_assert(sizeof(SRubyEntry) == 56);

struct STextLink {
    int32_t active;
    int32_t first_cell;
    int32_t end_cell;  // exclusive
    char name[260];
};
static_assert(sizeof(STextLink) == 272);

struct SMessageLayout {
    SMessageCell cells[kMaxCells];
    int32_t cell_count;
    float line_length;  // in characters: double-byte 1.0, single-byte 0.5
    int32_t line_heights[kMaxLines];
    int32_t line_ends[kMaxLines];
    SRubyEntry ruby[kMaxRuby];
    int32_t ruby_count;
    STextLink links[kMaxLinks];
    int32_t vertical;
    char speaker_name[kSpeakerNameSize];
    int32_t revealed_count;
};
static_assert(sizeof(float) == 4);
static_assert(offsetof(SMessageLayout, cell_count) == 14400);
static_assert(offsetof(SMessageLayout, line_length) == 14404);
static_assert(offsetof(SMessageLayout, line_heights) == 14408);
static_assert(offsetof(SMessageLayout, line_ends) == 14488);
static_assert(offsetof(SMessageLayout, ruby) == 14568);
static_assert(offsetof(SMessageLayout, ruby_count) == 15688);
static_assert(offsetof(SMessageLayout, links) == 15692);
static_assert(offsetof(SMessageLayout, vertical) == 21132);
static_assert(offsetof(SMessageLayout, speaker_name) == 21136);
static_assert(offsetof(SMessageLayout, revealed_count) == 21168);
static_assert(sizeof(SMessageLayout) == 21172);

struct SWindowStyle {
    char frame_name[kFrameNameSize];
    int32_t hidden;  // hidden by the script
    int32_t fade;    // 0..255
    uint8_t colour[3];
    uint8_t default_colour[3];
    uint8_t padding[2];
    int32_t size;
    int32_t size_copy;
    int32_t default_size;
    int32_t default_size_copy;
    int32_t text_offset_x;
    int32_t text_offset_y;
    int32_t vertical;
    int32_t alignment;  // 0 left, 1 centre, 2 right
};
static_assert(sizeof(SWindowStyle) == 80);

struct SMessageWindow {
    SMessageLayout layout;
    int32_t x;
    int32_t y;
    SWindowStyle style;
};
static_assert(offsetof(SMessageWindow, x) == 21172);
static_assert(offsetof(SMessageWindow, style) == 21180);
static_assert(offsetof(SMessageWindow, style.hidden) == 21212);
static_assert(offsetof(SMessageWindow, style.fade) == 21216);
static_assert(offsetof(SMessageWindow, style.colour) == 21220);
static_assert(offsetof(SMessageWindow, style.size) == 21228);
static_assert(offsetof(SMessageWindow, style.text_offset_x) == 21244);
static_assert(offsetof(SMessageWindow, style.vertical) == 21252);
static_assert(offsetof(SMessageWindow, style.alignment) == 21256);
static_assert(sizeof(SMessageWindow) == 21260);
