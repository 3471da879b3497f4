// The sound commands and the game's channels, in small games played on the manual clock with
// the mix rendered by hand.
#include <gtest/gtest.h>

#include <string>

#include "../sound/sound_device_fixture.h"
#include "game_fixture.h"
#include "platform/audio_mixer.h"
#include "sound_rig.h"

namespace {

using testing_support::MakeWave;
using testing_support::Ramp;
using testing_support::SoundRig;

class SoundCommandTest : protected SoundRig, public testing_support::GameScenario {
  protected:
    SoundCommandTest() {
        app_.GetSoundManager().Init(nullptr);
        AddSound("ramp.wav", MakeWave(2, 44100, Ramp(88200)));
        AddSound("voice.wav", MakeWave(1, 22050, std::vector<int16_t>(11025, 900)));
    }
    void AddSound(const char* name, const std::vector<uint8_t>& bytes) {
        AddFile(core::kSoundArchive, name, std::string(bytes.begin(), bytes.end()));
    }
    void Play(const std::string& script) {
        StartGame(script);
        Frame();
    }
    void Run(const std::string& tag) { game_->ExecCommand(tag.c_str()); }
    CSoundProcess& Channel(int c) { return *game_->GetScriptChannel(c); }
    const SSoundSlot& Slot(int c) { return game_->GetSoundSlot(c); }
    // The left samples heard over the next ms, the timers run as they fall due.
    std::vector<int16_t> Hear(uint32_t ms) {
        std::vector<int16_t> left;
        for (uint32_t done = 0; done < ms; done += 10) {
            const std::vector<int16_t> block = capture.RenderMs(10);
            for (size_t i = 0; i < block.size(); i += 2) {
                left.push_back(block[i]);
            }
            queue.Advance(10);
        }
        return left;
    }
};

// A voice plays until its page is left, names itself in the back log and holds auto mode; the
// record of the channel follows the commands.
TEST_F(SoundCommandTest, VoicesPlayUntilThePageIsLeft) {
    Play("<SoundPlay 4,voice.wav,OFF,0>声のページ。<KW>次のページ。<KW>");
    EXPECT_EQ(Channel(4).IsPlaying(), 1);
    EXPECT_EQ(game_->IsVoicePlaying(), 1);
    EXPECT_STREQ(Slot(4).file, "voice.wav");
    EXPECT_EQ(Slot(4).playing, 1);
    const SBacklog& log = game_->GetBacklog();
    EXPECT_STREQ(log.voices[log.ring_position][0], "voice.wav");
    const std::vector<int16_t> heard = Hear(100);
    EXPECT_GT(heard[2000], 800);  // a mono voice at 22050 Hz, on both sides
    Frame(30);                    // the page fully shown
    Click();
    Frame(2);
    EXPECT_EQ(Channel(4).IsPlaying(), 0);
    EXPECT_EQ(game_->IsVoicePlaying(), 0);
}

// The voice-replay action plays the page's voices again, from their start, and a page
// without a voice replays nothing.
TEST_F(SoundCommandTest, TheVoiceReplayActionPlaysThePageVoicesAgain) {
    Play(
        "<SoundPlay 4,voice.wav,OFF,0><SoundPlay 9,voice.wav,OFF,0>声のページ。<KW><WinClear>"
        "次のページ。<KW>");
    Hear(600);  // both voices have ended
    ASSERT_EQ(game_->IsVoicePlaying(), 0);
    EXPECT_EQ(app_.DoAction(27, 0), 1);
    EXPECT_EQ(Channel(4).IsPlaying(), 1);
    EXPECT_EQ(Channel(9).IsPlaying(), 1);
    EXPECT_EQ(Channel(5).IsPlaying(), 0);
    EXPECT_GT(Hear(100)[2000], 800);
    Frame(30);
    Click();
    Frame(30);  // the next page, without a voice, fully shown
    ASSERT_EQ(game_->IsVoicePlaying(), 0);
    app_.DoAction(27, 0);
    EXPECT_EQ(game_->IsVoicePlaying(), 0);
}

// "Pause" then "Play" goes on where it paused; "Stop" then "Play" starts over.
TEST_F(SoundCommandTest, RunPausesResumesStopsAndStartsOver) {
    Play("<KW>");
    Run("<SoundPlay 2,ramp.wav,OFF,0>");
    std::vector<int16_t> heard = Hear(100);
    Run("<SoundRun 2,Pause,OFF,0>");
    EXPECT_EQ(Slot(2).paused, 1);
    EXPECT_EQ(Slot(2).playing, 0);
    Hear(50);
    Run("<SoundRun 2,Play,OFF,0>");
    EXPECT_EQ(Slot(2).paused, 0);
    const std::vector<int16_t> more = Hear(100);
    heard.insert(heard.end(), more.begin(), more.end());
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], static_cast<int16_t>(i % 30000 + 1)) << i;
    }
    Run("<SoundRun 2,Stop,OFF,0>");
    EXPECT_EQ(Channel(2).IsPlaying(), 0);
    Run("<SoundRun 2,Play,OFF,0>");
    EXPECT_EQ(Hear(10)[0], 1);  // from the start
}

