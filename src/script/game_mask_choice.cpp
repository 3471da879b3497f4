// The image-map choice of the game main object: up to ten slots, each answered by its key
// colour in the hit picture under the mouse and shown by its hover picture.
#include <cstring>

#include "core/mouse.h"
#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/slot_target.h"

namespace {

bool IsMaskIndex(int i) {
    return i >= 0 && i < kMaskSlots;
}

}  // namespace

int CGameMain::SetMaskHitPicture(const char* name) {
    std::memset(mask_choice_.hit_name, 0, sizeof mask_choice_.hit_name);
    if (name == nullptr || name[0] == '\0') {
        return 1;
    }
    app_.LoadDib(name, &mask_hit_picture_, nullptr);
    if (mask_hit_picture_.IsLoaded()) {
        core::CopyText(name, mask_choice_.hit_name, sizeof mask_choice_.hit_name);
    }
    return 1;
}

int CGameMain::SetMaskHover(int i, const char* picture, int x, int y) {
    if (!IsMaskIndex(i)) {
        return 0;
    }
    SSelectMaskSlot& slot = mask_choice_.slots[i];
    CDirectDrawSurface& hover = window_surfaces_.mask_hover[i];
    hover.Release();
    std::memset(slot.hover_name, 0, sizeof slot.hover_name);
    if (picture != nullptr && picture[0] != '\0') {
        app_.LoadSurface(picture, &hover, nullptr);
        if (hover.HasPixels()) {
            core::CopyText(picture, slot.hover_name, sizeof slot.hover_name);
        }
    }
    slot.hover_x = x;
    slot.hover_y = y;
    return 1;
}

int CGameMain::SetMaskSlot(int i, const char* first, const char* second, int r, int g, int b) {
    if (!IsMaskIndex(i)) {
        return 0;
    }
    ClearMaskSlot(i);
    SSelectMaskSlot& slot = mask_choice_.slots[i];
    slot.key_r = static_cast<uint8_t>(r);
    slot.key_g = static_cast<uint8_t>(g);
    slot.key_b = static_cast<uint8_t>(b);
    script::SetSlotTarget(slot, first, second);
    return 1;
}

int CGameMain::ClearMaskSlot(int i) {
    if (i == -1) {
        for (int n = 0; n < kMaskSlots; ++n) {
            ClearMaskSlot(n);
        }
        return 1;
    }
    if (!IsMaskIndex(i)) {
        return 0;
    }
    window_surfaces_.mask_hover[i].Release();
    mask_choice_.slots[i] = {};
    return 1;
}

const SSelectMaskSlot* CGameMain::GetMaskSlot(int i) const {
    return IsMaskIndex(i) ? &mask_choice_.slots[i] : nullptr;
}

void CGameMain::GetMaskPixel(int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) const {
    *r = *g = *b = 0;
    const CDIB& hit = mask_hit_picture_;
    if (!hit.IsLoaded() || x < 0 || y < 0 || x >= hit.GetWidth() || y >= hit.GetHeight()) {
        return;
    }
    // A 24-bit picture: blue, green, red.
    const uint8_t* pixel = hit.GetPixelPtr(x, y);
    *b = pixel[0];
    *g = pixel[1];
    *r = pixel[2];
}

int CGameMain::HitTestMask(int x, int y) const {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    GetMaskPixel(x, y, &r, &g, &b);
    // Cleared slots keep key black, so black areas answer the first cleared slot.
    for (int i = 0; i < kMaskSlots; ++i) {
        const SSelectMaskSlot& slot = mask_choice_.slots[i];
        if (slot.key_r == r && slot.key_g == g && slot.key_b == b) {
            return i;
        }
    }
    return -1;
}

void CGameMain::UpdateMaskChoice() {
    if (click_state_ != kClick) {
        return;
    }
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    const int hit = HitTestMask(x, y);
    if (hit < 0) {
        return;
    }
    const SSelectMaskSlot& slot = mask_choice_.slots[hit];
    // A slot without a target (a cleared one under a black area) has nothing to jump to,
    // so the choice stays open, as for a label that is not there.
    if (slot.label[0] != '\0' && JumpToTarget(slot.file, slot.label)) {
        mask_choice_.selecting = 0;
    }
}

int CGameMain::DrawMaskHover(CDirectDrawSurface* target, int mouse_x, int mouse_y) {
    if (target == nullptr || !mask_choice_.selecting) {
        return 0;
    }
    const int hit = HitTestMask(mouse_x, mouse_y);
    if (hit < 0) {
        return 1;
    }
    // A slot without a hover picture shows nothing.
    CDirectDrawSurface& hover = window_surfaces_.mask_hover[hit];
    if (hover.HasPixels()) {
        const SSelectMaskSlot& slot = mask_choice_.slots[hit];
        target->Blt(slot.hover_x, slot.hover_y, hover.GetWidth(), hover.GetHeight(), &hover, 0, 0,
                    2);
    }
    return 1;
}
