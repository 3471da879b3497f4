// The game main object's 18 script and 18 screen sound channels: the volumes of the settings,
// the script channels' life with the game, and the screen channels of the extra modes.
#include <cstring>

#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/movie_player.h"

namespace {

// Indexed by level: 0 gives -10000, 9 gives 0, which is no reduction. The steps are uneven, unlike
// the straight line of MasterVolume: level 5 is -1250 here and -4444 there.
constexpr int kCategoryVolumes[10] = {-10000, -5000, -4000, -3000, -2000,
                                      -1250,  -750,  -500,  -250,  0};

// A level outside 0..9 plays at full volume instead of reading past the table.
int CategoryVolume(int level) {
    return level >= 0 && level <= 9 ? kCategoryVolumes[level] : 0;
}

}  // namespace

void CGameMain::AttachSoundChannels() {
    for (CSoundProcess& channel : script_channels_) {
        channel.SetFiles(&app_);
    }
    for (CSoundProcess& channel : screen_channels_) {
        channel.SetFiles(&app_);
    }
}

// Multiplied before the division, so that whole numbers keep the steps: level 8 gives -10000 / 9 =
// -1111, whereas dividing first would give 0 for every level above 0.
int CGameMain::MasterVolume() const {
    return (settings_[SGameSettings::kMasterVolume] - 9) * 10000 / 9;
}

// Pushes the current settings into the channels. The loading methods here call it after each load,
// so a new sound takes the player's volumes and mutes before it plays.
int CGameMain::ApplySoundVolumes() {
    const int master = MasterVolume();
    const int panic = app_.IsPanicShown();
    auto apply = [&](CSoundProcess& channel, int level_word, int mute_word) {
        channel.SetMute(settings_[SGameSettings::kMasterMute]);
        channel.SetMasterVolume(master);
        // The panic screen overrides the category mute without touching the setting, so the next
        // call after it closes brings the player's own choice back.
        channel.SetCategoryMute(panic ? 1 : settings_[mute_word]);
        channel.SetCategoryVolume(CategoryVolume(settings_[level_word]));
    };
    for (int c = 0; c < sound_channel_count_; ++c) {
        switch (GetChannelKind(c)) {
            case 0:
                apply(script_channels_[c], SGameSettings::kMusicVolume, SGameSettings::kMusicMute);
                break;
            case 2:
                apply(script_channels_[c], SGameSettings::kEffectVolume,
                      SGameSettings::kEffectMute);
                break;
            default:
                // Each voice channel has its own pair of words: channel 4 reads volume word 27 and
                // mute word 41, channel 17 reads words 40 and 54.
                apply(script_channels_[c], SGameSettings::kVoiceVolumeBase + c,
                      SGameSettings::kVoiceMuteBase + c);
                break;
        }
    }
    // Screen channels take their category from their number alone: 0 and 1 music, 2 and 3 effects,
    // the rest voices. All of them are set, whatever count the script channels were created with.
    for (int c = 0; c < kSoundChannels; ++c) {
        if (c < 2) {
            apply(screen_channels_[c], SGameSettings::kMusicVolume, SGameSettings::kMusicMute);
            // The movie plays at the music's volume; channel 1 comes last, so its value stands.
            app_.GetMoviePlayer().SetVolume(screen_channels_[c].GetEffectiveVolume());
        } else if (c < 4) {
            apply(screen_channels_[c], SGameSettings::kEffectVolume, SGameSettings::kEffectMute);
        } else {
            apply(screen_channels_[c], SGameSettings::kScreenVoiceVolume,
                  SGameSettings::kScreenVoiceMute);
        }
    }
    return 1;
}

int CGameMain::CreateSoundChannels(int count) {
    sound_channel_count_ = count < kSoundChannels ? count : kSoundChannels;
    // Music loops unless the script says otherwise: the channels as their records say.
    for (int c = 0; c < 2; ++c) {
        // Record and channel must agree: ReplaySoundSlots sets the channel's loop from the record
        // after a load and restarts only what has loop 1.
        sound_slots_[c].loop = 1;
        script_channels_[c].SetLoop(1);
    }
    return 1;
}

