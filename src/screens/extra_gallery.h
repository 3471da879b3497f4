// The page both picture-list modes share (the CG gallery and the scene replay): a background
// with the heroine's portrait, six heroine buttons, up to three page buttons, a back button
// and a grid of entries drawn from the heroine's page picture when unlocked and from the
// parts sheet's placeholders when not.
#pragma once

#include <cstdint>

#include "graphics/direct_draw_surface.h"
#include "screens/layout_row.h"
#include "screens/mode_extra.h"

struct SGalleryPictures {
    const char* first_page;   // the page picture of page 0
    const char* other_pages;  // of the other pages
    const char* portrait;     // null: no portrait
};

struct SGalleryShape {
    const char* layout;  // the layout table
    int row_bound;
    int last_hover_row;
    const char* background;
    const char* parts;
    const char* list_format;  // the list file, with the heroine + 1
    int entries;              // per page
    // Placeholders in the parts sheet: columns, and the steps between them.
    int placeholder_columns;
    int placeholder_step_x;
    int placeholder_step_y;
    const SGalleryPictures* heroines;  // six
    int pages_of_last_heroine;         // the others have `pages`
    int pages;
};

class CExtraGallery : public CModeExtra {
  public:
    static constexpr int kHeroines = 6;
    static constexpr int kMaxRows = 28;
    // Rows of both layouts.
    static constexpr int kFirstPageRow = 1;
    static constexpr int kFirstHeroineRow = 4;
    static constexpr int kBackRow = 10;
    static constexpr int kFirstEntryRow = 11;

    int GetHeroine() const { return heroine_; }
    int GetPage() const { return page_; }
    int GetSelected() const { return selected_; }

  protected:
    CExtraGallery(script::GameServices& game, CVariableManager& variables, CTitle& title,
                  const char* name, const char* description, int leave_state,
                  const SGalleryShape& shape);

    // Opening after OpenPage: the layout, the parts sheet and the background.
    void LoadPage();
    // Page p of heroine h composed into the background.
    void BuildPage(int h, int p);
    // The page with its buttons into `target`, acting on this frame's click first.
    void DrawPage(CDirectDrawSurface* target);
    int PageCount(int h) const;
    // The hovered entry, -1 for none.
    int HoveredEntry() const;
    void ReleaseSurfaces() override;

    // The heroine's list file into the mode's list.
    virtual void ReadList(int h) = 0;
    virtual const char* EntryTitle(int e) const = 0;
    virtual bool IsUnlocked(int e) const = 0;
    virtual void PlayEntry(int e) = 0;
    // Over the page, after the buttons.
    virtual void DrawHover(CDirectDrawSurface*) {}

    const SGalleryShape& shape_;
    CDirectDrawSurface background_;
    CDirectDrawSurface parts_;
    CDirectDrawSurface page_picture_;
    CDirectDrawSurface portrait_;
    int32_t heroine_ = -1;
    int32_t page_ = 0;
    int32_t selected_ = 0;
    SLayoutRow layout_[kMaxRows] = {};

  private:
    void ActOnClick();
};
