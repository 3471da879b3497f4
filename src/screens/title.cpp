/*
 * Plays the opening and runs the title menu as a state machine. OnMessage mostly records input in
 * flags; OnUpdate advances the state, tests the hover and then clears the clicks, and OnDraw
 * paints the current picture, adding the menu in state kMenu. RunState carries out the current
 * step, and ActOnHover turns a click on a row into a new state, a scenario or another screen. Page
 * changes and the return from configuration or gallery pass through kMusic, which makes sure the
 * music plays and the hover is tested afresh.
 */
#include "screens/title.h"

#include <cstdio>

#include "core/mouse.h"
#include "platform/window_messages.h"
#include "screens/config.h"
#include "screens/mode_cg.h"
#include "screens/mode_scene.h"
#include "screens/mode_sound.h"
#include "screens/save_load.h"
#include "screens/time_wait.h"
#include "script/game_main.h"
#include "script/variable_manager.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kOpeningPictures = 3;
constexpr char kTitlePicture[] = "title04.png";
constexpr char kTitleMusic[] = "BGM_27_loop.ogg";
// The title's music plays on screen channel 0; the music room's on channel 1.
constexpr int kMusicChannel = 0;
constexpr int kRoomMusicChannel = 1;

// Menu items, the row numbers of the layout table.
enum Item {
    kNewGame = 1,
    kLoad = 2,
    kConfig = 3,
    kExtra = 4,
    kQuit = 5,
    kCgGallery = 6,
    kSceneReplay = 7,
    kMusicRoom = 8,
    kBack = 9,
    // Row 10 is drawn but starts nothing. It also serves as the offset for the rows after it: row
    // 11 minus 10 is number 1.
    kNoAction = 10,
    kFirstAnother = 11,
    kLastAnother = 16,
};

// States of the opening and the menu.
enum State {
    // The values are not in playing order: the brand (3, 4) comes before the notice (2, 1).
    // OnUpdate lets a click skip the states 0 to 6, so a new value in that range becomes
    // skippable.
    kBlack = 0,
    kWaitNotice = 1,
    kShowNotice = 2,
    kShowBrand = 3,
    kWaitBrand = 4,
    kOpening = 6,
    kShowTitle = 7,
    kMusic = 9,
    kMenu = 11,
    kStartNew = 14,
    kOpenLoad = 15,
    kBackFromLoad = 16,
    kOpenConfig = 18,
    kShowExtra = 20,
    kShowMain = 22,
};

// Kept outside the object, so it survives a new Open: pictures already shown are not repeated
// until ResetOpeningPicturesShown is called.
int opening_pictures_shown = 0;

}  // namespace

CTitle::CTitle(script::GameServices& game, CVariableManager& variables, CTimeWait& wait,
               std::function<void()> request_quit)
    : CFullPageScreen(game, "CTitle", "CTitle::【タイトル】", kBlack),
      variables_(variables),
      wait_(wait),
      request_quit_(std::move(request_quit)) {
    SetHandler(0, &CTitle::OnUpdate);
    SetHandler(1, &CTitle::OnDraw);
}

int CTitle::GetOpeningPicturesShown() {
    return opening_pictures_shown;
}

void CTitle::ResetOpeningPicturesShown() {
    opening_pictures_shown = 0;
}

void CTitle::Open(int type) {
    Start(kDefaultPriority);
    held_ = 0;
    clicked_ = 0;
    right_clicked_ = 0;
    extra_page_ = 0;
    moved_ = 1;
    state_ = kBlack;
    hover_ = 0;
    screens::ReadLayoutTable(game_, "system4.lib", layout_, kRowBound);
    if (!fade_target_.HasPixels()) {
        fade_target_.CreateCompatible(kWidth, kHeight, kSurfaceSystemMemory);
    }
    if (!fade_snapshot_.HasPixels()) {
        fade_snapshot_.CreateCompatible(kWidth, kHeight, kSurfaceSystemMemory);
    }
    fade_target_.Clear(0, 0, 0);
    game_.LoadSurface("title_p.png", &parts_, nullptr);
    switch (type) {
        case 0:
            Fade(500);
            return;
        case 2:
            extra_page_ = 1;
            [[fallthrough]];
        case 1:
        case 3:
            state_ = kMusic;
            break;
        default:
            break;
    }
    game_.LoadSurface(kTitlePicture, &picture_, nullptr);
}