// Null for a channel beyond the created count, so callers must test the result.
CSoundProcess* CGameMain::GetScriptChannel(int channel) {
    return channel >= 0 && channel < sound_channel_count_ ? &script_channels_[channel] : nullptr;
}

CSoundProcess* CGameMain::GetScreenChannel(int channel) {
    return channel >= 0 && channel < kSoundChannels ? &screen_channels_[channel] : nullptr;
}

int CGameMain::StopAllChannels() {
    for (CSoundProcess& channel : script_channels_) {
        channel.Abort();
    }
    for (CSoundProcess& channel : screen_channels_) {
        channel.Abort();
    }
    return 1;
}

// Script voices start at channel 4; music and effects below it play on.
int CGameMain::StopVoices() {
    for (int c = 4; c < sound_channel_count_; ++c) {
        script_channels_[c].Stop();
        script_channels_[c].Abort();
    }
    return 1;
}

// A looping sound in a voice channel does not count: it has no end of its own, so anything waiting
// for the voices would wait until it was stopped.
int CGameMain::IsVoicePlaying() {
    for (int c = 4; c < sound_channel_count_; ++c) {
        if (script_channels_[c].IsPlaying() && !script_channels_[c].IsLooping()) {
            return 1;
        }
    }
    return 0;
}

// The channel number indexes the arrays unchecked, so it must be valid already. Only music is
// streamed here; other kinds are loaded whole.
int CGameMain::LoadChannelSound(int channel, const char* file) {
    CSoundProcess& sound = script_channels_[channel];
    if (GetChannelKind(channel) == 0) {
        sound.LoadStream(file);
    } else {
        sound.Load(file, CSoundManager::kStatic);
    }
    ApplySoundVolumes();
    // ReplaySoundSlots reloads the channel from this name after a load, and skips a channel whose
    // name is empty.
    core::CopyText(file, sound_slots_[channel].file, sizeof sound_slots_[channel].file);
    RecordPageVoice(channel, file);
    return 1;
}

int CGameMain::ReplayPageVoices() {
    // Page voices are numbered from 0, so channel 4 asks for voice 0. A channel with no recorded
    // voice is left as it is.
    for (int c = 4; c < sound_channel_count_; ++c) {
        char name[kRecordNameSize];
        if (GetPageVoice(c - 4, name, sizeof name)) {
            script_channels_[c].LoadStream(name);
            ApplySoundVolumes();
            script_channels_[c].Play(script_channels_[c].GetLoop());
        }
    }
    return 1;
}

int CGameMain::PlayScreenSound(int channel, const char* file, int loop, int fade_ms) {
    CSoundProcess* sound = GetScreenChannel(channel);
    if (sound == nullptr) {
        return 0;
    }
    sound->LoadStream(file);
    ApplySoundVolumes();
    // The fade is requested before Play, so the sound does not start ahead of it.
    if (fade_ms != 0) {
        sound->FadeIn(fade_ms, 1);
    }
    sound->Play(loop);
    return 1;
}

int CGameMain::StopScreenSound(int channel, int fade_ms) {
    CSoundProcess* sound = GetScreenChannel(channel);
    if (sound == nullptr) {
        return 0;
    }
    // With a fade the channel is left running to stop itself at the end; an Abort here would cut
    // the fade short.
    if (fade_ms != 0) {
        sound->FadeOutStop(fade_ms, 0);
    } else {
        sound->Stop();
        sound->Abort();
    }
    return 1;
}

int CGameMain::PauseScreenSound(int channel) {
    CSoundProcess* sound = GetScreenChannel(channel);
    return sound != nullptr ? sound->TogglePause() : 0;
}

int CGameMain::IsScreenSoundPlaying(int channel) {
    CSoundProcess* sound = GetScreenChannel(channel);
    return sound != nullptr ? sound->IsPlaying() : 0;
}