TEST_F(SoundCommandTest, FadesSlidesAndSettings) {
    Play("<KW>");
    Run("<SoundPlay 0,ramp.wav,OFF,0>");
    Run("<SoundRun 0,Stop,ON,2000>");
    EXPECT_EQ(Slot(0).stopping_with_fade, 1);
    Frame(30);
    EXPECT_LT(Channel(0).GetFadeVolume(), -3000);
    EXPECT_EQ(Channel(0).IsPlaying(), 1);
    Frame(32);
    EXPECT_EQ(Channel(0).IsPlaying(), 0);

    Run("<SoundPlay 2,ramp.wav,OFF,0>");
    Run("<SoundVolume 2,-3000,1000>");
    EXPECT_EQ(Slot(2).script_volume, -3000);
    Frame(31);
    EXPECT_EQ(Channel(2).GetScriptVolume(), -3000);

    struct Case {
        const char* tag;
        int pan;
    };
    for (const Case c : {Case{"<SoundDir 2,Left>", -10000}, Case{"<SoundDir 2,Right>", 10000},
                         Case{"<SoundDir 2,Up>", 0}}) {
        Run(c.tag);
        EXPECT_EQ(Channel(2).GetPan(), c.pan) << c.tag;
        EXPECT_EQ(Slot(2).pan, c.pan) << c.tag;
    }
    Run("<SoundMute 2,ON>");
    EXPECT_EQ(Channel(2).GetCategoryMute(), 1);
    Run("<SoundLoop 2,OFF>");
    EXPECT_EQ(Channel(2).GetLoop(), 0);
    Run("<SoundLoopPos 2,1500>");
    EXPECT_EQ(Slot(2).loop_position, 1500);
    // A channel outside 0..17 is no channel.
    Run("<SoundPlay 18,ramp.wav,OFF,0>");
    Run("<SoundInit ALL>");
    EXPECT_STREQ(Slot(2).file, "");
    EXPECT_EQ(Channel(2).GetSoundBuffer().GetBuffer(), nullptr);
}

// Music loops unless the script says otherwise, and a new file on a looping channel loops.
TEST_F(SoundCommandTest, MusicLoopsAndKeepsLoopingWithANewFile) {
    Play("<SoundPlay 1,ramp.wav,OFF,0><KW>");
    EXPECT_EQ(Channel(1).IsLooping(), 1);
    Run("<SoundPlay 1,ramp.wav,OFF,0>");
    EXPECT_EQ(Channel(1).IsLooping(), 1);
    Hear(2500);
    EXPECT_EQ(Channel(1).IsPlaying(), 1);
    Run("<SoundPlay 1,missing.wav,OFF,0>");
    EXPECT_STREQ(Slot(1).file, "missing.wav");  // the record keeps the name
    EXPECT_EQ(Channel(1).IsPlaying(), 0);
}

// Levels become volumes: the master linearly, the categories by their table; each channel
// takes its own words.
TEST_F(SoundCommandTest, SettingsBecomeChannelVolumes) {
    Play("<KW>");
    SGameSettings& s = game_->GetSettings();
    s[SGameSettings::kMasterVolume] = 8;
    s[SGameSettings::kMusicVolume] = 8;
    s[SGameSettings::kEffectVolume] = 0;
    s[29] = 3;  // voice channel 6
    s[43] = 1;
    s[SGameSettings::kScreenVoiceVolume] = 5;
    s[SGameSettings::kScreenVoiceMute] = 1;
    game_->ApplySoundVolumes();
    EXPECT_EQ(Channel(0).GetMasterVolume(), -1111);
    EXPECT_EQ(Channel(0).GetCategoryVolume(), -250);
    EXPECT_EQ(Channel(2).GetCategoryVolume(), -10000);
    EXPECT_EQ(Channel(2).GetCategoryMute(), 0);
    EXPECT_EQ(Channel(6).GetCategoryVolume(), -3000);
    EXPECT_EQ(Channel(6).GetCategoryMute(), 1);
    EXPECT_EQ(Channel(7).GetCategoryMute(), 0);
    for (int c = 4; c < 18; ++c) {
        EXPECT_EQ(game_->GetScreenChannel(c)->GetCategoryVolume(), -1250) << c;
        EXPECT_EQ(game_->GetScreenChannel(c)->GetCategoryMute(), 1) << c;
    }
    s[SGameSettings::kMasterVolume] = 0;
    game_->ApplySoundVolumes();
    EXPECT_EQ(Channel(0).GetMasterVolume(), -10000);
}

}  // namespace
