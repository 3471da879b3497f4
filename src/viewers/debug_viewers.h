// The five debug viewers as the application holds them, in the order they are made, and the
// hooks through which the script layer feeds them.
#pragma once

#include "script/viewer_hooks.h"
#include "viewers/viewer_num_list.h"
#include "viewers/viewer_script.h"
#include "viewers/viewer_sound.h"
#include "viewers/viewer_surf.h"
#include "viewers/viewer_task.h"

class CDebugViewers final : public script::ViewerHooks {
  public:
    // The system actions that toggle a viewer.
    static constexpr int kSurfaceViewerAction = 20;
    static constexpr int kSoundViewerAction = 21;
    static constexpr int kScriptViewerAction = 22;
    static constexpr int kTaskViewerAction = 23;

    // Actions 20 to 23: the viewer is hidden when visible, else shown. 1 handled; 0 for any
    // other action.
    int Toggle(int action);

    void SetCurrentFile(const char* text, int length, const char* name) override {
        script_.SetCurrentFile(text, length, name);
    }
    int ClearRows() override { return numbers_.ClearRows(); }
    int AddRow(int handle, int kind, const char* name, const char* text, int minimum,
               int maximum) override {
        return numbers_.AddRow(handle, kind, name, text, minimum, maximum);
    }
    int UpdateRow(int handle, const char* text) override {
        return numbers_.UpdateRow(handle, text);
    }
    int ClearObjects() override { return surfaces_.ClearObjects(); }
    int AddObject(CObjectSurface* object) override { return surfaces_.AddObject(object); }
    int ClearSurfaces() override { return surfaces_.ClearSurfaces(); }
    int AddSurface(CDirectDrawSurface* surface, const char* name) override {
        return surfaces_.AddSurface(surface, name);
    }

    CViewerTask& GetTaskViewer() { return task_; }
    CViewerScript& GetScriptViewer() { return script_; }
    CViewerNumList& GetVariableViewer() { return numbers_; }
    CViewerSurf& GetSurfaceViewer() { return surfaces_; }
    CViewerSound& GetSoundViewer() { return sound_; }

  private:
    CViewerTask task_;
    CViewerScript script_;
    CViewerNumList numbers_;
    CViewerSurf surfaces_;
    CViewerSound sound_;
};
