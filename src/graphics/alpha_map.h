// An 8-bit plane, one byte per pixel: the alpha channel of every picture and surface, and on
// its own the mask and rule planes of transitions, image-map choices and masked blits.
//
// Rows are exactly width bytes apart; two spare rows follow the last one (readers that look
// one row past a pixel may touch them) and are zero. The first byte is 8-byte aligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CArcFile;

class CAlphaMap {
  public:
    CAlphaMap() = default;
    virtual ~CAlphaMap();
    CAlphaMap(const CAlphaMap&) = delete;
    CAlphaMap& operator=(const CAlphaMap&) = delete;

    // 0 a plane of width x height, all zero; 1 a plane exists (kept); 2 no memory or a size
    // that is not positive.
    int Create(int width, int height);
    // As Create; row y is source row height - 1 - y of `source` (height rows of width bytes).
    int CreateFromBottomUp(int width, int height, const uint8_t* source);
    // As Create; byte (x, y) is the first (blue) byte of 3-byte pixel (x, y), rows `stride`
    // bytes apart.
    int CreateFromRGB(const uint8_t* pixels, int width, int height, int stride);
    // The blue channel of a picture file read through the picture reader (its own alpha plane
    // is not used): 1 when it cannot be read, else the result of CreateFromRGB.
    int LoadFromFile(const char* name, CArcFile* reader);

    // 0 the whole plane copied; 1 no plane; 2 length differs from width * height.
    int SetBits(const uint8_t* bytes, size_t length);
    int Fill(uint8_t value);
    // 0 done; 1 nothing left after clipping.
    int FillRect(int x, int y, int w, int h, uint8_t value);
    // Mode 0 copies, mode 1 adds with saturation at 255. 0 done; 1 other mode; 2 this plane is
    // empty; 3 the source is empty; 4 nothing left after clipping.
    int Blt(int dx, int dy, int w, int h, const CAlphaMap& source, int sx, int sy, int mode);
    int Destroy();
    // Writes the plane as a grey 24-bit BMP dump.
    void SaveBitmap(const char* path) const;

    // Row y, or null outside the plane (and for an empty plane).
    uint8_t* GetRow(int y) const { return rows_ && y >= 0 && y < height_ ? rows_[y] : nullptr; }
    uint8_t* GetPixels() const { return pixels_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    bool IsEmpty() const { return pixels_ == nullptr; }

  private:
    uint8_t* pixels_ = nullptr;
    std::unique_ptr<uint8_t*[]> rows_;
    std::unique_ptr<uint8_t[]> block_;
    int height_ = 0;
    int width_ = 0;
};
