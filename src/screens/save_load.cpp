/*
 * Runs the page on which saved games are stored, loaded and deleted, with a question before each.
 * DrawFrame and DrawSlots turn a click into a question through Ask, which notes its kind in
 * pending_. Once the box has closed, OnUpdate calls CarryOutAnswer, which acts on the file that
 * page_ and slot_ name at that moment. RenderPage prepares the eight thumbnails in advance, so the
 * drawing of a frame only copies them. A load ends the page: the game as owner loads at once,
 * another owner fetches the name with GetChosenFile.
 */
#include "screens/save_load.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/hit_test.h"
#include "core/sjis_text.h"
#include "graphics/draw.h"
#include "script/game_main.h"
#include "script/yes_no_box.h"

namespace {

constexpr char kQuickSave[] = "saveq.sav";

// Rows of "system5-1.lib".
enum Row {
    kSaveButton = 1,
    kLoadButton = 2,
    kDeleteButton = 3,
    kBackButton = 4,
    kTitleButton = 5,
    kQuitButton = 6,
    kFirstTab = 7,
    kLastTab = 16,
    // The eight slots take rows 18 to 25; DrawSlots adds the slot number to this row.
    kFirstSlot = 18,
};

// Yes/no questions.
constexpr int kAskLoad = 5;
constexpr int kAskSave = 6;
constexpr int kAskOverwrite = 7;
constexpr int kAskDelete = 8;

// Where a slot's picture lies: the scene title under the thumbnail of the saved scene.
constexpr int kCaptionX = 40;
constexpr int kCaptionY = 186;
constexpr int kShotX = 2;
constexpr int kShotY = 2;
constexpr int kShotWidth = 227;
constexpr int kShotHeight = 171;

}  // namespace

CSaveLoad::CSaveLoad(script::GameServices& game, script::YesNoBox& yes_no,
                     std::function<void()> request_close)
    : CFullPageScreen(game, "CSaveLoad", "CSaveLoad::【セーブロード】", kLeave),
      yes_no_(yes_no),
      request_close_(std::move(request_close)) {
    SetHandler(0, &CSaveLoad::OnUpdate);
    SetHandler(1, &CSaveLoad::RunPage);
}

void CSaveLoad::Open(int mode, CGameTask* owner, Callback callback) {
    if (!OpenPage(owner, callback, kDefaultPriority)) {
        return;
    }
    CGameMain& game = game_.GetGameMain();
    // A mode other than kLoadMode opens the page for saving.
    mode_ = mode == kLoadMode ? kLoadMode : kSaveMode;
    // The last used page and slot come from the settings file: a damaged one must not name
    // a page or slot the screen does not have.
    const SGameSettings& settings = game.GetSettings();
    // A stored page of 12 becomes 9 and a slot of -5 becomes -1, which is still valid because it
    // selects the quick save.
    page_ = std::clamp(settings[SGameSettings::kLastSavePage], 0, kPages - 1);
    slot_ = std::clamp(settings[SGameSettings::kLastSaveSlot], kQuickSlot, kSlotsPerPage - 1);
    pending_ = kNoQuestion;
    chosen_ = 0;
    std::memset(chosen_file_, 0, sizeof chosen_file_);
    screens::ReadLayoutTable(game_, "system5-1.lib", layout_, kRowBound);
    game_.LoadSurface("save_load_p.png", &parts_, nullptr);
    game_.LoadSurface("save_load0.png", &hover_frame_, nullptr);
    game_.LoadSurface("save_load1.png", &slot_frame_, nullptr);
    // The thumbnails and their alpha maps must exist before RenderPage below clears and fills
    // them.
    for (CDirectDrawSurface& thumbnail : thumbnails_) {
        thumbnail.CreateCompatible(kThumbnailSize, kThumbnailSize, kSurfaceSystemMemory);
        thumbnail.GetAlphaMap().Create(kThumbnailSize, kThumbnailSize);
    }
    RenderPage();
    game.SetWeatherVisible(0);
}

int CSaveLoad::GetChosenFile(char* buffer, int size) const {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (chosen_ != 1) {
        return 0;
    }
    core::CopyText(chosen_file_, buffer, size);
    return 1;
}

void CSaveLoad::SlotFileName(int page, int slot, char* buffer, int size) {
    // Numbers run on across the pages: slot 3 of page 2 is 3 + 2 * 8, so "save19.sav", and the
    // last slot of the last page is "save79.sav".
    std::snprintf(buffer, static_cast<size_t>(size), "save%d.sav", slot + page * kSlotsPerPage);
}

