/*
 * Fades a question box in, waits for a choice and fades it out again, one step per draw. Window
 * messages only set flags and a tentative answer; OnDraw acts on them, through DrawFaded while the
 * box appears or disappears and through DrawStanding once it is opaque. A decision sets closing_,
 * the fade-out ends in Close, and only then does TakeAnswer hand out the result.
 */
#include "screens/yes_no_manager.h"

#include "core/hit_test.h"
#include "core/mouse.h"
#include "graphics/draw.h"
#include "platform/window_messages.h"
#include "script/game_main.h"

namespace {

constexpr int kFadeStep = 50;
constexpr int kOpaque = 255;
constexpr char kButtonSheet[] = "yesno_set.png";

constexpr const char* kPictures[CYesNoManager::kTypeCount] = {
    "game_yesno.png", "game_yesno.png",    "title_yesno.png", "title_yesno.png",
    "game_yesno.png", "load_yesno.png",    "save_yesno.png",  "overwrite_yesno.png",
    "dlg_delete.bmp", "sys_def_base1.bmp",
};

}  // namespace

CYesNoManager::CYesNoManager(script::GameServices& game) : game_(game) {
    SetName("CYesNoManager");
    SetHandlerName("CYesNoManager::【YESNOを管理】");
    SetHandler(1, &CYesNoManager::OnDraw);
}

// Button positions are offsets from the box's corner, so yes stands at 240 + 79 = 319, 297 + 64 =
// 361 on the screen. The pressed looks lie 56 rows below the normal ones in the sheet.
SYesNoLayout CYesNoManager::StandardLayout() {
    SYesNoLayout layout = {};
    layout.box = {1, 560, 154, 0, 0, 0, 0, 0, 0, 240, 297};
    layout.yes = {1, 193, 54, 0, 0, 0, 0, 0, 56, 79, 64};
    layout.no = {1, 193, 54, 200, 0, 200, 0, 200, 56, 280, 64};
    return layout;
}

const char* CYesNoManager::PictureOf(int type) {
    return type >= 0 && type < kTypeCount ? kPictures[type] : nullptr;
}

int CYesNoManager::Ask(int type) {
    if (game_.GetGameMain().GetSettings()[SGameSettings::kConfirm] == 0) {
        // shown_ is not raised, so with no box up the next TakeAnswer returns this yes.
        result_ = script::YesNoBox::kYes;
        return 1;
    }
    const char* picture = PictureOf(type);
    held_ = 0;
    // A type without a picture gets an all-zero layout: its disabled buttons ignore the mouse, but
    // the keys can still answer.
    return Open(picture != nullptr ? picture : "", picture != nullptr ? kButtonSheet : "",
                picture != nullptr ? StandardLayout() : SYesNoLayout{});
}

int CYesNoManager::Open(const char* box_picture, const char* button_sheet,
                        const SYesNoLayout& layout) {
    // A running question keeps its pictures, layout and answer, because a second request is
    // refused before anything is overwritten.
    if (game_.GetTaskList().Contains(this)) {
        return 0;
    }
    layout_ = layout;
    Start(kPriority);
    game_.LoadSurface(button_sheet, &button_sheet_, nullptr);
    game_.LoadSurface(box_picture, &box_picture_, nullptr);
    closing_ = 0;
    alpha_ = 0;
    shown_ = 1;
    // Makes the first standing draw test the pointer even when the mouse has not moved since the
    // box opened.
    moved_ = 1;
    // A new question starts without an answer, so an earlier yes cannot answer it.
    result_ = 0;
    return 1;
}

// 0 stands both for no answer and for a box still on the screen, fade-out included. Taking the
// answer clears it, so it is acted on once.
int CYesNoManager::TakeAnswer() {
    if (shown_ != 0) {
        return 0;
    }
    const int answer = result_;
    result_ = 0;
    return answer;
}

int CYesNoManager::OnDraw() {
    CDirectDrawSurface* screen = game_.GetDraw().GetBackBuffer();
    screen->FadeToColor(alpha_ / 4, 0, 0, 0);
    screen->AddDirtyRect(0, 0, screen->GetWidth(), screen->GetHeight());
    if (alpha_ < kOpaque || closing_ != 0) {
        DrawFaded(screen);
        return 1;
    }
    DrawStanding(screen);
    return 1;
}

