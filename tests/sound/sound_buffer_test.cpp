#include "sound/sound_buffer.h"

#include <gtest/gtest.h>

#include "core/engine_log.h"
#include "platform/audio_mixer.h"
#include "sound_device_fixture.h"
#include "sound_files.h"

namespace {

using testing_support::MakeWave;
using testing_support::Ramp;
using testing_support::SoundFiles;

class SoundBufferTest : public testing_support::SoundDevice {
  protected:
    int MakeStatic(CSoundBuffer& buffer, const std::vector<uint8_t>& file) {
        return manager_.CreateBuffer(&buffer, file.data(), static_cast<uint32_t>(file.size()),
                                     CSoundManager::kStatic);
    }
    int MakeStream(CSoundBuffer& buffer, const std::vector<uint8_t>& file) {
        return manager_.CreateBuffer(&buffer, file.data(), static_cast<uint32_t>(file.size()),
                                     CSoundManager::kStream);
    }
    uint32_t PlayCursor(CSoundBuffer& buffer) {
        uint32_t play = 0;
        buffer.GetBuffer()->GetPosition(&play, nullptr);
        return play;
    }
};

TEST(SoundManager, CreateBufferBeforeInitAnswersOne) {
    CSoundManager manager;
    CSoundBuffer buffer;
    const std::vector<uint8_t> wave = MakeWave(2, 44100, Ramp(100));
    EXPECT_EQ(manager.CreateBuffer(&buffer, wave.data(), static_cast<uint32_t>(wave.size()),
                                   CSoundManager::kStatic),
              1);
    EXPECT_EQ(manager.SetPrimaryFormat(2, 44100, 16), CSoundManager::kNotInitialised);
}

TEST_F(SoundBufferTest, VolumeRangeAndMute) {
    CSoundBuffer buffer;
    EXPECT_EQ(buffer.SetVolume(1), 1);
    EXPECT_EQ(buffer.SetVolume(-10001), 1);
    EXPECT_EQ(buffer.GetVolume(), 0);
    ASSERT_EQ(MakeStatic(buffer, MakeWave(2, 44100, Ramp(100))), 0);
    EXPECT_EQ(buffer.SetVolume(-10000), 0);
    EXPECT_EQ(buffer.SetVolume(-500), 0);
    EXPECT_EQ(buffer.GetBuffer()->GetVolume(), -500);
    buffer.SetMute(1);
    EXPECT_EQ(buffer.GetBuffer()->GetVolume(), -10000);
    EXPECT_EQ(buffer.SetVolume(-300), 0);  // stored, not heard while muted
    EXPECT_EQ(buffer.GetBuffer()->GetVolume(), -10000);
    buffer.SetMute(0);
    EXPECT_EQ(buffer.GetBuffer()->GetVolume(), -300);
}

// Play, Pause and Stop in every state, and what is heard: a pause keeps the position, so the
// sound goes on without a gap or a repeat; a stop rewinds.
TEST_F(SoundBufferTest, PlayPauseStopStatesAndContinuity) {
    const std::vector<int16_t> ramp = Ramp(44100);
    CSoundBuffer buffer;
    EXPECT_EQ(buffer.Play(0), 1);
    EXPECT_EQ(buffer.Pause(), 1);
    ASSERT_EQ(MakeStatic(buffer, MakeWave(2, 44100, ramp)), 0);
    EXPECT_EQ(buffer.Pause(), 1);  // stopped: nothing to pause
    EXPECT_EQ(buffer.Play(0), 0);
    EXPECT_EQ(buffer.Play(0), 2);
    std::vector<int16_t> heard = Play(100);
    EXPECT_EQ(buffer.Pause(), 0);
    EXPECT_EQ(buffer.Pause(), 1);
    EXPECT_EQ(buffer.IsPaused(), 1);
    const std::vector<int16_t> silence = Play(50);
    EXPECT_EQ(std::count(silence.begin(), silence.end(), 0), static_cast<long>(silence.size()));
    EXPECT_EQ(buffer.Play(0), 0);  // on from the pause
    EXPECT_EQ(buffer.IsPaused(), 0);
    const std::vector<int16_t> more = Play(100);
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), ramp.begin()));

    buffer.Stop();
    EXPECT_EQ(buffer.IsPlaying(), 0);
    EXPECT_EQ(PlayCursor(buffer), 0u);
    EXPECT_EQ(buffer.Play(0), 0);
    const std::vector<int16_t> again = Play(10);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), ramp.begin()));
    // Pause then Stop: stopped at position 0, and the next Play starts over.
    buffer.Pause();
    buffer.Stop();
    EXPECT_EQ(buffer.IsPaused(), 0);
    EXPECT_EQ(PlayCursor(buffer), 0u);
}

TEST_F(SoundBufferTest, PanAndMuteAreHeard) {
    CSoundBuffer buffer;
    ASSERT_EQ(MakeStatic(buffer, MakeWave(2, 44100, std::vector<int16_t>(88200, 1000))), 0);
    buffer.Play(1);
    buffer.SetPan(-10000);
    std::vector<int16_t> heard = Play(10);
    EXPECT_EQ(heard[0], 1000);
    EXPECT_EQ(heard[1], 0);
    buffer.SetPan(0);
    buffer.SetMute(1);
    heard = Play(10);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 0), static_cast<long>(heard.size()));
    EXPECT_EQ(buffer.IsPlaying(), 1);  // muted, still playing
}

