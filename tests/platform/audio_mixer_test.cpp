/*
 * Checks the software mixer by pulling blocks from it and comparing the samples with known PCM. A
 * test creates a voice, writes its data, starts it and then renders; nothing advances except
 * through Render. Voice offsets, sizes and cursors are in bytes while Render counts frames, and a
 * frame of the default format is two 16-bit samples, 4 bytes. Mixers are declared before their
 * voices, so the voices are destroyed first. The queue voice is fed from a second thread, and the
 * last test covers an output that records what it renders.
 */
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/headless/capture_audio_output.h"

namespace {

using platform::AudioFormat;
using platform::AudioMixer;

// The fixed seed makes a failing sample the same on each run, and the 16 random bits span the full
// sample range, -32768 included.
std::vector<int16_t> Noise(size_t samples, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<int16_t> out(samples);
    for (int16_t& s : out) {
        s = static_cast<int16_t>(random() & 0xFFFF);
    }
    return out;
}

// The mixed output is interleaved stereo, so each frame needs two samples.
std::vector<int16_t> Render(AudioMixer& mixer, uint32_t frames) {
    std::vector<int16_t> out(size_t{frames} * 2);
    mixer.Render(out.data(), frames);
    return out;
}

TEST(AudioMixer, FullVolumeStereoAtTheMixRatePassesBitForBit) {
    AudioMixer mixer;
    const std::vector<int16_t> pcm = Noise(2 * 4410, 1);
    auto voice = mixer.CreateVoice(AudioFormat{}, static_cast<uint32_t>(pcm.size() * 2));
    ASSERT_TRUE(voice->Write(0, pcm.data(), static_cast<uint32_t>(pcm.size() * 2)));
    voice->Play(false);
    // Rendered in odd pieces, one past the end: the voice stops by itself and rewinds.
    std::vector<int16_t> heard;
    // The first three pieces add up to 1000 + 333 + 3077 = 4410 frames, the whole clip, so the
    // fourth lies wholly past the end and must be silent.
    for (uint32_t piece : {1000u, 333u, 3077u, 1000u}) {
        const std::vector<int16_t> block = Render(mixer, piece);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), heard.begin()));
    EXPECT_TRUE(
        std::all_of(heard.begin() + pcm.size(), heard.end(), [](int16_t s) { return s == 0; }));
    EXPECT_FALSE(voice->IsPlaying());
    // Starts at 1 so that the 0 expected below must have been written by GetPosition, which
    // accepts null for the cursor not wanted.
    uint32_t play = 1;
    voice->GetPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
}

TEST(AudioMixer, LoopingWrapsAndCursorsAreByteOffsets) {
    AudioMixer mixer;
    const std::vector<int16_t> pcm = Noise(2 * 100, 2);
    auto voice = mixer.CreateVoice(AudioFormat{}, 400);
    voice->Write(0, pcm.data(), 400);
    voice->Play(true);
    const std::vector<int16_t> heard = Render(mixer, 250);
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], pcm[i % pcm.size()]) << i;
    }
    uint32_t play = 0;
    uint32_t write = 0;
    voice->GetPosition(&play, &write);
    // 400 bytes are 100 frames, so 250 frames are two full turns and 50 frames more, which is byte
    // 200.
    EXPECT_EQ(play, 50u * 4);
    EXPECT_NE(write, play);  // the write cursor keeps ahead of the play cursor
    // A write across the ring's end wraps to its start.
    const int16_t marks[4] = {1, 2, 3, 4};
    // Byte 396 is the last frame of the ring: 1 and 2 go there, 3 and 4 go to byte 0. Rendering
    // two frames from 396 then reads them back in order.
    ASSERT_TRUE(voice->Write(396, marks, 8));
    voice->SetPosition(396);
    const std::vector<int16_t> wrapped = Render(mixer, 2);
    EXPECT_EQ(wrapped, (std::vector<int16_t>{1, 2, 3, 4}));
    // An offset equal to the buffer's size is refused rather than wrapped to 0.
    EXPECT_FALSE(voice->Write(400, marks, 2));
}

