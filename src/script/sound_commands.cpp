// The script's sound commands on the 18 script channels and their records.
#include <cstring>

#include "script/game_main.h"
#include "script/script_commands.h"

namespace {

// The channel named by argument 0; null outside 0..17 (the command then does nothing).
CSoundProcess* Channel(CGameMain& game, const SCommandArgs& args, int* index) {
    *index = game.ResolveNumber(args[0]);
    // The number is stored even when the result is null, so callers test the pointer before they
    // index sound_slots_ with it.
    return game.GetScriptChannel(*index);
}

}  // namespace

int CScriptCommands::SoundInit(CGameMain& game, const SCommandArgs& args) {
    const bool all = CScriptParser::Equals(args[0], "ALL") != 0;
    for (int c = 0; c < kSoundChannels; ++c) {
        // With "ALL" the argument is not resolved as a number. A number outside 0..17 equals no c,
        // so nothing is closed.
        if (all || c == game.ResolveNumber(args[0])) {
            if (CSoundProcess* sound = game.GetScriptChannel(c)) {
                sound->Close();
                // The whole record is replaced, so the loop, pan, mute and volume noted by earlier
                // commands do not outlive the closed sound.
                game.sound_slots_[c] = SSoundSlot{};
            }
        }
    }
    return kScriptDone;
}

int CScriptCommands::SoundLoad(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    // The pointer serves only as the range test; the load itself goes by channel number.
    if (Channel(game, args, &c) != nullptr) {
        game.LoadChannelSound(c, args[1]);
    }
    return kScriptDone;
}

int CScriptCommands::SoundPlay(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    CSoundProcess* sound = Channel(game, args, &c);
    if (sound == nullptr) {
        return kScriptDone;
    }
    // The loop setting is read before Abort and set again after it, so the new sound keeps the
    // mode the channel had, whatever Abort does to it.
    const int loop = sound->GetLoop();
    sound->Abort();
    sound->SetLoop(loop);
    // Loading comes before the fade setup and Replay, so that Replay starts the new sound and not
    // the previous one.
    game.LoadChannelSound(c, args[1]);
    SSoundSlot& slot = game.sound_slots_[c];
    if (args.IsOn(2)) {
        sound->FadeIn(game.ResolveNumber(args[3]), 1);
    } else {
        sound->SetFadeVolume(0);
        slot.stopping_with_fade = 0;
    }
    slot.playing = 1;
    sound->Replay();
    return kScriptDone;
}

// "Stop" and then "Play" start the sound over, as a stop does; only a "Pause" is resumed. The
// channel's own stop is a pause (it keeps the position for the screens that resume), so the
// buffer is rewound here when the script did not pause it.
int CScriptCommands::SoundRun(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    CSoundProcess* sound = Channel(game, args, &c);
    if (sound == nullptr) {
        return kScriptDone;
    }
    SSoundSlot& slot = game.sound_slots_[c];
    const bool fade = args.IsOn(2);
    const int ms = game.ResolveNumber(args[3]);
    // Done before the action word is looked at, so without a fade all three actions start from
    // fade volume 0 and a cleared flag.
    if (!fade) {
        sound->SetFadeVolume(0);
        slot.stopping_with_fade = 0;
    }
    if (CScriptParser::Equals(args[1], "Play")) {
        if (fade) {
            sound->FadeIn(ms, 1);
            slot.stopping_with_fade = 0;
        }
        // Resuming needs both the script's own pause in the record and a channel that is still
        // paused. A channel halted by "Stop" has slot.paused at 0 and so takes the other branch,
        // which starts from the beginning.
        if (slot.paused && sound->IsPaused()) {
            sound->TogglePause();
        } else {
            sound->GetSoundBuffer().Stop();
            sound->Replay();
        }
        slot.playing = 1;
        slot.paused = 0;
    } else if (CScriptParser::Equals(args[1], "Pause")) {
        // The state is read before the toggle flips it. "Pause" works as a switch: on a running
        // sound was_paused is 0 and the record becomes playing 0, paused 1; a second "Pause" finds
        // 1 and turns both back.
        const int was_paused = sound->IsPaused();
        sound->TogglePause();
        slot.playing = was_paused ? 1 : 0;
        slot.paused = was_paused ? 0 : 1;
    } else if (CScriptParser::Equals(args[1], "Stop")) {
        // With a fade the record says not playing at once, while the sound may still be fading;
        // stopping_with_fade marks that interval.
        if (fade) {
            sound->FadeOutStop(ms, 1);
            slot.stopping_with_fade = 1;
        } else {
            sound->Stop();
        }
        slot.playing = 0;
        slot.paused = 0;
    }
    return kScriptDone;
}

