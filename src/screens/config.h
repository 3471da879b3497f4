// The configuration screen: window or full screen, effects, skip and auto, text speed,
// confirmations, the four volumes with their mutes and the fourteen voice mutes. It edits a
// copy of the settings words; every click writes the copy back and applies it at once, and
// closing the screen writes the settings file.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/direct_draw_surface.h"
#include "screens/full_page_screen.h"
#include "screens/layout_row.h"

class CConfig : public CFullPageScreen {
  public:
    static constexpr uint32_t kOpeningPriority = 0x90000000;
    static constexpr int kRowBound = 49;  // rows 1..48 of "system3-1.lib"
    // Settings words 3 to 18 and 21 to 55; 0 to 2, 19 and 20 are not the screen's.
    static constexpr int kCopyWords = 51;

    // States past the fade in (kFadeIn) and the running one (kRun); the one after kLeave
    // closes the screen.
    static constexpr int kLeave = 3;

    // The volume grid: four rows of six buttons standing for these levels.
    static constexpr int kVolumeSteps = 6;
    static constexpr int kVolumeLevels[kVolumeSteps] = {0, 3, 5, 6, 8, 9};
    static constexpr int kVolumeButtonSize = 39;
    static constexpr int kVolumeX = 169;
    static constexpr int kVolumeStepX = 48;
    static constexpr int kVolumeRowY[4] = {221, 268, 314, 361};

    // `request_close` asks the quit question.
    CConfig(script::GameServices& game, std::function<void()> request_close);

    // 1 opened; 0 when the screen is open already.
    int Open(CGameTask* owner, Callback callback);

    // The working copy's value of settings word `word`; 0 for a word that is not in it.
    int32_t GetWord(int word) const;
    const SLayoutRow& GetRow(int row) const { return layout_[row]; }
    // The top-left of the volume button `step` of grid row 0..3.
    static void VolumeButtonAt(int row, int step, int* x, int* y);

    int OnUpdate();

  private:
    // The copy's index of a settings word; -1 for a word that is not in it.
    static int CopyIndex(int word);
    int32_t& Word(int word);
    void DrawFrame(CDirectDrawSurface* target) override;
    // Over the title the system buttons are not the screen's to hide.
    bool HidesSystemButtons() const override;
    // Closing writes the settings file.
    void OnClose() override;
    void ClickItem(int item);
    void DrawVolumeGrid(CDirectDrawSurface* target, int mouse_x, int mouse_y);
    void DrawItems(CDirectDrawSurface* target);
    void ResetWord(int word);
    void ResetWordRange(int first, int last);
    void Apply();

    void ReleaseSurfaces() override;

    std::function<void()> request_close_;
    CDirectDrawSurface background_;
    CDirectDrawSurface snapshot_;
    CDirectDrawSurface parts_;
    int32_t copy_[kCopyWords] = {};
    int32_t defaults_[kCopyWords] = {};
    // What Word gives for a word outside the copy, so that no index leaves it.
    int32_t outside_ = 0;
    SLayoutRow layout_[kRowBound] = {};
};
