// The engine's image and render target: pixels in a surface format, the alpha plane of its
// CDIB part, a dirty rectangle that tells the presenter what changed, and the name of the
// file it was loaded from so that it can be rebuilt.
//
// A surface of format 0 has no pixel store and hands every operation to the twin on its CDIB
// part. Pixel (x, y) lies at pixels + y * pitch + x * bytes-per-pixel, and the pitch is
// exactly width x bytes-per-pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "graphics/dib.h"
#include "graphics/pixel_store.h"
#include "graphics/pixel_view.h"
#include "graphics/surface_format.h"

class CArcFile;

// Memory placements.
inline constexpr uint32_t kSurfaceSystemMemory = 0x800;
inline constexpr uint32_t kSurfaceVideoMemory = 0x4000;

// Failure codes of creation, with their historic values.
inline constexpr int kSurfaceOutOfMemory = static_cast<int>(0x8007000E);
inline constexpr int kSurfaceInvalidParams = static_cast<int>(0x80070057);

// One line of DrawLines: DrawLine's end points and level.
struct SSurfaceLine {
    int x1, y1, x2, y2, level;
};

class CDirectDrawSurface : public CDIB {
  public:
    CDirectDrawSurface();
    ~CDirectDrawSurface() override;

    // On WM_PAINT the back buffer marks itself wholly dirty and the screen presents at once
    // (a format-0 surface always presents); other surfaces do nothing. Always 0.
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;

    // ---- creation and release
    // An empty surface of width x height in `format`. 0 done; 1 a surface exists (kept);
    // kSurfaceOutOfMemory / kSurfaceInvalidParams when no store could be made. Format 0 makes
    // the CDIB part a 24-bit picture instead.
    int Create(int width, int height, uint32_t placement, SurfaceFormat format);
    // A surface of the picture file's size holding the picture and its alpha plane. 0 done;
    // 1 a surface exists or the file cannot be read; a creation failure code.
    int LoadImage(const char* name, uint32_t placement, SurfaceFormat format, CArcFile* reader);
    // Create in the display's format; on 0 the surface joins the registry of live surfaces
    // with a clean dirty rectangle and the answer is 0; any other result gives 1.
    int CreateCompatible(int width, int height, uint32_t placement);
    // LoadImage in system memory and the display's format; on 0 registered (with the reader,
    // through which a rebuild reads the picture again) and clean, 0; otherwise 1.
    int Load(const char* name, CArcFile* reader);
    // What Load of the picture `source` holds gives, made from `source` instead of the file:
    // its pixels, alpha plane, file name and place in the registry, with its reader. 0 done;
    // 1 when `source` holds no picture loaded in a display format (nothing changed); a
    // creation failure code.
    int LoadCopyOf(CDirectDrawSurface& source);
    // Wraps a store made elsewhere (the movie's target); the surface takes it over and
    // describes it completely: size, pitch, pixels and format are the store's own.
    void Attach(std::unique_ptr<graphics::PixelStore> store);
    // Exchanges the store's memory for `bytes` without a copy (PixelStore::SwapBytes): the
    // surface then shows the pixels `bytes` held, and `bytes` receives the ones it showed.
    // False, with nothing changed, without a store or for memory of another size.
    bool SwapPixels(std::unique_ptr<uint8_t[]>& bytes, size_t size);
    // Release, then Create or CreateCompatible; but a surface that holds a store of this
    // size, format and placement, with its alpha plane, no picture file behind it and the
    // same place in the registry keeps its store: the alpha plane is zeroed and the dirty
    // rectangle cleaned as after a creation, and the pixels are left for the caller to clear.
    int Remake(int width, int height, uint32_t placement, SurfaceFormat format);
    int RemakeCompatible(int width, int height, uint32_t placement);
    // Frees the store, the alpha plane and the name and leaves the registry; format, flags,
    // size and dirty rectangle stay, and every later lock fails until the surface is made
    // again.
    void Release() override;
    // Frees the store only (alpha plane and name kept), before a rebuild.
    void ReleaseSurface();
    // 1 without a store; otherwise 0 (memory stores are never lost).
    int Restore();

