/*
 * Checks how a sound channel mixes its volume parts, runs fades and slides, stops, reloads and
 * mutes, without a real device or real time. The fixture loads a ramp from memory into one channel
 * and installs a task list and a manual clock. A test starts a change, then moves the clock and
 * runs a frame, and reads the stored values or the volume that reached the buffer. Times passed to
 * frames are absolute, so each must lie after the last.
 */
#include "sound/sound_process.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/engine_host.h"
#include "core/message_dispatcher.h"
#include "core/task_list.h"
#include "platform/clock.h"
#include "sound/sound_files.h"
#include "sound_device_fixture.h"

namespace {

using testing_support::MakeWave;
using testing_support::Ramp;

TEST(SoundProcessVolume, FourComponentsMultiplyAsPercentages) {
    struct Case {
        int master, category, fade, script, expected;
    };
    // Each value counts as a share of 10000: four times -5000 leaves half of half of half of half,
    // 625 of 10000, hence -9375. One part at -10000 silences the rest.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {-10000, 0, 0, 0, -10000},
        {-10000, -3000, -200, -50, -10000},
        {0, 0, 0, -2500, -2500},
        {-5000, -5000, 0, 0, -7500},
        {-5000, -5000, -5000, -5000, -9375},
        {-1111, -250, 0, 0, -1323},  // 89 % of 97.5 %, truncated
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSoundProcess::CombineVolumes(c.master, c.category, c.fade, c.script), c.expected)
            << c.master << " " << c.category << " " << c.fade << " " << c.script;
    }
}

// Serves sounds from a map; an unknown name returns 0 and leaves the caller's bytes untouched.
class MemorySounds : public CSoundFiles {
  public:
    int LoadSound(const char* name, std::vector<uint8_t>& bytes) override {
        auto found = files.find(name);
        if (found == files.end()) {
            return 0;
        }
        bytes = found->second;
        return 1;
    }
    CSoundManager& GetSoundManager() override { return manager; }
    std::map<std::string, std::vector<uint8_t>> files;
    CSoundManager manager;
};

class SoundProcessTest : public testing_support::SoundDevice {
  protected:
    SoundProcessTest() {
        core::SetEngineHost(&tasks_, &dispatcher_);
        sounds_.files["ramp.wav"] = MakeWave(2, 44100, Ramp(44100));
        channel_.SetFiles(&sounds_);
        EXPECT_EQ(channel_.Load("ramp.wav", CSoundManager::kStatic), 1);
    }
    // Runs before the members are destroyed, so the host lets go of the task list and dispatcher
    // while both still exist.
    ~SoundProcessTest() override { core::SetEngineHost(nullptr, nullptr); }

    // One frame of the task list at the given time.
    void FrameAt(uint32_t ms) {
        // The clock moves first, so that tasks run in this frame see the new time.
        clock_.Set(ms);
        tasks_.BeginFrame();
        tasks_.RunPass(0);
        tasks_.RunPass(1);
        tasks_.EndFrame();
    }
    int Listed() { return tasks_.Contains(&channel_); }
    // Reads the device buffer, so it shows the combined volume and not one stored part.
    int Heard() { return channel_.GetSoundBuffer().GetBuffer()->GetVolume(); }

    platform::ManualClock clock_{1000};
    platform::ScopedClock use_clock_{clock_};
    CTaskList tasks_;
    CMessageDispatcher dispatcher_;
    MemorySounds sounds_;
    // Declared last and so destroyed first, while the files and task list it was given still live.
    CSoundProcess channel_;
};

TEST_F(SoundProcessTest, ValuesAreClampedAndKeptWithoutSound) {
    channel_.SetPan(12000);
    EXPECT_EQ(channel_.GetPan(), 10000);
    channel_.SetScriptVolume(500);
    EXPECT_EQ(channel_.GetScriptVolume(), 0);
    channel_.SetMasterVolume(-20000);
    EXPECT_EQ(channel_.GetMasterVolume(), -10000);
    EXPECT_EQ(Heard(), -10000);

    // Without a sound the setters return 0, yet the pan is still kept.
    CSoundProcess empty;
    EXPECT_EQ(empty.Play(0), 0);
    EXPECT_EQ(empty.SetPan(-300), 0);
    EXPECT_EQ(empty.GetPan(), -300);
    EXPECT_EQ(empty.FadeIn(100, 1), 0);
    EXPECT_EQ(empty.Load("missing.wav", 1), 0);
}

