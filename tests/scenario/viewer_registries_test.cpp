// What a running game feeds the debug viewers: its surfaces and picture objects, the line
// table of the script it reads, and the variable rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "script/viewer_hooks.h"
#include "viewers/debug_viewers.h"

namespace {

using testing_support::GameScenario;

class ViewerRegistriesTest : public GameScenario {};

TEST_F(ViewerRegistriesTest, AGameRegistersItsSurfacesObjectsAndScriptLines) {
    StartGame("first line\r\n<KW>\r\nthird line<KW>");
    CDebugViewers& viewers = app_.GetViewers();
    const CViewerSurf& surfaces = viewers.GetSurfaceViewer();
    ASSERT_EQ(surfaces.GetSurfaceCount(), 10);
    EXPECT_STREQ(surfaces.GetSurfaceName(0), "Secondery");
    EXPECT_EQ(surfaces.GetSurface(1), &game_->GetScene());
    EXPECT_STREQ(surfaces.GetSurfaceName(9), "選択肢領域");
    // Ten image layers, then five zoom layers.
    ASSERT_EQ(surfaces.GetObjectCount(), 15);
    EXPECT_EQ(surfaces.GetObject(0), game_->GetImageLayer(0)->surface);
    EXPECT_EQ(surfaces.GetObject(10), game_->GetZoomLayer(0)->surface);
    const CViewerScript& script = viewers.GetScriptViewer();
    EXPECT_STREQ(script.GetFileName(), "main.txt");
    EXPECT_EQ(script.GetLineCount(), 3);
    EXPECT_EQ(script.FindLine(PositionAfter("third")), 2);
    // So does a load, of a file with as many zoom layers as a new game makes, or fewer.
    for (const char* zoom_layers : {"<ZoomCreate 5>", "<ZoomCreate 2>"}) {
        SCOPED_TRACE(zoom_layers);
        game_->ExecCommand(zoom_layers);
        ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
        game_->ExecCommand("<ZoomCreate 5>");
        ASSERT_EQ(game_->LoadGame("save0.sav"), 1);
        const int zoom_count = game_->GetZoomLayerCount();
        EXPECT_EQ(zoom_count, zoom_layers[12] - '0');
        ASSERT_EQ(surfaces.GetObjectCount(), 10 + zoom_count);
        EXPECT_EQ(surfaces.GetObject(0), game_->GetImageLayer(0)->surface);
        EXPECT_EQ(surfaces.GetObject(10 + zoom_count - 1),
                  game_->GetZoomLayer(zoom_count - 1)->surface);
    }
    // A second game registers its surfaces and image layers again, not beside the old ones.
    game_->EndGame();
    StartNewGame();
    EXPECT_EQ(surfaces.GetSurfaceCount(), 10);
    EXPECT_EQ(surfaces.GetObjectCount(), 15);
}

// Records what the variable store tells its viewer.
class RecordingViewer final : public script::ViewerHooks {
  public:
    void SetCurrentFile(const char*, int, const char*) override {}
    int ClearRows() override {
        rows.clear();
        return 0;
    }
    int AddRow(int handle, int kind, const char* name, const char* text, int, int) override {
        rows.push_back(std::to_string(handle) + ":" + std::to_string(kind) + ":" + name + "=" +
                       text);
        return 0;
    }
    int UpdateRow(int handle, const char* text) override {
        updates.emplace_back(handle, text);
        return 0;
    }
    int ClearObjects() override { return 1; }
    int AddObject(CObjectSurface*) override { return 1; }
    int ClearSurfaces() override { return 1; }
    int AddSurface(CDirectDrawSurface*, const char*) override { return 1; }

    std::vector<std::string> rows;
    std::vector<std::pair<int, std::string>> updates;
};

TEST(VariableViewerRows, TheStoreAnnouncesDeclarationsAndNotifiedChanges) {
    CGameApp app;
    CVariableManager variables(app);
    RecordingViewer viewer;
    variables.SetViewerHooks(&viewer);
    const std::string table = "type,name,value,min,max\r\nNUM,score,5,0,10\r\nSTR,DATE,today\r\n";
    variables.LoadText(table.data(), static_cast<int>(table.size()));
    EXPECT_EQ(viewer.rows, (std::vector<std::string>{"0:1:score=5", "1:0:DATE=today"}));
    variables.SetValue("score", 99, 1);  // clamped: the viewer hears the stored value
    variables.SetValue("score", 3, 0);   // not notified
    variables.SetString("DATE", "tomorrow", 1);
    EXPECT_EQ(viewer.updates,
              (std::vector<std::pair<int, std::string>>{{0, "10"}, {1, "tomorrow"}}));
}

}  // namespace