void CTitle::Fade(uint32_t ms) {
    // The title fades with its own two surfaces, not the work surfaces of the other screens.
    CrossFade(ms, &fade_snapshot_, &fade_target_);
}

void CTitle::ShowPicture(const char* name, uint32_t ms) {
    game_.LoadSurface(name, &picture_, nullptr);
    fade_target_.Blt(0, 0, kWidth, kHeight, &picture_, 0, 0, 0);
    Fade(ms);
}

void CTitle::Wait(uint32_t ms) {
    // The cast is needed: Start takes one type T for both the owner and the callback, and the
    // callback belongs to CGameTask.
    wait_.Start(ms, static_cast<CGameTask*>(this), &CGameTask::OnChildDone);
    Suspend(1);
}

int CTitle::OnUpdate() {
    // Tested before RunState, so a click skips the rest of the opening in the same update; in the
    // menu the click is left for RunState.
    if (clicked_ == 1 && state_ >= kBlack && state_ <= kOpening) {
        state_ = kShowTitle;
    }
    RunState();
    if (right_clicked_ == 1 && extra_page_ == 1) {
        extra_page_ = 0;
        state_ = kMusic;
    }
    // Comes after RunState, so a click acts on the row already highlighted. Without mouse movement
    // hover_ stays as the arrow keys set it.
    if (state_ == kMenu && moved_ == 1) {
        TestHover();
        moved_ = 0;
    }
    clicked_ = 0;
    right_clicked_ = 0;
    return 1;
}

void CTitle::RunState() {
    switch (state_) {
        case kBlack:
            state_ = kShowBrand;
            fade_target_.Clear(0, 0, 0);
            Fade(1000);
            break;
        case kShowBrand:
            state_ = kWaitBrand;
            ShowPicture("brand.png", 500);
            break;
        case kWaitBrand:
            state_ = kShowNotice;
            Wait(5000);
            break;
        case kShowNotice:
            state_ = kWaitNotice;
            ShowPicture("notice.png", 500);
            break;
        case kWaitNotice:
            state_ = kOpening;
            Wait(5000);
            break;
        case kOpening:
            if (opening_pictures_shown >= kOpeningPictures || clicked_ == 1) {
                state_ = kShowTitle;
            } else {
                // The counter moves on before the name is built, giving title01.png to title03.png
                // over three visits; a fourth visit goes on to the title.
                ++opening_pictures_shown;
                char name[32];
                std::snprintf(name, sizeof name, "title0%d.png", opening_pictures_shown);
                ShowPicture(name, 1000);
            }
            break;
        case kShowTitle:
            game_.LoadSurface(kTitlePicture, &picture_, nullptr);
            // Drawn with the menu although the state is not kMenu yet, so the fade ends on the
            // finished menu screen.
            DrawScreen(&fade_target_, true);
            Fade(1000);
            state_ = kMusic;
            break;
        case kMusic:
            // The music is started only when its channel is silent, so coming through here after a
            // page change does not restart it.
            if (game_.GetGameMain().IsScreenSoundPlaying(kMusicChannel) == 0) {
                game_.GetGameMain().PlayScreenSound(kMusicChannel, kTitleMusic, 1, 0);
            }
            state_ = kMenu;
            // Forces a hover test in this same update, replacing a row number left from the other
            // page.
            moved_ = 1;
            break;
        case kMenu:
            if (clicked_ == 1) {
                ActOnHover();
            }
            break;
        case kStartNew:
            StartScenario(nullptr, nullptr, true);
            break;
        case kOpenLoad:
            load_->Open(CSaveLoad::kLoadMode, this, &CGameTask::OnChildDone);
            Finish();
            state_ = kBackFromLoad;
            break;
        case kBackFromLoad:
            // Reached once the load screen has been opened and left. Without a chosen file the
            // menu fades back in; with one, StartChosenSave has already started the game and
            // closed the page.
            if (StartChosenSave()) {
                break;
            }
            state_ = kMenu;
            DrawScreen(&fade_target_, true);
            Fade(500);
            break;
        case kOpenConfig:
            config_->Open(this, &CGameTask::OnChildDone);
            Finish();
            state_ = kMusic;
            break;
        case kShowExtra:
            extra_page_ = 1;
            state_ = kMusic;
            break;
        case kShowMain:
            extra_page_ = 0;
            state_ = kMusic;
            break;
        default:
            break;
    }
}

