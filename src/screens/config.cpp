/*
 * Lets the player edit the settings through a private copy of their words. Open fills the copy and
 * the defaults and composes the background, OnUpdate finds the row under the mouse, and DrawFrame
 * serves a click while it paints: ClickItem and DrawVolumeGrid change the copy, DrawItems shows
 * it, and Apply then writes it to the settings and puts window mode and volumes into effect. The
 * reset rows work on the copy too, so they need the same Apply.
 */
#include "screens/config.h"

#include "core/hit_test.h"
#include "graphics/draw.h"
#include "script/game_main.h"

namespace {

constexpr int kWidth = CGameMain::kScreenWidth;
constexpr int kHeight = CGameMain::kScreenHeight;

// The words of the copy: 3..18, then 21..55.
constexpr int kFirstLow = 3;
constexpr int kLastLow = 18;
constexpr int kFirstHigh = 21;
constexpr int kLastHigh = 55;

// Settings words the items edit.
enum Word {
    kWindowed = SGameSettings::kWindowed,
    kEffectsOff = SGameSettings::kEffectsOff,
    kSkipUnread = SGameSettings::kSkipUnread,
    kMasterMute = SGameSettings::kMasterMute,
    kMusicMute = SGameSettings::kMusicMute,
    kVoiceMute = SGameSettings::kScreenVoiceMute,
    kEffectMute = SGameSettings::kEffectMute,
    kTextSpeed = SGameSettings::kTextSpeed,
    kAutoDelayVoice = SGameSettings::kAutoDelayVoice,
    kMasterVolume = SGameSettings::kMasterVolume,
    kMusicVolume = SGameSettings::kMusicVolume,
    kVoiceVolume = SGameSettings::kScreenVoiceVolume,
    kEffectVolume = SGameSettings::kEffectVolume,
    kConfirm = SGameSettings::kConfirm,
    kSkipRequest = SGameSettings::kSkipRequest,
    kAutoRequest = SGameSettings::kAutoRequest,
    kWord25 = 25,
    kSkipOffAfterChoice = SGameSettings::kSkipOffAfterChoice,
    // Fourteen volumes are followed directly by fourteen mutes; the reset in ClickItem covers 27
    // to 54 as one run and counts on that.
    kFirstVoiceVolume = 27,
    kLastVoiceVolume = 40,
    kFirstVoiceMute = 41,
    kLastVoiceMute = 54,
    kAutoDelay = SGameSettings::kAutoDelay,
};

// Rows of "system3-1.lib" with an action of the screen itself.
enum Item {
    kTitleItem = 20,
    kQuitItem = 21,
    kBackItem = 22,
    kFirstVoiceItem = 30,
    kLastVoiceItem = 43,
    kFirstTextSpeed = 45,
};
constexpr int kVoiceItemToWord = 11;  // voice item 30..43 -> mute word 41..54
// Indexed by item - 45, so row 47 stands for speed 8.
constexpr int kTextSpeeds[] = {2, 4, 8, 9};

// The volume grid's rows: master, music, effects, voices.
constexpr int kVolumeWords[4] = {kMasterVolume, kMusicVolume, kEffectVolume, kVoiceVolume};
constexpr int kLitY = 368;
// The unlit picture lies right under the lit one in the parts sheet: 368 + 39 = 407.
constexpr int kUnlitY = 407;
constexpr int kVolumeSourceX = 94;

}  // namespace

CConfig::CConfig(script::GameServices& game, std::function<void()> request_close)
    : CFullPageScreen(game, "CConfig", "CConfig::【コンフィグ】", kLeave),
      request_close_(std::move(request_close)) {
    SetHandler(0, &CConfig::OnUpdate);
    SetHandler(1, &CConfig::RunPage);
}

