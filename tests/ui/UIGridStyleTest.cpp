/*
 * Renders a grid style onto a recording canvas and compares where its pictures land with positions
 * worked out by hand. Give makes an image style, puts it under the same root as the grid and
 * assigns it by name to one part of the grid, so a test gives its pictures first and then calls
 * Render with a cell size, a cell count and an optional map of selected cells. Corners then picks
 * the quads of one picture out of the recording.
 */
#include "ui/styles/UIGridStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "UIStyleTestKit.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// The top-left corners of the recorded quads of one image.
std::vector<std::pair<float, float>> Corners(const RecordingCanvas& canvas, const char* image) {
    // Keeps drawing order and repeated positions, which the tests rely on for front, back and the
    // counts.
    std::vector<std::pair<float, float>> out;
    for (const RecordingCanvas::Quad& quad : canvas.quads) {
        if (quad.image == image) {
            out.emplace_back(quad.corners[0].x, quad.corners[0].y);
        }
    }
    return out;
}

class UIGridStyleTest : public UITest {
protected:
    // Uses EXPECT because the ASSERT macros return from the function they are in, which a
    // constructor does not allow.
    UIGridStyleTest() { EXPECT_TRUE(root->AddChild(grid.Get())); }

    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    void Give(const char* property, const char* image, int32_t width, int32_t height) {
        UIRef<UIImageStyle> style = MakeImageStyle(image, width, height);
        ASSERT_TRUE(root->AddChild(style.Get()));
        ASSERT_TRUE(grid->SetProperty(property, UIUtils::NarrowToWide(image))) << property;
    }

    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    UIRef<UIGridStyle> grid = MakeUIRef<UIGridStyle>();
};

TEST_F(UIGridStyleTest, JunctionsSitOnEveryCornerAndCellsStartAfterThem) {
    Give("Normal.Junction", "junction", 2, 2);
    Give("Normal.Background", "cell", 20, 10);
    RecordingCanvas canvas;
    grid->Render(0, canvas, UIPoint(20, 10), UIPoint(3, 2), nullptr);

    std::set<std::pair<float, float>> expected;
    for (float x : {0.0f, 20.0f, 40.0f, 60.0f}) {
        for (float y : {0.0f, 10.0f, 20.0f}) {
            expected.emplace(x, y);
        }
    }
    const auto junctions = Corners(canvas, "junction");
    // The count is checked apart from the positions because the set below would hide a junction
    // drawn twice. Three columns and two rows have 4 x 3 = 12 boundary crossings.
    EXPECT_EQ(junctions.size(), 12u);
    const std::set<std::pair<float, float>> drawn(junctions.begin(), junctions.end());
    EXPECT_EQ(drawn, expected);
    const auto cells = Corners(canvas, "cell");
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells.front(), std::make_pair(2.0f, 2.0f));
    // The last cell is column 2, row 1: its corner at (40, 10) is moved by the 2 x 2 junction.
    EXPECT_EQ(cells.back(), std::make_pair(42.0f, 12.0f));

    // A smaller picture tiles the cell at natural size: 2 x 2 per cell.
    Give("Normal.Background", "tile", 18, 8);
    RecordingCanvas tiled;
    grid->Render(0, tiled, UIPoint(20, 10), UIPoint(3, 2), nullptr);
    // A picture of 18 x 8 leaves 2 pixels of a 20 x 10 cell uncovered each way, so a second column
    // and row of tiles begin: 4 tiles in each of 6 cells.
    EXPECT_EQ(Corners(tiled, "tile").size(), 24u);
    // Whatever canvas state Render saves it must also restore, or its changes would leak into the
    // next drawing.
    EXPECT_EQ(canvas.GetStateDepth(), 0u);
}

TEST_F(UIGridStyleTest, SelectedCellsUseTheirPictureElseTheNormalOne) {
    Give("Normal.Background", "cell", 20, 10);
    // One byte per cell, row after row. With two columns, index 1 is column 1 of row 0, whose
    // corner is (20, 0) as there is no junction to shift it.
    const uint8_t selected[] = {0, 1, 0, 0};
    RecordingCanvas plain;
    // No selected picture exists yet, so the selected cell falls back to the normal one and four
    // are drawn.
    grid->Render(0, plain, UIPoint(20, 10), UIPoint(2, 2), selected);
    EXPECT_EQ(Corners(plain, "cell").size(), 4u);

    Give("Selected.Background", "picked", 20, 10);
    RecordingCanvas marked;
    grid->Render(0, marked, UIPoint(20, 10), UIPoint(2, 2), selected);
    EXPECT_EQ(Corners(marked, "cell").size(), 3u);
    EXPECT_EQ(Corners(marked, "picked"), (std::vector<std::pair<float, float>>{{20.0f, 0.0f}}));
}

