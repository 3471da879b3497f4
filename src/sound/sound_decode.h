// A whole sound decoded to PCM for a static buffer, recognised by its content: a RIFF WAVE
// (PCM as it is, the other codings converted), else a raw MP3, else Ogg Vorbis.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/wave_format.h"

// Codes: 0 decoded; 2 no data; 4 a WAVE without "fmt "; 5 a WAVE without "data" (and a file
// too short for an MP3); 6 a WAVE coding we do not convert; 9 the conversion failed; the MP3
// header codes (mp3_header.h) when the data is neither WAVE, MP3 nor Ogg. Each failure writes
// its engine log line.
int DecodeWholeSound(const uint8_t* data, uint32_t size, SWaveFormat* format,
                     std::vector<uint8_t>* pcm);
