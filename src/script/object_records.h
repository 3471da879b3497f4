// The records of the image and zoom layers: an animated value pair (STween), the part and
// colour effects of a layer (SObjectPart), and the layers themselves. The part and the save
// records below are stored raw in save files, so their sizes and offsets are fixed.
#pragma once

#include <cstddef>
#include <cstdint>

class CObjectSurface;

constexpr int kObjectNameSize = 260;
constexpr int kMaxImageLayers = 10;
constexpr int kMaxZoomLayers = 5;

// Easings of the move, scale and zoom tweens; the script writes "+" and "-".
constexpr int32_t kEaseLinear = 0;
constexpr int32_t kEaseIn = 1;
constexpr int32_t kEaseOut = 2;

// Shake modes.
constexpr int32_t kShakeRandom = 0;
constexpr int32_t kShakeSine = 1;

struct STween {
    int32_t start_a, start_b;
    int32_t end_a, end_b;
    double phase_a, phase_b;            // shake only
    double phase_step_a, phase_step_b;  // shake only
    int32_t counter;
    int32_t frames;
    int32_t active;
    int32_t easing_a, easing_b;
    int32_t shake_mode;
};
static_assert(sizeof(STween) == 72);

struct SObjectPart {
    uint8_t tint_level;
    uint8_t tint_r, tint_g, tint_b;
    int32_t reverse;
    int32_t mono;
    int32_t negaposi;
    char overlay[kObjectNameSize];
    int32_t overlay_x, overlay_y;
};
static_assert(sizeof(SObjectPart) == 284);
static_assert(offsetof(SObjectPart, overlay) == 16);

// Nothing to compose: no tint, no flag, no overlay.
bool IsEmptyPart(const SObjectPart& part);

struct SImageObject {
    int32_t used;
    int32_t visible;
    int32_t part_flag;  // 1: draw the composed part copy
    int32_t x, y;
    int32_t shake_x, shake_y;
    int32_t alpha;      // 0..255, applies only whilst a fade runs
    int32_t priority;   // 0..count - 1, unique
    int32_t draw_mode;  // always 0
    CObjectSurface* surface;
    SObjectPart part;
    STween move;   // a, b = x, y
    STween fade;   // a = alpha
    STween shake;  // a, b = amplitudes
    STween scale;  // a = percent
};

struct SZoomObject {
    int32_t used;
    int32_t visible;
    int32_t reserved;  // always 0, carried by save files
    int32_t dst_x, dst_y, dst_w, dst_h;
    int32_t src_x, src_y, src_w, src_h;
    int32_t alpha;
    CObjectSurface* surface;
    SObjectPart part;
    STween src_pos;
    STween dst_pos;
    STween src_size;
    STween dst_size;
    STween fade;
};

// A layer as a save file stores it.
struct SImageLayerRecord {
    char picture[kObjectNameSize];
    char second_name[kObjectNameSize];  // always empty
    int32_t scale;
    SObjectPart part;
    int32_t part_flag;
    int32_t visible;
    int32_t used;
    int32_t draw_mode;
    int32_t x, y;
    int32_t priority;
};
static_assert(sizeof(SImageLayerRecord) == 836);
static_assert(offsetof(SImageLayerRecord, part) == 524);

struct SZoomLayerRecord {
    SObjectPart part;
    int32_t reserved;
    int32_t visible;
    int32_t used;
    int32_t dst_x, dst_y, dst_w, dst_h;
    int32_t src_x, src_y, src_w, src_h;
};
static_assert(sizeof(SZoomLayerRecord) == 328);
