/*
 * Keeps the audio device and the list of streaming buffers in one state object that all managers
 * share. Init opens the device, CreateBuffer passes it to a buffer and lists the buffer if it
 * streams, and window activation walks the list. Each access takes list_lock, which comes before
 * any buffer's own lock.
 */
#include "sound/sound_manager.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/lock.h"
#include "platform/audio_device.h"
#include "platform/window_messages.h"
#include "sound/sound_buffer.h"

namespace {

struct SSoundDevice {
    platform::AudioMixer* device = nullptr;
    int initialised = 0;
    // Plain pointers, not owned: a buffer must be unlisted before it is destroyed, as its Release
    // does.
    std::vector<CSoundBuffer*> streams;
    CLock list_lock;
};

SSoundDevice& Device() {
    static SSoundDevice device;
    return device;
}

}  // namespace

// Forces the state to be built now. Function statics are destroyed in reverse order of
// construction, so static objects finished after this call can still unlist their buffers at exit.
void BuildSoundStreamList() {
    Device();
}

CSoundManager::CSoundManager() {
    SetHandlerName("CSoundManager");
}

// The old device stayed marked as initialised after its release, so a manager made later
// could never open it again; the flag goes with the device here.
CSoundManager::~CSoundManager() {
    // The device belongs to the process, so destroying one manager closes it for the others as
    // well.
    SSoundDevice& state = Device();
    std::lock_guard guard(state.list_lock);
    if (state.device != nullptr) {
        platform::CloseAudioDevice();
    }
    state.device = nullptr;
    state.initialised = 0;
}

int CSoundManager::Init(WindowHandle) {
    SSoundDevice& state = Device();
    std::lock_guard guard(state.list_lock);
    if (state.initialised) {
        return 1;
    }
    platform::OpenAudioDevice();
    state.device = &platform::ProcessAudioMixer();
    state.initialised = 1;
    return 0;
}

// The mixer always runs at 44100 Hz, 16-bit stereo; voices of other formats are converted.
int CSoundManager::SetPrimaryFormat(int, int, int) {
    return GetDirectSound() != nullptr ? 0 : kNotInitialised;
}

platform::AudioMixer* CSoundManager::GetDirectSound() {
    SSoundDevice& state = Device();
    std::lock_guard guard(state.list_lock);
    return state.device;
}

int CSoundManager::IsInitialised() {
    SSoundDevice& state = Device();
    std::lock_guard guard(state.list_lock);
    return state.initialised;
}

int CSoundManager::CreateBuffer(CSoundBuffer* buffer, const uint8_t* data, uint32_t size,
                                int flags) {
    if (!IsInitialised()) {
        return 1;
    }
    platform::AudioMixer* device = GetDirectSound();
    // kStatic wins when both flags are set.
    if (flags & kStatic) {
        return buffer->CreateStaticSoundBuffer(device, data, size);
    }
    if (flags & kStream) {
        if (buffer->CreateStreamSoundBuffer(device, data, size) != 0) {
            return 1;
        }
        // Comes after creation, because CreateStreamSoundBuffer unlists the buffer first, and with
        // the buffer's lock free again, which keeps the lock order.
        RegisterStream(buffer);
    }
    return 0;
}

int CSoundManager::RegisterStream(CSoundBuffer* buffer) {
    SSoundDevice& state = Device();
    std::lock_guard guard(state.list_lock);
    if (!state.initialised) {
        return 0;
    }
    // Duplicates are not checked: a buffer added twice would need two UnregisterStream calls.
    // CreateBuffer avoids this because the creation before it unlists the buffer.
    state.streams.push_back(buffer);
    return 0;
}

int CSoundManager::UnregisterStream(CSoundBuffer* buffer) {
    SSoundDevice& state = Device();
    std::lock_guard guard(state.list_lock);
    auto found = std::find(state.streams.begin(), state.streams.end(), buffer);
    if (found == state.streams.end()) {
        return 0;
    }
    state.streams.erase(found);
    return 1;
}

int CSoundManager::RestoreAllStreams() {
    SSoundDevice& state = Device();
    std::lock_guard guard(state.list_lock);
    if (!state.initialised) {
        return 0;
    }
    // RestoreLost takes the buffer's lock while list_lock is held. This is why code holding a
    // buffer's lock must not ask for the list.
    for (CSoundBuffer* buffer : state.streams) {
        buffer->RestoreLost();
    }
    return 0;
}

int CSoundManager::GetStreamCount() {
    SSoundDevice& state = Device();
    std::lock_guard guard(state.list_lock);
    return static_cast<int>(state.streams.size());
}

int CSoundManager::OnMessage(WindowHandle, uint32_t message, uintptr_t wparam, intptr_t) {
    if (message == platform::WM_ACTIVATEAPP && wparam != 0) {
        RestoreAllStreams();
    }
    return 0;
}
