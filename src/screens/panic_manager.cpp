/*
 * Keeps a draw task that copies an 800 by 600 picture onto a borrowed screen surface while shown_
 * is 1. Setup starts the task and clears the flag; OnDraw copies nothing unless both objects and
 * their surfaces exist.
 */
#include "screens/panic_manager.h"

#include "graphics/direct_draw_surface.h"

namespace {

constexpr int kPanicWidth = 800;
constexpr int kPanicHeight = 600;

}  // namespace

CPanicManager::CPanicManager() {
    SetName("CPanicManager");
    SetHandlerName("CPanicManager::【パニックモード】");
    SetHandler(1, &CPanicManager::OnDraw);
}

void CPanicManager::Setup(CDirectDrawSurface* screen, CDirectDrawSurface* picture) {
    Start(kPriority);
    screen_ = screen;
    picture_ = picture;
    shown_ = 0;
}

int CPanicManager::OnDraw() {
    if (shown_ == 1 && screen_ != nullptr && picture_ != nullptr &&
        screen_->GetSurface() != nullptr && picture_->GetSurface() != nullptr) {
        screen_->Blt(0, 0, kPanicWidth, kPanicHeight, picture_, 0, 0, 0);
    }
    return 1;
}
