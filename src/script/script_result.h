// What a script command tells the stepper it started.
#pragma once

#include <cstdint>

enum ScriptResult : int32_t {
    kScriptDone = 0,             // next item
    kScriptPageWait = 1,         // page shown and waiting
    kScriptStopFrame = 2,        // a transition or the title took over
    kScriptScreenOpened = 3,     // text choice, tarot or save screen
    kScriptMaskChoice = 4,       // image-map choice opened
    kScriptStyleChanged = 5,     // the current window's style changed
    kScriptMovieStarted = 6,     // a movie holds the scene
    kScriptLayerOutOfRange = 7,  // "ImageMove" named no layer
};
