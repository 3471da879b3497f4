// A window's ordered list of message handlers.
#pragma once

#include <cstdint>
#include <vector>

#include "core/lock.h"
#include "core/message_handler.h"

class CMessageDispatcher {
  public:
    static constexpr int kMaxHandlers = 256;

    CMessageDispatcher() = default;
    ~CMessageDispatcher();
    CMessageDispatcher(const CMessageDispatcher&) = delete;
    CMessageDispatcher& operator=(const CMessageDispatcher&) = delete;

    // Appends `handler` (1). A handler already listed keeps its place and only loses a
    // pending removal (1). A full list refuses every handler, listed or not (0).
    int Add(CMessageHandler* handler);

    // Offers the message to each handler in registration order until one answers non-zero;
    // handlers added meanwhile are offered it too. Without a taker the answer is the default
    // window procedure's. Handlers may add handlers, request removals and send messages
    // (which dispatch again) from within their OnMessage: removals are purged only when the
    // outermost dispatch ends, so no walk ever loses its place.
    intptr_t Dispatch(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

    // Drops every handler with a remove request, clearing the request.
    void Purge();

    int GetCount() const { return static_cast<int>(handlers_.size()); }
    bool IsListed(const CMessageHandler* handler) const;

  private:
    intptr_t Finish(intptr_t answer);

    CLock lock_;
    std::vector<CMessageHandler*> handlers_;
    int depth_ = 0;
};
