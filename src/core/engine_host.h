// The engine objects that the application owns and lower layers reach: the task list every
// game task joins and the dispatcher of the main window. The application registers them
// while it runs, so nothing below it needs to know the application itself.
#pragma once

class CTaskList;
class CMessageDispatcher;

namespace core {

// Both null, or both set, by the application that runs.
void SetEngineHost(CTaskList* tasks, CMessageDispatcher* dispatcher);
CTaskList* HostTaskList();
CMessageDispatcher* HostDispatcher();

}  // namespace core
