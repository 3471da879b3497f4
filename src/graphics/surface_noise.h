// The process-wide state of the grey noise generator: 1 when the process starts, carried from
// call to call and row to row of CDirectDrawSurface::Noise, never reseeded.
#pragma once

#include <cstdint>

namespace graphics {

uint32_t GetNoiseState();
// Puts the generator back to a state (tests start the sequence again with 1).
void SetNoiseState(uint32_t state);

}  // namespace graphics
