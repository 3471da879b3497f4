/*
 * Shows the message backlog as a scrolling page over a darkened copy of the scene. Open fixes the
 * entry count and starts at the newest entry; RenderTextLayer then draws the entries from index_
 * onward into a text layer and notes their places in rows_. DrawInto puts background, bar, buttons
 * and text together each frame and acts on clicks as it draws, after which FollowScrollBar turns
 * the mouse position into a new index_. Any change of index_ must be followed by RenderTextLayer,
 * or the page shows old rows.
 */
#include "screens/history.h"

#include <algorithm>
#include <cstring>

#include "core/hit_test.h"
#include "core/mouse.h"
#include "platform/window_messages.h"
#include "script/game_main.h"
#include "script/message_text.h"
#include "script/name_list.h"

namespace {

constexpr int kWidth = CGameMain::kScreenWidth;
constexpr int kHeight = CGameMain::kScreenHeight;
constexpr int kFirstVoiceChannel = 4;

// The entries' place on the text layer.
constexpr int kTextX = 220;
constexpr int kTopY = 40;
constexpr int kRowWidth = 700;
constexpr int kVoiceButtonX = 196;
constexpr int kVoiceButtonDown = 15;
constexpr int kPlateWidth = 192;
constexpr int kPlateHeight = 57;
constexpr int kLinesCounted = 3;
constexpr int kLineGap = 14;

// The pieces of "backlog.png", all copied.
constexpr char kSheet[] = "backlog.png";
constexpr int kBarX = kWidth - 30;
constexpr int kBarY = 19;
constexpr int kBarWidth = 24;
constexpr int kBarHeight = 736;
constexpr int kButtonX = kWidth - 27;
constexpr int kButtonSize = 19;
constexpr int kUpY = 19;
constexpr int kDownY = 735;
// The down arrow answers the mouse one pixel left of where it is drawn.
constexpr int kDownHitX = kWidth - 28;
constexpr int kNormalSrcX = 28;
constexpr int kPressedSrcX = 51;
constexpr int kUpSrcY = 48;
constexpr int kDownSrcY = 24;
constexpr int kVoiceSrcY = 0;
constexpr int kThumbSrcY = 70;
constexpr int kThumbHeight = 28;
constexpr int kThumbTop = 39;
// The thumb and the track answer the mouse over a slightly smaller area than they cover.
constexpr int kThumbHitWidth = 18;
constexpr int kThumbHitHeight = 26;
constexpr int kTrackHeight = 692;
// The thumb is drawn kThumbTop below its position, so 52 = 39 + 13 keeps the mouse 13 pixels under
// the top of the 28-pixel thumb, about its middle.
constexpr int kThumbGrip = 52;  // from the mouse to the thumb's position
constexpr int kVoiceHitSize = 20;

bool MouseIn(int x, int y, int left, int top, int width, int height) {
    return core::PointInRect(x, y, left, top, width, height) != 0;
}

}  // namespace

CHistory::CHistory(script::GameServices& game)
    : CFullPageScreen(game, "CHistory", "CHistory::【履歴】", kLeave) {
    SetHandler(1, &CHistory::RunPage);
}

int CHistory::Open(CGameTask* owner, Callback callback) {
    CGameMain& main = game_.GetGameMain();
    // The count is tested first, so an empty backlog never lists the task. The clamps to count_ -
    // 1 and the division by count_ further down rely on at least one entry.
    if (main.GetBacklogCount() <= 0 || !OpenPage(owner, callback, kDefaultPriority)) {
        return 0;
    }
    dragging_ = 0;
    count_ = main.GetBacklogCount();
    index_ = count_ - 1;
    thumb_ = count_ == 1 ? 0 : kThumbRange;
    game_.LoadSurface(kSheet, &sheet_, nullptr);
    // The scene is composed and darkened once here; each frame starts from this copy, so the
    // picture behind the text stands still while the page is open.
    background_.Release();
    background_.CreateCompatible(kWidth, kHeight, kSurfaceSystemMemory);
    background_.Blt(0, 0, kWidth, kHeight, BackBuffer(), 0, 0, 0);
    main.DrawScene(&background_, 1);
    main.DrawZoomLayers(&background_);
    background_.FadeToColor(128, 0, 0, 0);
    text_layer_.Release();
    text_layer_.CreateCompatible(kWidth, kHeight, kSurfaceSystemMemory);
    return 1;
}

void CHistory::ReleaseSurfaces() {
    background_.Release();
    sheet_.Release();
    text_layer_.Release();
}

// Spreads the indexes evenly over the thumb's range: with 5 entries, index 0 gives 0, index 2 half
// of kThumbRange and index 4 all of it. A single entry would divide by zero, hence the test.
int CHistory::ThumbOf(int index) const {
    return count_ <= 1 ? 0 : index * kThumbRange / (count_ - 1);
}

