// The system button bar over the game: the buttons of "system1.lib" in their states (normal,
// under the mouse, pressed, not available), the auto, skip and music buttons showing the
// reading modes and the mute, the title of the music that plays, and the system action of a
// button carried out when the left button (or Enter) goes down and comes up on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/game_task.h"
#include "graphics/direct_draw_surface.h"
#include "screens/system_button_table.h"
#include "script/game_services.h"
#include "script/system_buttons.h"

class CKidokuManager;
class CVariableManager;

class CSystemButtonManager : public CGameTask, public script::SystemButtons {
  public:
    static constexpr uint32_t kPriority = 0xa0000000;
    static constexpr int kInfoTextSize = 260;

    // Left press states.
    static constexpr int kPressUp = 0;
    static constexpr int kPressHeld = 1;
    static constexpr int kPressReleased = 2;
    static constexpr int kPressDown = 3;

    // `do_action` carries out a system action (id, pressed); `load_table` reads the table
    // and hands it to LoadDefinition.
    CSystemButtonManager(script::GameServices& game, CVariableManager& variables,
                         CKidokuManager& read_marks, std::function<int(int, int)> do_action,
                         std::function<int()> load_table);
    ~CSystemButtonManager() override;

    // Parses a descrambled "system1.lib" and loads its pictures and "frame_bgm.png". 0 for no
    // data or a table that ends inside the picture list.
    int LoadDefinition(const char* data, int size);

    // script::SystemButtons
    int ReloadTable() override { return load_table_(); }
    int Open(CDirectDrawSurface* target) override;
    int Stop() override;
    int SuspendBar(int mode) override { return Suspend(mode); }
    int HitTestMouse() const override;
    int SetButtonVisible(int k, int value) override;
    int GetButtonVisible(int k) const override;
    int SetInfoTexts(const char* first, const char* second) override;
    void SetSkipIndicator(int on) override { skip_indicator_ = on; }
    void SetAutoIndicator(int on) override { auto_indicator_ = on; }
    void DrawBar(CDirectDrawSurface* target) override;

    int OnUpdate();
    int OnDraw();
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;

    // State the tests look at.
    int GetButtonCount() const { return static_cast<int>(table_.buttons.size()); }
    int GetPictureCount() const { return static_cast<int>(table_.pictures.size()); }
    int GetTopLevelCount() const { return table_.top_level_count; }
    const SSystemButton* GetButton(int n) const;
    // The state button n is drawn in this frame (as the button pass picks it).
    int ButtonState(int n) const;
    int GetPressedButton() const { return pressed_; }
    int GetSkipIndicator() const { return skip_indicator_; }
    int GetAutoIndicator() const { return auto_indicator_; }
    const char* GetInfoText(int i) const { return info_texts_[i & 1]; }

  private:
    // Frees the pictures, the buttons and the caption sheet.
    void FreeTable();
    // Where button n lies in state s: its block's position plus its parent's (one level).
    void ButtonPosition(int n, int s, int* x, int* y) const;
    bool IsShown(int n) const;
    // Button 8 and its children are never drawn nor hit.
    bool IsLeftOut(int n) const;
    void DrawBlock(CDirectDrawSurface* target, int n, int state, int position_state);
    void DrawMusicCaption(CDirectDrawSurface* target);
    void Drag();

    script::GameServices& game_;
    CVariableManager& variables_;
    CKidokuManager& read_marks_;
    std::function<int(int, int)> do_action_;
    std::function<int()> load_table_;

    CDirectDrawSurface caption_sheet_;
    std::vector<std::unique_ptr<CDirectDrawSurface>> pictures_;
    screens::SSystemButtonTable table_;
    char pending_action_[SSystemButton::kNameSize] = {};
    char info_texts_[2][kInfoTextSize] = {};
    int32_t pressed_ = -1;
    int32_t drag_x_ = 0;
    int32_t drag_y_ = 0;
    CDirectDrawSurface* target_ = nullptr;
    int32_t press_state_ = kPressUp;
    int32_t skip_indicator_ = 0;
    int32_t auto_indicator_ = 0;
};