void CSaveLoad::GetCurrentFile(char* buffer, int size) const {
    // The quick save is one file for all pages, so page_ plays no part in its name.
    if (slot_ == kQuickSlot) {
        std::snprintf(buffer, static_cast<size_t>(size), "%s", kQuickSave);
    } else {
        SlotFileName(page_, slot_, buffer, size);
    }
}

bool CSaveLoad::CurrentFileExists() const {
    char file[32];
    GetCurrentFile(file, sizeof file);
    return game_.GetGameMain().SaveFileExists(file) != 0;
}

// Rebuilds the background and all eight thumbnails from the files on disk. It has to run after
// each change of page_ or of a save file, since the frames in between show what was drawn here.
void CSaveLoad::RenderPage() {
    CGameMain& game = game_.GetGameMain();
    game_.LoadSurface(mode_ == kSaveMode ? "save_bg.png" : "road_bg.png", &background_, nullptr);
    for (int i = 0; i < kSlotsPerPage; ++i) {
        CDirectDrawSurface& thumbnail = thumbnails_[i];
        thumbnail.Clear(0, 0, 0);
        // The alpha map starts at 0, so nothing of the previous page shows through. For a readable
        // file the 227 by 171 rectangle of the scene picture is then set to 255.
        thumbnail.GetAlphaMap().Fill(0);
        char file[32];
        SlotFileName(page_, i, file, sizeof file);
        if (!game.SaveFileReadable(file)) {
            continue;  // an empty slot shows nothing
        }
        game.DrawSaveCaption(file, &thumbnail, kCaptionX, kCaptionY);
        game.DrawSaveThumbnail(file, &thumbnail, kShotX, kShotY, kShotWidth, kShotHeight);
        thumbnail.GetAlphaMap().FillRect(kShotX, kShotY, kShotWidth, kShotHeight, 255);
    }
}

void CSaveLoad::Ask(int type, int question) {
    // A question the box refuses (another one is open) is not this screen's to answer.
    if (yes_no_.Ask(type) != 0) {
        pending_ = question;
    }
}

int CSaveLoad::OnUpdate() {
    // A yes to the return-to-title question asked over this screen returns to the title,
    // which ends this screen too.
    if (game_.GetGameMain().ServeReturnToTitle() != 0) {
        return 1;
    }
    // A question is pending and the box is no longer shown, so the box has closed and its answer
    // can be taken.
    if (pending_ != kNoQuestion && yes_no_.IsShown() == 0) {
        CarryOutAnswer();
    }
    // The save and load buttons are rows 1 and 2, outside the range 3 to 16 tested first. Testing
    // just the row of the current mode keeps the other button from being hit. Slots are not
    // covered here; DrawSlots tests them itself.
    const int own = mode_ == kSaveMode ? kSaveButton : kLoadButton;
    hover_ = HoverRow(layout_, kDeleteButton, kLastTab);
    if (hover_ == 0) {
        hover_ = HoverRow(layout_, own, own);
    }
    return 1;
}

void CSaveLoad::CarryOutAnswer() {
    // Only the answer to this screen's own question counts, and only once: a later question
    // of someone else (the quit question) never carries out a save, load or delete.
    const int question = pending_;
    pending_ = kNoQuestion;
    if (yes_no_.TakeAnswer() != script::YesNoBox::kYes) {
        return;
    }
    CGameMain& game = game_.GetGameMain();
    char file[32];
    GetCurrentFile(file, sizeof file);
    // A yes to any of the three questions records the page and slot, a delete included; any other
    // answer has returned above.
    game.SetLastSaveSlot(page_, slot_);
    switch (question) {
        case kLoadQuestion:
            state_ = kLeave;
            // Only the game can load into itself. For another owner the name is kept, and chosen_
            // set to 1 makes GetChosenFile hand it out after the page has closed.
            if (IsOwnedByGame()) {
                game.LoadGame(file);
            } else {
                chosen_ = 1;
                core::CopyText(file, chosen_file_, sizeof chosen_file_);
            }
            break;
        case kSaveQuestion:
            game.SaveGame(file);
            // The slot's thumbnail still shows the state before the save, so the page is drawn
            // anew.
            RenderPage();
            break;
        case kDeleteQuestion:
            game.DeleteSaveFile(file);
            RenderPage();
            break;
        default:
            break;
    }
}

