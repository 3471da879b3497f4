// The engine's picture in main memory: 24-bit, top-down, rows padded to a multiple of 4
// bytes, with an alpha plane and the name of the file it came from.
//
// It is the only reader of picture files (PNG, 24-bit BMP with an optional alpha plane behind
// its rows, 32-bit BMP) and writes plain 24-bit BMP dumps. A surface of format 0 works on its
// CDIB part through the twins of the surface operations declared at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/message_handler.h"
#include "graphics/alpha_map.h"
#include "graphics/blt_rect.h"
#include "graphics/pixel_view.h"

class CArcFile;
class CDirectDrawSurface;

// Results of the readers.
enum DibResult : int {
    kDibOk = 0,
    kDibNoStore = 1,      // the pixel store cannot be made, or the file cannot be read
    kDibBadBmp = 3,       // a BMP of another depth, or one whose parts lie outside its data
    kDibLoaded = 4,       // a picture is already loaded (kept)
    kDibNotPng = 5,       // the PNG signature does not match
    kDibNoPngReader = 6,  // the decoder's read structure cannot be made
    kDibNoPngInfo = 7,    // its info structure cannot be made
    kDibDamagedPng = 8,   // the decoder stopped midway (truncated or damaged data)
};

class CDIB : public CMessageHandler {
  public:
    CDIB();
    ~CDIB() override;

    // Reads a named file from the archive reader, or from the work folder when it is null;
    // PNG or BMP by the name (DibResult codes).
    int Read(const char* name, CArcFile* reader);

    // Nothing here paints a window: the screen is presented by the display. Always 0.
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;
    // Decodes a picture held in memory: isBmp 1 for BMP, 0 for PNG (DibResult codes).
    virtual int ReadFromMemory(const uint8_t* data, size_t size, int isBmp);
    // An empty picture, all pixels and the alpha plane zero; always 0 (nothing changes when a
    // picture is loaded; the picture stays unloaded when no store can be made).
    int Create(int width, int height, int planes, int bits);
    virtual void Release();
    // Writes the BMP dump; 0 (also when the file cannot be created, which is logged).
    int SaveBmp(const char* path) const;
    // Copies a surface of the same size into the picture; 1 when the sizes differ.
    int CopyFromSurface(CDirectDrawSurface& surface);

    // True when the name's extension begins with ".png" in any case.
    static bool IsPngName(const char* name);

    uint8_t* GetBits() const { return bits_.get(); }
    const char* GetFileName() const { return fileName_; }
    int HasAlpha() const { return hasAlpha_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetStride() const { return stride_; }
    int GetImageBytes() const { return imageBytes_; }
    int IsLoaded() const { return loaded_; }
    // Address of pixel (x, y); null outside the picture.
    uint8_t* GetPixelPtr(int x, int y) const;
    CAlphaMap& GetAlphaMap() { return alpha_; }
    const CAlphaMap& GetAlphaMap() const { return alpha_; }

    // One clip step on the first twelve fields of a BltRect: 1 with its out fields, 0 when
    // nothing is left.
    static int ClipRect(BltRect& r);
    // Clips a line to the inclusive rectangle: 0 wholly inside (unchanged), 1 clipped, -1
    // wholly outside.
    static int ClipLine(int& x1, int& y1, int& x2, int& y2, int left, int top, int right,
                        int bottom);
    // Moves pixel (x, y) toward white by `level`, unless the picture's alpha plane (or the
    // given mask) holds 255 there.
    void BlendPixel(int x, int y, uint8_t level);
    void BlendPixelMasked(int x, int y, uint8_t level, const CAlphaMap& mask);

    // Twins of the surface operations, on the 24-bit picture.
    // Blt: 0 drawn; 1 nothing left after clipping; 4 the source is this picture.
    int Blt(int dx, int dy, int w, int h, const CDIB& source, int sx, int sy, int mode);
    // The rectangle lies inside both pictures. 0 drawn; 4 the source is this picture; 5 the
    // source has no alpha plane covering the rectangle.
    int InnerAlphaBlt(int dx, int dy, int w, int h, const CDIB& source, int sx, int sy);
    // Fills the clipped rectangle with blue, green, red; 0, or 2 when nothing is left.
    int FillRect(int x, int y, int w, int h, uint8_t blue, uint8_t green, uint8_t red);
    // The screen blends, stretches, zoom, rotation and lines, with the surface operations'
    // arguments and results.
    void CrossFade(SurfaceRect* out, const CDIB& a, int x, int y, int w, int h, const CDIB& b,
                   int sx, int sy, int level);
    int MaskBlend(const CDIB& a, const CDIB& b, const CAlphaMap* map);
    int FadeToColor(int level, uint8_t red, uint8_t green, uint8_t blue);
    int FadeRectToColor(int x, int y, int w, int h, int level, uint8_t red, uint8_t green,
                        uint8_t blue);
    void Negative();
    int BltScreen(int dx, int dy, int w, int h, const CDIB& source, int sx, int sy);
    int StretchBlt(int dx, int dy, int dw, int dh, const CDIB& source, int sx, int sy, int sw,
                   int sh);
    int StretchBltAdd(int dx, int dy, int dw, int dh, const CDIB& source);
    int ZoomAlphaBlt(int dx, int dy, const CDIB& source, int zoom);
    int RotateZoomBlt(int x, int y, const CDIB& source, int sx, int sy, int w, int h, int angle,
                      float zoom);
    int RotateZoomBltMasked(int x, int y, const CDIB& source, int sx, int sy, int w, int h,
                            int angle, float zoom, const CAlphaMap& mask);
    int DrawLine(int x1, int y1, int x2, int y2, int level);
    int DrawLineMasked(int x1, int y1, int x2, int y2, int level, const CAlphaMap& mask);

    // The picture's pixels as an 888 view; null pixels when nothing is loaded.
    graphics::PixelView PictureView() const;

  protected:
    // Makes a zeroed store and a zero alpha plane of width x height; false when either cannot
    // be made (the picture then stays unloaded).
    bool MakeStore(int width, int height);
    // Keeps the name, cut to the 255 bytes of the field on a character boundary.
    void SetFileName(const char* name);
    void SetHasAlpha(int hasAlpha) { hasAlpha_ = hasAlpha; }

  private:
    int ReadPng(const uint8_t* data, size_t size);
    int ReadBmp(const uint8_t* data, size_t size);

    std::unique_ptr<uint8_t[]> bits_;
    int hasAlpha_ = 0;
    CAlphaMap alpha_;
    int stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    char fileName_[256] = {};
    int imageBytes_ = 0;
    int loaded_ = 0;
};
