// The engine's process-wide objects, built once before the game starts.
#pragma once

// Builds every process-wide object in the engine's order: the timer setting, the effect
// tables, the mouse object, the display device with its registry of live surfaces, the list of
// streaming sound buffers, the engine
// log. Each lives until the end of the program; they end in the reverse order, after
// everything the game built. The program calls this first, before anything else can make one
// of them early.
void BuildProcessObjects();
