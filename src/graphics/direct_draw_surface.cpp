/*
 * Holds a picture in one of two forms: in format 0 the CDIB part has the pixels, otherwise a
 * PixelStore does, described by desc_ and pixels_. Create, LoadImage and Attach all hand a new
 * store to AdoptStore, and ReleaseSurface takes it away again. Writers open the pixels with Lock,
 * which renews the write stamp and the written area, while readers use Pixels or ReadPixels, which
 * do not; RestoreFrom relies on that difference to copy only what changed. The dirty rectangle is
 * separate and serves the presenter.
 */
#include "graphics/direct_draw_surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "graphics/pixel_convert.h"
#include "graphics/present_callback.h"
#include "graphics/surface_registry.h"
#include "platform/window_messages.h"

namespace {

// The first stamp is 1, so the initial restored_stamp_ of 0 matches no surface. Relaxed order is
// enough because only the uniqueness of the number matters, not the order of other memory
// accesses.
uint64_t NewWriteStamp() {
    static std::atomic<uint64_t> stamps{0};
    return stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

CDirectDrawSurface::CDirectDrawSurface() : write_stamp_(NewWriteStamp()) {
    SetHandlerName("CDirectDrawSurface");
}

// The registry must not keep a pointer to a dead surface: rebuilds trust it to tell which pointers
// may still be used.
CDirectDrawSurface::~CDirectDrawSurface() {
    UnregisterSurface(this);
}

void CDirectDrawSurface::AdoptStore(std::unique_ptr<graphics::PixelStore> store,
                                    uint32_t placement) {
    // Marked while desc_ still has the old size, as that is the area an earlier RestoreFrom
    // filled. The store must not be null.
    NoteWrittenEverywhere();
    surface_ = std::move(store);
    desc_ = surface_->Describe();
    format_ = desc_.format;
    // The address is kept beyond the lock, because Pixels hands it out unlocked for system memory.
    // Whatever moves the store's bytes must renew pixels_, as SwapPixels does.
    pixels_ = surface_->Lock();
    surface_->Unlock();
    placement_ = placement;
}

namespace {

// Memory stores live where the program asked; a store that cannot be made fails for its
// size or format, or for want of memory.
int StoreFailure(int width, int height, SurfaceFormat format) {
    // So 0 x 480 gives kSurfaceInvalidParams in any format, and 640 x 480 in an accepted format
    // gives kSurfaceOutOfMemory.
    return width <= 0 || height <= 0 || !graphics::IsPixelFormat(format) ? kSurfaceInvalidParams
                                                                         : kSurfaceOutOfMemory;
}

}  // namespace

int CDirectDrawSurface::Create(int width, int height, uint32_t placement, SurfaceFormat format) {
    if (format == kSurfaceFormatNone) {
        placement_ = placement;
        return CDIB::Create(width, height, 1, 24);
    }
    if (surface_) {
        return 1;
    }
    auto store = graphics::PixelStore::Make(width, height, format);
    if (!store) {
        return StoreFailure(width, height, format);
    }
    // A plane kept from before a rebuild stays as it is.
    if (GetAlphaMap().Create(width, height) == 2) {
        // Only 2 counts as failure here, while LoadImage, which destroys the plane first, accepts
        // nothing but 0. The new store is still local at this point and is freed on return.
        return kSurfaceOutOfMemory;
    }
    AdoptStore(std::move(store), placement);
    SetHasAlpha(1);
    ClearDirtyRect();
    return 0;
}

int CDirectDrawSurface::LoadImage(const char* name, uint32_t placement, SurfaceFormat format,
                                  CArcFile* reader) {
    if (format == kSurfaceFormatNone) {
        format_ = kSurfaceFormatNone;
        placement_ = placement;
        return CDIB::Read(name, reader);
    }
    if (surface_) {
        return 1;
    }
    // The picture is read into a temporary, so a file that cannot be read leaves this surface and
    // its alpha plane as they were.
    CDIB image;
    if (image.Read(name, reader) != 0) {
        return 1;
    }
    auto store = graphics::PixelStore::Make(image.GetWidth(), image.GetHeight(), format);
    if (!store) {
        return StoreFailure(image.GetWidth(), image.GetHeight(), format);
    }
    // The plane describes the picture now held, whatever was there before.
    CAlphaMap& alpha = GetAlphaMap();
    alpha.Destroy();
    if (alpha.Create(image.GetWidth(), image.GetHeight()) != 0) {
        return kSurfaceOutOfMemory;
    }
    AdoptStore(std::move(store), placement);
    // The format is resolved once for the whole picture; the lambda is then compiled for each
    // format's traits.
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        graphics::ConvertFromBgr24<F>(pixels_, desc_.pitch, image.GetBits(), image.GetStride(),
                                      desc_.width, desc_.height);
    });
    if (image.HasAlpha()) {
        SetHasAlpha(1);
        const CAlphaMap& plane = image.GetAlphaMap();
        // The plane is copied as one run without row padding: 64 x 32 is 2048 bytes.
        alpha.SetBits(plane.GetPixels(), static_cast<size_t>(plane.GetWidth()) * plane.GetHeight());
    } else {
        SetHasAlpha(0);
    }
    // Recorded only after success; a non-empty name is what makes a rebuild read the file instead
    // of making a blank surface.
    fileName_ = name;
    ClearDirtyRect();
    return 0;
}