TEST_F(UIGridStyleTest, LinesAreCapsAndTiledMiddlesBetweenTheJunctions) {
    Give("Normal.Junction", "junction", 2, 2);
    Give("Normal.HStartCap", "hstart", 3, 2);
    Give("Normal.HBackground", "hmiddle", 5, 2);
    Give("Normal.HEndCap", "hend", 3, 2);
    // No vertical caps are given, so the vertical middles start right after the junction, at 2.
    Give("Normal.VBackground", "vmiddle", 2, 4);
    RecordingCanvas canvas;
    grid->Render(0, canvas, UIPoint(20, 10), UIPoint(1, 1), nullptr);
    // Top and bottom edge of the one cell.
    EXPECT_EQ(Corners(canvas, "hstart"),
              (std::vector<std::pair<float, float>>{{2.0f, 0.0f}, {2.0f, 10.0f}}));
    // The end cap is placed from the right: 20 - 3 = 17.
    EXPECT_EQ(Corners(canvas, "hend"),
              (std::vector<std::pair<float, float>>{{17.0f, 0.0f}, {17.0f, 10.0f}}));
    // From 2 + 3 in steps of 5 while left of 17: 5, 10, 15 on each edge.
    EXPECT_EQ(Corners(canvas, "hmiddle").size(), 6u);
    // Left and right edge: from 2 in steps of 4 while above 10: 2, 6.
    EXPECT_EQ(Corners(canvas, "vmiddle"),
              (std::vector<std::pair<float, float>>{
                  {0.0f, 2.0f}, {0.0f, 6.0f}, {20.0f, 2.0f}, {20.0f, 6.0f}}));
}

// Counts every picture the grid asks for, drawn or clipped away.
class CountingCanvas : public RecordingCanvas {
public:
    // Counts before passing the call on, since the recording canvas keeps no quad for a picture
    // that lies wholly outside the clip.
    bool DrawImage(UICanvas* image, UIPoint sourcePoint, UIPoint destination,
                   UIPoint size) override {
        ++requests;
        return RecordingCanvas::DrawImage(image, sourcePoint, destination, size);
    }
    int requests = 0;
};

TEST_F(UIGridStyleTest, OnlyWhatMeetsTheClipIsVisited) {
    Give("Normal.Junction", "junction", 2, 2);
    Give("Normal.Background", "cell", 20, 10);
    CountingCanvas canvas;
    ASSERT_TRUE(canvas.Clip(0, 500, 60, 530));
    // The work must depend on the clip and not on the grid's size. Cells in rows 50 to 52 and
    // columns 0 to 2 meet the clip, which gives nine.
    grid->Render(0, canvas, UIPoint(20, 10), UIPoint(100, 1000), nullptr);
    // Of a grid of 100 000 cells: the junctions of row boundaries 50 to 54
    // and column boundaries 0 to 4, and the backgrounds of the nine cells
    // whose box meets the clip.
    EXPECT_EQ(canvas.requests, 25 + 9);
    EXPECT_EQ(Corners(canvas, "cell").size(), 9u);
    EXPECT_EQ(Corners(canvas, "cell").front(), std::make_pair(2.0f, 502.0f));
    // Of the 25 junctions asked for, those at x 0, 20, 40 and y 500, 510, 520 are recorded; the
    // ones at x 60 or y 530 begin on the clip's far edge and show nothing.
    EXPECT_EQ(Corners(canvas, "junction").size(), 9u);
}

TEST_F(UIGridStyleTest, PicturesThatCannotTileAndEmptyCellsDrawNothing) {
    Give("Normal.Background", "flat", 0, 8);
    RecordingCanvas canvas;
    // Tiles advance by the picture's size, so a width of 0 would never get across a cell; such a
    // picture has to be skipped.
    grid->Render(0, canvas, UIPoint(20, 10), UIPoint(2, 2), nullptr);
    EXPECT_TRUE(canvas.quads.empty());
    grid->Render(0, canvas, UIPoint(0, 10), UIPoint(2, 2), nullptr);
    EXPECT_TRUE(canvas.quads.empty());
}

TEST_F(UIGridStyleTest, PartsAreNamedStateDotPart) {
    // Part names ignore case: the name set here in lower case is read back below in mixed case.
    Give("selected.hendcap", "x", 1, 1);
    EXPECT_EQ(grid->GetImage(15)->GetName(), "x");
    std::u16string path;
    EXPECT_TRUE(grid->GetProperty("Selected.HEndCap", path));
    EXPECT_FALSE(grid->GetProperty("Selected.Nothing", path));
    UIPropertyNameSet names;
    grid->GetPropertyNames(names);
    // Parts are listed even when no picture was given to them, next to properties that are not
    // parts.
    EXPECT_EQ(names.count("Normal.VStartCap"), 1u);
    EXPECT_EQ(names.count("RStyleDefault"), 1u);
}

}  // namespace
