/*
 * Connects the running game to its task list, window input and screen. Window messages and
 * requests from outside mostly leave state behind, such as a click state, an arrow key or a
 * hidden-windows flag, for other code to act on. Drawing works from a settled scene held in dst_:
 * while nothing moves it is copied to the target, and while layer effects run or a movie is active
 * the layers are composed anew. The same drawing pass advances the layer tweens, so effects
 * progress only as the scene is drawn. The remaining methods give checked access to surfaces,
 * window styles and settings, and pass state on to the button bar.
 */
#include "script/game_main.h"

#include <cstring>

#include "core/mouse.h"
#include "core/task_list.h"
#include "graphics/draw.h"
#include "platform/window_messages.h"
#include "script/draw_message.h"
#include "script/movie_player.h"
#include "script/number_argument.h"
#include "script/object_surface.h"
#include "script/script_parser.h"
#include "script/system_buttons.h"
#include "script/variable_manager.h"
#include "script/weather_control.h"
#include "script/yes_no_box.h"

namespace {

// The bar's button that a left press over it keeps from the game.
constexpr int kBarOwnButton = 2;
// The bar keeps the scene title and this string variable's value, each in 260 bytes.
constexpr char kDateVariable[] = "DATE";
constexpr int kButtonTextSize = 260;

}  // namespace

// The services arrive as references and are kept as such, so they must outlive this object. The
// weather control and the yes/no box are handed over later and start as null, which is why their
// users test for null.
CGameMain::CGameMain(script::GameServices& app, CScriptParser& parser, CVariableManager& variables,
                     CKidokuManager& read_marks, script::SystemButtons& system_buttons,
                     script::ViewerHooks& viewers)
    : app_(app),
      parser_(parser),
      variables_(variables),
      read_marks_(read_marks),
      system_buttons_(system_buttons),
      viewers_(viewers) {
    SetName("CGameMain");
    SetHandlerName("CGameMain::【ゲームメイン】");
    SetHandler(0, &CGameMain::OnUpdate);
    SetHandler(1, &CGameMain::OnDraw);
    AttachSoundChannels();
}

CGameMain::~CGameMain() {
    DestroyZoomLayers();
    DestroyImageLayers();
    FreeScript();
}

// Running means being listed: while a screen or transition holds the task out of the list, this
// answers 0 although the game state is still there.
int CGameMain::IsRunning() const {
    return app_.GetTaskList().Contains(this);
}

// ---- task protocol

int CGameMain::OnScreenReturn() {
    // The class name is needed because this class has its own Start(script, save_file), which
    // hides the inherited one. Clearing the click state then keeps a click made before the return
    // from reaching the game.
    CGameTask::Start(kDefaultPriority);
    click_state_ = kClickNone;
    return 1;
}

int CGameMain::OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    using namespace platform;
    switch (message) {
        case WM_KEYDOWN:
            // While a question is open the arrow keys leave no trace here, though the message
            // still goes on to the base class.
            if (!IsYesNoOpen()) {
                switch (wparam) {
                    case VK_LEFT:
                        arrow_key_ = 1;
                        break;
                    case VK_RIGHT:
                        arrow_key_ = 2;
                        break;
                    case VK_UP:
                        arrow_key_ = 3;
                        break;
                    case VK_DOWN:
                        arrow_key_ = 4;
                        break;
                    default:
                        break;
                }
            }
            break;
        case WM_MOUSEMOVE:
            mouse_moved_ = 1;
            break;
        case WM_LBUTTONDOWN:
            // A press over the bar's third button (numbered from 0) belongs to the bar alone.
            if (system_buttons_.HitTestMouse() != kBarOwnButton && !IsYesNoOpen()) {
                click_state_ = kClickDown;
                CancelSkip();
                CancelAutoMode();
            }
            break;
        case WM_RBUTTONUP:
            // Skip and auto mode end even while a question is open; only the toggling of the
            // windows depends on the box. The message stops here and does not reach the base
            // class.
            CancelSkip();
            CancelAutoMode();
            if (!IsYesNoOpen()) {
                ToggleWindowsHidden();
            }
            return 1;
        default:
            break;
    }
    return CGameTask::OnMessage(window, message, wparam, lparam);
}

int CGameMain::OnDraw() {
    DrawScene(BackBuffer(), 1);
    return 0;
}

// ---- drawing

