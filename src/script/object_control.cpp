/*
 * Changes and draws the records of image layers and zoom layers, whose pixels live in the surface
 * each record points to. An image layer keeps its effects in its part record; ApplyPart hands a
 * copy to the surface and sets part_flag, which tells DrawLayer to draw the composed part and not
 * the base picture. A zoom layer takes two passes: RenderZoomSource stretches a piece of the scene
 * into the layer's own surface, then DrawZoom copies that onto the target. Most methods answer 0
 * for a null record.
 */
#include "script/object_control.h"

#include <cstring>

#include "core/sjis_text.h"
#include "script/object_surface.h"

CObjectSurface* CObjectControl::GetSurface(SImageObject* layer) const {
    return layer != nullptr ? layer->surface : nullptr;
}

int CObjectControl::LoadImage(SImageObject* layer, const char* file) const {
    if (layer == nullptr || layer->surface == nullptr) {
        return 0;
    }
    // The surface's Load clears the rest (parts, blink, scale), keeping a picture of the same
    // name; a reset's part would only be composed to be dropped again.
    ResetRecord(layer);
    layer->surface->Load(file);
    // With its parts gone the layer has to draw from its base picture, so the flag must not still
    // point DrawLayer at part 0.
    layer->part_flag = 0;
    return 1;
}

// The part is applied last, after the surface is cleared and the record reset, so that it is made
// from the settings that survive the reset.
int CObjectControl::ResetImage(SImageObject* layer) const {
    if (layer == nullptr || layer->surface == nullptr) {
        return 0;
    }
    layer->surface->Clear();
    ResetRecord(layer);
    layer->surface->SetScale(100);
    ApplyPart(layer, layer->part, 0);
    return 1;
}

// Expects a record that is not null. Priority, fade and shake offsets are left alone.
void CObjectControl::ResetRecord(SImageObject* layer) {
    layer->used = layer->visible = layer->draw_mode = 0;
    layer->x = layer->y = 0;
    SObjectPart& part = layer->part;
    part.tint_level = part.tint_r = part.tint_g = part.tint_b = 0;
    // Reverse, mono and negaposi survive a reset; the overlay does not.
    std::memset(part.overlay, 0, sizeof part.overlay);
    part.overlay_x = part.overlay_y = 0;
}

int CObjectControl::SetVisible(SImageObject* layer, int visible) const {
    if (layer == nullptr) {
        return 0;
    }
    layer->visible = visible;
    return 1;
}

int CObjectControl::SetVisible(SZoomObject* zoom, int visible) const {
    if (zoom == nullptr) {
        return 0;
    }
    zoom->visible = visible;
    return 1;
}

int CObjectControl::SetPos(SImageObject* layer, int x, int y) const {
    if (layer == nullptr) {
        return 0;
    }
    layer->x = x;
    layer->y = y;
    return 1;
}

int CObjectControl::SetPriority(SImageObject* layer, int priority) const {
    if (layer == nullptr) {
        return 0;
    }
    layer->priority = priority;
    return 1;
}

int CObjectControl::SetScale(SImageObject* layer, int percent) const {
    if (layer == nullptr || layer->surface == nullptr) {
        return 0;
    }
    return layer->surface->SetScale(percent);
}

int CObjectControl::GetScale(const SImageObject* layer) const {
    return layer != nullptr && layer->surface != nullptr ? layer->surface->GetScale() : 0;
}

// Changes the record without passing it to the surface; a later ApplyPart does that. Values are
// cut to 8 bits, so 256 becomes 0.
int CObjectControl::SetTint(SImageObject* layer, int r, int g, int b, int level) const {
    if (layer == nullptr) {
        return 0;
    }
    layer->part.tint_r = static_cast<uint8_t>(r);
    layer->part.tint_g = static_cast<uint8_t>(g);
    layer->part.tint_b = static_cast<uint8_t>(b);
    layer->part.tint_level = static_cast<uint8_t>(level);
    return 1;
}

int CObjectControl::SetOverlay(SImageObject* layer, const char* file, int x, int y) const {
    if (layer == nullptr) {
        return 0;
    }
    core::CopyText(file, layer->part.overlay, sizeof layer->part.overlay);
    layer->part.overlay_x = x;
    layer->part.overlay_y = y;
    return ApplyPart(layer, layer->part, 0);
}

