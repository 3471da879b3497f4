#include "app/klv_window.h"

#include "core/engine_globals.h"
#include "platform/window_messages.h"

CKLVWindow::CKLVWindow() {
    SetHandlerName("CKLVWindow");
}

CKLVWindow::~CKLVWindow() = default;

int CKLVWindow::Create() {
    platform::WindowSystem& system = platform::ProcessWindowSystem();
    const EngineGlobals& globals = GetEngineGlobals();
    if (!system.RegisterWindowClass(globals.class_name)) {
        return 0;
    }
    window_ = system.CreateWindow({globals.title, 0, 0, 400, 400});
    if (window_ == nullptr) {
        return 0;
    }
    dispatcher_.Add(this);
    window_->SetProcedure(this);
    return 1;
}

void CKLVWindow::Destroy() {
    if (window_ == nullptr) {
        return;
    }
    window_->SetProcedure(nullptr);
    window_->Destroy();
    window_.reset();
}

void CKLVWindow::Show(int show_command) {
    if (window_ != nullptr) {
        window_->Show(show_command);
    }
}

void CKLVWindow::SetClientSize(int width, int height) {
    if (window_ != nullptr) {
        window_->SetClientSize(width, height);
    }
}

void CKLVWindow::Center() {
    if (window_ != nullptr) {
        window_->Center();
    }
}

intptr_t CKLVWindow::OnWindowMessage(platform::Window& window, uint32_t message, uintptr_t wparam,
                                     intptr_t lparam) {
    if (message == swallowed_) {
        return 0;
    }
    const intptr_t answer = dispatcher_.Dispatch(&window, message, wparam, lparam);
    if (message == platform::WM_DESTROY) {
        window.SetProcedure(nullptr);
        // Only a window destroyed from outside the program (its close box answered by the
        // default procedure, or the display taking it away) gets here; whatever the
        // handlers did with the message, the frame loop must end rather than run on with
        // no window.
        window.System().PostQuitMessage(0);
    }
    return answer;
}
