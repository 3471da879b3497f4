// The operations on layer records: loading and resetting a layer's picture, its position,
// scale and part, drawing it, and the zoom layers' rendering. Stateless; the application
// keeps the one instance. Each operation refuses a null layer with 0.
#pragma once

#include "graphics/direct_draw_surface.h"
#include "script/object_records.h"

class CObjectSurface;

class CObjectControl {
  public:
    // The size of a zoom layer's own surface.
    static constexpr int kZoomWidth = 800;
    static constexpr int kZoomHeight = 600;

    CObjectSurface* GetSurface(SImageObject* layer) const;
    int LoadImage(SImageObject* layer, const char* file) const;
    int ResetImage(SImageObject* layer) const;
    int SetVisible(SImageObject* layer, int visible) const;
    int SetVisible(SZoomObject* zoom, int visible) const;
    int SetPos(SImageObject* layer, int x, int y) const;
    int SetPriority(SImageObject* layer, int priority) const;
    int SetScale(SImageObject* layer, int percent) const;
    int GetScale(const SImageObject* layer) const;
    int SetTint(SImageObject* layer, int r, int g, int b, int level) const;
    int SetOverlay(SImageObject* layer, const char* file, int x, int y) const;
    int ClearOverlay(SImageObject* layer) const;
    // An empty part: part flag 0 and 0; otherwise part `index` is composed, part flag 1, 1.
    int ApplyPart(SImageObject* layer, const SObjectPart& part, int index) const;
    int LoadEyeBlink(SImageObject* layer, const char* file, int x, int y) const;
    int ClearEyeBlink(SImageObject* layer) const;
    // 1 when the layer drew, 0 when it is hidden or has nothing to draw.
    int DrawLayer(SImageObject* layer, CDirectDrawSurface* target) const;
    // Starts a frame on `target`: black, unless `lowest` (the first layer drawn on it, or
    // null) copies an opaque picture over all of it, which leaves the same bytes.
    void ClearUnder(SImageObject* lowest, CDirectDrawSurface* target) const;
    // Whether DrawLayer draws anything of the layer: shown or fading, with a picture.
    static bool IsShown(const SImageObject& layer);
    int DrawEyeBlink(SImageObject* layer, CDirectDrawSurface* target) const;

    int InitZoom(SZoomObject* zoom) const;
    int CreateZoom(SZoomObject* zoom) const;
    int SetZoomDst(SZoomObject* zoom, int x, int y, int w, int h) const;
    int SetZoomSrc(SZoomObject* zoom, int x, int y, int w, int h) const;
    // Stretches the zoom's source rectangle of the scene into its own surface.
    int RenderZoomSource(SZoomObject* zoom, CDirectDrawSurface* source) const;
    int DrawZoom(SZoomObject* zoom, CDirectDrawSurface* target) const;
    // Whether DrawZoom draws anything of the zoom layer.
    static bool ZoomDraws(const SZoomObject& zoom);
    // The part of a zoom surface that a destination of w x h fills: the destination clamped
    // to the surface, and the share of the source rectangle that it shows.
    static void ClampZoomToSurface(const SZoomObject& zoom, int* dst_w, int* dst_h, int* src_w,
                                   int* src_h);

  private:
    // Where and how opaquely DrawLayer draws a shown layer.
    struct SLayerPlacement {
        int x, y, opacity;
    };
    static SLayerPlacement PlacementOf(const SImageObject& layer);
    // The record's part of a reset: hidden, unused, at (0, 0), no tint and no overlay.
    static void ResetRecord(SImageObject* layer);
};
