// The shape every extra mode shares on top of the full-page screen: its variables, the title
// it opens again when it is left, the fade in that also ends the scene mode of the scenario it
// came back from, and the start of one of its scenarios.
#pragma once

#include "screens/full_page_screen.h"

class CTitle;
class CVariableManager;

class CModeExtra : public CFullPageScreen {
  public:
    // The callback of the mode's own fade in: the mode runs again and play is back in scene
    // mode 0.
    int OnScriptReturn();

  protected:
    CModeExtra(script::GameServices& game, CVariableManager& variables, CTitle& title,
               const char* name, const char* description, int leave_state);

    // Starts `script` without a save file in `scene_mode` and closes the mode. The owner and
    // callback are cleared first, so nobody (the title) is brought back over the scenario;
    // the scenario's return to the title opens the mode again.
    void StartScenario(const char* script, int scene_mode);
    // Fades in with OnScriptReturn.
    void FadeInFromScenario();
    // Pass 1 through the usual four states of a mode: state 0 draws the first frame into work
    // surface A (DrawFirstFrame) and fades in with OnScriptReturn; state 1 draws each frame
    // into the back buffer (DrawFrame); the leave state, after OnLeave, goes to the state
    // after it, which closes the mode and then calls ReturnToTitle.
    int RunMode();
    // What a mode opens once it has closed: the title's extra page.
    virtual void ReturnToTitle();
    // Draws the row in its state unless the state's block is not given (source x -1).
    void DrawGivenRow(CDirectDrawSurface* target, CDirectDrawSurface* sheet, const SLayoutRow* rows,
                      int row, bool forced) const;
    CGameMain& Game() const;

    CVariableManager& variables_;
    CTitle& title_;
};
