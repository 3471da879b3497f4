// The image and zoom layer tables of the game main object: creating them, their priorities
// and z order, placing by column, stepping and finishing their tweens, and drawing them.
#include <algorithm>
#include <cstring>

#include "script/event_cg_list.h"
#include "script/game_main.h"
#include "script/game_services.h"
#include "script/object_control.h"
#include "script/object_surface.h"
#include "script/script_parser.h"
#include "script/viewer_hooks.h"

namespace {

// With a most of 8, -3 gives 0, 5 stays 5 and 12 gives 8.
int ClampCount(int count, int most) {
    return count < 0 ? 0 : count > most ? most : count;
}

// The first pair component of a running tween at its end, or nothing when it is not running.
bool EndTween(STween& tween, int32_t* a, int32_t* b) {
    if (!tween.active) {
        return false;
    }
    // Cleared so that the next step does not carry on a tween whose end values have just been
    // applied.
    tween.active = 0;
    *a = tween.end_a;
    // Scale and fade tweens use one component and pass null here; a move uses both.
    if (b != nullptr) {
        *b = tween.end_b;
    }
    return true;
}

}  // namespace

const CObjectControl& CGameMain::Objects() const {
    return app_.GetObjectControl();
}

// The old layers go first, while image_layer_count_ still tells how many there are. The surfaces
// belong to image_surfaces_, so they outlive the memset of a layer and are used again by the next
// call. Starting with priority equal to index gives each layer a depth of its own.
int CGameMain::CreateImageLayers(int count) {
    DestroyImageLayers();
    image_layer_count_ = ClampCount(count, kMaxImageLayers);
    for (int i = 0; i < image_layer_count_; ++i) {
        SImageObject& layer = image_layers_[i];
        std::memset(&layer, 0, sizeof layer);
        if (!image_surfaces_[i]) {
            image_surfaces_[i] = std::make_unique<CObjectSurface>(app_, app_.GetSpriteAnime());
        }
        layer.surface = image_surfaces_[i].get();
        layer.surface->Clear();
        layer.priority = i;
    }
    ListImageObjects();
    RebuildZOrder();
    return 1;
}

// Empties the viewers' object list before filling it, while ListZoomObjects only appends. Image
// layers must therefore be created before zoom layers, or the zoom entries are lost.
void CGameMain::ListImageObjects() {
    viewers_.ClearObjects();
    for (int i = 0; i < image_layer_count_; ++i) {
        viewers_.AddObject(image_layers_[i].surface);
    }
}

int CGameMain::CreateZoomLayers(int count) {
    // The layers that stay are made blank again below, in the memory their pictures have.
    ReleaseZoomLayersFrom(std::min(zoom_layer_count_, ClampCount(count, kMaxZoomLayers)));
    // Set again here because ReleaseZoomLayersFrom leaves the count at 0. Going from 5 layers to 3
    // releases 3 and 4 and makes 0 to 2 anew; going from 2 to 3 releases none.
    zoom_layer_count_ = ClampCount(count, kMaxZoomLayers);
    const CObjectControl& objects = Objects();
    for (int i = 0; i < zoom_layer_count_; ++i) {
        SZoomObject& zoom = zoom_layers_[i];
        std::memset(&zoom, 0, sizeof zoom);
        if (!zoom_surfaces_[i]) {
            zoom_surfaces_[i] = std::make_unique<CObjectSurface>(app_, app_.GetSpriteAnime());
        }
        zoom.surface = zoom_surfaces_[i].get();
        objects.CreateZoom(&zoom);
        // By default the whole screen is shown shrunk in a box of 200 by 150 whose corner is at
        // 580, 430.
        objects.SetZoomDst(&zoom, 580, 430, 200, 150);
        objects.SetZoomSrc(&zoom, 0, 0, kScreenWidth, kScreenHeight);
    }
    ListZoomObjects();
    return 1;
}

void CGameMain::ListZoomObjects() {
    for (int i = 0; i < zoom_layer_count_; ++i) {
        viewers_.AddObject(zoom_layers_[i].surface);
    }
}

// ResetImage needs the surface pointer, so it comes before the memset that drops it. With the
// count at 0 the rebuild then sets every depth to -1.
int CGameMain::DestroyImageLayers() {
    for (int i = 0; i < image_layer_count_; ++i) {
        Objects().ResetImage(&image_layers_[i]);
        std::memset(&image_layers_[i], 0, sizeof image_layers_[i]);
    }
    image_layer_count_ = 0;
    RebuildZOrder();
    return 1;
}

int CGameMain::DestroyZoomLayers() {
    ReleaseZoomLayersFrom(0);
    return 1;
}

// Whatever first is, the count ends at 0, so a caller that keeps the lower layers has to set it
// again. Surfaces are emptied, not destroyed; zoom_surfaces_ still owns them.
void CGameMain::ReleaseZoomLayersFrom(int first) {
    for (int i = first; i < zoom_layer_count_; ++i) {
        if (zoom_layers_[i].surface != nullptr) {
            zoom_layers_[i].surface->Clear();
        }
        std::memset(&zoom_layers_[i], 0, sizeof zoom_layers_[i]);
    }
    zoom_layer_count_ = 0;
}

