// The message windows of the game main object: loading a window's style into the text
// engine, clearing a page, and drawing each window with its frame, the page revealed at the
// player's text speed, and for window 0 the speaker plate or face and the page-wait icon.
#include <cstring>

#include "core/engine_time.h"

#include "script/game_main.h"
#include "script/message_text.h"
#include "script/name_list.h"

namespace {

constexpr char kWindowFace[] = "ＭＳ ゴシック";
constexpr int kFaceWidth = 300;
constexpr int kFaceHeight = 400;
constexpr int kPlateWidth = 128;
constexpr int kPlateHeight = 36;
constexpr int kWaitIconWidth = 40;
constexpr int kWaitIconHeight = 41;

// A picture drawn whilst its window fades, with the constant opacity; otherwise, when it is
// shown, with its own alpha.
void DrawFading(CDirectDrawSurface* target, int x, int y, int w, int h, CDirectDrawSurface& source,
                int sx, int sy, bool fading, int opacity, bool shown) {
    // Fading is tested first, so a window that has just been hidden is still drawn while its fade
    // lasts.
    if (fading) {
        target->BitBltAlpha(x, y, w, h, &source, sx, sy, opacity);
    } else if (shown) {
        target->Blt(x, y, w, h, &source, sx, sy, 2);
    }
}

}  // namespace

bool CGameMain::IsWindowIndex(int n) const {
    return n >= 0 && n < kWindowCount;
}

// The text engine is shared by all windows, so the style loaded here stays in force for whatever
// is drawn until the next call. Code that draws for another window has to load that window's style
// first.
int CGameMain::ApplyWindowFont(const SWindowStyle& style) {
    CMessageText& text = app_.GetMessageText();
    text.SetColor(style.colour[0], style.colour[1], style.colour[2]);
    text.SetSize(style.size);
    text.SetVertical(style.vertical);
    text.SetFontByName(kWindowFace);
    text.SetTextOffset(style.text_offset_x, style.text_offset_y);
    ApplyTextOrigin(-1);
    return 1;
}

// Sets the box in which the engine lays out text; -1 stands for the current window, and another
// index out of range changes nothing and returns 0. The horizontal offset is taken off on both
// sides, the vertical one once: a frame of 800 by 200 with offsets 30 and 20 gives a box of 740 by
// 180.
int CGameMain::ApplyTextOrigin(int n) {
    if (n == -1) {
        n = current_window_;
    }
    if (!IsWindowIndex(n)) {
        return 0;
    }
    const SWindowStyle& style = windows_[n].style;
    const CDirectDrawSurface& frame = window_surfaces_.windows[n].frame;
    app_.GetMessageText().SetBox(style.alignment, frame.GetWidth() - 2 * style.text_offset_x,
                                 frame.GetHeight() - style.text_offset_y);
    return 1;
}

int CGameMain::ClearWindow(int n) {
    if (n == -1) {
        n = current_window_;
    }
    if (!IsWindowIndex(n)) {
        return 0;
    }
    // The page goes to the backlog before ClearLayout empties it. An empty page is not pushed, so
    // clearing twice adds no blank entry.
    if (windows_[n].layout.cell_count > 0) {
        PushBacklog(windows_[n]);
    }
    CMessageText& text = app_.GetMessageText();
    text.ClearLayout(windows_[n].layout);
    // spare_[4] is the one plate for the speaker's name, not one per window, so clearing any
    // window blanks it.
    text.ClearSurface(&spare_[4]);
    text.DrawPlainText("", &spare_[4], 0, 0);
    return 1;
}

void CGameMain::DrawSpeakerPlate() {
    // At the size and in the colour the text engine holds now: the last style loaded.
    CMessageText& text = app_.GetMessageText();
    text.ClearSurface(&spare_[4]);
    text.DrawPlainText(windows_[current_window_].layout.speaker_name, &spare_[4], 0, 0);
}

int CGameMain::DrawWindows(CDirectDrawSurface* target) {
    // Counts down so that window 0 is drawn last and lies over the others; the choices then go on
    // top of them all.
    for (int n = kWindowCount - 1; n >= 0; --n) {
        DrawWindow(target, n);
    }
    if (choice_layout_.button_layout == 1) {
        DrawChoiceButtons(target);
    } else {
        DrawChoiceWindow(target);
    }
    return 1;
}

int CGameMain::DrawWindow(CDirectDrawSurface* target, int n) {
    if (target == nullptr || !IsWindowIndex(n)) {
        return 0;
    }
    SMessageWindow& window = windows_[n];
    SWindowStyle& style = window.style;
    CDirectDrawSurface& frame = window_surfaces_.windows[n].frame;
    // The value from before the step is kept for this frame's drawing, while style.fade already
    // holds the next one.
    const int fade = style.fade;
    if (fade > 0) {
        style.fade = fade > 255 ? fade - 255 : 0;
    }
    const bool hidden = style.hidden != 0 || windows_hidden_ != 0;
    const bool fading = fade > 0;
    // A hidden window starts at the fade value and a shown one at its complement. With fade 100
    // the frame is drawn once at 100 when hidden or at 155 when shown, and the next frame finds
    // fade 0.
    const int opacity = hidden ? fade : 255 - fade;
    // A window without a frame picture still draws its text below.
    if (frame.HasPixels()) {
        DrawFading(target, window.x, window.y, frame.GetWidth(), frame.GetHeight(), frame, 0, 0,
                   fading, opacity, !hidden);
    }
    CMessageText& text = app_.GetMessageText();
    SMessageLayout& page = window.layout;
    if (page.cell_count > 0) {
        ApplyWindowFont(style);
        text.DrawReveal(page, target, window.x, window.y, &window_surfaces_.windows[n].page,
                        windows_hidden_ ? fade : 255);
    }
    // Runs after the drawing, so a character started here first appears in the next frame.
    RevealAtTextSpeed(page);
    if (n == 0) {
        DrawSpeaker(target, window, fading, opacity, !hidden);
        DrawPageWaitIcon(target, window, fading, fade);
    }
    return 1;
}

