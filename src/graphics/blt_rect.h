// The one clipping rule of every rectangle blit and fill.
#pragma once

#include <cstdint>

struct BltRect {
    // The clip step reads the first twelve fields as one rectangle in one area:
    // x, y, areaW, areaH, w, h in; startX, startY, skipX, skipY, visW, visH out.
    int dstX = 0, dstY = 0;          // where the top-left source pixel lands
    int dstAreaW = 0, dstAreaH = 0;  // size of the destination
    int srcAreaW = 0, srcAreaH = 0;  // size of the source
    int outDstX = 0, outDstY = 0;    // first destination pixel drawn
    int outSrcX = 0, outSrcY = 0;    // the source pixel that goes there
    int outW = 0, outH = 0;          // size of the part drawn
    int dstRectX = 0, dstRectY = 0, dstRectW = 0, dstRectH = 0;
    int srcRectX = 0, srcRectY = 0, srcRectW = 0, srcRectH = 0;
};

namespace graphics {

// The result of one clip step.
struct ClipSpan {
    int startX = 0, startY = 0;  // first visible position, inside the area
    int skipX = 0, skipY = 0;    // how far into the rectangle that is
    int visW = 0, visH = 0;      // visible size
};

// One clip step of rectangle (x, y, w, h) in an area of areaW x areaH: true with the span,
// false (visible size 0) when nothing is left. The position is 64-bit so that a position
// carried between areas never overflows; a visible span always fits an int.
bool ClipStep(int64_t x, int64_t y, int areaW, int areaH, int w, int h, ClipSpan& out);

// The three-step blit clip: 1 with the out fields filled, 0 when nothing is left.
int ClipBltRect(BltRect& r);

// A blit of w x h from source position (sx, sy) to destination position (dx, dy).
BltRect MakeBltRect(int dx, int dy, int dstAreaW, int dstAreaH, int sx, int sy, int srcAreaW,
                    int srcAreaH, int w, int h);
// A plain rectangle clipped against one area: the rectangle is its own source.
BltRect MakeFillRect(int x, int y, int w, int h, int areaW, int areaH);

// True when (x, y, w, h) is not empty and lies wholly inside a w_area x h_area area.
inline bool InsideArea(int x, int y, int w, int h, int w_area, int h_area) {
    return w > 0 && h > 0 && x >= 0 && y >= 0 && x <= w_area - w && y <= h_area - h;
}

}  // namespace graphics
