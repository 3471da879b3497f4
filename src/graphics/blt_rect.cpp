/*
 * Works out which part of a blit survives the bounds of both its source and its destination.
 * ClipStep cuts one rectangle against one area, an axis at a time; ClipBltRect runs it on the
 * source, on the destination, and then on one visible part against the other. Its out fields are
 * written only when all three steps leave something.
 */
#include "graphics/blt_rect.h"

#include <cstdint>

namespace graphics {
namespace {

// One axis of a clip step; all sums in 64 bits.
void ClipAxis(int64_t pos, int64_t area, int64_t len, int& start, int& skip, int& vis) {
    int64_t visible = len;
    if (pos < 0) {
        start = 0;
        // ClipStep has already made sure that pos + len is above 0, so -pos is below len and fits
        // an int.
        skip = static_cast<int>(-pos);
        visible = pos + len;
    } else {
        start = static_cast<int>(pos);
        skip = 0;
    }
    // Tested apart from the branch above, since a rectangle can overhang both ends: pos -3, len
    // 10, area 5 gives 7, then 7 - 2 = 5.
    if (pos + len > area) {
        visible -= pos + len - area;
    }
    vis = static_cast<int>(visible);
}

}  // namespace

bool ClipStep(int64_t x, int64_t y, int areaW, int areaH, int w, int h, ClipSpan& out) {
    if (w <= 0 || h <= 0 || areaW <= 0 || areaH <= 0 || x >= areaW || y >= areaH || x + w - 1 < 0 ||
        y + h - 1 < 0) {
        out.visW = 0;
        out.visH = 0;
        return false;
    }
    ClipAxis(x, areaW, w, out.startX, out.skipX, out.visW);
    ClipAxis(y, areaH, h, out.startY, out.skipY, out.visH);
    return true;
}

int ClipBltRect(BltRect& r) {
    ClipSpan a, b, c;
    if (!ClipStep(r.srcRectX, r.srcRectY, r.srcAreaW, r.srcAreaH, r.srcRectW, r.srcRectH, a)) {
        return 0;
    }
    if (!ClipStep(r.dstRectX, r.dstRectY, r.dstAreaW, r.dstAreaH, r.dstRectW, r.dstRectH, b)) {
        return 0;
    }
    // The visible source part carried into destination coordinates relative to B's part.
    const int64_t cx = int64_t{a.startX} + r.dstX - r.srcRectX - b.startX;
    const int64_t cy = int64_t{a.startY} + r.dstY - r.srcRectY - b.startY;
    if (!ClipStep(cx, cy, b.visW, b.visH, a.visW, a.visH, c)) {
        return 0;
    }
    r.outDstX = b.startX + c.startX;
    r.outDstY = b.startY + c.startY;
    // With dstX -3, srcRectX 2, both widths 10, destination 5 wide and source 8 wide, cx is -3 and
    // 3 pixels stay: outDstX 0, outSrcX 2 + 0 + 3 = 5.
    r.outSrcX = static_cast<int>(int64_t{r.srcRectX} + r.outDstX - r.dstX);
    r.outSrcY = static_cast<int>(int64_t{r.srcRectY} + r.outDstY - r.dstY);
    r.outW = c.visW;
    r.outH = c.visH;
    return 1;
}

BltRect MakeBltRect(int dx, int dy, int dstAreaW, int dstAreaH, int sx, int sy, int srcAreaW,
                    int srcAreaH, int w, int h) {
    BltRect r;
    r.dstX = dx;
    r.dstY = dy;
    r.dstAreaW = dstAreaW;
    r.dstAreaH = dstAreaH;
    r.srcAreaW = srcAreaW;
    r.srcAreaH = srcAreaH;
    r.dstRectX = dx;
    r.dstRectY = dy;
    r.dstRectW = w;
    r.dstRectH = h;
    r.srcRectX = sx;
    r.srcRectY = sy;
    r.srcRectW = w;
    r.srcRectH = h;
    return r;
}

BltRect MakeFillRect(int x, int y, int w, int h, int areaW, int areaH) {
    return MakeBltRect(x, y, areaW, areaH, 0, 0, w, h, w, h);
}

}  // namespace graphics
