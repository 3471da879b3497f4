/*
 * Loads, draws and advances sprite animations whose whole state lies in the caller's SSpriteAnime.
 * Load comes first: it copies the raw definition bytes into the record and sets active only when
 * the surface got its pixels, and Draw refuses a record without them. FrameOf and ReadInt decode
 * the fields from those bytes each time Draw or Step needs them. Draw shows the current frame
 * before it calls Step, so a tick counts only after its picture.
 */
#include "graphics/sprite_anime.h"

#include <algorithm>
#include <cstring>

#include "graphics/direct_draw_surface.h"
#include "graphics/sprite_files.h"

namespace {

// The data archive's slot.
constexpr int kDataArchive = 3;
constexpr uint8_t kBlendScreen = 1;

// Builds the value from the highest byte down, in unsigned arithmetic so that a set top bit shifts
// without overflow; the hex bytes 10 01 00 00 give 272. The caller keeps offset + 3 inside the
// definition.
int32_t ReadInt(const uint8_t* definition, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | definition[offset + static_cast<size_t>(i)];
    }
    return static_cast<int32_t>(v);
}

void Reset(SSpriteAnime& record) {
    record.active = 0;
    record.tick = 0;
    record.frame = 0;
    // A reloaded or cleared record counts its passes afresh, so it plays its loops again.
    record.passes = 0;
    std::memset(record.definition, 0, sizeof record.definition);
}

}  // namespace

SpriteFrame CSpriteAnime::FrameOf(const SSpriteAnime& record, int i) {
    SpriteFrame frame;
    if (i < 0 || i >= kSpriteFrames) {
        return frame;
    }
    const size_t at = static_cast<size_t>(i) * kSpriteFrameSize;
    frame.sx = ReadInt(record.definition, at);
    frame.sy = ReadInt(record.definition, at + 4);
    frame.w = ReadInt(record.definition, at + 8);
    frame.h = ReadInt(record.definition, at + 12);
    frame.duration = ReadInt(record.definition, at + 24);
    return frame;
}

int CSpriteAnime::Load(SSpriteAnime& record, CDirectDrawSurface* surface, const char* name) {
    Reset(record);
    record.image = nullptr;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!files_.LoadFile(name, kDataArchive, &bytes, &size)) {
        files_.FreeBuffer(&bytes);
        return 0;
    }
    // A short definition leaves the rest of the record zero.
    std::memcpy(record.definition, bytes, std::min<size_t>(size, kSpriteDefinitionSize));
    files_.FreeBuffer(&bytes);
    // The name field need not hold its terminator.
    char image_name[kSpriteImageNameSize + 1] = {};
    // The field ends at 1129 + 260 = 1389, just where the blend byte begins, so a name that fills
    // it is ended by the array's spare zero.
    std::memcpy(image_name, record.definition + kSpriteImageNameOffset, kSpriteImageNameSize);
    if (surface != nullptr) {
        files_.LoadSurface(image_name, surface, nullptr);
        // The loader answers 1 either way; the surface tells whether the picture is there.
        if (surface->HasPixels()) {
            record.image = surface;
            record.active = 1;
        }
    }
    return 1;
}

int CSpriteAnime::Draw(SSpriteAnime& record, CDirectDrawSurface* destination, int x, int y,
                       int step) {
    if (record.active != 1 || record.image == nullptr || destination == nullptr) {
        return 0;
    }
    const SpriteFrame frame = FrameOf(record, record.frame);
    if (record.definition[kSpriteBlendOffset] == kBlendScreen) {
        destination->BltScreen(x, y, frame.w, frame.h, record.image, frame.sx, frame.sy);
    } else {
        destination->Blt(x, y, frame.w, frame.h, record.image, frame.sx, frame.sy, 2);
    }
    if (step == 1) {
        Step(record);
    }
    return 1;
}

int CSpriteAnime::Step(SSpriteAnime& record) {
    // A duration of 2 holds the frame for three steps: tick goes from 0 to 1 to 2, then the third
    // call moves on.
    if (record.tick < FrameOf(record, record.frame).duration) {
        ++record.tick;
        return 1;
    }
    record.tick = 0;
    ++record.frame;
    // Running off the last slot wraps without counting a pass.
    if (record.frame < 0 || record.frame >= kSpriteFrames) {
        record.frame = 0;
    }
    // Slots with no width are passed over, so gaps between used frames cost no ticks.
    while (record.frame < kSpriteFrames && FrameOf(record, record.frame).w <= 0) {
        ++record.frame;
    }
    if (record.frame < kSpriteFrames) {
        return 1;
    }
    record.frame = 0;
    const int limit = ReadInt(record.definition, kSpriteLoopLimitOffset);
    if (limit == 0) {
        return 1;
    }
    // With a limit of 2, the first two ends raise passes to 1 and 2 and the third clears active,
    // so the frames play three times.
    if (limit > record.passes) {
        ++record.passes;
    } else {
        record.active = 0;
    }
    return 1;
}

int CSpriteAnime::Rewind(SSpriteAnime& record) {
    record.tick = 0;
    record.frame = 0;
    return 1;
}

int CSpriteAnime::Clear(SSpriteAnime& record, CDirectDrawSurface* surface) {
    Reset(record);
    record.image = nullptr;
    if (surface != nullptr) {
        surface->Release();
    }
    return 0;
}
