/*
 * Runs the picture gallery as a state machine: OnUpdate finds the hovered row and OnDraw does the
 * work of the current state. From the page, PlayEntry either starts a scenario, which closes the
 * gallery, or loads a first picture into the view and enters the image view. There each click asks
 * ShowNextPicture for another, and when it has none the page is built and faded in again.
 * ScrollView moves the view's corner toward the mouse between clicks.
 */
#include "screens/mode_cg.h"

#include <algorithm>
#include <cstdio>

#include "core/mouse.h"
#include "platform/window_messages.h"
#include "screens/title.h"
#include "script/game_main.h"

namespace {

constexpr int kWidth = CGameMain::kScreenWidth;
constexpr int kHeight = CGameMain::kScreenHeight;
constexpr int kSongChannel = 0;
constexpr char kSong[] = "song01.ogg";
constexpr int kPictureSceneMode = 1;

constexpr SGalleryPictures kPictures[CExtraGallery::kHeroines] = {
    {"cg_wenna.png", "cg_wennah.png", "cgc_wenna.png"},
    {"cg_farvina.png", "cg_farvinah.png", "cgc_farvina.png"},
    {"cg_vey.png", "cg_veyh.png", "cgc_vey.png"},
    {"cg_quiny.png", "cg_quinyh.png", "cgc_quiny.png"},
    {"cg_mavrel.png", "cg_mavrelh.png", "cgc_mavrel.png"},
    {"cg_etc.png", "cg_etch.png", nullptr},
};

constexpr SGalleryShape kShape = {
    .layout = "system6-1.lib",
    .row_bound = 28,
    .last_hover_row = 25,
    .background = "cg_bg.png",
    .parts = "cg_parts.png",
    .list_format = "CGリストグループ%d.csv",
    .entries = CModeCg::kEntries,
    .placeholder_columns = 5,
    .placeholder_step_x = 155,
    .placeholder_step_y = 119,
    .heroines = kPictures,
    .pages_of_last_heroine = 2,
    .pages = 2,
};

// One axis of the image view: the speed grows by one a frame up to the limit while the
// position is away from its target, and the position steps toward it that many pixels.
void StepToward(int32_t& position, int32_t target, double& speed) {
    // Arriving drops the speed to zero, so the next move starts slowly again.
    if (position == target) {
        speed = 0;
        return;
    }
    // From 0 to a target of 10 the speeds 1, 2, 3 and 4 give the positions 1, 3, 6 and 10. The
    // loop also stops at the target, so a high speed cannot carry the position past it.
    speed = std::min(speed + 1, static_cast<double>(CModeCg::kMaxSpeed));
    for (int step = 0; step < static_cast<int>(speed) && position != target; ++step) {
        position += position < target ? 1 : -1;
    }
}

// Where the mouse puts the view's corner on one axis: the picture's excess over the screen in
// the proportion of the mouse to the screen.
int32_t TargetFor(int view_size, int screen_size, int mouse) {
    // A picture no larger than the screen has no excess and stays at 0.
    const int excess = std::max(view_size - screen_size, 0);
    // A view of 1200 on a screen of 800 has an excess of 400, so the mouse at 200 gives 100. The
    // clamp keeps the corner inside the picture when the mouse is outside the window.
    return std::clamp(excess * mouse / screen_size, 0, excess);
}

}  // namespace

CModeCg::CModeCg(script::GameServices& game, CVariableManager& variables, CTitle& title)
    : CExtraGallery(game, variables, title, "CModeCg", "CModeCg::【[おまけ]ＣＧモード】", kLeave,
                    kShape) {
    SetHandler(0, &CModeCg::OnUpdate);
    SetHandler(1, &CModeCg::OnDraw);
}

int CModeCg::Open(CGameTask* owner, Callback callback) {
    if (!OpenPage(owner, callback, kDefaultPriority)) {
        return 0;
    }
    heroine_ = -1;
    page_ = 0;
    selected_ = 0;
    image_index_ = 0;
    song_started_ = false;
    LoadPage();
    view_.CreateCompatible(kWidth, kHeight, kSurfaceSystemMemory);
    BuildPage(0, 0);
    return 1;
}

void CModeCg::ReadList(int h) {
    char name[64];
    // The list files count from 1, so heroine 0 reads list 1.
    std::snprintf(name, sizeof name, shape_.list_format, h + 1);
    screens::ReadExtraList(game_, name, true, *list_);
}

const char* CModeCg::EntryTitle(int e) const {
    return list_->pages[page_][e].title;
}

bool CModeCg::IsUnlocked(int e) const {
    const List::Entry& entry = list_->pages[page_][e];
    if (entry.kind == screens::kFlagEntry) {
        return screens::AnyVariableSet(variables_, entry.names, kNames);
    }
    // Some titles need every named picture seen, others just one. With one of two pictures seen,
    // the first kind stays locked and the second is open.
    const bool all = screens::NeedsAllPictures(entry.title);
    bool any_seen = false;
    for (const auto& name : entry.names) {
        if (name[0] == '\0') {
            continue;
        }
        const bool seen = Game().IsCgSeen(name) != 0;
        if (all && !seen) {
            return false;
        }
        any_seen = any_seen || seen;
    }
    // With `all` set, getting this far means that no named picture was unseen.
    return all || any_seen;
}

