// One sound channel: a sound loaded by name from the sound archive into its buffer, played,
// paused, looped (wholly or back to a loop point), panned and muted, its volume the product
// of four components (master, category, fade and script) in hundredths of a decibel. Fades
// and slides of the script volume run as the channel's pass-0 step; the channel is in the
// task list only while one of them runs.
#pragma once

#include <cstdint>

#include "core/game_task.h"
#include "sound/sound_buffer.h"
#include "sound/sound_manager.h"

class CSoundFiles;

class CSoundProcess : public CGameTask {
  public:
    static constexpr uint32_t kPriority = 0x90000000;
    static constexpr int kNameSize = 260;

    CSoundProcess();
    ~CSoundProcess() override;

    // Where Load reads its files and makes its buffers; without it nothing loads.
    void SetFiles(CSoundFiles* files) { files_ = files; }

    // 1 made, 0 missing or not decodable. Flags: 1 static, 2 stream.
    int Load(const char* name, int flags);
    int LoadStream(const char* name) { return Load(name, CSoundManager::kStream); }
    int Open(const uint8_t* data, uint32_t size, int flags);
    int Play(int loop);
    int PlayWithLoopPoint(int ms);
    int Replay() { return Play(loop_); }
    // A pause: a later Play goes on from where it stopped.
    int Stop();
    int TogglePause();
    int Close();
    int Abort();
    int Reset();
    int IsPlaying();
    int IsPaused();
    int IsLooping();
    int GetLoop() const { return loop_; }
    int SetLoop(int flag);
    int SetLoopPoint(int enabled, int ms);
    int SetPan(int pan);
    int SetMasterVolume(int volume);
    int SetCategoryVolume(int volume);
    int SetScriptVolume(int volume);
    int SetFadeVolume(int volume);
    int SetMute(int flag);
    int SetCategoryMute(int flag);
    int ApplyVolume();
    // The combined volume, -10000 to 0.
    int GetEffectiveVolume() const;
    int FadeIn(int ms, int from_silence);
    int FadeOut(int ms, int from_full);
    int FadeOutStop(int ms, int from_full);
    int SlideScriptVolume(int ms, int target);
    int OnUpdate();
    int OnDraw() { return 1; }
    int UpdateFade();

    const char* GetFileName() const { return file_name_; }
    int GetMasterVolume() const { return master_volume_; }
    int GetCategoryVolume() const { return category_volume_; }
    int GetScriptVolume() const { return script_volume_; }
    int GetFadeVolume() const { return fade_volume_; }
    int GetPan() const { return pan_; }
    int GetGlobalMute() const { return global_mute_; }
    int GetCategoryMute() const { return category_mute_; }
    int IsFading() const { return fade_in_on_ || fade_out_on_; }
    int IsSliding() const { return slide_on_; }
    int IsListed() const;
    CSoundBuffer& GetSoundBuffer() { return buffer_; }

    // The combined volume of the four components by the game's integer steps, each division
    // truncating toward zero, in 64 bits.
    static int CombineVolumes(int master, int category, int fade, int script);

  private:
    bool HasSound() { return buffer_.GetBuffer() != nullptr; }
    int Register();
    // Leaves the task list once neither a fade nor a slide runs.
    void FinishIfIdle();
    void ApplyMute();

    CSoundBuffer buffer_;
    char file_name_[kNameSize] = {};
    int master_volume_ = 0;
    int category_volume_ = 0;
    int global_mute_ = 0;
    int category_mute_ = 0;
    int pan_ = 0;
    int script_volume_ = 0;
    int playing_ = 0;
    int loop_point_on_ = 0;
    int loop_point_ms_ = 0;
    int loop_ = 0;
    uint32_t fade_start_time_ = 0;
    uint32_t fade_duration_ = 0;
    int fade_in_on_ = 0;
    int fade_out_on_ = 0;
    int stop_after_fade_ = 0;
    int fade_volume_ = 0;
    int fade_start_ = 0;
    int slide_start_ = 0;
    int slide_target_ = 0;
    int slide_on_ = 0;
    uint32_t slide_start_time_ = 0;
    uint32_t slide_duration_ = 0;
    CSoundFiles* files_ = nullptr;
};
