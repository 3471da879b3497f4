// The debug viewers' registries: the script's line table, the surface and object registries
// and the toggle actions.
#include "viewers/debug_viewers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ViewerScript, FindLineGivesTheLineHoldingAnOffset) {
    CViewerScript viewer;
    const std::string text = "ab\ncd\n\nlast";  // lines start at 0, 3, 6 and 7
    viewer.SetCurrentFile(text.data(), static_cast<int>(text.size()), "main.txt");
    EXPECT_EQ(viewer.GetLineCount(), 4);
    EXPECT_STREQ(viewer.GetFileName(), "main.txt");
    const struct {
        int offset;
        int line;
    } cases[] = {{-1, 0}, {0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {7, 3}, {10, 3}, {500, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(viewer.FindLine(c.offset), c.line) << "offset " << c.offset;
    }
    viewer.SetCurrentFile("", 0, "empty.txt");
    EXPECT_EQ(viewer.GetLineCount(), 0);
    // With no lines at all the answer is still 0, so a caller must check GetLineCount before using
    // it as an index.
    EXPECT_EQ(viewer.FindLine(5), 0);
}

TEST(ViewerScript, TheLineTableKeepsItsFirstHundredThousandLines) {
    CViewerScript viewer;
    // Each line is a single line end, so line n starts at offset n and the expected starts need no
    // table.
    const std::string text(CViewerScript::kMaxLines + 5, '\n');
    viewer.SetCurrentFile(text.data(), static_cast<int>(text.size()), "long.txt");
    EXPECT_EQ(viewer.GetLineCount(), CViewerScript::kMaxLines);
    EXPECT_EQ(viewer.GetLineStart(CViewerScript::kMaxLines - 1), CViewerScript::kMaxLines - 1);
    EXPECT_EQ(viewer.GetLineStart(CViewerScript::kMaxLines), -1);
    // This offset lies in a line that was not kept, so it counts to the last one that was.
    EXPECT_EQ(viewer.FindLine(CViewerScript::kMaxLines + 3), CViewerScript::kMaxLines - 1);
}

TEST(ViewerSurf, RegistriesRefuseTheHundredAndFirstEntry) {
    CViewerSurf viewer;
    // Both registries are filled side by side, with null pointers, as only the names and counts
    // are looked at. The names run from s0 to s99.
    for (int i = 0; i < CViewerSurf::kMaxEntries; ++i) {
        std::string name = "s";
        name += std::to_string(i);
        ASSERT_EQ(viewer.AddSurface(nullptr, name.c_str()), 1);
        ASSERT_EQ(viewer.AddObject(nullptr), 1);
    }
    // A full registry returns 0 and keeps what it has: the count stays 100 and the last name stays
    // s99.
    EXPECT_EQ(viewer.AddSurface(nullptr, "one too many"), 0);
    EXPECT_EQ(viewer.AddObject(nullptr), 0);
    EXPECT_EQ(viewer.GetSurfaceCount(), 100);
    EXPECT_STREQ(viewer.GetSurfaceName(99), "s99");
    EXPECT_EQ(viewer.ClearSurfaces(), 1);
    EXPECT_EQ(viewer.ClearObjects(), 1);
    EXPECT_EQ(viewer.GetSurfaceCount(), 0);
    EXPECT_EQ(viewer.GetObjectCount(), 0);
    // A name is kept in 259 bytes and its ending zero.
    const std::string long_name(400, 'n');
    // Also shows that a cleared registry takes entries again, starting from index 0.
    ASSERT_EQ(viewer.AddSurface(nullptr, long_name.c_str()), 1);
    EXPECT_EQ(std::string(viewer.GetSurfaceName(0)), long_name.substr(0, 259));
}

TEST(DebugViewers, ActionsTwentyToTwentyThreeAreHandled) {
    CDebugViewers viewers;
    // Runs one step past each end of the range, so 19 and 24 must come back as not handled.
    for (int action = 19; action <= 24; ++action) {
        EXPECT_EQ(viewers.Toggle(action), action >= 20 && action <= 23 ? 1 : 0) << action;
    }
    EXPECT_EQ(viewers.GetSurfaceViewer().IsVisible(), 0);
    EXPECT_EQ(viewers.GetScriptViewer().GetHandlerName(), "CViewerScript::【スクリプトビュア】");
}

}  // namespace
