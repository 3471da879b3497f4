// The sample game the build installs: the fixture of the fuzz targets that need the game's own
// files.
#pragma once

#include "../support/sample_game.h"
#include "fuzz_check.h"

// The one sample game of a fuzz run, made at its first use.
inline SampleGame& TheSampleGame() {
    static SampleGame* game = [] {
        auto* made = new SampleGame(SORVELT_SAMPLE_INSTALL_FILE);
        Check(made->Started());
        return made;
    }();
    return *game;
}