// The bound is the number of layers created, not the size of the array; null means there is no
// such layer.
SImageObject* CGameMain::GetImageLayer(int n) {
    return n >= 0 && n < image_layer_count_ ? &image_layers_[n] : nullptr;
}

SZoomObject* CGameMain::GetZoomLayer(int n) {
    return n >= 0 && n < zoom_layer_count_ ? &zoom_layers_[n] : nullptr;
}

// The result is -1 both for a depth outside the table and for a depth no layer holds.
int CGameMain::GetLayerAtDepth(int p) const {
    return p >= 0 && p < image_layer_count_ ? z_order_[p] : -1;
}

// Turns the priorities round into a table from depth to layer: priorities 2, 0, 1 for layers 0, 1,
// 2 give the order 1, 2, 0. If two layers shared a priority, the one with the higher index would
// take the depth and the other would not be drawn, so priorities have to stay distinct.
int CGameMain::RebuildZOrder() {
    // A priority outside the table (never given by the commands) leaves its layer undrawn
    // rather than writing past the table.
    for (int32_t& entry : z_order_) {
        entry = -1;
    }
    for (int i = 0; i < image_layer_count_; ++i) {
        const int p = image_layers_[i].priority;
        if (p >= 0 && p < image_layer_count_) {
            z_order_[p] = i;
        }
    }
    return 1;
}

// Swaps priorities so that they stay distinct. With priorities 0, 1, 2, moving layer 0 to 2 gives
// layer 2 the old 0, and the result is 2, 1, 0. A return of 0 means nothing changed, which
// includes asking for the priority the layer already has.
int CGameMain::SetLayerPriority(int layer, int priority) {
    SImageObject* target = GetImageLayer(layer);
    if (target == nullptr || priority < 0 || priority >= image_layer_count_ ||
        target->priority == priority) {
        return 0;
    }
    const CObjectControl& objects = Objects();
    for (int i = 0; i < image_layer_count_; ++i) {
        if (i != layer && image_layers_[i].priority == priority) {
            // The other layer takes the target's old priority, so this must run before the target
            // gets its new one.
            objects.SetPriority(&image_layers_[i], target->priority);
        }
    }
    objects.SetPriority(target, priority);
    RebuildZOrder();
    return 1;
}

// Centres the picture at a quarter, half or three quarters of the screen width, with its lower
// edge on the bottom of the screen. Any other anchor word returns 0 and leaves the layer where it
// was. The drawn size is used, so the picture has to be loaded before it is placed.
int CGameMain::PlaceByAnchor(int layer, const char* anchor) {
    SImageObject* target = GetImageLayer(layer);
    if (target == nullptr || target->surface == nullptr) {
        return 0;
    }
    const int width = target->surface->GetDrawnWidth();
    const int height = target->surface->GetDrawnHeight();
    int x = kScreenWidth / 2 - width / 2;
    if (CScriptParser::Equals(anchor, "左")) {
        x -= kScreenWidth / 4;
    } else if (CScriptParser::Equals(anchor, "右")) {
        x += kScreenWidth / 4;
    } else if (!CScriptParser::Equals(anchor, "中")) {
        return 0;
    }
    return Objects().SetPos(target, x, kScreenHeight - height);
}

// Moves each tween on by one step and returns the sum of the active flags left afterwards, so 0
// means that all layers have come to rest.
int CGameMain::StepLayerTweens() {
    const CObjectControl& objects = Objects();
    int running = 0;
    for (int i = 0; i < image_layer_count_; ++i) {
        SImageObject& layer = image_layers_[i];
        CMoveManager::StepInto(layer.move, &layer.x, &layer.y);
        int a = 0, b = 0;
        if (CMoveManager::StepLinear(layer.fade, &a, &b)) {
            layer.alpha = a;
        }
        if (CMoveManager::StepShake(layer.shake, &a, &b)) {
            layer.shake_x = a;
            layer.shake_y = b;
        }
        if (CMoveManager::Step(layer.scale, &a, &b)) {
            // Scale goes through SetScale, unlike the position, alpha and shake offsets, which are
            // written straight into the layer.
            objects.SetScale(&layer, a);
        }
        running += layer.move.active + layer.fade.active + layer.shake.active + layer.scale.active;
    }
    return running;
}

