/*
 * Shows the scene gallery and replays the scene of an entry as a scenario. Open builds the page,
 * RunMode takes it through its states using the two drawing methods below, and PlayEntry closes
 * the gallery by starting the scenario. The heroine and page survive a close, so the gallery can
 * open again where it was left.
 */
#include "screens/mode_scene.h"

#include <cstdio>

#include "script/game_main.h"

namespace {

constexpr int kReplaySceneMode = 2;
constexpr char kTitleMusic[] = "BGM_27_loop.ogg";

constexpr SGalleryPictures kPictures[CExtraGallery::kHeroines] = {
    {"cinema_wenn.png", "cinema_wenn.png", "cgc_wenna.png"},
    {"cinema_farvina.png", "cinema_farvina.png", "cgc_farvina.png"},
    {"cinema_vey.png", "cinema_vey.png", "cgc_vey.png"},
    {"cinema_quiny.png", "cinema_quiny.png", "cgc_quiny.png"},
    {"cinema_mavrel.png", "cinema_mavrel.png", "cgc_mavrel.png"},
    {"cinema_etc1.png", "cinema_etc2.png", nullptr},
};

constexpr SGalleryShape kShape = {
    .layout = "system6-2.lib",
    .row_bound = 25,
    .last_hover_row = 22,
    .background = "cinema_bg.png",
    .parts = "cinema_parts.png",
    .list_format = "回想リストグループ%d.csv",
    .entries = CModeScene::kEntries,
    .placeholder_columns = 2,
    .placeholder_step_x = 233,
    .placeholder_step_y = 178,
    .heroines = kPictures,
    .pages_of_last_heroine = 2,
    .pages = 1,
};

}  // namespace

CModeScene::CModeScene(script::GameServices& game, CVariableManager& variables, CTitle& title)
    : CExtraGallery(game, variables, title, "CModeScene", "CModeScene::【[おまけ]ＣＧモード】",
                    kLeave, kShape) {
    SetHandler(0, &CModeScene::OnUpdate);
    // RunMode is used as it is, because this gallery has no states of its own beyond the shared
    // ones.
    SetHandler(1, &CModeScene::RunMode);
}

int CModeScene::Open(CGameTask* owner, Callback callback, int reset) {
    if (!OpenPage(owner, callback, kDefaultPriority)) {
        return 0;
    }
    if (reset == 1) {
        heroine_ = -1;
        page_ = 0;
    }
    selected_ = 0;
    LoadPage();
    // A negative heroine is no page to go back to, so the first page is built even without a
    // reset.
    if (reset == 1 || heroine_ < 0) {
        BuildPage(0, 0);
    } else {
        BuildPage(heroine_, page_);
    }
    return 1;
}

void CModeScene::ReadList(int h) {
    char name[64];
    // The list files count from 1: heroine 0 reads list 1.
    std::snprintf(name, sizeof name, shape_.list_format, h + 1);
    screens::ReadExtraList(game_, name, false, *list_);
}

const char* CModeScene::EntryTitle(int e) const {
    return list_->pages[page_][e].title;
}

bool CModeScene::IsUnlocked(int e) const {
    const List::Entry& entry = list_->pages[page_][e];
    // An entry of another kind stays locked whatever its variables say.
    return entry.kind == screens::kFlagEntry &&
           screens::AnyVariableSet(variables_, entry.names, kNames);
}

void CModeScene::PlayEntry(int e) {
    // Silences the music channel before the scenario begins.
    Game().StopScreenSound(0, 0);
    StartScenario(list_->pages[page_][e].title, kReplaySceneMode);
}

int CModeScene::OnUpdate() {
    if (state_ == kPage) {
        hover_ = HoverRow(layout_, kFirstPageRow, shape_.last_hover_row);
    }
    return 1;
}

void CModeScene::DrawFirstFrame(CDirectDrawSurface* target) {
    // The title's music, looping as the title plays it.
    if (!Game().IsScreenSoundPlaying(0)) {
        Game().PlayScreenSound(0, kTitleMusic, 1, 0);
    }
    DrawPage(target);
}

void CModeScene::DrawFrame(CDirectDrawSurface* target) {
    DrawPage(target);
}
