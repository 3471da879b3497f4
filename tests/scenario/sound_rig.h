// The capture output and the manual timer queue the game's channels play through in the
// scenario tests; they outlive the application, whose channels end with it.
#pragma once

#include "platform/audio_mixer.h"
#include "platform/timer_queue.h"

namespace testing_support {

struct SoundRig {
    platform::CaptureAudioOutput capture;
    platform::ScopedAudioOutput use_capture{capture};
    platform::ManualTimerQueue queue;
    platform::ScopedTimerQueue use_queue{queue};
};

}  // namespace testing_support