int CDirectDrawSurface::OnMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t) {
    if (message != platform::WM_PAINT) {
        return 0;
    }
    if (format_ != kSurfaceFormatNone) {
        if (!backBuffer_) {
            return 0;
        }
        dirty_ = SurfaceRect{0, 0, GetWidth(), GetHeight()};
    }
    graphics::PresentScreen();
    return 0;
}

// Unlike Create, this replaces a store already held, which is freed. The alpha plane, file name,
// dirty rectangle and registry are not touched.
void CDirectDrawSurface::Attach(std::unique_ptr<graphics::PixelStore> store) {
    if (!store) {
        return;
    }
    AdoptStore(std::move(store), kSurfaceSystemMemory);
}

bool CDirectDrawSurface::SwapPixels(std::unique_ptr<uint8_t[]>& bytes, size_t size) {
    if (!surface_ || !surface_->SwapBytes(bytes, size)) {
        return false;
    }
    NoteWrittenEverywhere();
    // Only the address changes, since the size must match. A pointer obtained from an earlier Lock
    // now points into the caller's buffer.
    desc_.pixels = surface_->Describe().pixels;
    pixels_ = desc_.pixels;
    return true;
}

void CDirectDrawSurface::Release() {
    UnregisterSurface(this);
    if (format_ == kSurfaceFormatNone) {
        CDIB::Release();
    }
    GetAlphaMap().Destroy();
    fileName_.clear();
    ReleaseSurface();
}

void CDirectDrawSurface::ReleaseSurface() {
    // The new stamp also tells surfaces restored from this one that their copy is out of date.
    NoteWrittenEverywhere();
    surface_.reset();
    // Pixels would otherwise hand out freed memory. The size in desc_ stays, so GetWidth and
    // GetHeight still answer before the rebuild.
    pixels_ = nullptr;
    desc_.pixels = nullptr;
}

int CDirectDrawSurface::Restore() {
    return surface_ ? surface_->Restore() : 1;
}

// Counts as a write even if the caller draws nothing, so use ReadPixels for reading, or the next
// RestoreFrom copies everything.
uint8_t* CDirectDrawSurface::Lock() {
    NoteWrittenEverywhere();
    return Pixels();
}

uint8_t* CDirectDrawSurface::Pixels() {
    if (format_ == kSurfaceFormatNone) {
        return GetBits();
    }
    if (placement_ == kSurfaceSystemMemory || !surface_) {
        return pixels_;
    }
    return surface_->Lock();
}

graphics::PixelView CDirectDrawSurface::LockView() {
    graphics::PixelView view{Lock(), desc_.pitch, desc_.width, desc_.height, format_};
    if (view.pixels == nullptr) {
        Unlock();
    }
    return view;
}

bool CDirectDrawSurface::HasPixels() {
    // Pixels rather than Lock, so that asking does not count as writing.
    const bool pixels = Pixels() != nullptr;
    Unlock();
    return pixels;
}

int CDirectDrawSurface::Unlock() {
    // Must agree with what Pixels locked, so the placement, store and format must not change
    // between the two calls.
    if (placement_ == kSurfaceVideoMemory && surface_ && format_ != kSurfaceFormatNone) {
        return surface_->Unlock();
    }
    return 0;
}

