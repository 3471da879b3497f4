/*
 * Drives an extra mode from its first frame to its close, one state a call, through RunMode. The
 * modes supply the drawing by overriding DrawFirstFrame and DrawFrame. StartScenario is the other
 * way out: it closes the mode at once, without the leave states.
 */
#include "screens/mode_extra.h"

#include "graphics/direct_draw_surface.h"
#include "screens/layout_row.h"
#include "screens/title.h"
#include "script/game_main.h"

CModeExtra::CModeExtra(script::GameServices& game, CVariableManager& variables, CTitle& title,
                       const char* name, const char* description, int leave_state)
    : CFullPageScreen(game, name, description, leave_state), variables_(variables), title_(title) {}

int CModeExtra::OnScriptReturn() {
    const int result = ResumeAfterFade();
    Game().SetSceneMode(0);
    return result;
}

void CModeExtra::FadeInFromScenario() {
    FadeIn(static_cast<Callback>(&CModeExtra::OnScriptReturn));
}

int CModeExtra::RunMode() {
    if (state_ == kFadeIn) {
        DrawFirstFrame(WorkSurfaceA());
        FadeInFromScenario();
    } else if (state_ == kRun) {
        DrawFrame(BackBuffer());
    } else if (state_ == GetLeaveState()) {
        OnLeave();
        // Set after OnLeave, so a state that OnLeave might choose is overwritten.
        state_ = GetLeaveState() + 1;
    } else if (state_ == GetLeaveState() + 1) {
        ClosePage();
        ReturnToTitle();
    }
    return 1;
}

void CModeExtra::ReturnToTitle() {
    title_.Open(2);
}

void CModeExtra::StartScenario(const char* script, int scene_mode) {
    CGameMain& game = Game();
    game.Start(script, nullptr);
    game.SetSceneMode(scene_mode);
    SetOwner(nullptr);
    ClearCallback();
    // ReturnToTitle is not called on this path, which leaves the screen to the scenario.
    ClosePage();
}

void CModeExtra::DrawGivenRow(CDirectDrawSurface* target, CDirectDrawSurface* sheet,
                              const SLayoutRow* rows, int row, bool forced) const {
    const int state = screens::LayoutRowState(row, hover_, held_, forced);
    // The test is on the block of the current state, so a row may have a hover picture and no
    // normal one.
    if (rows[row].blocks[state].src_x != -1) {
        screens::DrawLayoutRow(target, sheet, rows[row], state);
    }
}

CGameMain& CModeExtra::Game() const {
    return game_.GetGameMain();
}