    // ---- pixel access and getters
    // First pixel, or null when there is nothing to draw into.
    uint8_t* Lock();
    // Whether there are pixels to draw into or from (a picture that failed to load has none).
    bool HasPixels();
    int Unlock();
    int GetWidth() const;
    int GetHeight() const;
    int GetPitch() const;
    SurfaceFormat GetPixelFormat() const { return format_; }
    void SetPixelFormat(SurfaceFormat format) { format_ = format; }
    uint32_t GetMemoryCaps() const;
    void SetMemoryCaps(uint32_t placement) { placement_ = placement; }
    int IsPrimary() const { return primary_; }
    void SetPrimary(int primary) { primary_ = primary; }
    int IsBackBuffer() const { return backBuffer_; }
    void SetBackBuffer(int backBuffer) { backBuffer_ = backBuffer; }
    graphics::PixelStore* GetSurface() const { return surface_.get(); }
    const SurfaceDesc* GetSurfaceDesc() const { return &desc_; }
    std::string GetFileName() const;

    // ---- copies of a whole surface
    // The pixels for reading only, or null; reading them leaves the surface's copy state
    // below alone. Unlock afterwards.
    const uint8_t* ReadPixels() { return Pixels(); }
    // Blt mode 0 of the whole of `source` to (0, 0), with the same pixels and dirty rectangle
    // as a result; when this surface already was such a copy of the same source and neither
    // was written since, only the area written into this surface since is copied again.
    // Every opening of the pixels for writing counts: the rectangle a blit drew (Blt,
    // InnerAlphaBlt, BitBltAlpha), the whole surface for Lock and every other operation.
    // Answers as Blt.
    int RestoreFrom(CDirectDrawSurface* source);

    // ---- dirty rectangle
    void AddDirtyRect(int left, int top, int right, int bottom);
    void ClearDirtyRect() { dirty_ = SurfaceRect{}; }
    int IsDirty() const;
    void GetDirtyRect(SurfaceRect* out) const { *out = dirty_; }

    // ---- fills and whole-picture copies
    // 0 done; 1 cannot be locked; 2 nothing left after clipping; 3 no store.
    int FillRect(int x, int y, int w, int h, uint8_t red, uint8_t green, uint8_t blue);
    int Clear(uint8_t red, uint8_t green, uint8_t blue);
    // Converts a 24-bit picture of the surface's size into it; 1 when the sizes differ.
    int CopyFromDIB(const CDIB& image);
    // Writes the picture as a BMP dump: 0 done; 1 no temporary picture; 2 no store.
    int SaveBitmap(const char* path);

