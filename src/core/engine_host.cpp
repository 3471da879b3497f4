/*
 * Keeps the two registered pointers without owning them; both getters return null until
 * SetEngineHost has supplied the objects.
 */
#include "core/engine_host.h"

namespace core {

namespace {
CTaskList* host_tasks = nullptr;
CMessageDispatcher* host_dispatcher = nullptr;
}  // namespace

void SetEngineHost(CTaskList* tasks, CMessageDispatcher* dispatcher) {
    host_tasks = tasks;
    host_dispatcher = dispatcher;
}

CTaskList* HostTaskList() {
    return host_tasks;
}

CMessageDispatcher* HostDispatcher() {
    return host_dispatcher;
}

}  // namespace core
