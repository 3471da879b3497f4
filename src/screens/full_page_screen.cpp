/*
 * Carries a page from opening to closing as a task in the host's list. OpenPage lists it and
 * resets its state, RunPage steps through the states, and OnMessage records clicks or sets the
 * leave state for a later pass to act on. A running fade takes the task out of the list and relies
 * on ResumeAfterFade to list it again, with fade_pending_ marking the wait. ClosePage clears that
 * mark, so a fade callback that comes late does nothing.
 */
#include "screens/full_page_screen.h"

#include "core/engine_host.h"
#include "core/mouse.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/draw.h"
#include "platform/window_messages.h"
#include "screens/layout_row.h"
#include "script/game_main.h"
#include "script/scene_transitions.h"

namespace {

constexpr int kWidth = CGameMain::kScreenWidth;
constexpr int kHeight = CGameMain::kScreenHeight;

}  // namespace

CFullPageScreen::CFullPageScreen(script::GameServices& game, const char* name,
                                 const char* description, int leave_state)
    : game_(game), leave_state_(leave_state) {
    SetName(name);
    SetHandlerName(description);
}

// While a fade runs the task is not listed, so fade_pending_ has to stand in for the list; without
// it OpenPage would accept a second opening in the middle of a fade.
bool CFullPageScreen::IsOpen() const {
    // A task finished earlier in this pass is still linked until the sweep after the pass.
    return fade_pending_ || (core::HostTaskList()->Contains(this) != 0 && GetKill() == 0);
}

bool CFullPageScreen::OpenPage(CGameTask* owner, Callback callback, uint32_t priority) {
    if (IsOpen()) {
        return false;
    }
    SetOwner(owner);
    if (callback != nullptr) {
        SetCallback(callback);
    } else {
        ClearCallback();
    }
    Start(priority);
    // Closed earlier in this pass, the task is still linked and the sweep would take it out.
    SetKill(0);
    clicked_ = 0;
    held_ = 0;
    state_ = 0;
    hover_ = 0;
    return true;
}

bool CFullPageScreen::CrossFade(uint32_t ms, CDirectDrawSurface* snapshot,
                                CDirectDrawSurface* picture, Callback done) {
    CDirectDrawSurface* screen = BackBuffer();
    // The fade draws into the back buffer itself, so the old picture must be a separate copy taken
    // first.
    snapshot->Blt(0, 0, kWidth, kHeight, screen, 0, 0, 0);
    script::TransitionRequest request;
    request.kind = script::TransitionKind::kCross;
    request.duration = ms;
    request.target = screen;
    request.old_picture = snapshot;
    request.new_picture = picture;
    request.owner = this;
    request.callback = done;
    // When the fade is refused the task stays listed, and the next pass goes on with whatever
    // state the caller sets.
    if (!game_.GetTransitions().Start(request)) {
        return false;
    }
    fade_pending_ = true;
    Suspend(1);
    return true;
}

int CFullPageScreen::ResumeAfterFade() {
    if (!fade_pending_) {
        return 0;
    }
    fade_pending_ = false;
    // The priority given to OpenPage is not kept: after a fade the task runs at the default one.
    return Start(kDefaultPriority);
}

void CFullPageScreen::FadeIn(Callback done) {
    CrossFade(kFadeMs, WorkSurfaceB(), WorkSurfaceA(), done);
    // Set whether or not the fade started, so a refused fade leads straight to the running page.
    state_ = 1;
}

bool CFullPageScreen::FadeBack() {
    // With another owner there is no game scene to fade to; RunPage then closes the page on its
    // next run.
    if (!IsOwnedByGame()) {
        return false;
    }
    DrawReturnScene(WorkSurfaceA());
    return CrossFade(kFadeMs, WorkSurfaceB(), WorkSurfaceA());
}

void CFullPageScreen::DrawReturnScene(CDirectDrawSurface* target) {
    game_.GetGameMain().DrawSceneTo(target);
}

void CFullPageScreen::ClosePage() {
    fade_pending_ = false;
    Finish();
    ReleaseSurfaces();
}

// Handles one state per call. States 0 and 1 are tested first, so leave_state_ must be neither of
// them, and the number after it must be kept for closing.
int CFullPageScreen::RunPage() {
    if (state_ == kFadeIn) {
        DrawFirstFrame(WorkSurfaceA());
        FadeIn();
        if (HidesSystemButtons()) {
            game_.GetGameMain().HideSystemButtons(1);
        }
    } else if (state_ == kRun) {
        DrawFrame(BackBuffer());
    } else if (state_ == leave_state_) {
        OnLeave();
        FadeBack();
        // Moves on even without a fade; otherwise OnLeave and the fade back would repeat on the
        // next run.
        state_ = leave_state_ + 1;
    } else if (state_ == leave_state_ + 1) {
        OnClose();
        ClosePage();
    }
    return 1;
}

void CFullPageScreen::Abort() {
    if (!IsOpen()) {
        return;
    }
    // Owner and callback must go before ClosePage, whose Finish would otherwise report to the
    // owner.
    SetOwner(nullptr);
    ClearCallback();
    ClosePage();
}

bool CFullPageScreen::IsYesNoShown() const {
    return game_.GetGameMain().IsYesNoOpen() != 0;
}

bool CFullPageScreen::IsOwnedByGame() const {
    return GetOwner() == &game_.GetGameMain();
}

int CFullPageScreen::HoverRow(const SLayoutRow* rows, int first, int last) const {
    if (IsYesNoShown()) {
        return 0;
    }
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    return screens::HitLayoutRows(rows, first, last, x, y);
}

void CFullPageScreen::DrawRow(CDirectDrawSurface* target, CDirectDrawSurface* sheet,
                              const SLayoutRow* rows, int row, bool forced) const {
    screens::DrawLayoutRow(target, sheet, rows[row],
                           screens::LayoutRowState(row, hover_, held_, forced));
}

void CFullPageScreen::CopyScreen(CDirectDrawSurface* target, CDirectDrawSurface* picture, int sx,
                                 int sy) {
    target->Blt(0, 0, kWidth, kHeight, picture, sx, sy, 0);
    target->AddDirtyRect(0, 0, kWidth, kHeight);
}

void CFullPageScreen::GetDrawingMousePos(int* x, int* y) const {
    if (IsYesNoShown()) {
        *x = 0;
        *y = 0;
        return;
    }
    GetMousePos(x, y);
}

CDirectDrawSurface* CFullPageScreen::BackBuffer() const {
    return game_.GetDraw().GetBackBuffer();
}

int CFullPageScreen::OnRightRelease() {
    state_ = leave_state_;
    return 1;
}

int CFullPageScreen::OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                               intptr_t lparam) {
    switch (message) {
        case platform::WM_LBUTTONDOWN:
            held_ = 1;
            break;
        case platform::WM_LBUTTONUP:
            if (!IsYesNoShown()) {
                // Stays set until the screen's own code clears it, so a click that arrives between
                // two frames is not lost.
                clicked_ = 1;
                held_ = 0;
            }
            break;
        case platform::WM_RBUTTONUP:
            if (!IsYesNoShown() && OnRightRelease() != 0) {
                return 1;
            }
            break;
        case platform::WM_RBUTTONDOWN:
            if (OnRightPress() != 0) {
                return 1;
            }
            break;
        default:
            break;
    }
    return CGameTask::OnMessage(window, message, wparam, lparam);
}