int CGameMain::DrawScene(CDirectDrawSurface* target, int movie_mode) {
    // DrawMovie answers 0 only for a movie that plays once in mode 1; the frame is then complete,
    // and neither layers nor mask hover are drawn. With a null target the movie is passed over,
    // but running effects below still advance.
    if (movie_active_ && target != nullptr && DrawMovie(target, movie_mode) == 0) {
        return 0;
    }
    if (!movie_active_ && !layer_effects_running_) {
        if (target != nullptr && target != &dst_) {
            // Only what was drawn over the scene since the last frame is copied again.
            target->RestoreFrom(&dst_);
        }
    } else {
        // The letterbox counts as running only while its bars still move, so bars left on
        // lock nothing.
        const bool letterbox_moving =
            letterbox_on_ ? letterbox_strength_ < 255 : letterbox_strength_ > 0;
        // StepLayerTweens stands first in the condition so that the tweens advance even while the
        // letterbox moves. Once both are at rest, dst_ takes the final state before the flag has
        // any effect, since later frames merely copy dst_.
        if (StepLayerTweens() == 0 && !letterbox_moving) {
            layer_effects_running_ = 0;
            ComposeLayers(&dst_);
        }
        if (target != nullptr) {
            ComposeLayers(target);
        }
    }
    if (target != nullptr) {
        int x = 0;
        int y = 0;
        GetMousePos(&x, &y);
        DrawMaskHover(target, x, y);
    }
    return 1;
}

