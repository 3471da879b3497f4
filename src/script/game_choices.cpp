// The text choice of the game main object: its hit tests, the frame update that serves
// hover, arrow keys and the pick, and its drawing as the choice window's list or as four
// buttons flying out from the centre of the screen.
#include "core/mouse.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"
#include "script/message_text.h"

namespace {

// Cross layout: the sheet "特殊.png" holds the button (idle at row 0, hovered at row 68) and
// the character portraits in columns of 110 from row 136.
constexpr int kButtonWidth = 266;
constexpr int kButtonHeight = 68;
constexpr int kCrossButtons = 4;
constexpr int kCrossCentreX = 389;
constexpr int kCrossCentreY = 328;
constexpr int kFlyOutSteps = 15;
constexpr SCellPos kFlyOut[kCrossButtons] = {{0, -95}, {-192, 0}, {180, 0}, {0, 90}};
constexpr int kButtonTextX = 42;
constexpr int kButtonTextY = 15;
constexpr int kButtonTextSize = 25;
constexpr int kPortraitWidth = 110;
constexpr int kPortraitHeight = 145;
constexpr int kPortraitRow = 136;
constexpr int kPortraitX = 78;
constexpr int kChoiceSheet = 8;
// The list's hover bar.
constexpr int kBarWidth = 375;
constexpr int kBarLevel = 128;
constexpr int kBarRowGap = 14;
constexpr int kBarTop = 13;

constexpr int kArrowLeft = 1;
constexpr int kArrowRight = 2;
constexpr int kArrowUp = 3;
constexpr int kArrowDown = 4;

}  // namespace

bool CGameMain::IsChoiceEnabled(int i) const {
    return i >= 0 && i < kChoiceSlots && choice_.slots[i].enabled != 0;
}

SCellPos CGameMain::GetChoiceButtonPos(int i) const {
    const int c = choice_layout_.fly_out_counter;
    const SCellPos d = i >= 0 && i < kCrossButtons ? kFlyOut[i] : SCellPos{0, 0};
    return {kCrossCentreX + d.x * c / kFlyOutSteps, kCrossCentreY + d.y * c / kFlyOutSteps};
}

int CGameMain::HitTestChoice(int x, int y) const {
    if (choice_layout_.button_layout != 1) {
        const int link = app_.GetMessageText().HitTestLink(choice_window_.layout, x, y,
                                                           choice_window_.x, choice_window_.y);
        return IsChoiceEnabled(link) ? link : -1;
    }
    for (int i = 0; i < kCrossButtons; ++i) {
        const SCellPos at = GetChoiceButtonPos(i);
        if (IsChoiceEnabled(i) && x >= at.x && x <= at.x + kButtonWidth && y >= at.y &&
            y <= at.y + kButtonHeight) {
            return i;
        }
    }
    return -1;
}

void CGameMain::UpdateTextChoice() {
    if (mouse_moved_) {
        int x = 0;
        int y = 0;
        GetMousePos(&x, &y);
        choice_.hovered = HitTestChoice(x, y);
        mouse_moved_ = 0;
    }
    MoveChoiceByArrow();
    if (click_state_ == kClick && IsChoiceEnabled(choice_.hovered)) {
        PickChoice(choice_.hovered);
    }
}

void CGameMain::MoveChoiceByArrow() {
    const int key = arrow_key_;
    arrow_key_ = 0;
    if (choice_layout_.button_layout == 1) {
        const int slot = key == kArrowLeft    ? 1
                         : key == kArrowRight ? 2
                         : key == kArrowUp    ? 0
                         : key == kArrowDown  ? 3
                                              : -1;
        if (IsChoiceEnabled(slot)) {
            choice_.hovered = slot;
        }
        return;
    }
    if (key != kArrowUp && key != kArrowDown) {
        return;
    }
    // With nothing hovered the walk starts from slot 0 itself, so up reaches the last
    // enabled slot and down the first.
    const int step = key == kArrowUp ? kChoiceSlots - 1 : 1;
    const int start = IsChoiceEnabled(choice_.hovered) ? choice_.hovered
                      : key == kArrowUp                ? 0
                                                       : kChoiceSlots - 1;
    for (int n = 1; n <= kChoiceSlots; ++n) {
        const int slot = (start + n * step) % kChoiceSlots;
        if (IsChoiceEnabled(slot)) {
            choice_.hovered = slot;
            return;
        }
    }
}