// The answer comes from ApplyPart, so 0 can also mean that nothing is left in the part and the
// layer went back to its base picture.
int CObjectControl::ClearOverlay(SImageObject* layer) const {
    if (layer == nullptr) {
        return 0;
    }
    std::memset(layer->part.overlay, 0, sizeof layer->part.overlay);
    layer->part.overlay_x = layer->part.overlay_y = 0;
    return ApplyPart(layer, layer->part, 0);
}

int CObjectControl::ApplyPart(SImageObject* layer, const SObjectPart& part, int index) const {
    if (layer == nullptr || layer->surface == nullptr) {
        return 0;
    }
    // A part without effects needs no composed picture. The 0 returned here reports that no part
    // is in use.
    if (IsEmptyPart(part)) {
        layer->part_flag = 0;
        return 0;
    }
    const SObjectPart copy = part;  // `part` may be the layer's own record
    layer->surface->AllocParts(1);
    // DrawLayer and ClearUnder use part 0, the index the calls in this class pass.
    layer->surface->SetPart(index, copy);
    layer->part_flag = 1;
    return 1;
}

int CObjectControl::LoadEyeBlink(SImageObject* layer, const char* file, int x, int y) const {
    if (layer == nullptr || layer->surface == nullptr) {
        return 0;
    }
    return layer->surface->LoadEyeBlink(file, x, y);
}

int CObjectControl::ClearEyeBlink(SImageObject* layer) const {
    if (layer == nullptr || layer->surface == nullptr) {
        return 0;
    }
    return layer->surface->ClearEyeBlink();
}

// A running fade counts as shown even when visible is 0, so a layer can still be drawn while it
// fades out.
bool CObjectControl::IsShown(const SImageObject& layer) {
    return layer.surface != nullptr && (layer.fade.active != 0 || layer.visible != 0);
}

// The shake is added at draw time and never stored in x and y: x 100 with shake_x -4 draws at 96.
// Outside a fade the layer's alpha is ignored and it draws at 255.
CObjectControl::SLayerPlacement CObjectControl::PlacementOf(const SImageObject& layer) {
    return {layer.x + layer.shake_x, layer.y + layer.shake_y,
            layer.fade.active != 0 ? layer.alpha : 255};
}

int CObjectControl::DrawLayer(SImageObject* layer, CDirectDrawSurface* target) const {
    if (layer == nullptr || !IsShown(*layer)) {
        return 0;
    }
    const SLayerPlacement at = PlacementOf(*layer);
    return layer->part_flag ? layer->surface->DrawPart(target, at.x, at.y, 0, at.opacity)
                            : layer->surface->DrawBase(target, at.x, at.y, at.opacity);
}

// Belongs before the layers are drawn. The clear is skipped when the lowest layer will overwrite
// the whole target anyway; in other cases black keeps the previous frame from showing through
// gaps.
void CObjectControl::ClearUnder(SImageObject* lowest, CDirectDrawSurface* target) const {
    if (target == nullptr) {
        return;
    }
    if (lowest != nullptr && IsShown(*lowest)) {
        const SLayerPlacement at = PlacementOf(*lowest);
        // Asks about the same picture DrawLayer will use: part 0 when the flag is set, -1 for the
        // base.
        if (lowest->surface->CopiesOverAll(*target, at.x, at.y, lowest->part_flag ? 0 : -1,
                                           at.opacity)) {
            return;
        }
    }
    target->Clear(0, 0, 0);
}

int CObjectControl::DrawEyeBlink(SImageObject* layer, CDirectDrawSurface* target) const {
    if (layer == nullptr || layer->surface == nullptr) {
        return 0;
    }
    // Adds the shake just as PlacementOf does, so the eyes move with the layer.
    return layer->surface->DrawEyeBlink(target, layer->x + layer->shake_x,
                                        layer->y + layer->shake_y);
}

// Leaves the layer in use but hidden, with empty rectangles. The surface, fade and alpha are not
// touched.
int CObjectControl::InitZoom(SZoomObject* zoom) const {
    if (zoom == nullptr) {
        return 0;
    }
    zoom->used = 1;
    zoom->visible = 0;
    zoom->dst_x = zoom->dst_y = zoom->dst_w = zoom->dst_h = 0;
    zoom->src_x = zoom->src_y = zoom->src_w = zoom->src_h = 0;
    zoom->part = {};
    return 1;
}

int CObjectControl::CreateZoom(SZoomObject* zoom) const {
    if (zoom == nullptr || zoom->surface == nullptr) {
        return 0;
    }
    // The surface has this fixed size whatever the destination rectangle, which is why
    // ClampZoomToSurface has to limit what is rendered into it.
    zoom->surface->CreateBlank(kZoomWidth, kZoomHeight);
    return InitZoom(zoom);
}