// Closes the gap at 19 and 20: word 18 gives 15, word 21 gives 16 and word 55 gives 50, the last
// of the 51 places.
int CConfig::CopyIndex(int word) {
    if (word >= kFirstLow && word <= kLastLow) {
        return word - kFirstLow;
    }
    if (word >= kFirstHigh && word <= kLastHigh) {
        return word - kFirstHigh + (kLastLow - kFirstLow + 1);
    }
    return -1;
}

// Gives a reference so that callers can assign through it. For a word outside the copy, a write
// lands in outside_ and does not reach the settings, because Apply copies only words that have an
// index.
int32_t& CConfig::Word(int word) {
    const int i = CopyIndex(word);
    return i < 0 ? outside_ : copy_[i];
}

int32_t CConfig::GetWord(int word) const {
    const int i = CopyIndex(word);
    return i < 0 ? 0 : copy_[i];
}

// Row 1, step 2 gives x = 169 + 2 * 48 = 265 and y = 268. The arguments are not checked, so row
// must be 0 to 3.
void CConfig::VolumeButtonAt(int row, int step, int* x, int* y) {
    *x = kVolumeX + kVolumeStepX * step;
    *y = kVolumeRowY[row];
}

int CConfig::Open(CGameTask* owner, Callback callback) {
    if (!OpenPage(owner, callback, kOpeningPriority)) {
        return 0;
    }
    snapshot_.CreateCompatible(kWidth, kHeight, kSurfaceSystemMemory);
    background_.CreateCompatible(kWidth, kHeight, kSurfaceSystemMemory);
    // The back buffer is captured once, here; faded and covered with the picture it becomes
    // background_, which DrawFrame only has to copy.
    snapshot_.Blt(0, 0, kWidth, kHeight, BackBuffer(), 0, 0, 0);
    background_.Blt(0, 0, kWidth, kHeight, &snapshot_, 0, 0, 0);
    background_.FadeToColor(128, 0, 0, 0);
    {
        CDirectDrawSurface picture;
        game_.LoadSurface("config_bg.png", &picture, nullptr);
        background_.Blt(0, 0, kWidth, kHeight, &picture, 0, 0, 2);
        picture.Release();
    }
    game_.LoadSurface("config_p.png", &parts_, nullptr);
    const SGameSettings& settings = game_.GetGameMain().GetSettings();
    SGameSettings defaults;
    defaults.SetDefaults();
    for (int word = kFirstLow; word <= kLastHigh; ++word) {
        if (const int i = CopyIndex(word); i >= 0) {
            copy_[i] = settings[word];
            defaults_[i] = defaults[word];
        }
    }
    screens::ReadLayoutTable(game_, "system3-1.lib", layout_, kRowBound);
    return 1;
}

int CConfig::OnUpdate() {
    // A yes to the return-to-title question asked over this screen returns to the title,
    // which ends this screen too.
    if (game_.GetGameMain().ServeReturnToTitle() != 0) {
        return 1;
    }
    hover_ = HoverRow(layout_, 2, kRowBound - 1);
    return 1;
}

bool CConfig::HidesSystemButtons() const {
    return IsOwnedByGame();
}

void CConfig::OnClose() {
    game_.GetGameMain().SaveSystemData("option.dat");
}

void CConfig::DrawFrame(CDirectDrawSurface* target) {
    int mouse_x = 0;
    int mouse_y = 0;
    GetDrawingMousePos(&mouse_x, &mouse_y);
    CopyScreen(target, &background_);
    // The click changes the copy before anything is drawn from it, so the items show the new state
    // in this frame.
    if (clicked_ == 1) {
        ClickItem(hover_);
    }
    DrawVolumeGrid(target, mouse_x, mouse_y);
    DrawItems(target);
    // Clearing clicked_ has to wait until here: DrawVolumeGrid tests it as well, and an earlier
    // reset would lose clicks on the volume buttons. Apply runs for every click, even one that
    // changed nothing.
    if (clicked_ == 1) {
        Apply();
        clicked_ = 0;
    }
}

void CConfig::ResetWord(int word) {
    if (const int i = CopyIndex(word); i >= 0) {
        copy_[i] = defaults_[i];
    }
}

