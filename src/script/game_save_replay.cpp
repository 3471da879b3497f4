// What plays again after a save file is loaded: the script sound channels from their slots,
// a looping movie from its record, and the weather from its settings. Only what loops comes
// back; a sound effect, a voice or a movie that plays once stays quiet.
#include <utility>

#include "platform/audio_mixer.h"
#include "script/game_main.h"
#include "script/movie_player.h"
#include "script/weather_control.h"

void CGameMain::ReplaySoundSlots() {
    for (int c = 0; c < sound_channel_count_; ++c) {
        const SSoundSlot& slot = sound_slots_[c];
        CSoundProcess& channel = script_channels_[c];
        // Aborted, not only stopped: a fade still running from before the load would go on
        // over the loaded sound and stop it.
        channel.Abort();
        if (slot.file[0] == '\0') {
            continue;
        }
        // Every channel, effects and voices too, comes back as a stream.
        channel.LoadStream(slot.file);
        ApplySoundVolumes();
        channel.SetLoop(slot.loop);
        channel.SetCategoryMute(slot.mute);
        channel.SetScriptVolume(slot.script_volume);
        channel.SetPan(slot.pan);
        if (slot.loop != 1) {
            continue;
        }
        channel.SetLoopPoint(slot.loop_position > 0 ? 1 : 0,
                             slot.loop_position > 0 ? slot.loop_position : 0);
        if (slot.playing == 1) {
            channel.Replay();
        }
        if (slot.paused == 1) {
            PauseReloadedChannel(channel);
        }
        if (slot.stopping_with_fade == 1) {
            // Faded out but kept playing: silent, with no timed fade left to run.
            channel.SetFadeVolume(platform::kSilentVolume);
            channel.ApplyVolume();
        }
    }
    ApplySoundVolumes();
}

// A reloaded buffer has never played, and a pause of a buffer that is not playing pauses
// nothing: the channel would come back stopped, and the script's "Pause" that resumes it
// would pause nothing again. It is started silent and paused at once, at its beginning (the
// saved position is not in the file).
void CGameMain::PauseReloadedChannel(CSoundProcess& channel) {
    if (!channel.IsPlaying()) {
        const int fade = channel.GetFadeVolume();
        channel.SetFadeVolume(platform::kSilentVolume);
        channel.ApplyVolume();
        channel.Replay();
        channel.TogglePause();
        channel.SetFadeVolume(fade);
        channel.ApplyVolume();
        return;
    }
    channel.TogglePause();
}

void CGameMain::ReplayMovie() {
    script::MoviePlayer& movie = app_.GetMoviePlayer();
    if (movie_.loop != 1) {
        movie.Stop();
        return;
    }
    movie.SetLoop(1);
    if (movie.Play(movie_.path, 0, GetSpareSurface(kMovieSurface))) {
        movie.SetSkipAllowed(1);
    }
    if (movie_.frame_name[0] != '\0') {
        movie.LoadFrameImage(movie_.frame_name);
    }
    movie.OnDraw();
    if (movie_.paused == 1) {
        movie.Pause();
    }
    movie_active_ = 1;
}

void CGameMain::RestartWeather() {
    if (weather_control_ == nullptr) {
        return;
    }
    const std::pair<WeatherKind, const SWeatherEffect*> effects[] = {
        {WeatherKind::kRain, &weather_.rain},
        {WeatherKind::kSnow, &weather_.snow},
        {WeatherKind::kLeaf, &weather_.leaves},
    };
    for (const auto& [kind, settings] : effects) {
        if (settings->on) {
            weather_control_->Start(kind, *settings, BackBuffer(), 1);
        } else {
            weather_control_->Stop(kind);
        }
    }
}
