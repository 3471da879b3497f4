/*
 * Opens and closes the one audio output that plays the process's mixer. Opening picks the override
 * if one is set, otherwise SDL, with the null output when SDL fails to start. Every access to the
 * shared state holds its mutex, so calls may come from different threads.
 */
#include "platform/audio_device.h"

#include <memory>
#include <mutex>

#include "platform/headless/null_audio_output.h"
#include "platform/sdl/sdl_audio_output.h"

namespace platform {

namespace {

struct DeviceState {
    std::mutex mutex;
    AudioOutput* override_output = nullptr;
    std::unique_ptr<AudioOutput> owned;
    // Points at either override_output or owned; null means closed.
    AudioOutput* running = nullptr;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

AudioMixer& ProcessAudioMixer() {
    static AudioMixer mixer;
    return mixer;
}

bool OpenAudioDevice() {
    DeviceState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.running != nullptr) {
        return true;
    }
    AudioMixer& mixer = ProcessAudioMixer();
    if (state.override_output != nullptr) {
        // A failed override does not fall back to SDL; running stays null, so a later call tries
        // again.
        if (!state.override_output->Start(mixer)) {
            return false;
        }
        state.running = state.override_output;
        return true;
    }
    auto sdl = std::make_unique<SdlAudioOutput>();
    if (sdl->Start(mixer)) {
        state.owned = std::move(sdl);
    } else {
        auto sink = std::make_unique<NullAudioOutput>();
        sink->Start(mixer);
        state.owned = std::move(sink);
    }
    state.running = state.owned.get();
    return true;
}

void CloseAudioDevice() {
    DeviceState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.running != nullptr) {
        // Stop comes before the reset below, which may destroy this very output.
        state.running->Stop();
    }
    state.running = nullptr;
    state.owned.reset();
}

bool IsAudioDeviceOpen() {
    DeviceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.running != nullptr;
}

const char* AudioDeviceName() {
    DeviceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.running != nullptr ? state.running->Name() : "";
}

void SetAudioOutputOverride(AudioOutput* output) {
    DeviceState& state = State();
    std::lock_guard lock(state.mutex);
    // Not owned, so it must outlive its use. A running output is unaffected until the device is
    // closed and reopened; null restores the SDL choice.
    state.override_output = output;
}

}  // namespace platform