int CGameMain::DrawMovie(CDirectDrawSurface* target, int movie_mode) {
    script::MoviePlayer& movie = app_.GetMoviePlayer();
    if (movie_mode != 1) {
        // Thumbnails show the movie's still picture with its highlight, else black.
        CDirectDrawSurface* still = movie.GetFrameSurface();
        if (still != nullptr && still->HasPixels()) {
            target->Blt(0, 0, kScreenWidth, kScreenHeight, still, 0, 0, 0);
            DrawHighlight(target, movie_.frame_name);
        } else {
            target->Clear(0, 0, 0);
        }
        return 1;
    }
    // Never null, as kMovieSurface is 2 and there are ten spare surfaces.
    CDirectDrawSurface* frame = GetSpareSurface(kMovieSurface);
    target->Blt(0, 0, kScreenWidth, kScreenHeight, &dst_, 0, 0, 0);
    movie.GrabFrame(frame, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
    target->Blt(0, 0, kScreenWidth, kScreenHeight, frame, 0, 0, 0);
    // Nothing is drawn over a movie that plays once; a looping one lies under the layers.
    return movie_.loop ? 1 : 0;
}

int CGameMain::DrawSceneTo(CDirectDrawSurface* target) {
    DrawScene(target, 1);
    DrawZoomLayers(target);
    return 1;
}

int CGameMain::DrawLetterbox(CDirectDrawSurface* target) {
    constexpr int kStep = 10;
    // Each call moves the strength by 10, so the speed follows the number of calls. From 0 the
    // bars are full after 26 calls: 25 give 250, and the next gives 260, cut to 255.
    letterbox_strength_ += letterbox_on_ ? kStep : -kStep;
    letterbox_strength_ = letterbox_strength_ < 0     ? 0
                          : letterbox_strength_ > 255 ? 255
                                                      : letterbox_strength_;
    if (letterbox_strength_ > 0) {
        // The bars belong to the 800 x 600 frame of the scene, not to the whole screen.
        const int top = letterbox_strength_ * 60 / 255;
        const int bottom = letterbox_strength_ * 152 / 255;
        target->FillRect(0, 0, 800, top, 0, 0, 0);
        target->FillRect(0, 600 - bottom, 800, bottom, 0, 0, 0);
    }
    return 1;
}

int CGameMain::SetLetterbox(int on, int instant) {
    letterbox_on_ = on;
    // An instant change puts the strength at its end value, so DrawScene does not count the bars
    // as moving. Otherwise DrawLetterbox brings it there step by step.
    if (instant == 1) {
        letterbox_strength_ = on ? 255 : 0;
    }
    return 1;
}

// ---- requests

int CGameMain::IsYesNoOpen() const {
    // Without a box no question can be open, so input is not held back.
    return yes_no_box_ != nullptr ? yes_no_box_->IsShown() : 0;
}

int CGameMain::OnClick(int kind) {
    if (IsYesNoOpen()) {
        return 0;
    }
    // With the windows hidden, a click of kind 0 only brings them back and is used up; 0 tells the
    // caller that the game did not take it.
    if (windows_hidden_ && kind == 0) {
        ToggleWindowsHidden();
        return 0;
    }
    click_state_ = kind == 1 ? kClickDown : kClick;
    return 1;
}

int CGameMain::SetRightClickState(int pressed) {
    // 3 stands for pressed and 2 for any other value, the same numbers as kClickDown and kClick.
    right_click_state_ = pressed == 1 ? 3 : 2;
    return 1;
}

int CGameMain::OnHideWindowsKey() {
    CancelSkip();
    CancelAutoMode();
    return ToggleWindowsHidden();
}

int CGameMain::ToggleWindowsHidden() {
    if (windows_hidden_) {
        SetWindowsHidden(0);
        // The first button comes back only if system_icons_ is on, so showing the windows does not
        // override that setting.
        if (system_icons_ == 1) {
            system_buttons_.SetButtonVisible(0, 1);
        }
    } else {
        SetWindowsHidden(1);
        system_buttons_.SetButtonVisible(0, 0);
    }
    return 1;
}

int CGameMain::SetWindowsHidden(int flag) {
    for (SMessageWindow& window : windows_) {
        // Windows whose style hides them keep their fade value; the others get 255 whether flag
        // hides or shows.
        if (!window.style.hidden) {
            window.style.fade = 255;
        }
    }
    windows_hidden_ = flag;
    return 1;
}

int CGameMain::ShowSystemIcons(int hide) {
    if (hide == 1) {
        system_buttons_.SetButtonVisible(0, 0);
    } else if (system_icons_ == 1) {
        system_buttons_.SetButtonVisible(0, 1);
    }
    return 1;
}

bool CGameMain::IsFirstButtonShown() const {
    return system_buttons_.GetButtonVisible(0) != 0;
}

int CGameMain::SetMasterMute(int value) {
    // Only the settings word changes here. The channels take their mute from the settings in
    // ApplySoundVolumes, which this does not call.
    settings_[SGameSettings::kMasterMute] = value;
    return 1;
}

CDirectDrawSurface* CGameMain::GetSpareSurface(int index) {
    return index >= 0 && index < kSpareSurfaces ? &spare_[index] : nullptr;
}

CDirectDrawSurface* CGameMain::GetWindowFrameSurface(int window) {
    // -1 selects the current window. The range check comes after that, so it covers
    // current_window_ too, and callers must expect null.
    if (window == -1) {
        window = current_window_;
    }
    return window >= 0 && window < kWindowCount ? &window_surfaces_.windows[window].frame : nullptr;
}

SWindowStyle* CGameMain::GetWindowStyle(int window) {
    if (window == -1) {
        window = current_window_;
    }
    return window >= 0 && window < kWindowCount ? &windows_[window].style : nullptr;
}

int CGameMain::SetWeatherVisible(int on) {
    if (weather_control_ != nullptr) {
        weather_control_->SetVisible(on);
    }
    return 1;
}

int CGameMain::SetLastSaveSlot(int page, int slot) {
    settings_[SGameSettings::kLastSavePage] = page;
    settings_[SGameSettings::kLastSaveSlot] = slot;
    return 1;
}

int CGameMain::HideSystemButtons(int flag) {
    system_buttons_.SuspendBar(flag == 1 ? 1 : 0);
    app_.GetDrawMessage().Suspend(flag == 1 ? 1 : 0);
    // The request is only raised here; a call with another flag lifts the suspensions but leaves a
    // raised request standing.
    if (flag == 1) {
        hide_system_buttons_request_ = 1;
    }
    return 1;
}

int32_t CGameMain::ResolveNumber(const char* text) const {
    return script::ResolveNumber(variables_, text);
}

int CGameMain::UpdateButtonCaption() {
    char date[kButtonTextSize] = {};
    variables_.GetString(kDateVariable, date, sizeof date);
    // One byte longer than scene_title_ and zero-filled, so the copy is terminated even if the
    // title fills all 64 bytes.
    char title[sizeof scene_title_ + 1] = {};
    std::memcpy(title, scene_title_, sizeof scene_title_);
    system_buttons_.SetInfoTexts(title, date);
    return 1;
}

SurfaceFormat CGameMain::DisplayFormat() const {
    const CDirectDrawSurface* back = BackBuffer();
    // Surfaces need a usable format even before the back buffer exists or has one; 8888 stands in
    // until then.
    return back != nullptr && back->GetPixelFormat() != kSurfaceFormatNone ? back->GetPixelFormat()
                                                                           : kSurfaceFormat8888;
}

CDirectDrawSurface* CGameMain::BackBuffer() const {
    return app_.GetDraw().GetBackBuffer();
}
