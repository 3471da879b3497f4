// The chunks of a RIFF WAVE image in memory: its format and its sample data. Every size is
// checked against the image, so a file that claims more than it holds is cut to what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/wave_format.h"

struct SRiffWave {
    SWaveFormat format;
    // The whole "fmt " chunk (codings keep their extra fields there).
    const uint8_t* fmt = nullptr;
    uint32_t fmt_size = 0;
    const uint8_t* data = nullptr;
    uint32_t data_size = 0;
};

enum class RiffResult {
    kWave,      // both chunks found
    kNotWave,   // no RIFF form "WAVE": the image is something else
    kNoFormat,  // a WAVE without a usable "fmt " chunk
    kNoData,    // a WAVE without a "data" chunk
};

RiffResult ReadRiffWave(const uint8_t* image, size_t size, SRiffWave* out);