void CGameMain::PickChoice(int slot) {
    const SChoiceSlot& picked = choice_.slots[slot];
    read_marks_.MarkChoiceRead(picked.choice_number);
    // A label that is not there leaves the choice open.
    if (!JumpToTarget(picked.file, picked.label)) {
        return;
    }
    choice_.choosing = 0;
    ClearWindow(-1);
    PushBacklog(choice_window_);
    app_.GetMessageText().ClearLayout(choice_window_.layout);
    if (resume_skip_after_choice_) {
        SetSkipMode(1);
        resume_skip_after_choice_ = 0;
    }
}

int CGameMain::DrawChoiceButtons(CDirectDrawSurface* target) {
    if (target == nullptr || !choice_.choosing) {
        return 0;
    }
    if (!choice_layout_.fly_out_finished && ++choice_layout_.fly_out_counter > kFlyOutSteps) {
        choice_layout_.fly_out_finished = 1;
    }
    CDirectDrawSurface& sheet = spare_[kChoiceSheet];
    CMessageText& text = app_.GetMessageText();
    for (int i = 0; i < kCrossButtons; ++i) {
        const SChoiceSlot& slot = choice_.slots[i];
        if (!slot.enabled) {
            continue;
        }
        const SCellPos at = GetChoiceButtonPos(i);
        if (sheet.HasPixels()) {
            target->Blt(at.x, at.y, kButtonWidth, kButtonHeight, &sheet, 0,
                        choice_.hovered == i ? kButtonHeight : 0, 2);
        }
        text.DrawString(slot.text, target, at.x + kButtonTextX, at.y + kButtonTextY,
                        kButtonTextSize, 0, 0, 0);
        if (slot.character_value > 0 && sheet.HasPixels()) {
            target->Blt(at.x + kPortraitX, at.y - kPortraitHeight, kPortraitWidth, kPortraitHeight,
                        &sheet, (slot.character_value - 1) * kPortraitWidth, kPortraitRow, 2);
        }
    }
    return 1;
}

int CGameMain::DrawChoiceWindow(CDirectDrawSurface* target) {
    if (target == nullptr) {
        return 0;
    }
    const int x = choice_window_.x;
    const int y = choice_window_.y;
    if (!windows_hidden_ && choice_.choosing && IsChoiceEnabled(choice_.hovered)) {
        int row = 0;
        for (int i = 0; i < choice_.hovered; ++i) {
            row += choice_.slots[i].enabled ? 1 : 0;
        }
        // Window 0's style places the bar whatever window is current.
        const SWindowStyle& style = windows_[0].style;
        target->FadeRectToColor(
            x + style.text_offset_x,
            y + row * (style.size_copy + kBarRowGap) + style.text_offset_y + kBarTop, kBarWidth,
            style.size_copy, kBarLevel, 255, 255, 255);
    }
    SMessageLayout& page = choice_window_.layout;
    if (page.cell_count > 0) {
        CMessageText& text = app_.GetMessageText();
        text.DrawReveal(page, target, x, y - 2, &window_surfaces_.choice_area,
                        windows_hidden_ ? windows_[current_window_].style.fade : 255);
        // The choice text comes in one character a frame, whatever the text speed.
        if (page.revealed_count < CMessageText::CellCount(page)) {
            text.SetCellFade(page, page.revealed_count++, 1);
        }
    }
    return 1;
}
