// The save/load screen: ten pages of eight save slots, each with the thumbnail and the scene
// title of its saved game, and the quick-save slot. Saving, loading and deleting are asked in
// the yes/no box and carried out once it answers yes. It opens over the game in save or load
// mode and from the title in load mode, where it hands the chosen file to the title.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/direct_draw_surface.h"
#include "screens/full_page_screen.h"
#include "screens/layout_row.h"

namespace script {
class YesNoBox;
}

class CSaveLoad : public CFullPageScreen {
  public:
    static constexpr int kRowBound = 28;  // rows 1..27 of "system5-1.lib"
    static constexpr int kSaveMode = 0;
    static constexpr int kLoadMode = 1;
    static constexpr int kPages = 10;
    static constexpr int kSlotsPerPage = 8;
    static constexpr int kQuickSlot = -1;
    static constexpr int kThumbnailSize = 240;

    // States past the fade in (kFadeIn) and the running one (kRun); the one after kLeave
    // closes the screen.
    static constexpr int kLeave = 2;

    // Questions it asks, in `pending`.
    static constexpr int kNoQuestion = 0;
    static constexpr int kLoadQuestion = 1;
    static constexpr int kSaveQuestion = 2;
    static constexpr int kDeleteQuestion = 3;

    // `request_close` asks the quit question.
    CSaveLoad(script::GameServices& game, script::YesNoBox& yes_no,
              std::function<void()> request_close);

    // Opens on the last used page and slot of the settings; nothing when the screen is open.
    void Open(int mode, CGameTask* owner, Callback callback);
    // The file chosen for loading when the owner is not the game: 1 and its name in the
    // zero-filled buffer, else 0 and an empty buffer.
    int GetChosenFile(char* buffer, int size) const;

    int GetMode() const { return mode_; }
    int GetPage() const { return page_; }
    int GetSlot() const { return slot_; }
    int GetPending() const { return pending_; }
    // The file the buttons act on: "saveq.sav" for the quick slot, else the slot's file.
    void GetCurrentFile(char* buffer, int size) const;
    // "save%d.sav" of slot 0..7 on page 0..9.
    static void SlotFileName(int page, int slot, char* buffer, int size);
    const CDirectDrawSurface& GetThumbnail(int slot) const { return thumbnails_[slot]; }
    const SLayoutRow& GetRow(int row) const { return layout_[row]; }

    int OnUpdate();

  private:
    void RenderPage();
    void CarryOutAnswer();
    void DrawFrame(CDirectDrawSurface* target) override;
    // The weather shows again in the scene the screen fades back to.
    void OnLeave() override;
    void OnClose() override;
    void DrawSlots(CDirectDrawSurface* target, int mouse_x, int mouse_y);
    void Ask(int type, int question);
    bool CurrentFileExists() const;

    int OnRightRelease() override;
    int OnRightPress() override { return 0; }
    void DrawReturnScene(CDirectDrawSurface* target) override;
    void ReleaseSurfaces() override;

    script::YesNoBox& yes_no_;
    std::function<void()> request_close_;
    int32_t mode_ = kSaveMode;
    int32_t pending_ = kNoQuestion;
    int32_t chosen_ = 0;
    char chosen_file_[260] = {};
    CDirectDrawSurface background_;
    CDirectDrawSurface parts_;
    CDirectDrawSurface hover_frame_;
    CDirectDrawSurface slot_frame_;
    CDirectDrawSurface thumbnails_[kSlotsPerPage];
    int32_t page_ = 0;
    int32_t slot_ = 0;
    SLayoutRow layout_[kRowBound] = {};
};