// Lays out entries downward from index_, older above newer, until the entries, the rows or the
// screen height run out. At the newest index only that one entry shows, at the top.
void CHistory::RenderTextLayer() {
    CGameMain& main = game_.GetGameMain();
    CMessageText& text = game_.GetMessageText();
    text.ClearSurface(&text_layer_);
    // Clearing also resets voice_x, and DrawInto takes 0 there to mean that the row has no voice
    // button.
    std::memset(rows_, 0, sizeof rows_);
    CDirectDrawSurface* plates = main.GetSpareSurface(3);
    int y = kTopY;
    for (int i = index_, r = 0; i < count_ && r < kRowCount && y <= kHeight; ++i, ++r) {
        const SMessageWindow* entry = main.GetBacklogEntry(i);
        if (entry == nullptr) {
            break;
        }
        main.ResetMessageFont(entry->layout.vertical);
        text.RenderForBacklog(entry->layout, &text_layer_, kTextX, y, 0, 0);
        SBacklogRow& row = rows_[r];
        row.x = kTextX;
        row.y = y;
        bool voiced = false;
        for (int k = 0; k < kBacklogVoices; ++k) {
            const char* name = main.GetBacklogVoice(i, k);
            std::memcpy(row.voices[k], name, kRecordNameSize);
            voiced |= name[0] != '\0';
        }
        if (voiced) {
            row.voice_x = kVoiceButtonX;
            row.voice_y = y + kVoiceButtonDown;
        }
        // One byte longer than the stored name, so a name that fills its whole field still ends in
        // a zero.
        char speaker[kSpeakerNameSize + 1] = {};
        std::memcpy(speaker, entry->layout.speaker_name, kSpeakerNameSize);
        const SNameRow* plate = speaker[0] != '\0' ? game_.GetNameList().Find(speaker) : nullptr;
        if (plate != nullptr && plates != nullptr) {
            text_layer_.Blt(0, y, kPlateWidth, kPlateHeight, plates, plate->PlateX(),
                            plate->PlateY(), 0);
            // The alpha map is copied along with the pixels, so that the layer holds the plate's
            // transparency as well as its colours.
            text_layer_.GetAlphaMap().Blt(0, y, kPlateWidth, kPlateHeight, plates->GetAlphaMap(),
                                          plate->PlateX(), plate->PlateY(), 0);
        }
        // The row height is a base of 40 plus each non-empty line's height and gap. Line heights
        // 30, 30 and 0 give 40 + 44 + 44 = 128, so a first row at y 40 puts the next at 168.
        int height = kTopY;
        for (int line = 0; line < kLinesCounted; ++line) {
            const int h = entry->layout.line_heights[line];
            if (h != 0) {
                height += h + kLineGap;
            }
        }
        row.width = kRowWidth;
        row.height = height;
        y += height;
    }
}

void CHistory::ScrollTo(int index) {
    // Out-of-range requests are allowed and stop at either end, so callers can pass index_ - 1 or
    // index_ + 1 unchecked.
    index_ = std::clamp(index, 0, count_ - 1);
    thumb_ = ThumbOf(index_);
    RenderTextLayer();
}

void CHistory::PlayRowVoices(const SBacklogRow& row) {
    CGameMain& main = game_.GetGameMain();
    for (int k = 0; k < kBacklogVoices; ++k) {
        if (row.voices[k][0] != '\0') {
            // Each voice slot has its own channel, slot 0 on 4 and slot 1 on 5, so one entry's
            // voices can sound together. StopVoices must cover the same channels.
            main.PlayScreenSound(k + kFirstVoiceChannel, row.voices[k], 0, 0);
        }
    }
}

void CHistory::StopVoices() {
    CGameMain& main = game_.GetGameMain();
    for (int k = 0; k < kBacklogVoices; ++k) {
        main.StopScreenSound(k + kFirstVoiceChannel, 0);
    }
}

