/*
 * Refuses the start when either check answers 0, otherwise fills the engine globals before Run,
 * whose window creation reads the class name and title from them.
 */
#include "app/game_entry.h"

#include "app/game_app.h"
#include "core/engine_globals.h"

int RunGame(CGameApp& app, uintptr_t instance, uintptr_t previous_instance,
            const std::string& command_line, int show_command) {
    if (app.CheckSingleInstance() == 0 || app.ReadInstallInfo(1) == 0) {
        return CGameApp::kRefusedStart;
    }
    InitGlobals(instance, previous_instance, command_line, show_command, 103, 1, 2);
    app.Run(CGameApp::kGameWidth, CGameApp::kGameHeight, 0x800, 0, 0);
    return app.GetExitStatus();
}