    // ---- blits
    // The three-step clip of every rectangle blit: 1 with the out fields, 0 when nothing is left.
    static int ClipBlt(BltRect& r);
    // Mode 0 copy, 2 alpha blend through the source's alpha plane, any other colour-keyed.
    // 0 drawn (mode 2 also when the blend refused); 1 clipping left nothing, a surface cannot
    // be locked, or the two surfaces differ in format; 3 either has no store.
    int Blt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy, int mode);
    // For each of `count` cells side by side from dx, dy, each w x h and cut at this surface's
    // right edge: Blt of the cell from base at the same place (mode 0), then Blt of the cell
    // from source at sx, sy (mode 2): the new picture under a row of a pattern's cells. Where
    // every rectangle lies inside every surface and plane, all of 8888 on the MMX path, in one
    // pass over each row of pixels.
    void BltAlphaOverCells(int dx, int dy, int w, int h, int count, CDirectDrawSurface* base,
                           CDirectDrawSurface* source, int sx, int sy);
    // The alpha blend of a rectangle inside both surfaces. 0 drawn; 1 the rectangle is not
    // inside both, or the surfaces cannot be locked or differ in format; 4 the source is this
    // surface; 5 the source has no alpha plane covering the rectangle.
    int InnerAlphaBlt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy);
    // The alpha blend with an extra opacity (clamped to 0..255). 0 drawn; 1 clipping left
    // nothing, or as InnerAlphaBlt; 4 the source is this surface; 5 as InnerAlphaBlt.
    int BitBltAlpha(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy,
                    int opacity);
    // The whole source scaled by zoom / 1024 (bilinear, 16.16 steps) and blended by its
    // sampled alpha, which is also added to this surface's alpha plane. 0 drawn (and for
    // format 0, which draws nothing); 1 the scaled width is 0 or this surface cannot be
    // locked; 2 the scaled height is 0 or the source (with its alpha plane) cannot be read;
    // 3 nothing left after clipping.
    int ZoomAlphaBlt(int dx, int dy, CDirectDrawSurface* source, int zoom);
    // The source rectangle sx, sy, sw, sh (cut at the source's right and bottom edges) scaled
    // by zoom / 1024 and drawn at dx, dy under an opacity of 1 to 255: blended by the sampled
    // alpha (screen 0) or lightening (screen 1). This surface's alpha plane is left. Codes as
    // ZoomAlphaBlt; nothing and 0 in format 0 and for an opacity outside 1..255.
    int ZoomAlphaBltEx(int dx, int dy, CDirectDrawSurface* source, int sx, int sy, int sw, int sh,
                       int zoom, int opacity, int screen);
    // The source rectangle sx, sy, w, h scaled to dw x dh at dx, dy by nearest sample. 0 done;
    // 1 dw or dh below 1; 2 nothing left after clipping (also for an empty source rectangle or
    // a source of another format).
    int StretchBlt(int dx, int dy, int dw, int dh, CDirectDrawSurface* source, int sx, int sy,
                   int sw, int sh);
    // The whole source stretched to dw x dh (nearest sample, 16.16 steps) and added to this
    // surface with a ceiling per channel. 0 done; 1 this surface cannot be locked; 2 the
    // source cannot be read; 3 nothing left after clipping. The masked form leaves the pixels
    // whose mask byte is 255 (read at destination coordinates; an empty mask masks nothing).
    int StretchBltAdd(int dx, int dy, int dw, int dh, CDirectDrawSurface* source);
    int StretchBltAddMasked(int dx, int dy, int dw, int dh, CDirectDrawSurface* source,
                            const CAlphaMap& mask);
    // The source rectangle sx, sy, w, h rotated by angle (1024 steps a turn) about its centre
    // and scaled by zoom / 1024, centred at (x + w / 2, y + h / 2); nearest sample, pure green
    // left out. 0 done; 1 zoom below 4; 2 the rotated picture lies wholly outside; 3 a surface
    // cannot be locked or the source is of another format. The masked form leaves the pixels
    // whose mask byte is 255.
    int RotateZoomBlt(int x, int y, CDirectDrawSurface* source, int sx, int sy, int w, int h,
                      int angle, float zoom);
    int RotateZoomBltMasked(int x, int y, CDirectDrawSurface* source, int sx, int sy, int w, int h,
                            int angle, float zoom, const CAlphaMap& mask);
    // A line from (x1, y1) to (x2, y2), both ends included, lightened toward white by level;
    // points where this surface's alpha byte (the masked form: the mask's byte) is not 0 are
    // left. 0 (also when the line lies outside); 1 the surface cannot be locked.
    int DrawLine(int x1, int y1, int x2, int y2, int level);
    int DrawLineMasked(int x1, int y1, int x2, int y2, int level, const CAlphaMap& mask);
    // The lines in order, each as DrawLine draws it; the alpha plane's rows are looked at once
    // for all of them, a line whose rows hold only 0 reads no mask byte, and a point of another
    // line reads one only on a row that holds a byte other than 0. 0, or 1 when the surface
    // cannot be locked.
    int DrawLines(const SSurfaceLine* lines, int count);
    // The plane's bytes from sx, sy shown as grey in the rectangle x, y, w, h. 0 done (and in
    // format 0); 1 the surface cannot be locked or nothing is left after clipping.
    int DrawAlphaMapGrey(int x, int y, int w, int h, const CAlphaMap& plane, int sx, int sy);

    // ---- screen blends
    // This surface := a (read at the destination's own coordinates) mixed with b (read from
    // sx, sy) at level 0 (a) to 255 (b) over x, y, w, h, clipped against all three surfaces.
    // *out receives the rectangle drawn, all 0 when nothing was mixed (also at level 0, and at
    // 255, which hands over to a plain copy of b).
    void CrossFade(SurfaceRect* out, CDirectDrawSurface* a, int x, int y, int w, int h,
                   CDirectDrawSurface* b, int sx, int sy, int level);
    // Every pixel := a mixed with b by the map byte (0 a, 255 b). 0 done; 1 a surface cannot
    // be locked, the surfaces, the map and this surface differ in size or format, or the
    // format is none of the four.
    int MaskBlend(CDirectDrawSurface* a, CDirectDrawSurface* b, const CAlphaMap* map);
    // The same with the map made as it is mixed: make_rows(first, end) fills the map's rows
    // first to end - 1, kMaskBlendBand rows at a time from the top, and each band is mixed
    // while those rows are still in the cache. Where nothing can be mixed the whole map is
    // still made, at once.
    static constexpr int kMaskBlendBand = 16;
    using MapRowMaker = std::function<void(int first, int end)>;
    int MaskBlend(CDirectDrawSurface* a, CDirectDrawSurface* b, const CAlphaMap* map,
                  const MapRowMaker& make_rows);
    // The same through a map of blocks kMaskBlendBlock pixels square, made as it is mixed:
    // make_blocks(y, values) gives the values of the blocks whose first row is y, one a block
    // from the left, from the top down, into row y / kMaskBlendBlock of `blocks`, the block map
    // of this surface's size (graphics/mask_block_map.h; no pixel map is written). Where
    // nothing can be mixed every row of blocks is still made, at once.
    static constexpr int kMaskBlendBlock = 4;
    using BlockRowMaker = std::function<void(int y, uint8_t* values)>;
    int MaskBlendBlocks(CDirectDrawSurface* a, CDirectDrawSurface* b, CAlphaMap* blocks,
                        const BlockRowMaker& make_blocks);
    // Every pixel moved toward red, green, blue by level (a byte): 0 leaves the picture.
    // 0 done; 1 the surface cannot be locked.
    int FadeToColor(int level, uint8_t red, uint8_t green, uint8_t blue);
    // The same inside x, y, w, h; 1 also when nothing is left after clipping.
    int FadeRectToColor(int x, int y, int w, int h, int level, uint8_t red, uint8_t green,
                        uint8_t blue);
    // The colours inverted (the spare top bits stay 0); twice gives the picture back.
    void Negative();
    // Grey noise over x, y, w, h from the process-wide generator, two pixels a value; an odd
    // row's last pixel is left. 0 done (also when nothing is left); 1 cannot be locked.
    int Noise(int x, int y, int w, int h);
    // Lightens (screen mix) this surface by the source's pixels that are not pure green.
    // 0 done; 1 this surface cannot be locked; 2 the source cannot be locked or is of another
    // format; 3 nothing left after clipping.
    int BltScreen(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy);

  private:
    // The first pixel, or null; marks nothing written.
    uint8_t* Pixels();
    // The pixels are about to be written in `area` (clipped to the surface), or everywhere.
    void NoteWritten(const SurfaceRect& area);
    void NoteWrittenEverywhere();
    // The locked pixels as a view, counted as written everywhere; its pixels are null when
    // there is nothing to draw in (then the lock is already undone).
    graphics::PixelView LockView();
    // Both forms of the mask blend once the map is there: with make_rows it is made as it is
    // mixed.
    int MaskBlendMaking(CDirectDrawSurface* a, CDirectDrawSurface* b, const CAlphaMap& map,
                        const MapRowMaker* make_rows);
    // mix(this, a, b) on the three locked views; the whole surface counts as drawn when it
    // answers 0.
    using LockedMix =
        std::function<int(const graphics::PixelView& target, const graphics::PixelView& a,
                          const graphics::PixelView& b)>;
    int MixLocked(CDirectDrawSurface* a, CDirectDrawSurface* b, const LockedMix& mix);
    bool CanKeepStore(int width, int height, uint32_t placement, SurfaceFormat format,
                      bool registered);
    void KeepStore();
    // Takes a store for the surface and describes it.
    void AdoptStore(std::unique_ptr<graphics::PixelStore> store, uint32_t placement);
    // The pixels of this surface and of `source`, locked, when both can be blended or copied:
    // neither format 0, the same format, both stores there. Nothing counts as written: the
    // caller notes the rectangle it draws.
    bool LockPair(CDirectDrawSurface& source, uint8_t*& dst, uint8_t*& src);
    void UnlockPair(CDirectDrawSurface& source);
    // The alpha blend of a rectangle checked to lie inside both surfaces; byte weights from
    // the alpha with the given opacity (256 for none).
    int AlphaBlend(int dx, int dy, int w, int h, CDirectDrawSurface& source, int sx, int sy,
                   int opacity, bool withOpacity);

    std::unique_ptr<graphics::PixelStore> surface_;
    std::string fileName_;
    uint32_t placement_ = kSurfaceSystemMemory;
    uint8_t* pixels_ = nullptr;
    SurfaceDesc desc_;
    int backBuffer_ = 0;
    int primary_ = 0;
    SurfaceFormat format_ = kSurfaceFormatNone;
    SurfaceRect dirty_;
    // Written since the last RestoreFrom.
    SurfaceRect written_since_restore_;
    // A stamp unique in the process, renewed at every write: equal stamps, equal pixels.
    uint64_t write_stamp_;
    // The source of the last RestoreFrom, and its stamp then.
    const CDirectDrawSurface* restored_from_ = nullptr;
    uint64_t restored_stamp_ = 0;
};