// Volume is in hundredths of a decibel; pan attenuates the other side by its amount; the sum
// of loud voices is clamped, not wrapped.
TEST(AudioMixer, VolumePanAndClamping) {
    // Gains are fixed point with 65536 as one, so full volume leaves a sample unchanged after the
    // shift by 16.
    EXPECT_EQ(platform::VolumeToGain(0), 65536);
    EXPECT_EQ(platform::VolumeToGain(-10000), 0);
    EXPECT_NEAR(platform::VolumeToGain(-602), 32768, 40);  // -6.02 dB is half

    AudioMixer mixer;
    const int16_t loud[2] = {30000, -30000};
    // Each buffer is a single looping frame, so each one-frame render hears the same two samples
    // whatever was rendered before.
    auto a = mixer.CreateVoice(AudioFormat{}, 4);
    auto b = mixer.CreateVoice(AudioFormat{}, 4);
    a->Write(0, loud, 4);
    b->Write(0, loud, 4);
    a->Play(true);
    b->Play(true);
    // The sums are 60000 and -60000, which stop at the ends of the 16-bit range.
    EXPECT_EQ(Render(mixer, 1), (std::vector<int16_t>{32767, -32768}));

    // With one voice left the sum no longer clamps, and the effect of pan and volume can be read
    // directly.
    b->Stop();
    a->SetPan(-10000);  // hard left: the right side is silent
    EXPECT_EQ(Render(mixer, 1), (std::vector<int16_t>{30000, 0}));
    a->SetPan(10000);
    EXPECT_EQ(Render(mixer, 1), (std::vector<int16_t>{0, -30000}));
    a->SetPan(0);
    a->SetVolume(-602);
    const std::vector<int16_t> half = Render(mixer, 1);
    EXPECT_NEAR(half[0], 15000, 20);
    EXPECT_NEAR(half[1], -15000, 20);
    a->SetVolume(-10000);
    EXPECT_EQ(Render(mixer, 1), (std::vector<int16_t>{0, 0}));
}

// Every gain and every sample, odd lengths included: (sample * gain) >> 16 exactly, whichever
// way the mixer computes it.
TEST(AudioMixer, ScaledSamplesAreExactForEveryGain) {
    AudioMixer mixer;
    // 1001 frames leave a remainder for code that works on several samples at once.
    const std::vector<int16_t> pcm = Noise(2 * 1001, 4);
    auto voice = mixer.CreateVoice(AudioFormat{}, static_cast<uint32_t>(pcm.size() * 2));
    voice->Write(0, pcm.data(), static_cast<uint32_t>(pcm.size() * 2));
    for (int volume : {0, -1, -301, -602, -603, -2000, -9999}) {
        for (int pan : {0, -4000, 4000}) {
            voice->SetVolume(volume);
            voice->SetPan(pan);
            voice->SetPosition(0);
            voice->Play(false);
            const std::vector<int16_t> heard = Render(mixer, 1001);
            // A positive pan lowers the left side and a negative one the right. Volume -9999 with
            // pan 4000 asks for -13999, so VolumeToGain must also take values below -10000.
            const int32_t gl = platform::VolumeToGain(volume - std::max(pan, 0));
            const int32_t gr = platform::VolumeToGain(volume + std::min(pan, 0));
            for (size_t i = 0; i < pcm.size(); ++i) {
                const int32_t gain = i % 2 == 0 ? gl : gr;
                // The shift rounds downwards, not towards zero: a sample of -1 at gain 32768 gives
                // -1.
                ASSERT_EQ(heard[i], (pcm[i] * gain) >> 16) << volume << " " << pan << " " << i;
            }
        }
    }
}

