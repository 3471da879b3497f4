/*
 * Runs one sound channel: it gets the bytes through files_, has buffer_ made from them, and
 * reduces four volume components and two mute flags to what the buffer is told. Fades and slides
 * only record a start level, a length and a start time, then Register puts the channel in the
 * host's task list. From then on UpdateFade works out each step from the clock, and the channel
 * leaves the list once none of them is running. ApplyVolume is the step that sends the combined
 * volume to the buffer.
 */
#include "sound/sound_process.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/engine_host.h"
#include "core/engine_time.h"
#include "core/sjis_text.h"
#include "core/task_list.h"
#include "platform/audio_mixer.h"
#include "sound/sound_files.h"
#include "sound/sound_manager.h"

namespace {

constexpr int kSilent = platform::kSilentVolume;

// Keeps each component in the range CombineVolumes relies on; CSoundBuffer::SetVolume refuses
// anything outside it.
int ClampVolume(int volume) {
    return std::clamp(volume, kSilent, 0);
}

// A component as a percentage of the linear scale from -10000 (0 %) to 0 (100 %).
int64_t Percent(int volume) {
    // The division cuts toward zero, so -2550 gives -25 + 100 = 75.
    return int64_t{volume} * 100 / 10000 + 100;
}

}  // namespace

CSoundProcess::CSoundProcess() {
    SetName("CSoundProcess");
    SetHandlerName("CSoundProcess");
    SetHandler(0, &CSoundProcess::OnUpdate);
    SetHandler(1, &CSoundProcess::OnDraw);
    Reset();
}

CSoundProcess::~CSoundProcess() {
    buffer_.Release();
}

// Multiplies the components as shares of full volume. With master 0, category -5000, fade -5000
// and script 0, a is 100, b is 5000, c and d are 2500, and the result is -7500. Any component at
// -10000 makes the product 0 and the result -10000. The category keeps its fine steps, while the
// other three are cut to whole percents.
int CSoundProcess::CombineVolumes(int master, int category, int fade, int script) {
    const int64_t a = Percent(master);
    const int64_t b = a * (int64_t{category} + 10000) / 100;
    const int64_t c = b * Percent(fade) / 100;
    const int64_t d = c * Percent(script) / 100;
    return static_cast<int>(d - 10000);
}

int CSoundProcess::IsListed() const {
    CTaskList* tasks = core::HostTaskList();
    return tasks != nullptr && tasks->Contains(this) ? 1 : 0;
}

int CSoundProcess::Load(const char* name, int flags) {
    std::vector<uint8_t> bytes;
    // A failed read returns before Open, so the old sound and its name stay.
    if (files_ == nullptr || name == nullptr || !files_->LoadSound(name, bytes)) {
        return 0;
    }
    const int made = Open(bytes.data(), static_cast<uint32_t>(bytes.size()), flags);
    core::CopyText(name, file_name_, sizeof file_name_);
    fade_volume_ = fade_start_ = 0;
    fade_in_on_ = fade_out_on_ = 0;
    // Gives the new sound the master, category and script volumes already set on the channel.
    ApplyVolume();
    return made;
}

int CSoundProcess::Open(const uint8_t* data, uint32_t size, int flags) {
    Close();
    if (files_ == nullptr) {
        return 0;
    }
    // CreateBuffer reports success as 0, while this class reports it as 1.
    return files_->GetSoundManager().CreateBuffer(&buffer_, data, size, flags) == 0 ? 1 : 0;
}

void CSoundProcess::ApplyMute() {
    // Either flag alone silences the channel; the buffer keeps its volume and returns to it when
    // both are clear.
    buffer_.SetMute(global_mute_ || category_mute_ ? 1 : 0);
}

int CSoundProcess::Play(int loop) {
    if (!HasSound()) {
        return 0;
    }
    // A loop point set earlier takes precedence over the loop argument.
    if (loop_point_on_) {
        PlayWithLoopPoint(loop_point_ms_);
    } else {
        buffer_.Play(loop);
    }
    playing_ = 1;
    loop_ = loop;
    ApplyMute();
    return 1;
}

int CSoundProcess::PlayWithLoopPoint(int ms) {
    if (!HasSound()) {
        return 0;
    }
    // The buffer is started with loop 0, so IsLooping has to check loop_point_on_ before it asks
    // the buffer.
    buffer_.Play(0);
    buffer_.SetLoopPosition(ms);
    loop_point_ms_ = ms;
    loop_point_on_ = 1;
    playing_ = 1;
    return 1;
}

