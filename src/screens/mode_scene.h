// The scene replay: the scenes already reached, heroine by heroine; an unlocked entry replays
// its scenario, whose return to the title brings the replay back on the page last shown.
#pragma once

#include <memory>

#include "screens/extra_gallery.h"
#include "screens/extra_list.h"

class CModeScene : public CExtraGallery {
  public:
    static constexpr int kEntries = 12;
    static constexpr int kNames = 20;
    using List = screens::SExtraList<kEntries, kNames>;

    // States past the fade in (kFadeIn); kPage runs the page, the one after kLeave closes.
    static constexpr int kPage = 1;
    static constexpr int kLeave = 2;

    CModeScene(script::GameServices& game, CVariableManager& variables, CTitle& title);

    // reset 1 opens on the first page of the first heroine, 0 on the page last shown. 1
    // opened; 0 when the replay is already open.
    int Open(CGameTask* owner, Callback callback, int reset);

    int OnUpdate();

    const List& GetList() const { return *list_; }

  protected:
    void ReadList(int h) override;
    const char* EntryTitle(int e) const override;
    bool IsUnlocked(int e) const override;
    void PlayEntry(int e) override;
    // The first frame starts the title's music when none plays.
    void DrawFirstFrame(CDirectDrawSurface* target) override;
    void DrawFrame(CDirectDrawSurface* target) override;

  private:
    std::unique_ptr<List> list_ = std::make_unique<List>();
};