void CSaveLoad::OnLeave() {
    game_.GetGameMain().SetWeatherVisible(1);
}

void CSaveLoad::OnClose() {
    game_.GetGameMain().ClearSaveScreenFlag();
}

void CSaveLoad::DrawFrame(CDirectDrawSurface* target) {
    int mouse_x = 0;
    int mouse_y = 0;
    GetDrawingMousePos(&mouse_x, &mouse_y);
    CopyScreen(target, &background_);
    for (int row = kDeleteButton; row <= kQuitButton; ++row) {
        DrawRow(target, &parts_, layout_, row, false);
    }
    for (int row = kFirstTab; row <= kLastTab; ++row) {
        // Row 7 is the tab of page 0 and row 16 that of page 9; the tab of the open page is drawn
        // as selected.
        DrawRow(target, &parts_, layout_, row, row - kFirstTab == page_);
    }
    const bool click = clicked_ == 1;
    if (mode_ == kLoadMode) {
        DrawRow(target, &parts_, layout_, kLoadButton, false);
        // The button acts on the slot chosen last, not on one under the mouse, and asks nothing
        // when that slot has no file.
        if (click && hover_ == kLoadButton && CurrentFileExists()) {
            Ask(kAskLoad, kLoadQuestion);
        }
    } else {
        DrawRow(target, &parts_, layout_, kSaveButton, false);
        if (click && hover_ == kSaveButton) {
            Ask(kAskOverwrite, kSaveQuestion);
        }
    }
    if (click) {
        if (hover_ == kDeleteButton && CurrentFileExists()) {
            Ask(kAskDelete, kDeleteQuestion);
        } else if (hover_ == kBackButton) {
            state_ = kLeave;
        } else if (hover_ == kTitleButton) {
            if (IsOwnedByGame()) {
                game_.GetGameMain().AskReturnToTitle();
            } else {
                state_ = kLeave;
            }
        } else if (hover_ == kQuitButton) {
            request_close_();
        } else if (hover_ >= kFirstTab && hover_ <= kLastTab) {
            // The slot number stays while the page changes, so the buttons now mean another file:
            // with slot 3, going from page 0 to page 2 turns "save3.sav" into "save19.sav".
            page_ = hover_ - kFirstTab;
            RenderPage();
        }
    }
    DrawSlots(target, mouse_x, mouse_y);
    // The click is cleared last because DrawSlots still reads it.
    clicked_ = 0;
}

void CSaveLoad::DrawSlots(CDirectDrawSurface* target, int mouse_x, int mouse_y) {
    CGameMain& game = game_.GetGameMain();
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const SLayoutRow& row = layout_[kFirstSlot + i];
        const SLayoutBlock& at = row.blocks[0];
        const bool over = core::PointInRect(mouse_x, mouse_y, at.x, at.y, at.width, at.height);
        if (over && clicked_ == 1) {
            // The slot is selected even when no question follows, as for an empty slot in load
            // mode, so the delete and load buttons refer to it from now on. CarryOutAnswer also
            // finds the file through it.
            slot_ = i;
            char file[32];
            SlotFileName(page_, i, file, sizeof file);
            const bool exists = game.SaveFileExists(file) != 0;
            if (mode_ == kSaveMode) {
                // The two questions differ for the player only; both are noted as kSaveQuestion
                // and carried out alike.
                Ask(exists ? kAskOverwrite : kAskSave, kSaveQuestion);
            } else if (exists) {
                Ask(kAskLoad, kLoadQuestion);
            }
        }
        // The frame goes down first and the thumbnail is laid over it at the same corner.
        screens::DrawLayoutRow(target, over ? &hover_frame_ : &slot_frame_, row, 0);
        target->Blt(at.x, at.y, kThumbnailSize, kThumbnailSize, &thumbnails_[i], 0, 0, 2);
    }
}

int CSaveLoad::OnRightRelease() {
    // The release goes on to the other handlers too.
    state_ = kLeave;
    return 0;
}

void CSaveLoad::DrawReturnScene(CDirectDrawSurface* target) {
    // After a load this is the loaded game.
    game_.GetGameMain().DrawAll(target, 0, 1);
}

void CSaveLoad::ReleaseSurfaces() {
    background_.Release();
    parts_.Release();
    hover_frame_.Release();
    slot_frame_.Release();
    for (CDirectDrawSurface& thumbnail : thumbnails_) {
        thumbnail.Release();
    }
}
