/*
 * Mixes on the caller's thread and appends each block to the capture; with no mixer, the
 * zero-filled block stands as silence.
 */
#include "platform/headless/capture_audio_output.h"

namespace platform {

std::vector<int16_t> CaptureAudioOutput::Render(uint32_t frames) {
    std::vector<int16_t> block(size_t{frames} * 2, 0);
    if (mixer_ != nullptr) {
        mixer_->Render(block.data(), frames);
    }
    captured_.insert(captured_.end(), block.begin(), block.end());
    return block;
}

}  // namespace platform