// Puts each running tween at its end value at once, as if it had been stepped to the finish.
int CGameMain::FinishLayerEffects() {
    const CObjectControl& objects = Objects();
    bool finished = false;
    for (int i = 0; i < image_layer_count_; ++i) {
        SImageObject& layer = image_layers_[i];
        // The |= calls EndTween whatever finished already holds; a short-circuiting || would skip
        // the remaining tweens after the first one that ended.
        finished |= EndTween(layer.move, &layer.x, &layer.y);
        int32_t scale = 0;
        if (EndTween(layer.scale, &scale, nullptr)) {
            objects.SetScale(&layer, scale);
            finished = true;
        }
        if (layer.shake.active) {
            layer.shake.active = 0;
            // A shake has no end position to jump to, so the layer returns to its unshaken place.
            layer.shake_x = layer.shake_y = 0;
            finished = true;
        }
        finished |= EndTween(layer.fade, &layer.alpha, nullptr);
    }
    // The scene is composed again only when some value changed; otherwise dst_ and
    // layer_effects_running_ are left alone.
    if (finished) {
        layer_effects_running_ = 0;
        ComposeLayers(&dst_);
    }
    return 1;
}

// Searches upward from depth 0 and skips empty depths. Null means no layer is shown, and
// ComposeLayers passes that on to ClearUnder.
SImageObject* CGameMain::LowestShownLayer() {
    for (int p = 0; p < image_layer_count_; ++p) {
        const int index = z_order_[p];
        if (index >= 0 && CObjectControl::IsShown(image_layers_[index])) {
            return &image_layers_[index];
        }
    }
    return nullptr;
}

int CGameMain::ComposeLayers(CDirectDrawSurface* target) {
    if (target == nullptr) {
        return 1;
    }
    const CObjectControl& objects = Objects();
    // The target starts black, so that layers that leave parts of the screen uncovered show
    // no pixels of an earlier frame there; a movie's frame is already under the layers.
    if (!movie_active_) {
        objects.ClearUnder(LowestShownLayer(), target);
    }
    bool drawn = false;
    // Depth 0 is drawn first, so a higher priority covers a lower one.
    for (int p = 0; p < image_layer_count_; ++p) {
        const int index = z_order_[p];
        // A layer that DrawLayer reports as not drawn does not count as the lowest, so the
        // letterbox waits for the next one. If none is drawn, there are no bars.
        if (index < 0 || !objects.DrawLayer(&image_layers_[index], target)) {
            continue;
        }
        if (!drawn) {
            DrawLetterbox(target);  // the bars lie above the lowest drawn layer only
            drawn = true;
        }
    }
    return 1;
}

// Goes by layer index and not by depth, unlike ComposeLayers.
int CGameMain::DrawLayerAnimations(CDirectDrawSurface* target) {
    for (int i = 0; i < image_layer_count_; ++i) {
        Objects().DrawEyeBlink(&image_layers_[i], target);
    }
    return 1;
}

// Each zoom is drawn before its tweens are stepped, so the starting values get a frame on screen
// and the stepped ones show at the next call.
int CGameMain::DrawZoomLayers(CDirectDrawSurface* target) {
    const CObjectControl& objects = Objects();
    for (int i = 0; i < zoom_layer_count_; ++i) {
        SZoomObject& zoom = zoom_layers_[i];
        objects.RenderZoomSource(&zoom, &dst_);
        objects.DrawZoom(&zoom, target);
        CMoveManager::StepInto(zoom.dst_pos, &zoom.dst_x, &zoom.dst_y);
        CMoveManager::StepInto(zoom.src_pos, &zoom.src_x, &zoom.src_y);
        CMoveManager::StepInto(zoom.dst_size, &zoom.dst_w, &zoom.dst_h);
        CMoveManager::StepInto(zoom.src_size, &zoom.src_w, &zoom.src_h);
        int a = 0, b = 0;
        if (CMoveManager::StepLinear(zoom.fade, &a, &b)) {
            zoom.alpha = a;
        }
    }
    return 1;
}

// Layers whose picture has no row in the highlight table add nothing here.
int CGameMain::DrawAllHighlights(CDirectDrawSurface* target) {
    for (int i = 0; i < image_layer_count_; ++i) {
        if (image_layers_[i].surface != nullptr) {
            DrawHighlight(target, image_layers_[i].surface->GetFileName());
        }
    }
    return 1;
}

// True as soon as one zoom layer draws or one layer's picture has a highlight row. The overlay
// name is fetched only because FindHighlight needs a buffer; it is not used.
bool CGameMain::DrawsOverTheScene() const {
    for (int i = 0; i < zoom_layer_count_; ++i) {
        if (CObjectControl::ZoomDraws(zoom_layers_[i])) {
            return true;
        }
    }
    char overlay[kRecordNameSize];
    for (int i = 0; i < image_layer_count_; ++i) {
        const CObjectSurface* picture = image_layers_[i].surface;
        if (picture != nullptr && FindHighlight(picture->GetFileName(), overlay, sizeof overlay)) {
            return true;
        }
    }
    return false;
}

void CGameMain::MarkCgSeen(const char* picture) {
    const int n = app_.GetEventCgList().IndexOf(picture);
    if (n >= 0 && n < CEventCgList::kMaxNames) {
        // One bit for each picture, eight to a byte: number 13 sets bit 5 of byte 1, which is the
        // value 32. The shift binds tighter than the |, so bits already set are kept.
        cg_seen_[n / 8] = static_cast<uint8_t>(cg_seen_[n / 8] | 1 << (n % 8));
    }
}
