// The modal yes/no box: a question picture with a yes and a no button that fades in over the
// screen, takes the keyboard and the mouse, and leaves its answer for the asker to take.
#pragma once

#include <cstdint>

#include "core/game_task.h"
#include "graphics/direct_draw_surface.h"
#include "script/game_services.h"
#include "script/yes_no_box.h"

struct SYesNoButton {
    int32_t enabled;
    int32_t width;
    int32_t height;
    int32_t normal_x;
    int32_t normal_y;
    int32_t hover_x;  // kept with the record; the box never draws the hover look
    int32_t hover_y;
    int32_t pressed_x;
    int32_t pressed_y;
    int32_t x;  // the box: on the screen; the buttons: inside the box
    int32_t y;
};

struct SYesNoLayout {
    int32_t unused;
    SYesNoButton box;
    SYesNoButton yes;
    SYesNoButton spare;  // all zero
    SYesNoButton no;
};

class CYesNoManager : public CGameTask, public script::YesNoBox {
  public:
    static constexpr uint32_t kPriority = 0xb0000000;
    static constexpr int kTypeCount = 10;

    explicit CYesNoManager(script::GameServices& game);

    // Question type 0..9. With confirmations off (settings word 22 = 0) the answer is yes at
    // once and nothing is shown. 0 when a question already runs.
    int Ask(int type) override;
    // Opens the box with its pictures; 0 when it already runs. The answer starts at none.
    int Open(const char* box_picture, const char* button_sheet, const SYesNoLayout& layout);
    int IsShown() const override { return shown_; }
    int TakeAnswer() override;
    int GetResult() const { return result_; }
    int GetAlpha() const { return alpha_; }

    // The layout every question type uses.
    static SYesNoLayout StandardLayout();
    // The question picture of a type; null outside 0..9.
    static const char* PictureOf(int type);

    int OnDraw();
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;

  private:
    void DrawFaded(CDirectDrawSurface* screen);
    void DrawStanding(CDirectDrawSurface* screen);
    void DrawButton(CDirectDrawSurface* screen, const SYesNoButton& button, bool pressed);
    bool MouseOver(const SYesNoButton& button) const;
    void Close();

    script::GameServices& game_;
    int32_t shown_ = 0;
    int32_t closing_ = 0;
    int32_t decide_ = 0;
    int32_t held_ = 0;
    int32_t moved_ = 0;
    int32_t result_ = 0;
    int32_t alpha_ = 0;
    CDirectDrawSurface box_picture_;
    CDirectDrawSurface button_sheet_;
    SYesNoLayout layout_ = {};
};
