/*
 * Shows the collection and lets the player scroll it, start a bonus scenario or go back to the
 * title. Open counts the items found, and that number picks the background, the bonus buttons and
 * the figure drawn. OnUpdate handles hovering and dragging; OnDraw leaves the usual states to
 * RunMode, which paints through DrawFrame, where clicks are then acted on. The list position and
 * the thumb are kept together: SetPosition derives the thumb from the position, Drag the position
 * from the thumb.
 */
#include "screens/mode_remix.h"

#include <algorithm>
#include <cstdio>

#include "core/mouse.h"
#include "graphics/text_renderer.h"
#include "screens/title.h"
#include "script/game_main.h"
#include "script/variable_manager.h"

namespace {

constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 600;
constexpr int kBonusSceneMode = 4;
constexpr int kFirstBonusCount = 50;

constexpr int kShownItems = 20;
constexpr int kColumns = 5;
constexpr int kItemSize = 86;
constexpr int kCaptionHeight = 28;
// One item on the sheet: the picture's 86 lines and the caption's 28 below it.
constexpr int kSheetRowHeight = 114;
constexpr int kItemLeft = 11;
constexpr int kItemStepX = 94;
constexpr int kItemTop = 73;
constexpr int kItemStepY = 134;

constexpr int kThumbX = 484;
constexpr int kThumbTop = 76;
constexpr int kThumbWidth = 18;
constexpr int kThumbHeight = 26;

// Backgrounds by the number found: the first of each range, up to and including `last`.
struct SBackgroundRange {
    int last;
    const char* name;
};
constexpr SBackgroundRange kBackgrounds[] = {
    {12, "system01rilka0-12.bmp"},   {24, "system01tovae13-24.bmp"},
    {36, "system01ysa25-36.bmp"},    {49, "system01belten37-49.bmp"},
    {50, "system01belten50.bmp"},    {62, "system01ysa51-62.bmp"},
    {74, "system01tovae63-74.bmp"},  {86, "system01rilka75-86.bmp"},
    {99, "system01belten87-99.bmp"}, {100, "system01fullcomp.bmp"},
};

}  // namespace

CModeRemix::CModeRemix(script::GameServices& game, CVariableManager& variables, CTitle& title,
                       CTextRenderer& text)
    : CModeExtra(game, variables, title, "CModeRemix", "CModeRemix::【[おまけ]ＣＧモード】",
                 kLeave),
      text_(text) {
    SetHandler(0, &CModeRemix::OnUpdate);
    SetHandler(1, &CModeRemix::OnDraw);
}

const char* CModeRemix::BackgroundFor(int found) {
    // The first range that fits is taken, so the table must stay in ascending order: 50 passes the
    // range ending at 49 and stops at the next.
    for (const SBackgroundRange& range : kBackgrounds) {
        if (found <= range.last) {
            return range.name;
        }
    }
    return kBackgrounds[std::size(kBackgrounds) - 1].name;
}

bool CModeRemix::IsFound(int n) const {
    char name[16];
    // Three digits with leading zeros: item 7 is "g_ts007".
    std::snprintf(name, sizeof name, "g_ts%03d", n);
    return variables_.GetValue(name) == 1;
}

int CModeRemix::Open(CGameTask* owner, Callback callback, int reset) {
    if (!OpenPage(owner, callback, kDefaultPriority)) {
        return 0;
    }
    screens::ReadLayoutTable(game_, "system6-4.lib", layout_, kRowBound);
    if (reset == 1) {
        position_ = 0;
    }
    dragging_ = 0;
    game_.LoadSurface("item_main01.bmp", &parts_, nullptr);
    game_.LoadSurface("treasure_sum.bmp", &items_, nullptr);
    // Counted once for each opening; DrawItem asks for its own item again in every frame.
    found_ = 0;
    for (int n = 1; n <= kItems; ++n) {
        found_ += IsFound(n) ? 1 : 0;
    }
    game_.LoadSurface(BackgroundFor(found_), &background_, nullptr);
    // Puts the thumb back on a step, as a drag can leave it between two.
    SetPosition(position_);
    return 1;
}

void CModeRemix::SetPosition(int position) {
    position_ = std::clamp(position, 0, kLastPosition);
    // 16 steps of 29 make only 464, so the last position is set to the track's end at 470.
    // Position 15 gives 435.
    thumb_ = position_ == kLastPosition ? kLastThumb : position_ * kThumbStep;
}

int CModeRemix::OnUpdate() {
    if (state_ == kRun) {
        hover_ = HoverRow(layout_, kUpRow, kRowBound - 1);
        Drag();
    }
    return 1;
}

void CModeRemix::Drag() {
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    if (dragging_ == 0) {
        if (held_ == 1 && x >= kThumbX && x <= kThumbX + kThumbWidth && y >= thumb_ + kThumbTop &&
            y <= thumb_ + kThumbTop + kThumbHeight) {
            dragging_ = 1;
            drag_offset_x_ = x - kThumbX;
            // Keeps the grabbed point of the thumb under the mouse, so the thumb does not jump
            // when the drag begins.
            drag_offset_y_ = y - (thumb_ + kThumbTop);
        }
        return;
    }
    // A thumb at 58 is drawn at 134; grabbed at 140 the offset is 6. With the mouse at 200 the
    // thumb becomes 200 - 6 - 76 = 118 and the position 118 / 29 = 4.
    thumb_ = std::clamp(y - drag_offset_y_ - kThumbTop, 0, kLastThumb);
    // The largest thumb, 470, gives 16, so the position stays in range without a clamp of its own.
    position_ = thumb_ / kThumbStep;
    if (held_ == 0) {
        // The release ends the drag and is no click on a button.
        dragging_ = 0;
        clicked_ = 0;
    }
}