void CModeCg::PlayEntry(int e) {
    const List::Entry& entry = list_->pages[page_][e];
    if (entry.kind == screens::kFlagEntry) {
        if (entry.title[0] != '\0') {
            // StartScenario ends in ClosePage and not in Close below, so the song has to be
            // stopped here. It stops whether or not the gallery started it.
            Game().StopScreenSound(kSongChannel, 0);
            song_started_ = false;
            StartScenario(entry.title, kPictureSceneMode);
        }
        return;
    }
    image_index_ = 0;
    // When no picture can be shown the state is left alone and the page stays up.
    if (ShowNextPicture()) {
        state_ = kImageView;
    }
}

bool CModeCg::ShowNextPicture() {
    if (selected_ < 0) {
        return false;
    }
    const List::Entry& entry = list_->pages[page_][selected_];
    int i = image_index_;
    if (!screens::NeedsAllPictures(entry.title)) {
        // Skips unseen pictures. With the second of three unseen, the index is 1 after the first;
        // the loop moves on to 2, the third is shown and the index becomes 3.
        while (i < kNames && entry.names[i][0] != '\0' && !Game().IsCgSeen(entry.names[i])) {
            ++i;
        }
    }
    // An empty name ends the entry's list, as does the end of the array.
    if (i >= kNames || entry.names[i][0] == '\0') {
        return false;
    }
    game_.LoadSurface(entry.names[i], &view_, nullptr);
    // A picture that did not load counts as the end of the entry: a click in the image view then
    // leads back to the page.
    if (!view_.HasPixels()) {
        return false;
    }
    // Each picture starts at its top-left corner and settles where the mouse points next.
    scroll_x_ = scroll_y_ = 0;
    target_x_ = target_y_ = 0;
    speed_x_ = speed_y_ = 0;
    // Until the mouse moves again ScrollView keeps the target at the corner. Otherwise the new
    // picture would drift at once toward the mouse's old place.
    moved_ = 0;
    CrossFade(kFadeMs, &background_, &view_);
    image_index_ = i + 1;
    return true;
}

int CModeCg::OnUpdate() {
    if (state_ == kPage) {
        hover_ = HoverRow(layout_, kFirstPageRow, shape_.last_hover_row);
    }
    return 1;
}

int CModeCg::OnDraw() {
    switch (state_) {
        case kFadeIn:
            // This state is also the way back from the image view. The song is then usually still
            // playing, so it is not started over and the flag keeps its value.
            if (!Game().IsScreenSoundPlaying(kSongChannel)) {
                Game().PlayScreenSound(kSongChannel, kSong, 0, 0);
                song_started_ = true;
            }
            BuildPage(heroine_, page_);
            DrawPage(WorkSurfaceA());
            FadeIn();
            break;
        case kPage:
            DrawPage(BackBuffer());
            break;
        case kImageView:
            if (clicked_ == 1) {
                // The click is used up here, so one click brings one picture and is not seen again
                // by the page.
                clicked_ = 0;
                if (!ShowNextPicture()) {
                    state_ = kFadeIn;
                }
                break;
            }
            ScrollView();
            break;
        case kLeave:
            state_ = kClose;
            break;
        case kClose:
            Close();
            break;
        default:
            break;
    }
    return 1;
}

void CModeCg::ScrollView() {
    // Once the mouse has moved, the target is taken afresh from its position in each frame.
    if (moved_ == 1) {
        int x = 0;
        int y = 0;
        GetMousePos(&x, &y);
        target_x_ = TargetFor(view_.GetWidth(), kWidth, x);
        target_y_ = TargetFor(view_.GetHeight(), kHeight, y);
    }
    // Each axis has its own speed, so one can come to rest while the other still moves.
    StepToward(scroll_x_, target_x_, speed_x_);
    StepToward(scroll_y_, target_y_, speed_y_);
    CopyScreen(BackBuffer(), &view_, scroll_x_, scroll_y_);
}

void CModeCg::DrawHover(CDirectDrawSurface* target) {
    const int e = HoveredEntry();
    // Locked entries get no frame. The frame's picture comes from its own table row, but its place
    // and size are those of the entry.
    if (e < 0 || !IsUnlocked(e)) {
        return;
    }
    const SLayoutBlock& place = layout_[kFirstEntryRow + e].blocks[0];
    const SLayoutBlock& frame = layout_[kFrameRow].blocks[0];
    target->Blt(place.x, place.y, place.width, place.height, &parts_, frame.src_x, frame.src_y, 2);
}

void CModeCg::Close() {
    // Read before ClosePage, so the answer does not depend on what closing does to the owner.
    // Without an owner there is nobody to go back to, and the title is opened from here.
    const bool from_scenario = GetOwner() == nullptr;
    ClosePage();
    // The song is the gallery's own only when it started it; the title's music plays on.
    if (song_started_) {
        Game().StopScreenSound(kSongChannel, 0);
        song_started_ = false;
    }
    if (from_scenario) {
        title_.Open(2);
    }
}

void CModeCg::ReleaseSurfaces() {
    CExtraGallery::ReleaseSurfaces();
    view_.Release();
}

int CModeCg::OnRightRelease() {
    // In the image view the right button goes back to the page; elsewhere the base class decides.
    if (state_ == kImageView) {
        state_ = kFadeIn;
        return 1;
    }
    return CExtraGallery::OnRightRelease();
}

int CModeCg::OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message == platform::WM_MOUSEMOVE) {
        // Noted in every state, but ShowNextPicture clears it for each picture and ScrollView
        // alone reads it.
        moved_ = 1;
    }
    return CExtraGallery::OnMessage(window, message, wparam, lparam);
}
