// The CG gallery: the event pictures already seen, heroine by heroine. A flag entry replays
// its picture scene (the scenario runs without message windows); a picture entry opens the
// image view, which walks through the entry's seen pictures one click at a time and lets a
// picture larger than the screen follow the mouse.
#pragma once

#include <memory>

#include "screens/extra_gallery.h"
#include "screens/extra_list.h"

class CModeCg : public CExtraGallery {
  public:
    static constexpr int kEntries = 15;
    static constexpr int kNames = 64;
    static constexpr int kMaxSpeed = 20;
    using List = screens::SExtraList<kEntries, kNames>;

    // States.
    static constexpr int kFadeIn = 0;
    static constexpr int kPage = 1;
    static constexpr int kImageView = 2;
    static constexpr int kLeave = 3;
    static constexpr int kClose = 4;

    CModeCg(script::GameServices& game, CVariableManager& variables, CTitle& title);

    // 1 opened; 0 when the gallery is already open.
    int Open(CGameTask* owner, Callback callback);

    int OnUpdate();
    int OnDraw();
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;

    const List& GetList() const { return *list_; }
    int GetScrollX() const { return scroll_x_; }
    int GetScrollY() const { return scroll_y_; }
    int GetImageIndex() const { return image_index_; }
    const CDirectDrawSurface& GetView() const { return view_; }

  protected:
    void ReadList(int h) override;
    const char* EntryTitle(int e) const override;
    bool IsUnlocked(int e) const override;
    void PlayEntry(int e) override;
    void DrawHover(CDirectDrawSurface* target) override;
    void ReleaseSurfaces() override;
    int OnRightRelease() override;

  private:
    static constexpr int kFrameRow = 27;

    // The next seen picture of the selected entry from the image index, faded in; false when
    // there is none.
    bool ShowNextPicture();
    void ScrollView();
    void Close();

    std::unique_ptr<List> list_ = std::make_unique<List>();
    CDirectDrawSurface view_;
    int32_t image_index_ = 0;
    int32_t scroll_x_ = 0;
    int32_t scroll_y_ = 0;
    int32_t target_x_ = 0;
    int32_t target_y_ = 0;
    int32_t moved_ = 0;
    double speed_x_ = 0;
    double speed_y_ = 0;
    // The gallery's song plays on the title's music channel, and only when that is silent.
    bool song_started_ = false;
};