// Starts further characters of a page according to the text speed. It returns early on a finished
// page, so the auto mode stamp is written only in the call that reaches the last character, and
// the wait in OnUpdate counts from there.
void CGameMain::RevealAtTextSpeed(SMessageLayout& page) {
    const int count = CMessageText::CellCount(page);
    if (page.revealed_count >= count) {
        return;
    }
    CMessageText& text = app_.GetMessageText();
    // The settings file may hold anything; the speeds are 0 to 9.
    const int raw = settings_[SGameSettings::kTextSpeed];
    const int speed = raw < 0 ? 0 : raw > 9 ? 9 : raw;
    if (speed == 9) {
        text.RevealAll(page);
    } else if (speed == 8) {
        text.SetCellFade(page, page.revealed_count++, 1);
    } else if (++text_speed_divider_ > 7 - speed) {
        text_speed_divider_ = 0;
        text.SetCellFade(page, page.revealed_count++, 1);
    }
    if (page.revealed_count >= count) {
        // Auto mode counts from the moment the last character starts.
        settings_[SGameSettings::kAutoStamp] = static_cast<int32_t>(GetTime());
    }
}

// A speaker found in the name list gets a face and a ready-made plate picture cut out of
// spare_[3]; another name uses the plate that DrawSpeakerPlate wrote as text into spare_[4].
void CGameMain::DrawSpeaker(CDirectDrawSurface* target, const SMessageWindow& window, bool fading,
                            int opacity, bool shown) {
    const SNameRow* row = app_.GetNameList().Find(window.layout.speaker_name);
    if (row == nullptr) {
        DrawFading(target, window.x + 6, window.y + 6, kPlateWidth, kPlateHeight, spare_[4], 0, 0,
                   fading, opacity, shown);
        return;
    }
    // Face and plate picture belong to a framed window; the text plate above is drawn without this
    // test.
    if (!window_surfaces_.windows[0].frame.HasPixels()) {
        return;
    }
    // The face stands 100 pixels above the window's top edge. An opacity of 255 makes DrawFace use
    // the picture's own alpha instead of a constant one.
    if (fading) {
        DrawFace(target, window.x, window.y - 100, opacity);
    } else if (shown) {
        DrawFace(target, window.x, window.y - 100, 255);
    }
    DrawFading(target, window.x + 40, window.y + 140, row->PlateWidth(), row->PlateHeight(),
               spare_[3], row->PlateX(), row->PlateY(), fading, opacity, shown);
}

void CGameMain::DrawPageWaitIcon(CDirectDrawSurface* target, const SMessageWindow& window,
                                 bool fading, int fade) {
    const SMessageLayout& page = window.layout;
    CMessageText& text = app_.GetMessageText();
    // The icon appears only when the script waits for a key and the page is completely revealed. A
    // page of exactly one cell shows none.
    if (!key_wait_ || !text.IsFullyRevealed(page) || GetSkipMode() || windows_hidden_ ||
        scene_mode_ == 1 || page.cell_count == 1) {
        return;
    }
    SCellPos at = {0, 0};
    const int count = CMessageText::CellCount(page);
    if (count > 0) {
        at = text.GetCellPos(page, count - 1);
        // The icon follows the last cell: unless that cell is of kind 2 it is moved 30 pixels
        // right, so a cell at (400, 60) puts it at (430, 60) in the window. With no cells it stays
        // at the window's corner.
        if (page.cells[count - 1].kind != 2) {
            at.x += 30;
        }
    }
    DrawFading(target, window.x + at.x, window.y + at.y, kWaitIconWidth, kWaitIconHeight, spare_[5],
               0, 0, fading, fade, true);
}

int CGameMain::SetFace(const char* name, int scale) {
    CDirectDrawSurface& face = spare_[9];
    if (name != nullptr && name[0] != '\0') {
        // The alpha map is emptied first; otherwise parts of the previous face would remain
        // visible around a smaller picture.
        face.GetAlphaMap().Fill(0);
        CDirectDrawSurface picture;
        kept_pictures_.LoadInto(name, &picture);
        // The percentage becomes a factor in which 1024 is full size: 50 gives 512, and 33 gives
        // 337 because the division drops the fraction.
        face.ZoomAlphaBlt(0, 0, &picture, scale * 1024 / 100);
    } else {
        face.Clear(0, 0, 0);
        face.GetAlphaMap().Fill(0);
    }
    return 1;
}

int CGameMain::DrawFace(CDirectDrawSurface* target, int x, int y, int opacity) {
    if (opacity >= 255) {
        target->Blt(x, y, kFaceWidth, kFaceHeight, &spare_[9], 0, 0, 2);
    } else {
        target->BitBltAlpha(x, y, kFaceWidth, kFaceHeight, &spare_[9], 0, 0, opacity);
    }
    return 1;
}
