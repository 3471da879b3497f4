/*
 * Maps system actions 20 to 23 to their viewers and toggles the chosen one; as IsVisible answers
 * 0, this comes down to Show(1), which changes nothing.
 */
#include "viewers/debug_viewers.h"

int CDebugViewers::Toggle(int action) {
    CDebugViewer* viewer = nullptr;
    switch (action) {
        case kSurfaceViewerAction:
            viewer = &surfaces_;
            break;
        case kSoundViewerAction:
            viewer = &sound_;
            break;
        case kScriptViewerAction:
            viewer = &script_;
            break;
        case kTaskViewerAction:
            viewer = &task_;
            break;
        default:
            return 0;
    }
    viewer->Show(viewer->IsVisible() == 1 ? 0 : 1);
    return 1;
}