void CConfig::ResetWordRange(int first, int last) {
    for (int word = first; word <= last; ++word) {
        ResetWord(word);
    }
}

void CConfig::ClickItem(int item) {
    // Any value other than 1 counts as off and becomes 1.
    const auto toggle = [this](int word) { Word(word) = Word(word) == 1 ? 0 : 1; };
    switch (item) {
        // Auto and skip exclude each other: switching one on here or in case 6 switches the other
        // off, while cases 5 and 7 leave the other alone.
        case 4:
            Word(kAutoRequest) = 1;
            Word(kSkipRequest) = 0;
            break;
        case 5:
            Word(kAutoRequest) = 0;
            break;
        case 6:
            Word(kSkipRequest) = 1;
            Word(kAutoRequest) = 0;
            break;
        case 7:
            Word(kSkipRequest) = 0;
            break;
        // In some of these pairs the first row sets 1, in others the second: item 9 sets
        // kSkipUnread but item 12 sets kWindowed. DrawItems lights the pairs it draws in the same
        // sense, so change both together.
        case 8:
        case 9:
            Word(kSkipUnread) = item == 9 ? 1 : 0;
            break;
        case 10:
        case 11:
            Word(kSkipOffAfterChoice) = item == 10 ? 1 : 0;
            break;
        case 12:
        case 13:
            Word(kWindowed) = item == 12 ? 1 : 0;
            break;
        case 14:
        case 15:
            Word(kEffectsOff) = item == 15 ? 1 : 0;
            break;
        case 16:
        case 17:
            Word(kWord25) = item == 16 ? 1 : 0;
            break;
        case 18:
        case 19:
            Word(kConfirm) = item == 18 ? 1 : 0;
            break;
        case kTitleItem:
            // During a game the question is only asked here and the screen stays; OnUpdate serves
            // the answer. Otherwise leaving the screen is enough.
            if (IsOwnedByGame()) {
                game_.GetGameMain().AskReturnToTitle();
            } else {
                state_ = kLeave;
            }
            break;
        case kQuitItem:
            request_close_();
            break;
        case kBackItem:
            state_ = kLeave;
            break;
        case 23:
            ResetWord(kTextSpeed);
            ResetWord(kAutoDelayVoice);
            ResetWord(kAutoDelay);
            break;
        case 24:
            toggle(kMasterMute);
            break;
        case 26:
            toggle(kVoiceMute);
            break;
        case 28:
            toggle(kMusicMute);
            break;
        case 29:
            toggle(kEffectMute);
            break;
        case 44:
            // The first two ranges take in whatever SGameSettings numbers between their ends, so a
            // word inserted there is reset too. The third covers the voice volumes and mutes, 27
            // to 54.
            ResetWordRange(kMasterMute, kEffectMute);
            ResetWordRange(kMasterVolume, kEffectVolume);
            ResetWordRange(kFirstVoiceVolume, kLastVoiceMute);
            break;
        default:
            if (item >= kFirstVoiceItem && item <= kLastVoiceItem) {
                const int word = item + kVoiceItemToWord;
                toggle(word);
                // Hearing one voice again means the master and the voice mute are lifted.
                if (Word(word) == 0) {
                    Word(kMasterMute) = 0;
                    Word(kVoiceMute) = 0;
                }
            } else if (item >= kFirstTextSpeed && item < kFirstTextSpeed + 4) {
                Word(kTextSpeed) = kTextSpeeds[item - kFirstTextSpeed];
            }
            break;
    }
}

