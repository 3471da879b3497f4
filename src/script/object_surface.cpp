/*
 * Holds a layer's loaded picture and derives from it a composed copy with overlay and colour
 * effects. A load or a blank comes first, then AllocParts, then SetPart, because a new picture
 * drops the parts and the scale, and SetPart refuses an index without room. An eye blink takes on
 * the effects of part 0 only while it loads, so it comes last. Both picture draws end in
 * DrawScaled, which picks the blit from the opacity, the scale and the alpha of the loaded
 * picture.
 */
#include "script/object_surface.h"

#include <cstring>

#include "core/random.h"
#include "core/sjis_text.h"
#include "graphics/grey_scale.h"
#include "script/game_services.h"

CObjectSurface::CObjectSurface(script::FileService& files, CSpriteAnime& sprites)
    : files_(files), sprites_(sprites) {
    SetName("CObjectSurface");
    SetHandlerName("CObjectSurface::【オブジェクトサーフェイスクラス】");
}

CObjectSurface::~CObjectSurface() {
    Clear();
}

int CObjectSurface::Load(const char* file) {
    // The picture is only ever read from its file, so the same name gives the same pixels:
    // it is kept rather than decoded again.
    if (file != nullptr && file_name_[0] != '\0' && base_.HasPixels() &&
        std::strncmp(file, file_name_, sizeof file_name_) == 0) {
        // Parts, blink and scale go back to their defaults here too, so a caller sees the same
        // state as after a real load.
        ClearAllButPicture();
        return 1;
    }
    Clear();
    files_.LoadSurface(file, &base_, nullptr);
    // Success is judged by the pixels. The name is copied only afterwards, so after a failure it
    // stays empty and the next call tries the file again.
    if (!base_.HasPixels()) {
        return 0;
    }
    core::CopyText(file, file_name_, sizeof file_name_);
    return 1;
}

int CObjectSurface::CreateBlank(int width, int height) {
    ClearAllButPicture();
    // With the old name left in place, a later Load of that file would match it and keep the blank
    // pixels.
    std::memset(file_name_, 0, sizeof file_name_);
    if (base_.RemakeCompatible(width, height, kSurfaceSystemMemory) != 0) {
        return 0;
    }
    base_.Clear(0, 0, 0);
    base_.GetAlphaMap().Create(width, height);
    base_.GetAlphaMap().Fill(255);
    return 1;
}

int CObjectSurface::Clear() {
    ClearAllButPicture();
    base_.Release();
    std::memset(file_name_, 0, sizeof file_name_);
    return 1;
}

void CObjectSurface::ClearAllButPicture() {
    for (CDirectDrawSurface& part : part_surfaces_) {
        part.Release();
    }
    std::memset(parts_, 0, sizeof parts_);
    parts_allocated_ = part_count_ = 0;
    ClearEyeBlink();
    std::memset(second_name_, 0, sizeof second_name_);
    scale_ = 100;
}

int CObjectSurface::SetScale(int percent) {
    scale_ = percent < 0 ? 0 : percent;  // a negative rate would mirror the zoom's arithmetic
    return 1;
}

int CObjectSurface::AllocParts(int count) {
    // With kMaxParts at 1, a count of 3 becomes 1 and a count of -2 becomes 0.
    part_count_ = count < 0 ? 0 : count > kMaxParts ? kMaxParts : count;
    parts_allocated_ = part_count_ > 0 ? 1 : 0;
    return 1;
}

CDirectDrawSurface* CObjectSurface::GetPartSurface(int index) {
    return index >= 0 && index < part_count_ ? &part_surfaces_[index] : nullptr;
}

int CObjectSurface::SetPart(int index, const SObjectPart& part) {
    CDirectDrawSurface* copy = GetPartSurface(index);
    if (copy == nullptr) {
        return 0;
    }
    // The descriptor is stored even when there is no picture to compose, since LoadEyeBlink reads
    // its effects from here.
    parts_[index] = part;
    const int width = base_.GetWidth();
    const int height = base_.GetHeight();
    if (!base_.HasPixels()) {
        copy->Release();
        return 1;
    }
    // A copy of the right size is reused; only a change of size makes a new surface.
    if (!copy->HasPixels() || copy->GetWidth() != width || copy->GetHeight() != height) {
        copy->Release();
        copy->CreateCompatible(width, height, kSurfaceSystemMemory);
    }
    // Each composition starts again from the untouched base, colour and alpha, so the effects of
    // an earlier part do not add up.
    copy->Blt(0, 0, width, height, &base_, 0, 0, 0);
    copy->GetAlphaMap().Blt(0, 0, width, height, base_.GetAlphaMap(), 0, 0, 0);
    // The overlay goes on before the effects, so it is inverted, greyed and tinted together with
    // the picture.
    if (part.overlay[0] != '\0') {
        CDirectDrawSurface overlay;
        files_.LoadSurface(part.overlay, &overlay, nullptr);
        copy->Blt(part.overlay_x, part.overlay_y, overlay.GetWidth(), overlay.GetHeight(), &overlay,
                  0, 0, 2);
    }
    ApplyEffects(*copy, part);
    return 1;
}

