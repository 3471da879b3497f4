// CGameApp: mouse buttons, the wheel and keys into input slots, the key table's actions on
// release, and the window-management messages the application answers itself.
#include "app/game_app.h"
#include "core/input_slots.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "script/game_main.h"

int CGameApp::OnMessage(WindowHandle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    using namespace platform;
    switch (message) {
        case WM_ACTIVATEAPP:
            if (wparam == 0) {
                // The window request of losing the display: a window, once and for good, so
                // that a desktop of the game's size does not switch back to full screen and
                // the screen's own deactivation finds a window already.
                GetDraw().LeaveFullscreen();
                game_main_->GetSettings()[SGameSettings::kWindowed] = 1;
            }
            return 0;
        case WM_SETCURSOR:
            // Only over the client area; the frame's own pointers (resize arrows) stay.
            if ((lparam & 0xFFFF) == HTCLIENT) {
                ProcessWindowSystem().SetCursor(cursor_);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (const int slot = core::KeySlot(static_cast<uint32_t>(wparam)); slot >= 0) {
                OnInput(slot, message == WM_KEYDOWN ? 1 : 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == SC_CLOSE) {
                RequestClose();
                return 1;
            }
            return (wparam & 0xFFF0) == SC_SCREENSAVE ? 1 : 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            FlushInput(message == WM_LBUTTONDOWN ? WM_LBUTTONUP : 0);
            OnInput(core::kSlotLeftButton, message == WM_LBUTTONDOWN ? 1 : 0);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            FlushInput(message == WM_RBUTTONDOWN ? WM_RBUTTONUP : 0);
            OnInput(core::kSlotRightButton, message == WM_RBUTTONDOWN ? 1 : 0);
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            OnInput(core::kSlotMiddleButton, message == WM_MBUTTONDOWN ? 1 : 0);
            return 0;
        case WM_MOUSEWHEEL: {
            if (game_main_->GetSettings()[SGameSettings::kWheel] == 0 || !game_main_->IsRunning()) {
                return 0;
            }
            const int turn = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
            if (turn > 0) {
                OnInput(core::kSlotWheelAway, 0);
            } else if (!game_main_->IsChoosing()) {
                OnInput(core::kSlotEnter, 0);
            }
            return 1;
        }
        default:
            return 0;
    }
}

int CGameApp::OnInput(int slot, int pressed) {
    return DoAction(key_config_.GetAction(slot), pressed);
}

int CGameApp::DoAction(int id, int pressed) {
    CGameMain& game = *game_main_;
    if (game.IsYesNoOpen() || pressed != 0) {
        return 0;
    }
    if (id < 1 || id > 28) {
        return 0;
    }
    // Actions that only make sense during play do nothing at the title or in another screen.
    static constexpr bool kDuringPlayOnly[29] = {
        false, false, false, false, true,  true,  true,  true,  true,  true,
        true,  false, false, true,  true,  true,  false, false, false, false,
        false, false, false, false, false, false, false, false, false};
    if (kDuringPlayOnly[id] && !game.IsRunning()) {
        return 1;
    }
    switch (id) {
        case 1:
        case 2:
            // A click over a system button belongs to the bar.
            if (system_buttons_.HitTestMouse() == -1) {
                game.OnClick(0);
            }
            break;
        case 3:
            game.SetRightClickState(0);
            break;
        case 4:
            game.OnHideWindowsKey();
            break;
        case 5:
            game.SetAutoMode(game.GetAutoMode() == 1 ? 0 : 1);
            break;
        case 6:
            game.SetSkipMode(game.GetSkipMode() == 1 ? 0 : 1);
            break;
        case 7:
            game.OpenSaveScreen();
            break;
        case 8:
            game.OpenLoadScreen();
            break;
        case 9:
            game.AskQuickSave();
            break;
        case 10:
            // The loaded scene fades in over the screen; a failed load keeps the game and
            // its screen as they were.
            if (game.LoadQuickSave()) {
                game.FadeInFromScreen();
            }
            break;
        case 13:
            game.OpenConfig();
            break;
        case 14:
        case 15:
            game.OpenBacklog();
            break;
        case 17:
            game.AskReturnToTitle();
            break;
        case 18:
            RequestClose();
            break;
        case 20:
        case 21:
        case 22:
        case 23:
            viewers_.Toggle(id);
            break;
        case 24:
            game.LoadChoiceSave();
            break;
        case 25:
            ToggleWindowMode();
            break;
        case 26:
            SetWindowMode(0);
            game.GetSettings()[SGameSettings::kWindowed] = 1;
            game.CancelAutoMode();
            game.CancelSkip();
            GetWindow().Show(platform::SW_MINIMIZE);
            break;
        case 27:
            game.ReplayPageVoices();
            break;
        case 28:
            game.SetMasterMute(game.GetMasterMute() == 1 ? 0 : 1);
            game.ApplySoundVolumes();
            break;
        default:
            // 11, 12, 16 and 19 do nothing.
            break;
    }
    return 1;
}

void CGameApp::FlushInput(uint32_t own_release) {
    using namespace platform;
    WindowSystem& windows = ProcessWindowSystem();
    for (uint32_t message : {WM_KEYDOWN, WM_LBUTTONUP, WM_RBUTTONUP}) {
        // The first waiting release of the button just pressed is that press's own: a tap
        // whose press and release came within one frame. Every other release goes.
        windows.RemoveMessages(message, message == own_release ? 1 : 0);
    }
}