int CSoundProcess::Stop() {
    if (!HasSound()) {
        return 0;
    }
    // Pauses rather than stops, so the buffer keeps its place and the next Play goes on from
    // there. Close is what drops the sound.
    buffer_.Pause();
    playing_ = 0;
    fade_volume_ = 0;
    return 1;
}

int CSoundProcess::TogglePause() {
    if (!HasSound()) {
        return 0;
    }
    if (buffer_.IsPaused()) {
        // Passes the buffer's own loop value back in, because Play overwrites it.
        buffer_.Play(buffer_.GetLoop());
        playing_ = 1;
    } else {
        buffer_.Pause();
        playing_ = 0;
    }
    return 1;
}

int CSoundProcess::Close() {
    Stop();
    buffer_.Release();
    return 1;
}

int CSoundProcess::Abort() {
    Reset();
    Close();
    if (IsListed()) {
        Finish();
    }
    return 1;
}

// The old reset left a running slide alone, which then went on moving the script volume of
// the next sound; it ends here with the fades.
int CSoundProcess::Reset() {
    global_mute_ = category_mute_ = 0;
    ApplyMute();
    master_volume_ = category_volume_ = script_volume_ = 0;
    fade_volume_ = fade_start_ = 0;
    fade_in_on_ = fade_out_on_ = 0;
    slide_on_ = 0;
    ApplyVolume();
    pan_ = 0;
    if (HasSound()) {
        buffer_.SetPan(0);
    }
    playing_ = loop_point_on_ = loop_point_ms_ = loop_ = 0;
    file_name_[0] = '\0';
    return 1;
}

int CSoundProcess::IsPlaying() {
    return buffer_.IsPlaying();
}

int CSoundProcess::IsPaused() {
    return buffer_.IsPaused();
}

int CSoundProcess::IsLooping() {
    if (!HasSound()) {
        return 0;
    }
    return loop_point_on_ ? 1 : buffer_.GetLoop();
}

int CSoundProcess::SetLoop(int flag) {
    loop_ = flag;
    return 1;
}

int CSoundProcess::SetLoopPoint(int enabled, int ms) {
    loop_point_on_ = enabled;
    loop_point_ms_ = ms;
    return 1;
}

int CSoundProcess::SetPan(int pan) {
    pan_ = std::clamp(pan, -10000, 10000);
    if (!HasSound()) {
        return 0;
    }
    buffer_.SetPan(pan_);
    return 1;
}

int CSoundProcess::SetMasterVolume(int volume) {
    master_volume_ = ClampVolume(volume);
    return ApplyVolume();
}

int CSoundProcess::SetCategoryVolume(int volume) {
    category_volume_ = ClampVolume(volume);
    return ApplyVolume();
}

int CSoundProcess::SetScriptVolume(int volume) {
    script_volume_ = ClampVolume(volume);
    return ApplyVolume();
}

int CSoundProcess::SetFadeVolume(int volume) {
    // Cancels any running fade but does not call ApplyVolume, so the buffer hears the new level
    // only at the next ApplyVolume, such as the first step of a fade.
    fade_volume_ = fade_start_ = ClampVolume(volume);
    fade_in_on_ = fade_out_on_ = 0;
    return 1;
}

int CSoundProcess::SetMute(int flag) {
    global_mute_ = flag;
    ApplyMute();
    return HasSound() ? 1 : 0;
}

int CSoundProcess::SetCategoryMute(int flag) {
    category_mute_ = flag;
    ApplyMute();
    return HasSound() ? 1 : 0;
}

int CSoundProcess::GetEffectiveVolume() const {
    return CombineVolumes(master_volume_, category_volume_, fade_volume_, script_volume_);
}

int CSoundProcess::ApplyVolume() {
    if (!HasSound()) {
        return 0;
    }
    buffer_.SetVolume(GetEffectiveVolume());
    return 1;
}

int CSoundProcess::FadeIn(int ms, int from_silence) {
    if (!HasSound()) {
        return 0;
    }
    if (from_silence == 1) {
        SetFadeVolume(kSilent);
    }
    // Without from_silence the fade begins at the current level, so it can take over from an
    // unfinished fade-out without a jump.
    fade_start_ = fade_volume_;
    // A negative length becomes 0, which ends the fade at the next update.
    fade_duration_ = static_cast<uint32_t>(std::max(ms, 0));
    fade_start_time_ = GetTime();
    fade_in_on_ = 1;
    fade_out_on_ = 0;
    return Register();
}

