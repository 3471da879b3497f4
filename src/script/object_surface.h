// The drawable picture of one layer: the loaded picture, the composed copy of its part (the
// overlay drawn on, then negaposi, mono and tint), its scale, and its eye-blink sprite. A task
// by its family, never started.
#pragma once

#include <cstdint>

#include "core/game_task.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/sprite_anime.h"
#include "script/object_records.h"

namespace script {
class FileService;
}

class CObjectSurface : public CGameTask {
  public:
    static constexpr int kMaxParts = 1;

    CObjectSurface(script::FileService& files, CSpriteAnime& sprites);
    ~CObjectSurface() override;

    // Clears, then loads the picture; the name is kept only when it loaded. 1 loaded, else 0.
    // A picture already loaded under the same name is kept, not read again.
    int Load(const char* file);
    // Clears, then a blank w x h picture with an opaque alpha plane.
    int CreateBlank(int width, int height);
    // Parts freed, pictures released, name emptied, scale 100.
    int Clear();
    int SetScale(int percent);
    int GetScale() const { return scale_; }
    // Makes room for n composed parts (at most kMaxParts).
    int AllocParts(int count);
    int GetPartCount() const { return part_count_; }
    // Composes part i from the base picture and the descriptor. 0 when i is not allocated.
    int SetPart(int index, const SObjectPart& part);
    // Loads the blink's definition and picture at offset (x, y) and gives the picture part
    // 0's effects. The definition loader's answer.
    int LoadEyeBlink(const char* file, int x, int y);
    int ClearEyeBlink();
    const SSpriteAnime& GetEyeBlink() const { return eye_blink_; }

    // The base picture or composed part i at (x, y), scaled, with opacity. 1 drawn, else 0.
    int DrawBase(CDirectDrawSurface* target, int x, int y, int opacity);
    int DrawPart(CDirectDrawSurface* target, int x, int y, int index, int opacity);
    // Whether drawing the base picture (index -1) or part `index` at (x, y) with `opacity`
    // copies an opaque pixel onto every pixel of `target`, so that nothing drawn there before
    // shows through.
    bool CopiesOverAll(CDirectDrawSurface& target, int x, int y, int index, int opacity);
    // Draws and steps the blink at (x, y) plus the eye offset; one drawn frame in a hundred
    // (core::Random() % 100 == 0) rewinds it, so a looping blink restarts at random moments.
    int DrawEyeBlink(CDirectDrawSurface* target, int x, int y);

    const char* GetFileName() const { return file_name_; }
    CDirectDrawSurface* GetBaseSurface() { return &base_; }
    CDirectDrawSurface* GetPartSurface(int index);
    // The picture's size as it is drawn (scaled).
    int GetDrawnWidth();
    int GetDrawnHeight();

  private:
    // Clear, but the loaded picture and its name stay.
    void ClearAllButPicture();
    int DrawScaled(CDirectDrawSurface* target, CDirectDrawSurface& picture, int x, int y,
                   int opacity);
    // Negaposi, mono and tint of the part, in that order, on a picture.
    void ApplyEffects(CDirectDrawSurface& picture, const SObjectPart& part);

    script::FileService& files_;
    CSpriteAnime& sprites_;
    char file_name_[kObjectNameSize] = {};
    char second_name_[kObjectNameSize] = {};
    int32_t scale_ = 100;
    int32_t parts_allocated_ = 0;
    int32_t part_count_ = 0;
    SObjectPart parts_[kMaxParts] = {};
    CDirectDrawSurface part_surfaces_[kMaxParts];
    // The eye blink; its owner words hold the eye offset.
    SSpriteAnime eye_blink_ = {};
    CDirectDrawSurface base_;
    CDirectDrawSurface sprite_image_;
};