// A mono 22050 Hz voice lasts twice as many output frames, both sides alike, its samples on
// the even frames and the midpoints between them on the odd ones.
TEST(AudioMixer, OtherRatesAndMonoAreResampled) {
    AudioMixer mixer;
    const int16_t mono[4] = {0, 1000, -1000, 2000};
    auto voice = mixer.CreateVoice(AudioFormat{1, 22050}, 8);
    voice->Write(0, mono, 8);
    voice->Play(false);
    const std::vector<int16_t> heard = Render(mixer, 10);
    // The midpoint of 1000 and -1000 is 0 and that of -1000 and 2000 is 500. The last sample has
    // no successor and is held for its odd frame, so four samples fill eight frames and two silent
    // ones follow.
    const std::vector<int16_t> left = {0, 500, 1000, 0, -1000, 500, 2000, 2000, 0, 0};
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(heard[2 * i], left[i]) << i;
        EXPECT_EQ(heard[2 * i + 1], left[i]) << i;
    }
    EXPECT_FALSE(voice->IsPlaying());
    // An unsupported channel count or a rate of 0 gives a null voice, so callers must test the
    // pointer.
    EXPECT_EQ(mixer.CreateVoice(AudioFormat{3, 44100}, 8), nullptr);
    EXPECT_EQ(mixer.CreateVoice(AudioFormat{2, 0}, 8), nullptr);
}

// A queue voice takes what another thread pushes and plays silence once it runs dry.
TEST(AudioMixer, QueueVoiceIsFedFromAnotherThread) {
    AudioMixer mixer;
    // The queue holds 4000 of the 12000 bytes to be sent, so the producer has to wait for the
    // renderer to make room.
    auto voice = mixer.CreateQueueVoice(AudioFormat{}, 4000);
    voice->Play(true);
    const std::vector<int16_t> pcm = Noise(2 * 3000, 3);
    std::thread producer([&] {
        size_t sent = 0;
        while (sent < pcm.size() * 2) {
            // Push may take fewer bytes than offered, even none, so the producer goes on from the
            // count it returns.
            sent +=
                voice->Push(reinterpret_cast<const uint8_t*>(pcm.data()) + sent,
                            static_cast<uint32_t>(std::min<size_t>(pcm.size() * 2 - sent, 1000)));
            std::this_thread::yield();
        }
    });
    std::vector<int16_t> heard;
    while (heard.size() < pcm.size()) {
        // Asking for no more than the whole frames already queued keeps the silence of a dry queue
        // out of the compared samples.
        const uint32_t ready = voice->QueuedBytes() / 4;
        const std::vector<int16_t> block = Render(mixer, std::min<uint32_t>(ready, 700));
        heard.insert(heard.end(), block.begin(), block.end());
    }
    producer.join();
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), heard.begin()));
    EXPECT_EQ(voice->QueuedBytes(), 0u);
    EXPECT_EQ(Render(mixer, 4), std::vector<int16_t>(8, 0));
    // The queue is empty here, so exactly its capacity is accepted out of the 8000 bytes offered.
    EXPECT_EQ(voice->Push(pcm.data(), 8000), 4000u);  // no more than the queue holds
}

TEST(AudioMixer, VoicesLeaveTheMixerWhenDestroyed) {
    AudioMixer mixer;
    {
        auto voice = mixer.CreateVoice(AudioFormat{}, 40);
        EXPECT_EQ(mixer.VoiceCount(), 1u);
    }
    // Destroying the voice at the end of the block is enough to unregister it; the mixer needs no
    // separate call.
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(CaptureAudioOutput, RendersOnlyWhileStarted) {
    AudioMixer mixer;
    platform::CaptureAudioOutput capture;
    const int16_t one[2] = {7, 9};
    auto voice = mixer.CreateVoice(AudioFormat{}, 4);
    voice->Write(0, one, 4);
    voice->Play(true);
    // The voice is already playing, yet the output is silent because no mixer has been attached.
    // This frame is still recorded.
    EXPECT_EQ(capture.Render(1), (std::vector<int16_t>{0, 0}));
    capture.Start(mixer);
    // One millisecond at 44100 Hz is 44.1 frames, cut to 44, hence 88 samples. With the 2 silent
    // ones before them the record holds 90, and index 2 is the first sample heard from the voice.
    EXPECT_EQ(capture.RenderMs(1).size(), 88u);
    EXPECT_EQ(capture.Captured().size(), 90u);
    EXPECT_EQ(capture.Captured()[2], 7);
}

}  // namespace