int CObjectControl::SetZoomDst(SZoomObject* zoom, int x, int y, int w, int h) const {
    if (zoom == nullptr) {
        return 0;
    }
    zoom->dst_x = x;
    zoom->dst_y = y;
    zoom->dst_w = w;
    zoom->dst_h = h;
    return 1;
}

int CObjectControl::SetZoomSrc(SZoomObject* zoom, int x, int y, int w, int h) const {
    if (zoom == nullptr) {
        return 0;
    }
    zoom->src_x = x;
    zoom->src_y = y;
    zoom->src_w = w;
    zoom->src_h = h;
    return 1;
}

// Cuts the source by the same ratio as the destination, so the zoom factor stays: a destination
// twice kZoomWidth with a source width of 300 becomes kZoomWidth and 150. The corners do not move,
// so the left and top part remains.
void CObjectControl::ClampZoomToSurface(const SZoomObject& zoom, int* dst_w, int* dst_h, int* src_w,
                                        int* src_h) {
    *dst_w = zoom.dst_w;
    *dst_h = zoom.dst_h;
    *src_w = zoom.src_w;
    *src_h = zoom.src_h;
    // A destination wider or taller than the zoom surface shows the part of the zoomed
    // scene that fits, rather than pixels left from an earlier frame.
    if (*dst_w > kZoomWidth) {
        *src_w = static_cast<int>(static_cast<int64_t>(*src_w) * kZoomWidth / *dst_w);
        *dst_w = kZoomWidth;
    }
    if (*dst_h > kZoomHeight) {
        *src_h = static_cast<int>(static_cast<int64_t>(*src_h) * kZoomHeight / *dst_h);
        *dst_h = kZoomHeight;
    }
}

int CObjectControl::RenderZoomSource(SZoomObject* zoom, CDirectDrawSurface* source) const {
    if (zoom == nullptr || zoom->surface == nullptr || source == nullptr) {
        return 0;
    }
    // A hidden zoom layer keeps its last picture, and that is what DrawZoom shows if a fade is
    // still running.
    if (!zoom->used || !zoom->visible) {
        return 1;
    }
    int dst_w, dst_h, src_w, src_h;
    ClampZoomToSurface(*zoom, &dst_w, &dst_h, &src_w, &src_h);
    CDirectDrawSurface& picture = *zoom->surface->GetBaseSurface();
    picture.StretchBlt(0, 0, dst_w, dst_h, source, zoom->src_x, zoom->src_y, src_w, src_h);
    // Zoom layers take negaposi and tint, never mono.
    if (zoom->part.negaposi) {
        picture.Negative();
    }
    if (zoom->part.tint_level != 0) {
        // The tint comes after the negative, so its colour is not inverted.
        picture.FadeRectToColor(0, 0, dst_w, dst_h, zoom->part.tint_level, zoom->part.tint_r,
                                zoom->part.tint_g, zoom->part.tint_b);
    }
    return 1;
}

// As with image layers, a running fade draws the layer even when it is hidden.
bool CObjectControl::ZoomDraws(const SZoomObject& zoom) {
    return zoom.surface != nullptr && (zoom.fade.active || (zoom.used && zoom.visible));
}

int CObjectControl::DrawZoom(SZoomObject* zoom, CDirectDrawSurface* target) const {
    if (zoom == nullptr || zoom->surface == nullptr || target == nullptr) {
        return 0;
    }
    if (!ZoomDraws(*zoom)) {
        return 1;
    }
    int dst_w, dst_h, src_w, src_h;
    // The same clamp as in RenderZoomSource, so exactly the area rendered there is copied and no
    // stale pixels beyond it.
    ClampZoomToSurface(*zoom, &dst_w, &dst_h, &src_w, &src_h);
    CDirectDrawSurface* picture = zoom->surface->GetBaseSurface();
    // The stretching is already done, so both branches copy at the rendered size; the fade branch
    // adds the layer's alpha.
    if (zoom->fade.active) {
        target->ZoomAlphaBltEx(zoom->dst_x, zoom->dst_y, picture, 0, 0, dst_w, dst_h, 1024,
                               zoom->alpha, 0);
    } else {
        target->Blt(zoom->dst_x, zoom->dst_y, dst_w, dst_h, picture, 0, 0, 0);
    }
    return 1;
}
