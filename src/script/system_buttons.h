// What the game main object asks of the system button bar, which lives in the screens layer
// above the script: starting and stopping it with the game, taking it out of the list under
// a screen, its hit test, the first button's visibility, the skip and auto looks, the
// texts it keeps and its drawing into another picture.
#pragma once

class CDirectDrawSurface;

namespace script {

class SystemButtons {
  public:
    // Reads the button table again (every game start does).
    virtual int ReloadTable() = 0;
    // Starts the bar drawing into `target`.
    virtual int Open(CDirectDrawSurface* target) = 0;
    // Ends the bar and frees its table.
    virtual int Stop() = 0;
    // 1 takes the running bar out of the task list, 0 puts it back.
    virtual int SuspendBar(int mode) = 0;
    // The button under the mouse; -1 for none and whilst the yes/no box is shown.
    virtual int HitTestMouse() const = 0;
    // The visible flag of the k-th top-level button: 1 set, 0 when k is out of range.
    virtual int SetButtonVisible(int k, int value) = 0;
    virtual int GetButtonVisible(int k) const = 0;
    // The scene title and the date text; kept, never drawn.
    virtual int SetInfoTexts(const char* first, const char* second) = 0;
    virtual void SetSkipIndicator(int on) = 0;
    virtual void SetAutoIndicator(int on) = 0;
    // Draws the buttons in their looks of this frame and the music title into `target`,
    // leaving the press and the drag to the bar's own frame.
    virtual void DrawBar(CDirectDrawSurface* target) = 0;

  protected:
    ~SystemButtons() = default;
};

}  // namespace script
