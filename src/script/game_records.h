// The plain records of a running game that the game main object keeps: choices, the
// image-map choice, the tarot slots, the script's record of each sound channel, the weather,
// the movie, the back log and the highlight table. Save files store several of them raw, so
// their sizes and offsets are fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/message_window.h"

constexpr int kChoiceSlots = 5;
constexpr int kMaskSlots = 10;
constexpr int kTarotSlots = 6;
constexpr int kSoundChannels = 18;
constexpr int kBacklogEntries = 100;
constexpr int kBacklogVoices = 14;  // voice channels 4..17
constexpr int kHighlightRows = 300;
constexpr int kCgSeenBytes = 126;
constexpr int kRecordNameSize = 32;

struct SChoiceSlot {
    int32_t enabled;
    int32_t read;
    int32_t choice_number;  // ordinal of its "<SltAdd" tag, the key of its read mark
    char text[64];
    char file[kRecordNameSize];  // empty: the label is in the current script
    char label[64];
    int32_t character_value;
};
static_assert(sizeof(SChoiceSlot) == 176);

struct SChoiceBlock {
    int32_t choosing;
    int32_t hovered;  // -1 none
    SChoiceSlot slots[kChoiceSlots];
};
static_assert(sizeof(SChoiceBlock) == 888);

// Stored in save files after the image-map block, not beside the slots.
struct SChoiceLayout {
    int32_t button_layout;  // 1 four buttons in a cross, else a list
    int32_t fly_out_finished;
    int32_t fly_out_counter;
};
static_assert(sizeof(SChoiceLayout) == 12);

struct SSelectMaskSlot {
    char hover_name[kRecordNameSize];
    int32_t hover_x;
    int32_t hover_y;
    uint8_t key_r, key_g, key_b;
    uint8_t padding;
    char file[kRecordNameSize];
    char label[64];
};
static_assert(sizeof(SSelectMaskSlot) == 140);
static_assert(offsetof(SSelectMaskSlot, file) == 44);

struct SMaskChoiceBlock {
    char hit_name[kRecordNameSize];
    SSelectMaskSlot slots[kMaskSlots];
    int32_t selecting;
};
static_assert(sizeof(SMaskChoiceBlock) == 1436);

struct STarotSlot {
    int32_t value;
    char text[kRecordNameSize];
    char file[kRecordNameSize];
    char label[64];
    int32_t kind;  // the slot number the script gave, 0..6
};
static_assert(sizeof(STarotSlot) == 136);

// The script's record of one script sound channel.
struct SSoundSlot {
    char file[kRecordNameSize];  // empty: nothing loaded
    int32_t playing;
    int32_t paused;
    int32_t loop;
    int32_t mute;
    int32_t stopping_with_fade;
    int32_t loop_position;  // milliseconds
    int32_t script_volume;  // hundredths of a decibel
    int32_t pan;
};
static_assert(sizeof(SSoundSlot) == 64);

struct SWeatherEffect {
    int32_t on;
    int32_t pow;
    int32_t speed;
    int32_t angle;
    int32_t rand;
};

struct SWeatherSettings {
    SWeatherEffect rain;
    SWeatherEffect snow;
    SWeatherEffect leaves;
};
static_assert(sizeof(SWeatherSettings) == 60);

struct SMovieRecord {
    int32_t loop;
    int32_t paused;
    char path[kRecordNameSize];
    char frame_name[kRecordNameSize];
};
static_assert(sizeof(SMovieRecord) == 72);

struct SBacklog {
    SMessageWindow windows[kBacklogEntries];
    char voices[kBacklogEntries][kBacklogVoices][kRecordNameSize];
    int32_t count;          // entries shown, 0..99
    int32_t ring_position;  // the slot the next push fills
};
static_assert(offsetof(SBacklog, voices) == kBacklogEntries * sizeof(SMessageWindow));
static_assert(sizeof(SBacklog) == 2170808);

struct SHighlightRow {
    char picture[kRecordNameSize];
    char overlay[kRecordNameSize];
};

struct SHighlightTable {
    int32_t row_count;
    SHighlightRow rows[kHighlightRows];
};