void CTitle::ActOnHover() {
    switch (hover_) {
        case kNewGame:
            state_ = kStartNew;
            break;
        case kLoad:
            state_ = kOpenLoad;
            break;
        case kConfig:
            state_ = kOpenConfig;
            break;
        case kExtra:
            state_ = kShowExtra;
            break;
        case kQuit:
            request_quit_();
            break;
        case kCgGallery:
        case kSceneReplay:
        case kMusicRoom:
            OpenExtraMode(hover_);
            break;
        case kBack:
            state_ = kShowMain;
            break;
        default:
            // The lock is tested here because TestHover does not look at it. Row 11 starts
            // AN01.txt and row 16 AN06.txt; row 10 fails the range test and does nothing.
            if (hover_ >= kFirstAnother && hover_ <= kLastAnother &&
                IsAnotherUnlocked(hover_ - kNoAction)) {
                char script[24];
                std::snprintf(script, sizeof script, "AN%02d.txt", hover_ - kNoAction);
                StartScenario(script, nullptr, false);
            }
            break;
    }
}

void CTitle::StartScenario(const char* script, const char* save_file, bool stop_room_music) {
    CGameMain& game = game_.GetGameMain();
    game.StopScreenSound(kMusicChannel, 0);
    // The AN scripts are started with false, which leaves the music room's channel alone.
    if (stop_room_music) {
        game.StopScreenSound(kRoomMusicChannel, 0);
    }
    game.SetSceneMode(0);
    game.Start(script, save_file);
    ClosePage();
}

bool CTitle::StartChosenSave() {
    char file[260];
    if (load_->GetChosenFile(file, sizeof file) == 0) {
        return false;
    }
    StartScenario("main.txt", file, true);
    return true;
}

void CTitle::OpenExtraMode(int item) {
    // The gallery brings the title back as its owner; the replay and the music room open
    // it again themselves when they are left.
    if (item == kCgGallery) {
        gallery_->Open(this, &CGameTask::OnChildDone);
    } else if (item == kSceneReplay) {
        replay_->Open(nullptr, nullptr, 1);
    } else {
        music_->Open(nullptr, nullptr);
        game_.GetGameMain().StopScreenSound(kMusicChannel, 0);
        game_.GetGameMain().StopScreenSound(kRoomMusicChannel, 0);
    }
    // Meant for the return from the gallery: extra_page_ is untouched, so the same page comes
    // back, and the music starts again if it was stopped.
    state_ = kMusic;
    Finish();
}

bool CTitle::IsExtraUnlocked() const {
    return variables_.GetValue("g_extra") == 1;
}

bool CTitle::IsAnotherUnlocked(int k) const {
    char name[32];
    std::snprintf(name, sizeof name, "g_アナザーキャラ_%d", k);
    return variables_.GetValue(name) == 1;
}

