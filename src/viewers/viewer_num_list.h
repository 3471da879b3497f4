// The variable viewer: a row for each script variable. Its rows are never shown, so the
// notifications of the variable store, the game and the sound set-up do nothing.
#pragma once

#include "viewers/debug_viewer.h"

class CViewerNumList : public CDebugViewer {
  public:
    CViewerNumList() : CDebugViewer("CViewerNumList", "CViewerNumList::【変数ビュア】") {}

    int ClearRows() { return 0; }
    int AddRow(int, int, const char*, const char*, int, int) { return 0; }
    int UpdateRow(int, const char*) { return 0; }
};