void CYesNoManager::DrawFaded(CDirectDrawSurface* screen) {
    const SYesNoButton& box = layout_.box;
    screen->BitBltAlpha(box.x, box.y, box.width, box.height, &box_picture_, 0, 0, alpha_);
    if (button_sheet_.HasPixels()) {
        for (const SYesNoButton* b : {&layout_.yes, &layout_.no}) {
            screen->BitBltAlpha(box.x + b->x, box.y + b->y, b->width, b->height, &button_sheet_,
                                b->normal_x, b->normal_y, alpha_);
        }
    }
    // A click or key released during a fade is dropped, so it cannot decide the question once the
    // box stands.
    decide_ = 0;
    if (closing_ == 0) {
        // Alpha runs 0, 50, 100 up to 250, then is held at 255 instead of 300, which passes the
        // next draw to DrawStanding.
        alpha_ = alpha_ + kFadeStep > kOpaque ? kOpaque : alpha_ + kFadeStep;
        return;
    }
    // From 255 alpha falls to 205, 155, 105, 55 and 5; the sixth faded draw takes it to -45 and
    // closes the box.
    alpha_ -= kFadeStep;
    if (alpha_ < 0) {
        Close();
    }
}

void CYesNoManager::DrawStanding(CDirectDrawSurface* screen) {
    const SYesNoButton& box = layout_.box;
    screen->Blt(box.x, box.y, box.width, box.height, &box_picture_, 0, 0, 2);
    // The pointer is tested only after a move, so a resting mouse does not overwrite an answer
    // picked with the arrow keys.
    if (moved_ == 1) {
        result_ = 0;
        if (layout_.yes.enabled != 0 && MouseOver(layout_.yes)) {
            result_ = script::YesNoBox::kYes;
        }
        if (layout_.no.enabled != 0 && MouseOver(layout_.no)) {
            result_ = script::YesNoBox::kNo;
        }
        moved_ = 0;
    }
    // A click beside both buttons leaves result_ at 0, and the question stays open.
    if (decide_ == 1 && result_ != 0) {
        closing_ = 1;
    }
    DrawButton(screen, layout_.yes, result_ == script::YesNoBox::kYes && held_ == 1);
    DrawButton(screen, layout_.no, result_ == script::YesNoBox::kNo && held_ == 1);
    decide_ = 0;
}

void CYesNoManager::DrawButton(CDirectDrawSurface* screen, const SYesNoButton& button,
                               bool pressed) {
    const SYesNoButton& box = layout_.box;
    screen->Blt(box.x + button.x, box.y + button.y, button.width, button.height, &button_sheet_,
                pressed ? button.pressed_x : button.normal_x,
                pressed ? button.pressed_y : button.normal_y, 2);
}

bool CYesNoManager::MouseOver(const SYesNoButton& button) const {
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    const SYesNoButton& box = layout_.box;
    return core::PointInRect(x, y, box.x + button.x, box.y + button.y, button.width,
                             button.height) != 0;
}

// result_ is left alone here: clearing shown_ is what lets TakeAnswer give it out.
void CYesNoManager::Close() {
    alpha_ = 0;
    Finish();
    box_picture_.Release();
    button_sheet_.Release();
    shown_ = 0;
}

int CYesNoManager::OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                             intptr_t lparam) {
    switch (message) {
        case platform::WM_KEYDOWN:
            if (wparam == platform::VK_LEFT) {
                result_ = script::YesNoBox::kYes;
            } else if (wparam == platform::VK_RIGHT) {
                result_ = script::YesNoBox::kNo;
            }
            return 1;
        case platform::WM_KEYUP:
            if (wparam == platform::VK_RETURN) {
                decide_ = 1;
            } else if (wparam == platform::VK_ESCAPE) {
                result_ = script::YesNoBox::kNo;
                decide_ = 1;
            }
            return 1;
        case platform::WM_MOUSEMOVE:
            moved_ = 1;
            break;
        case platform::WM_LBUTTONDOWN:
            held_ = 1;
            return 1;
        case platform::WM_LBUTTONUP:
            decide_ = 1;
            held_ = 0;
            return 1;
        default:
            break;
    }
    return CGameTask::OnMessage(window, message, wparam, lparam);
}