int CModeRemix::OnDraw() {
    switch (state_) {
        // These two states lie past the pair RunMode uses for leaving, so they have to be caught
        // before it is called.
        case kLeaveToMain:
            state_ = kCloseToMain;
            break;
        case kCloseToMain:
            ClosePage();
            Game().StopScreenSound(0, 1000);
            Game().PlayScreenSound(1, "song01.ogg", 0, 0);
            title_.Open(1);
            break;
        default:
            return RunMode();
    }
    return 1;
}

void CModeRemix::DrawFirstFrame(CDirectDrawSurface* target) {
    // The collection covers only its own area: outside it the fade keeps the screen.
    target->Blt(0, 0, CGameMain::kScreenWidth, CGameMain::kScreenHeight, BackBuffer(), 0, 0, 0);
    DrawFrame(target);
}

void CModeRemix::DrawFrame(CDirectDrawSurface* target) {
    target->Blt(0, 0, kAreaWidth, kAreaHeight, &background_, 0, 0, 0);
    target->AddDirtyRect(0, 0, kAreaWidth, kAreaHeight);
    for (int row = kUpRow; row <= kExtraPageRow; ++row) {
        DrawGivenRow(target, &parts_, layout_, row, false);
    }
    // The bonus buttons appear only once they are earned.
    if (found_ >= kFirstBonusCount) {
        DrawGivenRow(target, &parts_, layout_, kFirstBonusRow, false);
    }
    if (found_ == kItems) {
        DrawGivenRow(target, &parts_, layout_, kSecondBonusRow, false);
    }
    for (int i = 0; i < kShownItems; ++i) {
        DrawItem(target, i);
    }
    DrawFoundCount(target);
    // Drawn from the thumb and not from the position, so during a drag it follows the mouse
    // smoothly while the list moves by whole rows.
    target->Blt(kThumbX, thumb_ + kThumbTop, kThumbWidth, kThumbHeight, &parts_, 24, 52, 0);
    if (clicked_ == 1) {
        // Comes after all drawing, because a bonus scenario closes the page from in here. A
        // scrolled list therefore shows from the next frame on.
        ActOnClick();
    }
    clicked_ = 0;
}

void CModeRemix::DrawItem(CDirectDrawSurface* target, int i) {
    // The position counts rows of five. At the last position, 16, the twentieth place is 19 + 80 +
    // 1 = 100, the last item.
    const int n = i + position_ * kColumns + 1;
    const int column = i % kColumns;
    const int row = i / kColumns;
    const int x = kItemLeft + column * kItemStepX;
    const int y = kItemTop + row * kItemStepY;
    if (IsFound(n)) {
        const int sx = column * kItemSize;
        // The sheet has the same five columns as the screen. Position 2 and place 7 are item 18,
        // in column 2 and sheet row 3, so its picture starts at 172, 342.
        const int sy = (position_ + row) * kSheetRowHeight;
        target->Blt(x, y, kItemSize, kItemSize, &items_, sx, sy, 0);
        // The caption directly follows the picture on the sheet but is drawn with a gap of one
        // pixel.
        target->Blt(x, y + kItemSize + 1, kItemSize, kCaptionHeight, &items_, sx, sy + kItemSize,
                    0);
    } else {
        target->Blt(x, y, kItemSize, kItemSize, &parts_, 42, 128, 0);
        target->Blt(x, y + kItemSize + 1, kItemSize, kCaptionHeight, &parts_, 128, 185, 0);
    }
    text_.SetFace("ＭＳ ゴシック");
    text_.SetColor(0, 0, 0);
    text_.SetSize(14, 14);
    text_.SetMode(2);
    // All three digits are drawn, so item 7 reads 007.
    const int digits[] = {n / 100, n / 10 % 10, n % 10};
    for (int j = 0; j < 3; ++j) {
        char digit[4];
        std::snprintf(digit, sizeof digit, "%d", digits[j]);
        text_.SetPos(x + 22 + 7 * j, y - 14);
        text_.DrawString(target, digit);
    }
}

void CModeRemix::DrawFoundCount(CDirectDrawSurface* target) {
    const auto digit = [&](int value, int x) {
        // The digits lie side by side on the sheet, 20 pixels each from 128 on: a 7 starts at 268.
        target->Blt(x, 110, 20, 24, &parts_, value * 20 + 128, 138, 0);
    };
    if (found_ >= 100) {
        digit(found_ / 100, 589);
    }
    // Leading zeros are left out but the places stay fixed: 45 uses the right two, and 100 also
    // draws its middle zero.
    if (found_ > 9) {
        digit(found_ / 10 % 10, 612);
    }
    digit(found_ % 10, 635);
}

void CModeRemix::ActOnClick() {
    switch (hover_) {
        case kUpRow:
            SetPosition(position_ - 1);
            break;
        case kDownRow:
            SetPosition(position_ + 1);
            break;
        case kMainPageRow:
            state_ = kLeaveToMain;
            break;
        case kExtraPageRow:
            state_ = kLeave;
            break;
        case kFirstBonusRow:
        case kSecondBonusRow:
            // The hover test covers the bonus rows even while their buttons are not drawn, so the
            // count is checked again here.
            if (found_ >= (hover_ == kFirstBonusRow ? kFirstBonusCount : kItems)) {
                Game().StopScreenSound(0, 0);
                StartScenario(hover_ == kFirstBonusRow ? "sp1.txt" : "sp2.txt", kBonusSceneMode);
            }
            break;
        default:
            break;
    }
}

void CModeRemix::ReleaseSurfaces() {
    background_.Release();
    parts_.Release();
    items_.Release();
}