class SoundStreamTest : public SoundBufferTest {
  protected:
    std::vector<uint8_t> Ogg(const char* name, const char* seconds) {
        return files_.Sox(name, "-r 44100 -c 2 -C 3",
                          std::string("synth ") + seconds + " sine 300 vol 0.5");
    }
    SoundFiles files_;
};

// Each refill runs from the write offset up to the play cursor; a refill whose region ends
// at the ring's end leaves the offset there, and the next one starts at 0.
TEST_F(SoundStreamTest, RefillRunsFromTheWriteOffsetToThePlayCursor) {
    CSoundBuffer buffer;
    ASSERT_EQ(MakeStream(buffer, Ogg("long.ogg", "5")), 0);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 1);
    const uint32_t ring = 44100 * 4;
    buffer.Play(0);
    capture_.Render(1000);
    EXPECT_EQ(buffer.ReadStream(), 1);
    EXPECT_EQ(buffer.GetWriteOffset(), 4000u);
    capture_.Render(44100 - 1000);  // the play cursor is back at 0
    EXPECT_EQ(PlayCursor(buffer), 0u);
    EXPECT_EQ(buffer.ReadStream(), 1);
    EXPECT_EQ(buffer.GetWriteOffset(), ring);
    capture_.Render(500);
    buffer.ReadStream();
    EXPECT_EQ(buffer.GetWriteOffset(), 2000u);
    buffer.Pause();
    EXPECT_EQ(buffer.ReadStream(), CSoundBuffer::kPaused);
    buffer.Release();
    EXPECT_EQ(buffer.ReadStream(), CSoundBuffer::kNoBuffer);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0);
}

// A stream that does not loop plays its data, then silence, and stops itself at the third
// refill that meets the end: about one ring after the data ran out.
TEST_F(SoundStreamTest, StreamStopsAtTheThirdEndOfDataRefill) {
    CSoundBuffer buffer;
    ASSERT_EQ(MakeStream(buffer, Ogg("short.ogg", "0.3")), 0);
    buffer.Play(0);
    const std::vector<int16_t> first = Play(1000);
    EXPECT_EQ(buffer.IsPlaying(), 1);
    EXPECT_EQ(buffer.GetEndCounter(), 2);
    const std::vector<int16_t> last = Play(500);
    EXPECT_EQ(buffer.IsPlaying(), 0);
    EXPECT_EQ(queue_.PendingCount(), 0u);
    EXPECT_EQ(GetEngineLog().GetLastMessage().rfind("CSoundBufferStream SILENCE!!", 0), 0u);
    // Heard: the tone for 0.3 s, then nothing.
    const size_t tone = 44100 * 3 / 10 * 2;
    EXPECT_GT(std::count_if(first.begin(), first.begin() + tone, [](int16_t s) { return s != 0; }),
              static_cast<long>(tone / 2));
    EXPECT_EQ(std::count(first.begin() + tone + 200, first.end(), 0),
              static_cast<long>(first.size() - tone - 200));
}

// A looping stream goes on for longer than its data; pausing and playing again keeps one
// refill timer, and a refill whose arming was cancelled does not arm again.
TEST_F(SoundStreamTest, LoopingStreamKeepsOneRefillTimer) {
    CSoundBuffer buffer;
    ASSERT_EQ(MakeStream(buffer, Ogg("loop.ogg", "1.5")), 0);
    buffer.Play(1);
    const std::vector<int16_t> heard = Play(4000);
    EXPECT_EQ(buffer.IsPlaying(), 1);
    const size_t last_second = heard.size() - 88200;
    EXPECT_GT(
        std::count_if(heard.begin() + last_second, heard.end(), [](int16_t s) { return s != 0; }),
        60000);
    for (int i = 0; i < 3; ++i) {
        buffer.Pause();
        Play(100);
        buffer.Play(1);
    }
    EXPECT_EQ(queue_.PendingCount(), 1u);
    const uint32_t armed = buffer.IsSet();
    buffer.Stop();
    EXPECT_EQ(queue_.PendingCount(), 0u);
    // The refill of the cancelled arming, as if it had waited for the lock while Stop ran.
    CSoundBuffer::StreamTimerProc(armed, reinterpret_cast<uintptr_t>(&buffer));
    EXPECT_EQ(queue_.PendingCount(), 0u);
}

TEST_F(SoundStreamTest, StreamsAreUnlistedWhenDestroyedAndRefusedWhenUndecodable) {
    {
        CSoundBuffer buffer;
        ASSERT_EQ(MakeStream(buffer, Ogg("a.ogg", "1")), 0);
        buffer.Play(1);
        EXPECT_EQ(CSoundManager::GetStreamCount(), 1);
    }
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0);
    EXPECT_EQ(queue_.PendingCount(), 0u);
    CSoundBuffer buffer;
    const std::vector<uint8_t> junk(128, 0x55);
    EXPECT_EQ(MakeStream(buffer, junk), 1);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0);
    EXPECT_EQ(MakeStatic(buffer, junk), 5);
}

}  // namespace
