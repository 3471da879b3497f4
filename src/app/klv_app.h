// The engine's application base: owns the screen, the task list, the sound device and the
// main window, creates them in a fixed order and hands control to the main loop, which the
// game application replaces.
#pragma once

#include <cstdint>
#include <string>

#include "app/klv_window.h"
#include "core/message_handler.h"
#include "core/task_list.h"
#include "graphics/draw.h"
#include "sound/sound_manager.h"

class CKLVApp : public CMessageHandler {
  public:
    CKLVApp();
    ~CKLVApp() override;

    // Posts the quit message when the main window is destroyed.
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;
    // The engine's own loop: dispatches messages until the quit message. Never sleeps.
    virtual int MainLoop();
    // Creates the window and the devices, runs MainLoop, destroys the window. Answers 0.
    virtual int Run(int width, int height, uint32_t memory_caps, int no_direct_draw, int wide);

    // The program's exit status: 0 after a normal end, kRefusedStart when the start was
    // refused (no window, no display, a missing part of the installation), so that whoever
    // started the program can tell the two apart.
    static constexpr int kRefusedStart = 1;
    int GetExitStatus() const { return exit_status_; }
    void RefuseStart() { exit_status_ = kRefusedStart; }

    // Takes at most one waiting message and dispatches it; 0 when it was the quit message,
    // else 1. Never blocks.
    int PumpMessages();

    CDraw& GetDraw() { return draw_; }
    CTaskList& GetTaskList() { return tasks_; }
    CSoundManager& GetSoundManager() { return sound_; }
    CKLVWindow& GetWindow() { return window_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetScreenSize(int* width, int* height) const;
    const std::string& GetWorkDir() const;
    const std::string& GetTitle() const;
    const std::string& GetClassName() const;

  private:
    CDraw draw_;
    int width_ = 0;
    int height_ = 0;
    CTaskList tasks_;
    CSoundManager sound_;
    CKLVWindow window_;
    int exit_status_ = 0;
};

// The one application object; null until CKLVApp::Run has created the window.
CKLVApp* GetApp();
// Makes `app` the running application (null: none): its task list and main window's
// dispatcher become the engine host, and a paint request presents its screen.
void SetApp(CKLVApp* app);