int CScriptCommands::SoundLoop(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    if (CSoundProcess* sound = Channel(game, args, &c)) {
        // Only "OFF" ends looping; any other word turns it on.
        const int loop = CScriptParser::Equals(args[1], "OFF") ? 0 : 1;
        sound->SetLoop(loop);
        game.sound_slots_[c].loop = loop;
    }
    return kScriptDone;
}

int CScriptCommands::SoundDir(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    if (CSoundProcess* sound = Channel(game, args, &c)) {
        // A word other than "Left" or "Right" centres the sound, as pan 0.
        const int pan = CScriptParser::Equals(args[1], "Left")    ? -10000
                        : CScriptParser::Equals(args[1], "Right") ? 10000
                                                                  : 0;
        sound->SetPan(pan);
        game.sound_slots_[c].pan = pan;
    }
    return kScriptDone;
}

int CScriptCommands::SoundMute(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    // The setting goes to the channel and to its record together, and script_volume is left alone,
    // so the noted volume survives a mute.
    if (CSoundProcess* sound = Channel(game, args, &c)) {
        const int mute = args.IsOn(1) ? 1 : 0;
        sound->SetCategoryMute(mute);
        game.sound_slots_[c].mute = mute;
    }
    return kScriptDone;
}

int CScriptCommands::SoundVolume(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    if (CSoundProcess* sound = Channel(game, args, &c)) {
        const int volume = game.ResolveNumber(args[1]);
        // A third argument is the slide time, though SlideScriptVolume takes it first: arguments
        // 3, 80, 500 slide channel 3 to 80 with a time of 500. Without it the volume is set
        // directly.
        if (args.count > 2) {
            sound->SlideScriptVolume(game.ResolveNumber(args[2]), volume);
        } else {
            sound->SetScriptVolume(volume);
        }
        // The record takes the target value at once, even while a slide is still on its way there.
        game.sound_slots_[c].script_volume = volume;
    }
    return kScriptDone;
}

int CScriptCommands::SoundLoopPos(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    if (CSoundProcess* sound = Channel(game, args, &c)) {
        const int ms = game.ResolveNumber(args[1]);
        // Zero switches the loop point off, so position 0 cannot be set as one: 1500 passes (1,
        // 1500), 0 passes (0, 0).
        sound->SetLoopPoint(ms != 0 ? 1 : 0, ms);
        game.sound_slots_[c].loop_position = ms;
    }
    return kScriptDone;
}

int CScriptCommands::SoundFade(CGameMain& game, const SCommandArgs& args) {
    int c = 0;
    if (CSoundProcess* sound = Channel(game, args, &c)) {
        // The time is argument 2 here, whereas SoundRun and SoundPlay take it from argument 3,
        // after their fade switch.
        const int ms = game.ResolveNumber(args[2]);
        // Any word but "In" fades out. Only the fade flag of the record changes; playing and
        // paused stay as they were.
        if (CScriptParser::Equals(args[1], "In")) {
            sound->FadeIn(ms, 0);
            game.sound_slots_[c].stopping_with_fade = 0;
        } else {
            sound->FadeOut(ms, 0);
            game.sound_slots_[c].stopping_with_fade = 1;
        }
    }
    return kScriptDone;
}