void CConfig::DrawVolumeGrid(CDirectDrawSurface* target, int mouse_x, int mouse_y) {
    for (int row = 0; row < 4; ++row) {
        const int word = kVolumeWords[row];
        // A stored 6 gives button 3, so buttons 0 to 3 light up. A value that is none of the
        // levels, such as 7, leaves 0 and only the first button lights.
        int current = 0;
        for (int j = 0; j < kVolumeSteps; ++j) {
            if (kVolumeLevels[j] == Word(word)) {
                current = j;
            }
        }
        for (int j = 0; j < kVolumeSteps; ++j) {
            int x = 0;
            int y = 0;
            VolumeButtonAt(row, j, &x, &y);
            bool lit = j <= current;
            // Buttons are 39 wide and 48 apart, so a click in the gap between two neighbours in a
            // row sets nothing.
            if (clicked_ == 1 &&
                core::PointInRect(mouse_x, mouse_y, x, y, kVolumeButtonSize, kVolumeButtonSize)) {
                Word(word) = kVolumeLevels[j];
                if (word == kVoiceVolume) {
                    for (int v = kFirstVoiceVolume; v <= kLastVoiceVolume; ++v) {
                        Word(v) = kVolumeLevels[j];
                    }
                }
                current = j;
                lit = true;
            }
            target->Blt(x, y, kVolumeButtonSize, kVolumeButtonSize, &parts_, kVolumeSourceX,
                        lit ? kLitY : kUnlitY, 2);
        }
    }
}

void CConfig::DrawItems(CDirectDrawSurface* target) {
    const auto draw = [&](int item, bool selected) {
        DrawRow(target, &parts_, layout_, item, selected);
    };
    draw(24, Word(kMasterMute) == 1);
    draw(28, Word(kMusicMute) == 1);
    draw(29, Word(kEffectMute) == 1);
    draw(26, Word(kVoiceMute) == 1);
    for (int item = kFirstVoiceItem; item <= kLastVoiceItem; ++item) {
        // The voice mutes are drawn a pixel shorter than their rows.
        SLayoutRow row = layout_[item];
        // row is a copy: shortening layout_ itself would take off another pixel each frame, and
        // HoverRow would see the smaller rows.
        for (SLayoutBlock& block : row.blocks) {
            block.height -= 1;
        }
        const bool selected = Word(item + kVoiceItemToWord) == 1;
        screens::DrawLayoutRow(target, &parts_, row,
                               screens::LayoutRowState(item, hover_, held_, selected));
    }
    draw(2, false);
    draw(3, false);
    draw(4, Word(kAutoRequest) == 1);
    draw(5, Word(kAutoRequest) != 1);
    draw(8, Word(kSkipUnread) != 1);
    draw(9, Word(kSkipUnread) == 1);
    draw(12, Word(kWindowed) == 1);
    draw(13, Word(kWindowed) != 1);
    draw(14, Word(kEffectsOff) != 1);
    draw(15, Word(kEffectsOff) == 1);
    // A speed other than 2, 4, 8 or 9 leaves all four rows unselected.
    for (int i = 0; i < 4; ++i) {
        draw(kFirstTextSpeed + i, Word(kTextSpeed) == kTextSpeeds[i]);
    }
    draw(kTitleItem, false);
    draw(kQuitItem, false);
    draw(kBackItem, false);
}

void CConfig::Apply() {
    CGameMain& game = game_.GetGameMain();
    SGameSettings& settings = game.GetSettings();
    // The whole copy is written, changed or not, so it replaces values set elsewhere since Open.
    for (int word = kFirstLow; word <= kLastHigh; ++word) {
        if (const int i = CopyIndex(word); i >= 0) {
            settings[word] = copy_[i];
        }
    }
    if (Word(kWindowed) == 1) {
        game_.SetWindowMode(0);
        // A desktop of the game's own size keeps the game full screen: the settings say so
        // too, so that they never claim a window the player does not have.
        Word(kWindowed) = game_.GetDraw().IsFullscreen() ? 0 : 1;
        // The loop above has already run, so the corrected value must be stored in the settings
        // separately.
        settings[kWindowed] = Word(kWindowed);
    } else {
        game_.SetWindowMode(1);
    }
    game.ApplySoundVolumes();
}

void CConfig::ReleaseSurfaces() {
    background_.Release();
    snapshot_.Release();
    parts_.Release();
}