void CHistory::DrawInto(CDirectDrawSurface* target) {
    int x = 0;
    int y = 0;
    GetDrawingMousePos(&x, &y);
    CopyScreen(target, &background_);
    target->Blt(kBarX, kBarY, kBarWidth, kBarHeight, &sheet_, 0, 0, 0);
    // Each arrow shows its pressed look whilst held over it and moves on the click.
    bool arrow_clicked = false;
    const auto arrow = [&](int hit_x, int draw_y, int src_y, int step) {
        int src_x = kNormalSrcX;
        if (MouseIn(x, y, hit_x, draw_y, kButtonSize, kButtonSize)) {
            if (held_) {
                src_x = kPressedSrcX;
            }
            if (clicked_) {
                index_ = std::clamp(index_ + step, 0, count_ - 1);
                // Rendered at once, so the rows drawn further down in this same frame already
                // belong to the new index.
                RenderTextLayer();
                arrow_clicked = true;
            }
        }
        target->Blt(kButtonX, draw_y, kButtonSize, kButtonSize, &sheet_, src_x, src_y, 0);
    };
    arrow(kButtonX, kUpY, kUpSrcY, -1);
    arrow(kDownHitX, kDownY, kDownSrcY, 1);
    // An arrow click snaps the thumb to its entry; a drag lets it follow the mouse pixel by pixel,
    // between entry positions too.
    if (arrow_clicked) {
        thumb_ = ThumbOf(index_);
    } else if (dragging_) {
        thumb_ = std::clamp(y - kThumbGrip, 0, kThumbRange);
    }
    target->Blt(kButtonX, thumb_ + kThumbTop, kButtonSize, kThumbHeight, &sheet_, kNormalSrcX,
                kThumbSrcY, 0);
    for (const SBacklogRow& row : rows_) {
        if (row.voice_x > 0) {
            int src_x = kNormalSrcX;
            if (MouseIn(x, y, row.voice_x, row.voice_y, kVoiceHitSize, kVoiceHitSize)) {
                if (held_) {
                    src_x = kPressedSrcX;
                }
                if (clicked_) {
                    PlayRowVoices(row);
                }
            }
            target->Blt(row.voice_x, row.voice_y, kButtonSize, kButtonSize, &sheet_, src_x,
                        kVoiceSrcY, 0);
        }
        target->Blt(0, row.y, kWidth, row.height, &text_layer_, 0, row.y, 2);
    }
    // Cleared only after the arrows and voice buttons have tested it. The release that makes a
    // click also ends a drag.
    if (clicked_) {
        dragging_ = 0;
        clicked_ = 0;
    }
}

void CHistory::FollowScrollBar(bool tapped) {
    int x = 0;
    int y = 0;
    GetDrawingMousePos(&x, &y);
    // The grab area is computed from index_, not from thumb_, which may rest between two entry
    // positions after a drag.
    const int top = ThumbOf(index_) + kThumbTop;
    bool track_used = false;
    // A tap, pressed and released within one frame, counts on the track as a held button.
    if ((held_ || tapped) && MouseIn(x, y, kButtonX, kThumbTop, kThumbHitWidth, kTrackHeight)) {
        thumb_ = std::clamp(y - kThumbGrip, 0, kThumbRange);
        track_used = true;
    }
    if (held_ && MouseIn(x, y, kButtonX, top, kThumbHitWidth, kThumbHitHeight)) {
        // From here the drag no longer depends on the mouse staying over the bar; it lasts until
        // DrawInto sees a click.
        dragging_ = 1;
    }
    if (!dragging_ && !track_used) {
        return;
    }
    // Adds half an entry's share of the range so that the index changes near the middle between
    // entries. With 5 entries that is a tenth: at the top of the track 4 * 0.1 rounds down to
    // index 0, and from nine tenths down p reaches the full range and gives index 4.
    const int p = std::clamp(y + (kThumbRange / count_) / 2 - kThumbTop, 0, kThumbRange);
    const int index = (count_ - 1) * p / kThumbRange;
    // The same index draws the same entries: the text layer is rendered only when it moves.
    if (index != index_) {
        index_ = index;
        RenderTextLayer();
    }
}

void CHistory::DrawFirstFrame(CDirectDrawSurface* target) {
    // Open only creates the text layer, so it has to be filled before the first picture is drawn.
    RenderTextLayer();
    DrawInto(target);
}

void CHistory::DrawFrame(CDirectDrawSurface* target) {
    // Must be read before DrawInto, which clears clicked_. The scroll bar is followed after
    // drawing, so its effect appears in the next frame.
    const bool tapped = clicked_ != 0 && held_ == 0;
    DrawInto(target);
    FollowScrollBar(tapped);
}

void CHistory::OnLeave() {
    StopVoices();
}

int CHistory::OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    const bool box_open = IsYesNoShown();
    switch (message) {
        case platform::WM_KEYDOWN:
            if (box_open) {
                break;
            }
            if (wparam == platform::VK_PRIOR) {
                ScrollTo(index_ - 1);
            } else if (wparam == platform::VK_NEXT) {
                // Past the newest entry the screen leaves; the index stays on the newest.
                if (index_ + 1 > count_ - 1) {
                    state_ = kLeave;
                }
                ScrollTo(index_ + 1);
            }
            break;
        case platform::WM_MOUSEWHEEL: {
            if (box_open) {
                break;
            }
            // The high word is signed: 0xFF88 becomes -120, a turn toward newer entries. Only the
            // sign is used, so a fast turn still moves one entry per message.
            const int turn = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
            if (turn > 0) {
                ScrollTo(index_ - 1);
            } else if (index_ < count_ - 1) {
                ScrollTo(index_ + 1);
            } else {
                // Already on the newest entry, a further turn leaves the page, just as the
                // page-down key does.
                state_ = kLeave;
                ScrollTo(index_);
            }
            break;
        }
        default:
            break;
    }
    // The base class still gets every message, since it keeps the held and clicked flags that the
    // drawing code reads.
    return CFullPageScreen::OnMessage(window, message, wparam, lparam);
}
