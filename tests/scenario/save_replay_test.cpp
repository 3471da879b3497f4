// What a loaded save file brings back to life: looping sound channels play again as they were
// saved (a sound that plays once stays quiet), the weather starts again, and the system file
// written before the load comes back after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../sound/sound_device_fixture.h"
#include "game_fixture.h"
#include "platform/audio_mixer.h"
#include "script/variable_manager.h"
#include "script/weather_control.h"

namespace {

using testing_support::MakeWave;
using testing_support::Ramp;

// Records what the game asks of the weather.
class RecordedWeather : public IWeatherControl {
  public:
    void Start(WeatherKind kind, const SWeatherEffect& settings, CDirectDrawSurface*,
               int fill_now) override {
        calls.push_back({kind, true, settings.pow, fill_now});
    }
    void Stop(WeatherKind kind) override { calls.push_back({kind, false, 0, 0}); }
    void SetCount(WeatherKind, int) override {}
    void SetSpeed(WeatherKind, int) override {}
    void SetDirection(WeatherKind, int) override {}
    void SetSpread(WeatherKind, int) override {}
    void SetVisible(int) override {}

    struct Call {
        WeatherKind kind;
        bool start;
        int pow;
        int fill_now;
    };
    std::vector<Call> calls;
};

// The capture output, the timer queue and the recorded weather outlive the application, whose
// channels end with it.
struct SoundRig {
    platform::CaptureAudioOutput capture;
    platform::ScopedAudioOutput use_capture{capture};
    platform::ManualTimerQueue queue;
    platform::ScopedTimerQueue use_queue{queue};
    RecordedWeather weather;
};

class SaveReplayTest : protected SoundRig, public testing_support::GameScenario {
  protected:
    SaveReplayTest() {
        app_.GetSoundManager().Init(nullptr);
        const std::vector<uint8_t> ramp = MakeWave(2, 44100, Ramp(88200));
        AddFile(core::kSoundArchive, "ramp.wav", std::string(ramp.begin(), ramp.end()));
        AddFile(core::kDataArchive, "variable.csv",
                "type,name,value,min,max\r\nNUM,g_scene_mode,0,0,1\r\nNUM,G_seen,0,0,9\r\n");
    }
    CSoundProcess& Channel(int c) { return *game_->GetScriptChannel(c); }
    // The loudest left sample heard over the next ms, the timers run as they fall due.
    int Loudest(uint32_t ms) {
        int loudest = 0;
        for (uint32_t done = 0; done < ms; done += 10) {
            const std::vector<int16_t> block = capture.RenderMs(10);
            for (size_t i = 0; i < block.size(); i += 2) {
                loudest = std::max(loudest, std::abs(int{block[i]}));
            }
            queue.Advance(10);
        }
        return loudest;
    }
};

// Music on 0 playing, a sound effect on 2 that played once, music on 1 faded out to silence,
// and a looping effect on 3 paused: saved at the page, then all stopped, and the game loaded.
TEST_F(SaveReplayTest, LoopingChannelsPlayAgainAsTheyWereSaved) {
    StartGame(
        "<SoundPlay 0,ramp.wav,OFF,0><SoundPlay 2,ramp.wav,OFF,0>"
        "<SoundPlay 1,ramp.wav,OFF,0><SoundFade 1,Out,0>"
        "<SoundLoop 3,ON><SoundPlay 3,ramp.wav,OFF,0><SoundRun 3,Pause,OFF,0>"
        "page<KW>end<KW>");
    Frame(2);
    ASSERT_EQ(game_->GetKeyWait(), 1);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    // A fade-out that stops the music runs from before the load; the loaded music outlives it.
    game_->ExecCommand("<SoundRun 0,Stop,ON,1000>");
    game_->ExecCommand("<SoundRun 2,Stop,OFF,0>");
    game_->ExecCommand("<SoundRun 1,Stop,OFF,0>");
    ASSERT_EQ(game_->LoadGame("save0.sav"), 1);

    EXPECT_EQ(Channel(0).IsPlaying(), 1);
    EXPECT_EQ(Channel(0).IsLooping(), 1);
    EXPECT_STREQ(Channel(0).GetFileName(), "ramp.wav");
    EXPECT_NE(Channel(2).GetSoundBuffer().GetBuffer(), nullptr);  // loaded
    EXPECT_EQ(Channel(2).IsPlaying(), 0);                         // but silent
    EXPECT_EQ(Channel(1).IsPlaying(), 1);
    EXPECT_EQ(Channel(1).GetFadeVolume(), platform::kSilentVolume);
    EXPECT_NE(Channel(3).GetSoundBuffer().GetBuffer(), nullptr);
    EXPECT_EQ(Channel(3).IsPlaying(), 0);  // paused: quiet until the script plays it on
    for (int c = 4; c < 18; ++c) {
        EXPECT_EQ(Channel(c).GetSoundBuffer().GetBuffer(), nullptr) << c;
    }
    Frame(45);  // past the old fade's end
    EXPECT_EQ(Channel(0).IsPlaying(), 1);
    EXPECT_GT(Loudest(2500), 1000);  // a second's ramp, heard again after it looped
    EXPECT_EQ(Channel(0).IsPlaying(), 1);
    game_->ExecCommand("<SoundRun 3,Play,OFF,0>");
    EXPECT_EQ(Channel(3).IsPlaying(), 1);
}

// A looping channel saved paused comes back paused and silent, and both ways the script
// resumes a pause ("Pause" once more, or "Play") make it heard.
TEST_F(SaveReplayTest, APausedLoopingChannelComesBackPaused) {
    StartGame(
        "<SoundLoop 3,ON><SoundPlay 3,ramp.wav,OFF,0><SoundRun 3,Pause,OFF,0>page<KW>end<KW>");
    Frame(2);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    for (const char* resume : {"<SoundRun 3,Pause,OFF,0>", "<SoundRun 3,Play,OFF,0>"}) {
        ASSERT_EQ(game_->LoadGame("save0.sav"), 1) << resume;
        EXPECT_EQ(Channel(3).IsPaused(), 1) << resume;
        EXPECT_EQ(Loudest(300), 0) << resume;
        game_->ExecCommand(resume);
        EXPECT_EQ(Channel(3).IsPlaying(), 1) << resume;
        EXPECT_GT(Loudest(500), 1000) << resume;
    }
}

TEST_F(SaveReplayTest, WeatherStartsAgainFromTheSavedSettings) {
    game_->SetWeatherControl(&weather);
    StartGame("<EasySnowPow 40><EasySnow ON>page<KW>end<KW>");
    Frame(2);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    game_->ExecCommand("<EasySnow OFF>");
    game_->ExecCommand("<EasyRain ON>");
    weather.calls.clear();
    ASSERT_EQ(game_->LoadGame("save0.sav"), 1);
    ASSERT_EQ(weather.calls.size(), 3u);
    EXPECT_EQ(weather.calls[0].kind, WeatherKind::kRain);
    EXPECT_FALSE(weather.calls[0].start);
    EXPECT_EQ(weather.calls[1].kind, WeatherKind::kSnow);
    EXPECT_TRUE(weather.calls[1].start);
    EXPECT_EQ(weather.calls[1].pow, 40);
    EXPECT_EQ(weather.calls[1].fill_now, 1);  // filled at once, as if it had been falling
    EXPECT_FALSE(weather.calls[2].start);
}

// The globals written to the system file before the load come back after it; the saved
// file's own copy of them is not applied.
TEST_F(SaveReplayTest, TheSystemFileIsWrittenBeforeAndReadAfterALoad) {
    StartGame("page<KW>end<KW>");
    Frame(2);
    CVariableManager& variables = app_.GetVariableManager();
    variables.SetValue("G_seen", 2, 0);
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    variables.SetValue("G_seen", 6, 0);
    ASSERT_EQ(game_->LoadGame("save0.sav"), 1);
    EXPECT_EQ(variables.GetValue("G_seen"), 6);
    // A fresh start reads the system file the load wrote.
    variables.SetValue("G_seen", 0, 0);
    ASSERT_EQ(game_->LoadSystemData("option.dat"), 1);
    EXPECT_EQ(variables.GetValue("G_seen"), 6);
}

}  // namespace
