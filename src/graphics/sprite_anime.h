// Sprite animations: up to 40 rectangles cut from one image, each shown for its own number of
// ticks, looping for ever or a given number of passes, drawn with the image's alpha or as a
// lightening blit. CSpriteAnime keeps no state of its own; its operations work on a record
// and an image surface that the owner keeps.
#pragma once

#include <cstddef>
#include <cstdint>

class CDirectDrawSurface;

namespace graphics {
class SpriteFiles;
}

// The definition file's layout, little-endian: 40 frames of 28 bytes (left, top, width,
// height, two unread words, duration), the loop limit, the image name and the blend byte.
inline constexpr size_t kSpriteDefinitionSize = 1392;
inline constexpr int kSpriteFrames = 40;
inline constexpr size_t kSpriteFrameSize = 28;
inline constexpr size_t kSpriteLoopLimitOffset = 1124;
inline constexpr size_t kSpriteImageNameOffset = 1129;
inline constexpr size_t kSpriteImageNameSize = 260;
inline constexpr size_t kSpriteBlendOffset = 1389;

// Owners create records zeroed.
struct SSpriteAnime {
    int active;  // 1 whilst the animation runs and is drawn
    int tick;    // ticks already shown of the current frame
    int frame;   // current frame, 0 to 39
    int passes;  // passes counted so far
    int ownerX;  // kept for the owner
    int ownerY;
    uint8_t definition[kSpriteDefinitionSize];  // the definition file's bytes as read
    CDirectDrawSurface* image;                  // the frames' image once it loaded
};

// One frame of a definition.
struct SpriteFrame {
    int sx = 0, sy = 0, w = 0, h = 0;
    int duration = 0;  // the frame lasts duration + 1 ticks
};

class CSpriteAnime {
  public:
    explicit CSpriteAnime(graphics::SpriteFiles& files) : files_(files) {}

    // Reads the definition from the data archive and its image into `surface`. 1 when the
    // definition was read (active only when the image loaded too); 0 when it cannot be read.
    // Starts afresh: active, tick, frame and the pass count 0.
    int Load(SSpriteAnime& record, CDirectDrawSurface* surface, const char* name);
    // Draws the current frame at x, y and, with step 1, advances one tick. 1 when a frame was
    // drawn; 0 when the record is not active, has no image, or there is no destination.
    int Draw(SSpriteAnime& record, CDirectDrawSurface* destination, int x, int y, int step);
    // Advances one tick; a pass ends when the frames run past the last used slot. Always 1.
    int Step(SSpriteAnime& record);
    // Restarts the current pass from frame 0 (active unchanged). Always 1.
    int Rewind(SSpriteAnime& record);
    // Stops and empties the record and releases the surface. Always 0.
    int Clear(SSpriteAnime& record, CDirectDrawSurface* surface);

    // Frame i of the record's definition; an empty frame outside 0 to 39.
    static SpriteFrame FrameOf(const SSpriteAnime& record, int i);

  private:
    graphics::SpriteFiles& files_;
};
