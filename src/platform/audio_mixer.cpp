/*
 * Turns the sample ring of each playing voice into its share of a 44100 Hz stereo block. Render
 * clears a 32-bit accumulator, has the playing voices add themselves through MixInto, and clamps
 * the sums at the end. The mutex that guards all this is not recursive, so MixInto and
 * UpdateGains, which run with it held, must not call the public methods that lock it. A voice
 * belongs to whoever asked for it; the mixer keeps a bare pointer until the voice's destructor
 * takes it out, so the mixer must outlive its voices.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;

// Adds frames of stereo samples times their side's 16.16 gain (0 to 65536) into the
// accumulator: (sample * gain) >> 16 exactly, eight samples a step where SSE2 is there. A gain
// g of 32768 or more is multiplied as g - 65536 and the sample added once more, which gives
// the same result in 16-bit lanes.
void AddScaledStereo(int32_t* to, const int16_t* from, uint32_t frames, int32_t gl, int32_t gr) {
    uint32_t i = 0;
#if defined(__SSE2__)
    // A gain of 49152 sits in its lane as -16384: a sample of 1000 gives -250, and adding the
    // sample once more gives 750, as 1000 * 49152 >> 16 does. Full gain, 65536, sits there as 0,
    // so only the added sample counts.
    const __m128i gains =
        _mm_setr_epi16(static_cast<int16_t>(gl), static_cast<int16_t>(gr), static_cast<int16_t>(gl),
                       static_cast<int16_t>(gr), static_cast<int16_t>(gl), static_cast<int16_t>(gr),
                       static_cast<int16_t>(gl), static_cast<int16_t>(gr));
    const int32_t ml = gl >= 32768 ? -1 : 0;
    const int32_t mr = gr >= 32768 ? -1 : 0;
    const __m128i again = _mm_setr_epi32(ml, mr, ml, mr);
    for (; i + 4 <= frames; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * i));
        const __m128i lo = _mm_mullo_epi16(v, gains);
        const __m128i hi = _mm_mulhi_epi16(v, gains);
        __m128i p0 = _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 16);
        __m128i p1 = _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 16);
        // Unpacking v with itself and shifting widens each sample to 32 bits with its sign; the
        // mask keeps it only on a side whose gain is 32768 or more.
        p0 = _mm_add_epi32(p0, _mm_and_si128(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16), again));
        p1 = _mm_add_epi32(p1, _mm_and_si128(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16), again));
        auto* acc = reinterpret_cast<__m128i*>(to + 2 * i);
        _mm_storeu_si128(acc, _mm_add_epi32(_mm_loadu_si128(acc), p0));
        _mm_storeu_si128(acc + 1, _mm_add_epi32(_mm_loadu_si128(acc + 1), p1));
    }
#endif
    // Takes the up to three frames left over, or all of them without SSE2. The largest product,
    // -32768 * 65536, is exactly -2^31 and still fits.
    for (; i < frames; ++i) {
        to[2 * i] += (from[2 * i] * gl) >> 16;
        to[2 * i + 1] += (from[2 * i + 1] * gr) >> 16;
    }
}

int16_t Clamp16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767));
}

}  // namespace

int32_t VolumeToGain(int hundredths_db) {
    if (hundredths_db >= 0) {
        return 65536;
    }
    if (hundredths_db <= kSilentVolume) {
        return 0;
    }
    // 2000 hundredths are a factor of ten in amplitude: -2000 gives 65536 / 10 = 6553.6, rounded
    // to 6554.
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, hundredths_db / 2000.0)));
}

// ---- voices

AudioVoice::AudioVoice(AudioMixer& mixer, const AudioFormat& format, uint32_t size_bytes,
                       bool queue)
    : mixer_(mixer),
      format_(format),
      size_bytes_(std::max(size_bytes / format.BlockAlign(), 1u) * format.BlockAlign()),
      queue_(queue),
      samples_(size_bytes_ / 2, 0),
      step_((uint64_t{format.rate} << 32) / kMixRate) {}

AudioVoice::~AudioVoice() {
    // Remove takes the mixer's lock, so a block being mixed finishes before the samples go away.
    mixer_.Remove(this);
}

bool AudioVoice::Write(uint32_t offset, const void* data, uint32_t bytes) {
    if (offset >= size_bytes_ || bytes > size_bytes_ || offset % 2 != 0 || bytes % 2 != 0) {
        return false;
    }
    std::lock_guard lock(mixer_.mutex_);
    const auto* from = static_cast<const uint8_t*>(data);
    // In a ring of 8 bytes, 4 bytes at offset 6 go 2 to the end and 2 to the start; without a wrap
    // the second copy has length 0.
    const uint32_t first = std::min(bytes, size_bytes_ - offset);
    std::memcpy(reinterpret_cast<uint8_t*>(samples_.data()) + offset, from, first);
    std::memcpy(samples_.data(), from + first, bytes - first);
    return true;
}

void AudioVoice::Play(bool looping) {
    std::lock_guard lock(mixer_.mutex_);
    // The position is left alone, so a voice stopped halfway goes on from there.
    playing_ = true;
    looping_ = looping;
}

void AudioVoice::Stop() {
    std::lock_guard lock(mixer_.mutex_);
    playing_ = false;
}

bool AudioVoice::IsPlaying() const {
    std::lock_guard lock(mixer_.mutex_);
    return playing_;
}

bool AudioVoice::IsLooping() const {
    std::lock_guard lock(mixer_.mutex_);
    return looping_;
}

void AudioVoice::GetPosition(uint32_t* play, uint32_t* write) const {
    std::lock_guard lock(mixer_.mutex_);
    const uint32_t frames = RingFrames();
    // MixInto wraps the position only when it next needs a frame, so between blocks it may stand
    // at or past the ring's end.
    const uint32_t frame = static_cast<uint32_t>(position_ >> 32) % frames;
    // The mixer takes about 10 ms at a time: the write cursor stays that far ahead.
    const uint32_t lead = std::max(format_.rate / 100, 1u);
    if (play != nullptr) {
        *play = frame * format_.BlockAlign();
    }
    if (write != nullptr) {
        *write = (frame + lead) % frames * format_.BlockAlign();
    }
}

void AudioVoice::SetPosition(uint32_t byte_offset) {
    std::lock_guard lock(mixer_.mutex_);
    position_ = uint64_t{std::min(byte_offset, size_bytes_ - 1) / format_.BlockAlign()} << 32;
}

void AudioVoice::SetVolume(int hundredths_db) {
    std::lock_guard lock(mixer_.mutex_);
    volume_ = std::clamp(hundredths_db, kSilentVolume, 0);
    UpdateGains();
}

void AudioVoice::SetPan(int pan) {
    std::lock_guard lock(mixer_.mutex_);
    pan_ = std::clamp(pan, -10000, 10000);
    UpdateGains();
}

int AudioVoice::GetVolume() const {
    std::lock_guard lock(mixer_.mutex_);
    return volume_;
}

int AudioVoice::GetPan() const {
    std::lock_guard lock(mixer_.mutex_);
    return pan_;
}

// A pan to one side attenuates the other side by the pan's amount in hundredths of a decibel.
void AudioVoice::UpdateGains() {
    // Volume -600 with pan 1000 gives -1600 on the left and -600 on the right; a sum below
    // kSilentVolume is silence.
    gain_left_ = VolumeToGain(volume_ - std::max(pan_, 0));
    gain_right_ = VolumeToGain(volume_ + std::min(pan_, 0));
}

uint32_t AudioVoice::Push(const void* data, uint32_t bytes) {
    std::lock_guard lock(mixer_.mutex_);
    const uint32_t block = format_.BlockAlign();
    const uint32_t frames = RingFrames();
    // Only whole frames that fit are taken; the caller has to offer the rest again.
    const uint32_t taken = std::min(bytes / block, frames - queued_frames_);
    const auto* from = static_cast<const uint8_t*>(data);
    for (uint32_t done = 0; done < taken;) {
        const uint32_t run = std::min(taken - done, frames - queue_write_frame_);
        std::memcpy(&samples_[size_t{queue_write_frame_} * format_.channels], from + done * block,
                    size_t{run} * block);
        done += run;
        queue_write_frame_ = (queue_write_frame_ + run) % frames;
    }
    queued_frames_ += taken;
    return taken * block;
}

uint32_t AudioVoice::QueuedBytes() const {
    std::lock_guard lock(mixer_.mutex_);
    return queued_frames_ * format_.BlockAlign();
}

void AudioVoice::Clear() {
    std::lock_guard lock(mixer_.mutex_);
    queued_frames_ = 0;
    // The next push lands right where the mixer will read next.
    queue_write_frame_ = static_cast<uint32_t>(position_ >> 32) % RingFrames();
}

void AudioVoice::MixInto(int32_t* acc, uint32_t frames) {
    const uint32_t total = RingFrames();
    const int32_t gl = gain_left_;
    const int32_t gr = gain_right_;
    uint32_t out = 0;
    while (out < frames && playing_) {
        uint32_t index = static_cast<uint32_t>(position_ >> 32);
        if (queue_) {
            if (queued_frames_ == 0) {
                return;  // dry: silence until the producer catches up
            }
            index %= total;
            position_ = (uint64_t{index} << 32) | (position_ & 0xFFFFFFFFu);
        } else if (index >= total) {
            if (!looping_) {
                // Rewound here, so the next Play starts from the top. A voice that runs out
                // exactly at the end of a block counts as playing until the next Render comes
                // through here.
                playing_ = false;
                position_ = 0;
                return;
            }
            position_ -= uint64_t{total} << 32;
            index -= total;
        }
        // Source frames usable from here without wrapping, and the output frames they cover;
        // the last source frame of the run interpolates towards the frame after it.
        const uint32_t available = queue_ ? std::min(queued_frames_, total - index) : total - index;
        const uint64_t end = uint64_t{index + available} << 32;
        // Rounded up, as a part of a step still yields an output frame: 3 source frames at 22050
        // Hz, a step of one half, cover 6 output frames; at 88200 Hz, a step of two, they cover 2.
        uint32_t run = static_cast<uint32_t>((end - position_ + step_ - 1) / step_);
        run = std::max(std::min(run, frames - out), 1u);
        int32_t* to = acc + size_t{out} * 2;
        // At this step the position never gains a fraction, so there is nothing to interpolate.
        if (step_ == kOne && format_.channels == 2) {
            AddScaledStereo(to, &samples_[size_t{index} * 2], run, gl, gr);
            position_ += uint64_t{run} << 32;
        } else {
            const uint32_t limit = index + available;
            const uint32_t ch = format_.channels;
            const int16_t* base = samples_.data();
            for (uint32_t i = 0; i < run; ++i) {
                const uint32_t at = static_cast<uint32_t>(position_ >> 32);
                // Fifteen bits of fraction, not sixteen: the widest sample difference, 65535,
                // times 32767 stays just below 2^31.
                const int32_t frac = static_cast<int32_t>((position_ >> 17) & 0x7FFF);
                uint32_t next = at + 1;
                if (next >= limit) {
                    // A loop interpolates towards its first frame; a queue or a voice played once
                    // holds its last, as there may be nothing after it.
                    next = queue_ || !looping_ ? at : next % total;
                }
                const int16_t* a = base + size_t{at} * ch;
                const int16_t* b = base + size_t{next} * ch;
                const int32_t left = a[0] + (((b[0] - a[0]) * frac) >> 15);
                const int32_t right = ch == 2 ? a[1] + (((b[1] - a[1]) * frac) >> 15) : left;
                to[2 * i] += (left * gl) >> 16;
                to[2 * i + 1] += (right * gr) >> 16;
                position_ += step_;
            }
        }
        if (queue_) {
            const uint32_t consumed = static_cast<uint32_t>(position_ >> 32) - index;
            // A step above one can carry the position past the last waiting frame; the min keeps
            // the unsigned count from wrapping below zero.
            queued_frames_ -= std::min(consumed, queued_frames_);
        }
        out += run;
    }
}

// ---- the mixer

std::unique_ptr<AudioVoice> AudioMixer::Add(std::unique_ptr<AudioVoice> voice) {
    std::lock_guard lock(mutex_);
    voices_.push_back(voice.get());
    return voice;
}

void AudioMixer::Remove(AudioVoice* voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

std::unique_ptr<AudioVoice> AudioMixer::CreateVoice(const AudioFormat& format,
                                                    uint32_t size_bytes) {
    // Checked before the voice exists, because its constructor divides by the frame size and
    // MixInto by the step, which a rate of 0 would make 0.
    if ((format.channels != 1 && format.channels != 2) || format.rate == 0) {
        return nullptr;
    }
    return Add(std::unique_ptr<AudioVoice>(new AudioVoice(*this, format, size_bytes, false)));
}

std::unique_ptr<AudioVoice> AudioMixer::CreateQueueVoice(const AudioFormat& format,
                                                         uint32_t capacity_bytes) {
    if ((format.channels != 1 && format.channels != 2) || format.rate == 0) {
        return nullptr;
    }
    return Add(std::unique_ptr<AudioVoice>(new AudioVoice(*this, format, capacity_bytes, true)));
}

void AudioMixer::Render(int16_t* out, uint32_t frames) {
    std::lock_guard lock(mutex_);
    accumulator_.assign(size_t{frames} * 2, 0);
    for (AudioVoice* voice : voices_) {
        if (voice->playing_) {
            voice->MixInto(accumulator_.data(), frames);
        }
    }
    for (size_t i = 0; i < accumulator_.size(); ++i) {
        // Clamped only after all voices are in, so loud voices of opposite sign can cancel first.
        out[i] = Clamp16(accumulator_[i]);
    }
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

}  // namespace platform
