// The sound device of the process and the list of streaming buffers.
//
// Every CSoundManager works on the same process-wide state: the device (the platform's mixer
// once Init has opened the audio output), the initialised flag and the list of stream buffers
// with its lock. The engine application initialises it when the window exists; the game's own
// manager creates the channels' buffers through it.
#pragma once

#include <cstdint>

#include "core/message_handler.h"

namespace platform {
class AudioMixer;
}
class CSoundBuffer;

class CSoundManager : public CMessageHandler {
  public:
    // CreateBuffer flags.
    static constexpr int kStatic = 1;
    static constexpr int kStream = 2;
    // SetPrimaryFormat without a device.
    static constexpr int kNotInitialised = static_cast<int>(0x800401F0u);

    CSoundManager();
    // Closes the device; the next Init opens it again.
    ~CSoundManager() override;

    // Opens the device: 0 opened, 1 already open.
    int Init(WindowHandle window);
    int SetPrimaryFormat(int channels, int samples_per_second, int bits_per_sample);
    static platform::AudioMixer* GetDirectSound();
    // 1 before Init; flags kStatic: the static creation's code; kStream: 1 when the stream
    // cannot be made, else it is listed and 0; neither: 0.
    int CreateBuffer(CSoundBuffer* buffer, const uint8_t* data, uint32_t size, int flags);
    static int RegisterStream(CSoundBuffer* buffer);
    // 1 when the buffer was listed and is now unlisted, 0 otherwise.
    static int UnregisterStream(CSoundBuffer* buffer);
    static int RestoreAllStreams();
    static int GetStreamCount();
    static int IsInitialised();

    // WM_ACTIVATEAPP with a non-zero wParam restores every stream. Never takes the message.
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;
};

// The process-wide list of stream buffers and its lock, made with the other process objects.
void BuildSoundStreamList();
