// The player's settings: 56 words stored in this order in the system file.
#pragma once

#include <cstdint>

// The system file in the folder "sys" that keeps the settings, the global variables and the
// seen pictures.
inline constexpr char kSystemFileName[] = "option.dat";

struct SGameSettings {
    static constexpr int kWordCount = 56;

    // Words read by the game itself; the others belong to the screens that edit them.
    enum Word : int {
        kSkip = 0,
        kAuto = 1,
        kAutoStamp = 2,  // milliseconds from which the auto delay counts
        kWindowed = 5,
        kEffectsOff = 6,
        kSkipUnread = 7,
        kMasterMute = 9,
        kMusicMute = 10,
        kScreenVoiceMute = 11,
        kEffectMute = 12,
        kTextSpeed = 13,
        kAutoDelayVoice = 14,
        kMasterVolume = 15,
        kMusicVolume = 16,
        kScreenVoiceVolume = 17,
        kEffectVolume = 18,
        kLastSavePage = 19,
        kLastSaveSlot = 20,
        kWheel = 21,
        kConfirm = 22,
        kSkipRequest = 23,
        kAutoRequest = 24,
        kSkipOffAfterChoice = 26,
        kVoiceVolumeBase = 23,  // + script voice channel 4..17: words 27..40
        kVoiceMuteBase = 37,    // + script voice channel 4..17: words 41..54
        kAutoDelay = 55,
    };

    // Every word to its value of a fresh installation.
    void SetDefaults();
    // Flags to 0 or 1 and levels to 0..9, as read from a file; the other words are free.
    void ClampToRanges();

    int32_t& operator[](int word) { return words[word]; }
    int32_t operator[](int word) const { return words[word]; }

    int32_t words[kWordCount];
};
static_assert(sizeof(SGameSettings) == 224);
