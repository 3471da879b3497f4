// Base of every game-side task: a task the application's list runs, a handler the main
// window feeds, and the hand-over by which one task opens another and gets control back.
//
// The opener gives the new task itself as owner and one of its own operations as the
// completion callback, starts it and suspends itself; Finish calls the callback on the
// owner, which typically starts the owner again (OnChildDone does exactly that).
#pragma once

#include <cstdint>

#include "core/message_handler.h"
#include "core/task_list.h"

class CGameTask : public CTask, public CMessageHandler {
  public:
    using Callback = int (CGameTask::*)();
    static constexpr uint32_t kDefaultPriority = 0x80000000;

    CGameTask() = default;
    ~CGameTask() override;

    // Registers the handler part, remembers the priority and links the task part; answers
    // CTaskList::Add's result (0 linked, 1 bad priority, 2 already linked).
    int Start(uint32_t priority = kDefaultPriority);
    // Mode 1 takes a linked task out (1; 0 when it is not linked); any other mode puts an
    // unlinked task back at its saved priority (Add's result; 1 when it is linked).
    int Suspend(int mode);
    // Ends the task and calls the completion callback on the owner, once. Answers the
    // callback's result, 0 for an owner without callback, 1 without owner.
    int Finish();
    int FinishOk() {
        Finish();
        return 1;
    }

    void SetOwner(CGameTask* owner) { owner_ = owner; }
    CGameTask* GetOwner() const { return owner_; }
    template <class T>
    void SetCallback(int (T::*callback)()) {
        callback_ = static_cast<Callback>(callback);
    }
    void ClearCallback() { callback_ = nullptr; }

    // Notes Enter, left and right releases in the clicked flag; never takes a message.
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;
    int OnMessageForward(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
        return CGameTask::OnMessage(window, message, wparam, lparam);
    }
    // The usual completion callback: starts this task (the owner) again at 0x80000000.
    int OnChildDone() { return Start(kDefaultPriority); }

    int GetClicked() const { return clicked_; }
    void SetClicked(int clicked) { clicked_ = clicked; }
    uint32_t GetSavedPriority() const { return saved_priority_; }

  private:
    int clicked_ = 0;
    CGameTask* owner_ = nullptr;
    Callback callback_ = nullptr;
    uint32_t saved_priority_ = kDefaultPriority;
};
