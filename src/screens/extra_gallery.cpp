/*
 * Shows one heroine's entries a page at a time. LoadPage loads the layout and the shared pictures;
 * BuildPage paints the entries of one page into background_, and DrawPage copies that each frame
 * and adds the buttons and the hover. A click goes through ActOnClick, which builds another page,
 * leaves, or plays an unlocked entry. The shape given to the constructor supplies the layout,
 * pictures and counts.
 */
#include "screens/extra_gallery.h"

#include <cstdio>

#include "screens/extra_list.h"
#include "script/game_main.h"

namespace {

constexpr int kPortraitHeroines = 5;  // the last heroine has no portrait
constexpr int kPlaceholderTop = 800;

}  // namespace

CExtraGallery::CExtraGallery(script::GameServices& game, CVariableManager& variables, CTitle& title,
                             const char* name, const char* description, int leave_state,
                             const SGalleryShape& shape)
    : CModeExtra(game, variables, title, name, description, leave_state), shape_(shape) {}

void CExtraGallery::LoadPage() {
    screens::ReadLayoutTable(game_, shape_.layout, layout_, shape_.row_bound);
    game_.LoadSurface(shape_.parts, &parts_, nullptr);
    game_.LoadSurface(shape_.background, &background_, nullptr);
}

int CExtraGallery::PageCount(int h) const {
    return h == kHeroines - 1 ? shape_.pages_of_last_heroine : shape_.pages;
}

void CExtraGallery::BuildPage(int h, int p) {
    // The entries are painted into background_ itself, so a fresh one is loaded to clear those of
    // the previous page.
    game_.LoadSurface(shape_.background, &background_, nullptr);
    heroine_ = h;
    page_ = p;
    ReadList(h);
    const SGalleryPictures& pictures = shape_.heroines[h];
    game_.LoadSurface(p == 0 ? pictures.first_page : pictures.other_pages, &page_picture_, nullptr);
    if (pictures.portrait != nullptr) {
        game_.LoadSurface(pictures.portrait, &portrait_, nullptr);
    }
    // With a null portrait, portrait_ may still hold an earlier heroine's picture; the test keeps
    // it off the last heroine's page.
    if (h < kPortraitHeroines) {
        background_.Blt(0, 0, CGameMain::kScreenWidth, CGameMain::kScreenHeight, &portrait_, 0, 0,
                        2);
    }
    for (int e = 0; e < shape_.entries; ++e) {
        if (screens::IsEmptyPlace(EntryTitle(e))) {
            continue;
        }
        const SLayoutRow& row = layout_[kFirstEntryRow + e];
        if (IsUnlocked(e)) {
            screens::DrawLayoutRow(&background_, &page_picture_, row, 0);
            continue;
        }
        const SLayoutBlock& b = row.blocks[0];
        // With three columns, say, entry 7 takes column 1 of row 2: x = step_x, y = 2 * step_y +
        // 800.
        background_.Blt(
            b.x, b.y, b.width, b.height, &parts_,
            e % shape_.placeholder_columns * shape_.placeholder_step_x,
            e / shape_.placeholder_columns * shape_.placeholder_step_y + kPlaceholderTop, 2);
    }
}

int CExtraGallery::HoveredEntry() const {
    const int e = hover_ - kFirstEntryRow;
    return e >= 0 && e < shape_.entries ? e : -1;
}

void CExtraGallery::DrawPage(CDirectDrawSurface* target) {
    CopyScreen(target, &background_);
    if (clicked_ == 1) {
        ActOnClick();
    }
    for (int p = 0; p < PageCount(heroine_); ++p) {
        DrawGivenRow(target, &parts_, layout_, kFirstPageRow + p, p == page_);
    }
    for (int h = 0; h < kHeroines; ++h) {
        DrawGivenRow(target, &parts_, layout_, kFirstHeroineRow + h, h == heroine_);
    }
    DrawGivenRow(target, &parts_, layout_, kBackRow, false);
    DrawHover(target);
    // Updated after the click has been served, so ActOnClick asks HoveredEntry itself.
    selected_ = HoveredEntry();
    clicked_ = 0;
}

void CExtraGallery::ActOnClick() {
    // The ranges rely on the page rows coming before the heroine rows and those before the back
    // row.
    if (hover_ >= kFirstPageRow && hover_ < kFirstHeroineRow) {
        // The last heroine has her own page count; DrawPage draws no button past the count, and a
        // click there does nothing.
        if (hover_ - kFirstPageRow < PageCount(heroine_)) {
            BuildPage(heroine_, hover_ - kFirstPageRow);
        }
    } else if (hover_ >= kFirstHeroineRow && hover_ < kBackRow) {
        BuildPage(hover_ - kFirstHeroineRow, 0);
    } else if (hover_ == kBackRow) {
        state_ = GetLeaveState();
    } else {
        // The entry under the mouse now, even when the mouse reached it in this same frame.
        const int e = HoveredEntry();
        if (e >= 0 && IsUnlocked(e)) {
            selected_ = e;
            PlayEntry(e);
        }
    }
}

void CExtraGallery::ReleaseSurfaces() {
    background_.Release();
    parts_.Release();
    page_picture_.Release();
    portrait_.Release();
}