// A surface with a store never sizes its CDIB part, so the size has to come from desc_ in every
// format but 0.
int CDirectDrawSurface::GetWidth() const {
    return format_ == kSurfaceFormatNone ? CDIB::GetWidth() : desc_.width;
}

int CDirectDrawSurface::GetHeight() const {
    return format_ == kSurfaceFormatNone ? CDIB::GetHeight() : desc_.height;
}

int CDirectDrawSurface::GetPitch() const {
    return format_ == kSurfaceFormatNone ? CDIB::GetStride() : desc_.pitch;
}

uint32_t CDirectDrawSurface::GetMemoryCaps() const {
    return format_ == kSurfaceFormatNone ? kSurfaceSystemMemory : placement_;
}

std::string CDirectDrawSurface::GetFileName() const {
    return format_ == kSurfaceFormatNone ? std::string(CDIB::GetFileName()) : fileName_;
}

void CDirectDrawSurface::AddDirtyRect(int left, int top, int right, int bottom) {
    // A clean rectangle is all zeros, and uniting with it would stretch the result to the origin.
    // Once dirty, (10, 10, 20, 20) and (15, 5, 40, 12) give (10, 5, 40, 20).
    if (!IsDirty()) {
        dirty_ = SurfaceRect{left, top, right, bottom};
        return;
    }
    dirty_.left = std::min(dirty_.left, left);
    dirty_.top = std::min(dirty_.top, top);
    dirty_.right = std::max(dirty_.right, right);
    dirty_.bottom = std::max(dirty_.bottom, bottom);
}

int CDirectDrawSurface::IsDirty() const {
    // Or-ing the edges cannot cancel as a sum could with -8 and 8. A rectangle without area, such
    // as (5, 5, 5, 5), still counts as dirty.
    return (dirty_.left | dirty_.top | dirty_.right | dirty_.bottom) != 0 ? 1 : 0;
}

void CDirectDrawSurface::NoteWritten(const SurfaceRect& area) {
    // On a 640 x 480 surface (-5, 10, 50, 700) becomes (0, 10, 50, 480).
    const SurfaceRect clipped{std::max(area.left, 0), std::max(area.top, 0),
                              std::min(area.right, GetWidth()), std::min(area.bottom, GetHeight())};
    write_stamp_ = NewWriteStamp();
    platform::UniteRect(written_since_restore_, clipped);
}

void CDirectDrawSurface::NoteWrittenEverywhere() {
    NoteWritten(SurfaceRect{0, 0, GetWidth(), GetHeight()});
}

int CDirectDrawSurface::RestoreFrom(CDirectDrawSurface* source) {
    if (source == nullptr) {
        return 3;
    }
    const int width = source->GetWidth();
    const int height = source->GetHeight();
    int result = 0;
    // The stored pointer is only compared, never followed: a new surface at a dead source's
    // address has another stamp. After a full copy, a 32 x 32 blit at (100, 50) leaves just (100,
    // 50, 132, 82) to copy again.
    if (source == restored_from_ && source->write_stamp_ == restored_stamp_ &&
        graphics::IsPixelFormat(format_) && width == GetWidth() && height == GetHeight()) {
        // Outside the area written since, this surface holds the source's pixels already.
        const SurfaceRect area = written_since_restore_;
        if (!area.empty()) {
            result = Blt(area.left, area.top, area.right - area.left, area.bottom - area.top,
                         source, area.left, area.top, 0);
        }
        // The partial blit covers less, but the caller must get the same dirty rectangle as from a
        // whole copy.
        AddDirtyRect(0, 0, width, height);
    } else {
        result = Blt(0, 0, width, height, source, 0, 0, 0);
    }
    // Cleared after the blit, which counts as a write into this surface itself.
    written_since_restore_ = SurfaceRect{};
    // A failed copy forgets the source, so the next call copies the whole picture.
    restored_from_ = result == 0 ? source : nullptr;
    restored_stamp_ = source->write_stamp_;
    return result;
}