int CSoundProcess::FadeOut(int ms, int from_full) {
    if (!HasSound()) {
        return 0;
    }
    if (from_full == 1) {
        SetFadeVolume(0);
    }
    fade_start_ = fade_volume_;
    fade_duration_ = static_cast<uint32_t>(std::max(ms, 0));
    fade_start_time_ = GetTime();
    fade_in_on_ = 0;
    fade_out_on_ = 1;
    stop_after_fade_ = 0;
    return Register();
}

int CSoundProcess::FadeOutStop(int ms, int from_full) {
    const int result = FadeOut(ms, from_full);
    if (result) {
        // Set after the call, because FadeOut clears this flag.
        stop_after_fade_ = 1;
    }
    return result;
}

int CSoundProcess::SlideScriptVolume(int ms, int target) {
    if (!HasSound()) {
        return 0;
    }
    slide_start_time_ = GetTime();
    // The slide moves the script component and a fade moves its own, so the two can run together
    // and CombineVolumes joins them.
    slide_start_ = script_volume_;
    slide_duration_ = static_cast<uint32_t>(std::max(ms, 0));
    slide_on_ = 1;
    slide_target_ = ClampVolume(target);
    return Register();
}

int CSoundProcess::Register() {
    char name[kNameSize + 32];
    std::snprintf(name, sizeof name, "CSoundProcess::【♪】%.259s", file_name_);
    SetName(name);
    // A second fade or slide on a listed channel only renames the task; it is not started twice.
    if (!IsListed()) {
        Start(kPriority);
    }
    return 1;
}

int CSoundProcess::OnUpdate() {
    return UpdateFade();
}

// The channel leaves the task list only when both its fade and its slide have ended: the old
// step finished it at the end of whichever ended first, and the other then stopped midway.
void CSoundProcess::FinishIfIdle() {
    // Callers clear their own flag before calling, or the channel would still count as busy.
    if (!fade_in_on_ && !fade_out_on_ && !slide_on_ && IsListed()) {
        Finish();
    }
}

int CSoundProcess::UpdateFade() {
    if (!HasSound()) {
        return 1;
    }
    const uint32_t now = GetTime();
    // Unsigned subtraction stays right when the clock wraps: a start of 4294967290 and a now of 10
    // give 16.
    const uint32_t elapsed = now - fade_start_time_;
    // The zero test avoids a division by zero. The percentage is used only while elapsed is below
    // the duration, so there it runs from 0 to 99.
    const int64_t pct = fade_duration_ == 0 ? 0 : int64_t{elapsed} * 100 / fade_duration_;
    if (fade_in_on_) {
        if (elapsed < fade_duration_) {
            // Moves from the start level toward 0: from -10000 at 25 percent it gives -10000 +
            // 2500 = -7500.
            fade_volume_ = static_cast<int>(fade_start_ - fade_start_ * pct / 100);
        } else {
            fade_in_on_ = 0;
            fade_volume_ = 0;
            FinishIfIdle();
        }
        ApplyVolume();
    }
    if (fade_out_on_) {
        if (elapsed < fade_duration_) {
            // Covers the distance left to -10000: from -4000 at 50 percent it gives -4000 - 6000 *
            // 50 / 100 = -7000.
            fade_volume_ =
                static_cast<int>(fade_start_ - (int64_t{fade_start_} + 10000) * pct / 100);
            ApplyVolume();
        } else {
            fade_out_on_ = 0;
            fade_volume_ = kSilent;
            FinishIfIdle();
            if (stop_after_fade_) {
                Stop();
                // Returns before ApplyVolume because Stop has just put fade_volume_ back to 0,
                // which would send the level without the fade. A slide still running is picked up
                // at the next update.
                return 1;
            }
            ApplyVolume();
        }
    }
    if (slide_on_) {
        const uint32_t e = now - slide_start_time_;
        if (e < slide_duration_) {
            // No zero test is needed, since e cannot be below a duration of 0. A slide from -2000
            // to -6000 at step 50 gives -2000 - 4000 * 50 / 100 = -4000.
            const int64_t step = int64_t{e} * 100 / slide_duration_;
            SetScriptVolume(static_cast<int>(slide_start_ -
                                             (int64_t{slide_start_} - slide_target_) * step / 100));
        } else {
            slide_on_ = 0;
            // Sets the exact target, which the whole-percent steps stop short of.
            SetScriptVolume(slide_target_);
            FinishIfIdle();
        }
    }
    return 1;
}
