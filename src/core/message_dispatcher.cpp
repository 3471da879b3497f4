/*
 * Offers each message to the listed handlers and falls back on the default window procedure. A
 * depth counter follows nested dispatches, and both ways out of Dispatch go through Finish, which
 * purges flagged handlers once the outermost walk is over.
 */
#include "core/message_dispatcher.h"

#include <algorithm>
#include <mutex>

#include "platform/window.h"

CMessageDispatcher::~CMessageDispatcher() {
    std::lock_guard lock(lock_);
    // The list does not own its handlers, so they are dropped without being deleted.
    handlers_.clear();
}

bool CMessageDispatcher::IsListed(const CMessageHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

int CMessageDispatcher::Add(CMessageHandler* handler) {
    if (GetCount() >= kMaxHandlers) {
        return 0;
    }
    if (IsListed(handler)) {
        handler->SetRemoveRequest(0);
        return 1;
    }
    std::lock_guard lock(lock_);
    handlers_.push_back(handler);
    return 1;
}

intptr_t CMessageDispatcher::Dispatch(WindowHandle window, uint32_t message, uintptr_t wparam,
                                      intptr_t lparam) {
    // Held for the whole walk; being re-entrant, it lets a handler on this thread dispatch or add
    // again.
    std::lock_guard lock(lock_);
    ++depth_;
    // By index: the list only grows while any dispatch runs, so every index stays valid.
    for (size_t i = 0; i < handlers_.size(); ++i) {
        CMessageHandler* handler = handlers_[i];
        if (handler->GetRemoveRequest() != 0) {
            continue;
        }
        const int answer = handler->OnMessage(window, message, wparam, lparam);
        if (answer != 0) {
            return Finish(answer);
        }
    }
    const intptr_t answer =
        window != nullptr ? platform::DefaultWindowProc(*window, message, wparam, lparam) : 0;
    return Finish(answer);
}

intptr_t CMessageDispatcher::Finish(intptr_t answer) {
    if (--depth_ == 0) {
        Purge();
    }
    return answer;
}

void CMessageDispatcher::Purge() {
    // Erasing during a walk would shift the indices that it still uses.
    if (depth_ != 0) {
        return;
    }
    std::erase_if(handlers_, [](CMessageHandler* handler) {
        if (handler->GetRemoveRequest() == 0) {
            return false;
        }
        // Add does not clear the request of an unlisted handler, so one left set would keep it
        // passed over after being added again.
        handler->SetRemoveRequest(0);
        return true;
    });
}