void CTitle::TestHover() {
    if (extra_page_ == 1) {
        hover_ = HoverRow(layout_, kCgGallery, kLastAnother);
        return;
    }
    // The main page in its own order: the extra item between load and configuration.
    hover_ = 0;
    if (IsYesNoShown()) {
        return;
    }
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    const bool extra = IsExtraUnlocked();
    // The loop does not stop at a hit, so where rows overlap the later one in this list wins.
    for (int row : {kNewGame, kLoad, kExtra, kConfig, kQuit}) {
        if ((row != kExtra || extra) && screens::HitLayoutRow(layout_[row], x, y)) {
            hover_ = row;
        }
    }
}

int CTitle::OnDraw() {
    DrawScreen(BackBuffer(), state_ == kMenu);
    return 1;
}

void CTitle::DrawScreen(CDirectDrawSurface* target, bool with_menu) {
    CopyScreen(target, &picture_);
    if (!with_menu) {
        return;
    }
    const auto draw = [&](int row, bool forced) { DrawRow(target, &parts_, layout_, row, forced); };
    if (extra_page_ == 0) {
        draw(kNewGame, false);
        draw(kLoad, false);
        draw(kConfig, false);
        if (IsExtraUnlocked()) {
            draw(kExtra, false);
        }
        draw(kQuit, false);
        return;
    }
    // On the extra page the main rows and the locked rows get the same forced flag; neither kind
    // starts anything from here.
    for (int row = kNewGame; row <= kQuit; ++row) {
        draw(row, true);
    }
    for (int row = kCgGallery; row <= kNoAction; ++row) {
        draw(row, false);
    }
    for (int row = kFirstAnother; row <= kLastAnother; ++row) {
        draw(row, !IsAnotherUnlocked(row - kNoAction));
    }
}

void CTitle::KeyItem(bool down) {
    if (state_ != kMenu) {
        return;
    }
    if (extra_page_ == 0) {
        if (hover_ == kQuit) {
            return;
        }
        // Rows 1 to 4 form a ring: down from 4 gives 4 % 4 + 1 = 1, up from 1 gives 3 % 4 + 1 = 4.
        // Quit, row 5, lies outside it and is reached by the mouse only.
        int next = hover_ == 0 ? (down ? kNewGame : kExtra)
                               : (down ? hover_ % kExtra + 1 : (hover_ + 2) % kExtra + 1);
        // A locked extra row is stepped over: down from 3 goes to 1, up from 1 goes to 3.
        if (next == kExtra && !IsExtraUnlocked()) {
            next = down ? kNewGame : kConfig;
        }
        hover_ = next;
        return;
    }
    if (hover_ >= kNoAction) {
        return;
    }
    // With nothing highlighted the start is one step before the wanted row, so down lands on 6 and
    // up on 9.
    const int at = hover_ == 0 ? (down ? kBack : kCgGallery) : hover_;
    hover_ = down ? (at == kBack ? kCgGallery : at + 1) : (at == kCgGallery ? kBack : at - 1);
}

int CTitle::OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // While the question box is shown, Enter and the arrow keys are left out, so they do not also
    // drive the menu behind it.
    const bool box_open = IsYesNoShown();
    switch (message) {
        case platform::WM_KEYDOWN:
            if (box_open) {
                break;
            }
            if (wparam == platform::VK_RETURN) {
                held_ = 1;
            } else if (wparam == platform::VK_UP || wparam == platform::VK_DOWN) {
                KeyItem(wparam == platform::VK_DOWN);
            }
            break;
        case platform::WM_KEYUP:
            if (!box_open && wparam == platform::VK_RETURN) {
                // Enter counts as a click on release, like the left button, so it skips the
                // opening as well as choosing a row.
                clicked_ = 1;
                held_ = 0;
            }
            break;
        case platform::WM_MOUSEMOVE:
            moved_ = 1;
            break;
        case platform::WM_LBUTTONDOWN:
            held_ = 1;
            break;
        case platform::WM_LBUTTONUP:
            clicked_ = 1;
            held_ = 0;
            break;
        case platform::WM_RBUTTONUP:
            right_clicked_ = 1;
            break;
        default:
            break;
    }
    return CGameTask::OnMessage(window, message, wparam, lparam);
}
