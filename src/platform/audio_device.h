// The process's audio device: one mixer (audio_mixer.h) and the output that pulls 44100 Hz
// 16-bit stereo from it. The output is the SDL audio device when one opens; otherwise a null
// sink that takes the mix in real time and drops it, so voices still end on time. Tests put a
// CaptureAudioOutput in place and render by hand.
#pragma once

#include <cstdint>

#include "platform/audio_mixer.h"

namespace platform {

// Something that takes the mix: a device, or a sink.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Starts pulling from the mixer; false when the output cannot run.
    virtual bool Start(AudioMixer& mixer) = 0;
    // Stops pulling; once it returns the mixer is not called again.
    virtual void Stop() = 0;
    // A short name for the log: "sdl", "null", "capture".
    virtual const char* Name() const = 0;
};

// The process's mixer, made on first use and kept to the end of the program.
AudioMixer& ProcessAudioMixer();

// Starts the output on the process mixer: the installed test output if any, else the SDL
// device, else the null sink. Answers true when an output runs (always, as the null sink
// cannot fail); opening an open device changes nothing.
bool OpenAudioDevice();
// Stops and forgets the output; the mixer and its voices stay.
void CloseAudioDevice();
bool IsAudioDeviceOpen();
// Name of the running output, "" when none.
const char* AudioDeviceName();

// Installs `output` for the next OpenAudioDevice (null: the usual choice again); the caller
// keeps ownership and closes the device before destroying it.
void SetAudioOutputOverride(AudioOutput* output);

class ScopedAudioOutput {
  public:
    explicit ScopedAudioOutput(AudioOutput& output) {
        CloseAudioDevice();
        SetAudioOutputOverride(&output);
    }
    ~ScopedAudioOutput() {
        CloseAudioDevice();
        SetAudioOutputOverride(nullptr);
    }
    ScopedAudioOutput(const ScopedAudioOutput&) = delete;
    ScopedAudioOutput& operator=(const ScopedAudioOutput&) = delete;
};

}  // namespace platform
