/*
 * Links a game task to the host's dispatcher and task list, and ends it with an optional call to
 * its owner. The host objects must be registered before Start or Suspend, which dereference them.
 * Ending only sets the kill and remove requests; nothing is unlinked here.
 */
#include "core/game_task.h"

#include "core/engine_host.h"
#include "core/message_dispatcher.h"
#include "core/task_list.h"
#include "platform/window_messages.h"

namespace {
CTaskList& Tasks() {
    return *core::HostTaskList();
}
CMessageDispatcher& Dispatcher() {
    return *core::HostDispatcher();
}
}  // namespace

CGameTask::~CGameTask() {
    callback_ = nullptr;
    owner_ = nullptr;
}

int CGameTask::Start(uint32_t priority) {
    Dispatcher().Add(this);
    // Kept so that Suspend can add the task again at the same priority.
    saved_priority_ = priority;
    const int result = Tasks().Add(this, priority);
    clicked_ = 0;
    return result;
}

int CGameTask::Suspend(int mode) {
    const bool linked = Tasks().Contains(this) != 0;
    // Mode 1 requests removal and gives 0 if the task is not linked; other modes link it again
    // unless it still is.
    if (mode == 1) {
        if (!linked) {
            return 0;
        }
        SetKill(1);
        SetRemoveRequest(1);
        return 1;
    }
    if (linked) {
        return 1;
    }
    Dispatcher().Add(this);
    return Tasks().Add(this, saved_priority_);
}

int CGameTask::Finish() {
    SetKill(1);
    SetRemoveRequest(1);
    // The result is 1 without an owner, 0 with an owner but no callback, and otherwise whatever
    // the callback returns.
    int result = 1;
    if (owner_ != nullptr) {
        result = 0;
        if (callback_ != nullptr) {
            // Cleared before the call, so that a callback which starts this task again for
            // a new owner keeps that owner.
            CGameTask* owner = owner_;
            const Callback callback = callback_;
            owner_ = nullptr;
            callback_ = nullptr;
            result = (owner->*callback)();
        }
    }
    clicked_ = 0;
    return result;
}

int CGameTask::OnMessage(WindowHandle, uint32_t message, uintptr_t wparam, intptr_t) {
    using namespace platform;
    if ((message == WM_KEYUP && wparam == VK_RETURN) || message == WM_LBUTTONUP ||
        message == WM_RBUTTONUP) {
        clicked_ = 1;
    }
    return 0;
}
