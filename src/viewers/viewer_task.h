// The task viewer: the task list and the archives' dates, in a window this game never opens.
#pragma once

#include "viewers/debug_viewer.h"

class CViewerTask : public CDebugViewer {
  public:
    CViewerTask() : CDebugViewer("CViewerTask", "CViewerTask::【タスクビュア】") {}
};