// Fades and slides on the manual clock: each is linear, ends on its exact end value, and the
// channel is in the task list only while one runs.
TEST_F(SoundProcessTest, FadesAndSlidesFollowTheClock) {
    channel_.Play(1);
    // Starts at 1000 on the clock, so 1500 is halfway from -10000 to 0.
    channel_.FadeIn(1000, 1);
    EXPECT_TRUE(Listed());
    FrameAt(1500);
    EXPECT_EQ(channel_.GetFadeVolume(), -5000);
    EXPECT_EQ(Heard(), -5000);
    FrameAt(2000);
    EXPECT_EQ(channel_.GetFadeVolume(), 0);
    FrameAt(2033);
    EXPECT_FALSE(Listed());

    channel_.SetFadeVolume(-4000);
    // Fades from the current -4000 and not from full volume: halfway to -10000 is -7000.
    channel_.FadeOutStop(1000, 0);
    FrameAt(2533);
    EXPECT_EQ(channel_.GetFadeVolume(), -7000);
    FrameAt(3033);
    EXPECT_EQ(channel_.IsPaused(), 1);  // stopped, which is a pause
    FrameAt(3066);
    EXPECT_FALSE(Listed());

    channel_.SetScriptVolume(-2000);
    channel_.SlideScriptVolume(2000, -6000);
    FrameAt(4066);
    EXPECT_EQ(channel_.GetScriptVolume(), -4000);
    FrameAt(5066);
    EXPECT_EQ(channel_.GetScriptVolume(), -6000);
    FrameAt(5100);
    EXPECT_FALSE(Listed());
}

// A fade and a slide started together both run to their ends, whichever ends first.
TEST_F(SoundProcessTest, FadeAndSlideTogetherBothFinish) {
    channel_.Play(1);
    channel_.FadeIn(500, 1);
    channel_.SlideScriptVolume(1000, -3000);
    // The fade ended at 1500 but the slide runs until 2000, so the channel must stay listed.
    FrameAt(1600);
    EXPECT_EQ(channel_.GetFadeVolume(), 0);
    EXPECT_TRUE(Listed());
    FrameAt(1700);
    EXPECT_EQ(channel_.GetScriptVolume(), -2100);
    FrameAt(2000);
    FrameAt(2033);
    EXPECT_EQ(channel_.GetScriptVolume(), -3000);
    EXPECT_FALSE(Listed());

    // Reset ends a slide too.
    channel_.SlideScriptVolume(1000, -5000);
    // A slide still running would give about -3934 at 2500; 0 shows that it ended.
    channel_.Reset();
    FrameAt(2500);
    EXPECT_EQ(channel_.GetScriptVolume(), 0);
    EXPECT_FALSE(channel_.IsSliding());
}

TEST_F(SoundProcessTest, StopResumesAndLoadStartsOver) {
    const std::vector<int16_t> ramp = Ramp(44100);
    channel_.Play(0);
    std::vector<int16_t> heard = Play(100);
    channel_.Stop();
    EXPECT_EQ(channel_.IsPaused(), 1);
    // Rendered but not kept: the two kept parts must join without a gap, so the position may not
    // move while stopped.
    Play(50);
    channel_.Play(0);
    const std::vector<int16_t> more = Play(100);
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), ramp.begin()));

    channel_.Load("ramp.wav", CSoundManager::kStatic);
    channel_.Play(0);
    const std::vector<int16_t> again = Play(10);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), ramp.begin()));
}

TEST_F(SoundProcessTest, EitherMuteKeepsTheBufferMuted) {
    channel_.Play(1);
    channel_.SetMute(1);
    // Two separate mutes: clearing one must not undo the other.
    channel_.SetCategoryMute(1);
    channel_.SetMute(0);
    EXPECT_EQ(channel_.GetSoundBuffer().IsMuted(), 1);
    EXPECT_EQ(Heard(), -10000);
    channel_.SetCategoryMute(0);
    EXPECT_EQ(channel_.GetSoundBuffer().IsMuted(), 0);
}

}  // namespace
