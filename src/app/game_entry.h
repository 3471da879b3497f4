// The program's entry: the start-up checks, then the engine with the game's main loop.
#pragma once

#include <cstdint>
#include <string>

class CGameApp;

// Runs the game on `app`, which the caller has just built and destroys afterwards: refuses to
// start while the launcher or another game runs or the installation is missing (each with
// its message box), otherwise stores the entry values and runs the engine until the main
// loop ends. The command line is not read. Answers the program's exit status: 0 after a
// normal end, CKLVApp::kRefusedStart after any refused start.
int RunGame(CGameApp& app, uintptr_t instance, uintptr_t previous_instance,
            const std::string& command_line, int show_command);