void CObjectSurface::ApplyEffects(CDirectDrawSurface& picture, const SObjectPart& part) {
    if (part.negaposi) {
        picture.Negative();
    }
    if (part.mono) {
        core::GreyScale(picture);
    }
    // The tint comes last: greying after it would take its colour away again.
    if (part.tint_level != 0) {
        picture.FadeToColor(part.tint_level, part.tint_r, part.tint_g, part.tint_b);
    }
}

int CObjectSurface::LoadEyeBlink(const char* file, int x, int y) {
    ClearEyeBlink();
    // ClearEyeBlink zeroes the whole record, so the offset must be written after it.
    eye_blink_.ownerX = x;
    eye_blink_.ownerY = y;
    const int loaded = sprites_.Load(eye_blink_, &sprite_image_, file);
    if (parts_allocated_ && sprite_image_.HasPixels()) {
        ApplyEffects(sprite_image_, parts_[0]);
    }
    return loaded;
}

int CObjectSurface::ClearEyeBlink() {
    sprites_.Clear(eye_blink_, &sprite_image_);
    eye_blink_ = {};
    return 1;
}

int CObjectSurface::DrawEyeBlink(CDirectDrawSurface* target, int x, int y) {
    // A blink that does not draw returns before a random number is taken.
    if (!sprites_.Draw(eye_blink_, target, x + eye_blink_.ownerX, y + eye_blink_.ownerY, 1)) {
        return 0;
    }
    if (core::Random() % 100 == 0) {
        sprites_.Rewind(eye_blink_);
    }
    return 1;
}

int CObjectSurface::GetDrawnWidth() {
    // The division rounds down: 75 pixels at 50 percent are drawn 37 wide.
    return base_.GetWidth() * scale_ / 100;
}

int CObjectSurface::GetDrawnHeight() {
    return base_.GetHeight() * scale_ / 100;
}

int CObjectSurface::DrawBase(CDirectDrawSurface* target, int x, int y, int opacity) {
    return DrawScaled(target, base_, x, y, opacity);
}

int CObjectSurface::DrawPart(CDirectDrawSurface* target, int x, int y, int index, int opacity) {
    CDirectDrawSurface* part = GetPartSurface(index);
    return part != nullptr ? DrawScaled(target, *part, x, y, opacity) : 0;
}

// This must follow the plain copy branch of DrawScaled; a change to one needs the same change in
// the other.
bool CObjectSurface::CopiesOverAll(CDirectDrawSurface& target, int x, int y, int index,
                                   int opacity) {
    CDirectDrawSurface* picture = index < 0 ? &base_ : GetPartSurface(index);
    // DrawScaled's plain copy: full opacity, unscaled, a picture without alpha, and a copy
    // Blt makes (one pixel format on both sides).
    if (picture == nullptr || opacity < 255 || scale_ != 100 || base_.HasAlpha() != 0 ||
        !graphics::IsPixelFormat(target.GetPixelFormat()) ||
        picture->GetPixelFormat() != target.GetPixelFormat() || !picture->HasPixels() ||
        !target.HasPixels()) {
        return false;
    }
    // An 820 wide picture at x = -10 ends at 810 and covers an 800 wide target; at x = -30 it ends
    // at 790 and leaves a strip.
    return x <= 0 && y <= 0 && x + picture->GetWidth() >= target.GetWidth() &&
           y + picture->GetHeight() >= target.GetHeight();
}

int CObjectSurface::DrawScaled(CDirectDrawSurface* target, CDirectDrawSurface& picture, int x,
                               int y, int opacity) {
    if (target == nullptr || scale_ == 0 || !picture.HasPixels()) {
        return 0;
    }
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    // Whether the layer's own picture carries alpha decides, for the part copy too.
    const bool alpha = base_.HasAlpha() != 0;
    // The zoom blits take a fixed-point rate in which 1024 is full size: 50 percent gives 512, 33
    // percent gives 337.
    const int zoom = scale_ * 1024 / 100;
    if (opacity < 255) {
        target->ZoomAlphaBltEx(x, y, &picture, 0, 0, width, height, zoom, opacity, 0);
    } else if (scale_ == 100) {
        target->Blt(x, y, width, height, &picture, 0, 0, alpha ? 2 : 0);
    } else if (alpha) {
        target->ZoomAlphaBlt(x, y, &picture, zoom);
    } else {
        target->StretchBlt(x, y, width * scale_ / 100, height * scale_ / 100, &picture, 0, 0, width,
                           height);
    }
    return 1;
}
