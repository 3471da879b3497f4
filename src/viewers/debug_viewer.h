// What every debug viewer is without its window: a game task with its two names, which this
// game never lists, never shows and never sends a message.
#pragma once

#include "core/game_task.h"

class CDebugViewer : public CGameTask {
  public:
    CDebugViewer(const char* name, const char* handler_name) {
        SetName(name);
        SetHandlerName(handler_name);
    }

    // 1 whilst the viewer's window is visible. This build leaves the windows out: nothing in
    // the game opens them, so a viewer is never visible and showing it changes nothing.
    int IsVisible() const { return 0; }
    // 1 shows and refreshes, anything else hides. Answers 1.
    int Show(int) { return 1; }
};