int CDirectDrawSurface::FillRect(int x, int y, int w, int h, uint8_t red, uint8_t green,
                                 uint8_t blue) {
    if (format_ == kSurfaceFormatNone) {
        // The CDIB twin takes the colour as blue, green, red.
        CDIB::FillRect(x, y, w, h, blue, green, red);
        return 0;
    }
    if (!surface_) {
        return 3;
    }
    uint8_t* pixels = Lock();
    if (!pixels) {
        return 1;
    }
    BltRect r = graphics::MakeFillRect(x, y, w, h, desc_.width, desc_.height);
    if (!ClipBlt(r)) {
        Unlock();
        return 2;
    }
    // Only the clipped rectangle becomes dirty, yet Lock has already counted the whole surface as
    // written, so a later RestoreFrom copies all of it.
    AddDirtyRect(r.outDstX, r.outDstY, r.outDstX + r.outW, r.outDstY + r.outH);
    graphics::WithSurfaceFormat(format_, [&](auto traits) {
        using F = decltype(traits);
        const auto value = F::Pack(red, green, blue);
        // The first row is filled pixel by pixel and copied into the others.
        uint8_t* first =
            pixels + static_cast<ptrdiff_t>(r.outDstY) * desc_.pitch + r.outDstX * F::kBytes;
        for (int x = 0; x < r.outW; ++x) {
            F::Store(first + x * F::kBytes, value);
        }
        // Only the filled width is copied, leaving pixels beside the rectangle alone: 100 pixels
        // in 565 are 200 bytes a row.
        const size_t row_bytes = static_cast<size_t>(r.outW) * F::kBytes;
        for (int i = 1; i < r.outH; ++i) {
            std::memcpy(first + static_cast<ptrdiff_t>(i) * desc_.pitch, first, row_bytes);
        }
    });
    Unlock();
    return 0;
}

int CDirectDrawSurface::Clear(uint8_t red, uint8_t green, uint8_t blue) {
    return FillRect(0, 0, GetWidth(), GetHeight(), red, green, blue);
}

int CDirectDrawSurface::CopyFromDIB(const CDIB& image) {
    if (image.GetWidth() != GetWidth() || image.GetHeight() != GetHeight()) {
        return 1;
    }
    AddDirtyRect(0, 0, GetWidth(), GetHeight());
    uint8_t* pixels = Lock();
    // The answer 0 says that the sizes matched; without pixels on either side nothing is copied.
    if (!pixels || !image.GetBits()) {
        return 0;
    }
    // A format-0 surface is a 24-bit picture itself: the 888 conversion copies it as it is.
    const SurfaceFormat format = format_ == kSurfaceFormatNone ? kSurfaceFormat888 : format_;
    graphics::WithSurfaceFormat(format, [&](auto traits) {
        using F = decltype(traits);
        graphics::ConvertFromBgr24<F>(pixels, GetPitch(), image.GetBits(), image.GetStride(),
                                      GetWidth(), GetHeight());
    });
    Unlock();
    return 0;
}

int CDirectDrawSurface::SaveBitmap(const char* path) {
    if (format_ == kSurfaceFormatNone) {
        return SaveBmp(path);
    }
    CDIB picture;
    picture.Create(GetWidth(), GetHeight(), 1, 24);
    if (!picture.IsLoaded()) {
        return 1;
    }
    if (!pixels_) {
        return 2;
    }
    // Goes through ReadPixels, so saving does not renew this surface's write stamp.
    picture.CopyFromSurface(*this);
    picture.SaveBmp(path);
    return 0;
}

// The way back from CopyFromDIB. The picture must already have the surface's size, since nothing
// is allocated here, and a format-0 surface is read as 888 because its pixels are 24-bit already.
int CDIB::CopyFromSurface(CDirectDrawSurface& surface) {
    if (surface.GetWidth() != width_ || surface.GetHeight() != height_) {
        return 1;
    }
    const uint8_t* pixels = surface.ReadPixels();
    if (!pixels || !bits_) {
        return 0;
    }
    const SurfaceFormat format = surface.GetPixelFormat() == kSurfaceFormatNone
                                     ? kSurfaceFormat888
                                     : surface.GetPixelFormat();
    graphics::WithSurfaceFormat(format, [&](auto traits) {
        using F = decltype(traits);
        graphics::ConvertToBgr24<F>(bits_.get(), stride_, pixels, surface.GetPitch(), width_,
                                    height_);
    });
    surface.Unlock();
    return 0;
}
