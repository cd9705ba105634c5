/*
 * Checks how an overlay map turns its rectangle, zoom and centre into a projection, which tiles it
 * builds for a name, and that drawing leaves the engine's viewport as it was. Tests write the
 * public fields screenRect, scale, center and mode, then call UpdateProjection, which works out
 * the fit, the zoom and the projection from them. The world here is a square of 8192 units, and
 * zoom is world units per pixel. SetMapName fills the level layers, which TileNames reads back.
 */
#include "knclient/ui/overlay/UIOverlayMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "support/ObjectTestFixture.h"

namespace {

class UIOverlayMapTest : public overlaytest::OverlayEngineTest {
protected:
    // screenRect holds left, top, right and bottom, so with the corner at zero w and h serve as
    // the right and bottom edges.
    void SetRect(UIOverlayMap& map, float w, float h) {
        map.screenRect[0] = 0.0f;
        map.screenRect[1] = 0.0f;
        map.screenRect[2] = w;
        map.screenRect[3] = h;
    }
    static std::vector<std::string> TileNames(UIOverlayLayer& level) {
        std::vector<std::string> names;
        for (UIOverlayObject* o = level.GetFirstChild(); o != nullptr; o = o->GetNextSibling()) {
            // The cast is unchecked: every child of the layer passed in must be a UIOverlayImage.
            names.emplace_back(static_cast<UIOverlayImage*>(o)->mTexture.c_str());
        }
        return names;
    }
};

TEST_F(UIOverlayMapTest, TheWholeMapFitsItsRectangle) {
    UIOverlayMap map;
    map.SetMapName("fitted");
    SetRect(map, 400.0f, 300.0f);
    map.UpdateProjection();
    // The shorter side decides: 8192 / 300 = 27.3067 units a pixel. The margin makes that a tenth
    // more, 30.0373.
    EXPECT_NEAR(map.GetFitZoom(), 27.3067f, 1e-3f);
    map.mFitMargin = true;
    map.UpdateProjection();
    EXPECT_NEAR(map.GetFitZoom(), 30.0373f, 1e-3f);
}

TEST_F(UIOverlayMapTest, TheOverviewReplacesTheOwnersZoomAndCentre) {
    UIOverlayMap map;
    map.SetMapName("overview");
    SetRect(map, 400.0f, 300.0f);
    map.scale = 2.0f;
    map.center[0] = 100.0f;
    map.center[1] = 7000.0f;
    map.mode = 0;
    map.UpdateProjection();
    // Mode 0 shows the whole map from its middle, 8192 / 2 = 4096, whatever scale and center hold.
    // The fields survive, so mode 1 finds 2.0 and 100 again.
    EXPECT_FLOAT_EQ(map.GetZoom(), map.GetFitZoom());
    EXPECT_EQ(map.GetProjection().worldCenter[0], 4096.0f);
    EXPECT_EQ(map.GetProjection().worldCenter[1], 4096.0f);
    map.mode = 1;
    map.UpdateProjection();
    EXPECT_FLOAT_EQ(map.GetZoom(), 2.0f);
    EXPECT_EQ(map.GetProjection().worldCenter[0], 100.0f);
    // A zoom showing more than the whole map is held at the fit.
    map.scale = 100.0f;
    map.UpdateProjection();
    EXPECT_FLOAT_EQ(map.GetZoom(), map.GetFitZoom());
}

// The map window's widest zoom is the fit, with the view centred on the
// player: the whole map still shows, centred in the rectangle, and the
// player's centre comes back with the next zoom in.
TEST_F(UIOverlayMapTest, AtTheFittedZoomTheWholeMapShowsCentredAndKeepsTheOwnersCentre) {
    UIOverlayMap map;
    map.SetMapName("fitted_centre");
    SetRect(map, 1024.0f, 744.0f);
    map.mode = 1;
    map.center[0] = 1016.0f;
    map.center[1] = 1029.0f;
    map.UpdateProjection();
    map.scale = map.GetFitZoom();
    map.UpdateProjection();
    EXPECT_EQ(map.GetProjection().worldCenter[0], 4096.0f);
    EXPECT_EQ(map.GetProjection().worldCenter[1], 4096.0f);
    EXPECT_EQ(map.center[0], 1016.0f);
    EXPECT_EQ(map.center[1], 1029.0f);
    // The map's corners land on the fitted square's, centred across.
    const UIFloatPoint topLeft = map.GetProjection().WorldToView(0.0f, 8192.0f);
    const UIFloatPoint bottomRight = map.GetProjection().WorldToView(8192.0f, 0.0f);
    // The fitted square is 744 pixels wide in a rectangle of 1024, which leaves (1024 - 744) / 2 =
    // 140 on each side. World y grows upwards, which is why the top left corner is (0, 8192).
    EXPECT_NEAR(topLeft.x, 140.0f, 0.01f);
    EXPECT_NEAR(topLeft.y, 0.0f, 0.01f);
    EXPECT_NEAR(bottomRight.x, 884.0f, 0.01f);
    EXPECT_NEAR(bottomRight.y, 744.0f, 0.01f);
    // At half the fit the owner's centre is used as it is, though the view then reaches beyond the
    // map's left edge: it is the centre that is limited, not the view.
    map.scale = map.GetFitZoom() * 0.5f;
    map.UpdateProjection();
    EXPECT_EQ(map.GetProjection().worldCenter[0], 1016.0f);
    EXPECT_EQ(map.GetProjection().worldCenter[1], 1029.0f);
}

TEST_F(UIOverlayMapTest, ACentrePastTheEdgeStopsAtIt) {
    UIOverlayMap map;
    map.SetMapName("clamped");
    SetRect(map, 400.0f, 300.0f);
    map.mode = 1;
    map.scale = 2.0f;
    map.center[0] = -50.0f;
    map.center[1] = 9000.0f;
    map.UpdateProjection();
    // Here the clamp is written back into center itself, unlike at the fit, where the owner's
    // values stay.
    EXPECT_EQ(map.center[0], 0.0f);
    EXPECT_EQ(map.center[1], 8192.0f);
    EXPECT_EQ(map.GetProjection().worldCenter[1], 8192.0f);
}

TEST_F(UIOverlayMapTest, AMapWithoutRecordHasOneOverviewTileAndFourByFourFineTiles) {
    UIOverlayMap map;
    map.SetMapName("sample");
    EXPECT_EQ(TileNames(map.GetLevelLayer(0)), std::vector<std::string>{"ui_sampleg"});
    const std::vector<std::string> fine = TileNames(map.GetLevelLayer(1));
    ASSERT_EQ(fine.size(), 16u);
    EXPECT_EQ(fine.front(), "ui_samplec_00_00");
    EXPECT_EQ(fine[1], "ui_samplec_01_00");
    EXPECT_EQ(fine.back(), "ui_samplec_03_03");
    auto* tile = static_cast<UIOverlayImage*>(map.GetLevelLayer(1).GetFirstChild());
    // Each of the four tiles across covers 8192 / 4 = 2048 units, so the first is centred at 1024
    // and reaches 1024 to either side.
    EXPECT_EQ(tile->GetPosition().x, 1024.0f);
    EXPECT_EQ(tile->mWorldExtent[UIOverlayImage::kBottom], 1024.0f);  // rows stored upside down
    EXPECT_TRUE(tile->mFollowMapTransform);
    // The same name again keeps the tiles.
    UIOverlayObject* first = map.GetLevelLayer(1).GetFirstChild();
    map.SetMapName("sample");
    EXPECT_EQ(map.GetLevelLayer(1).GetFirstChild(), first);
}

TEST_F(UIOverlayMapTest, AMediumResolutionFactorOfTwoGivesEightByEightTilesOf1024) {
    objtest::TestObjectManager records;
    records.Initialize();
    // The record has to exist before SetMapName, which builds the tiles from it: factor 2 gives 4
    // * 2 = 8 tiles a side, each 8192 / 8 = 1024 units wide.
    records.AddRecord("factor_map", {{"type", "map"}, {"mapMediumResScaleFactor", "2"}});
    UIOverlayMap map;
    map.SetMapName("factor_map");
    const std::vector<std::string> fine = TileNames(map.GetLevelLayer(1));
    ASSERT_EQ(fine.size(), 64u);
    EXPECT_EQ(fine.back(), "ui_factor_mapc_07_07");
    auto* tile = static_cast<UIOverlayImage*>(map.GetLevelLayer(1).GetFirstChild());
    EXPECT_EQ(
        tile->mWorldExtent[UIOverlayImage::kRight] - tile->mWorldExtent[UIOverlayImage::kLeft],
        1024.0f);
}

TEST_F(UIOverlayMapTest, DrawingTheMapClipsToItsRectangleAndPutsTheViewportBack) {
    UIOverlayMap map;
    map.SetMapName("drawn");
    map.screenRect[0] = 100.0f;
    map.screenRect[1] = 50.0f;
    map.screenRect[2] = 500.0f;
    map.screenRect[3] = 350.0f;
    int before[4];
    engine->GetViewport(before[0], before[1], before[2], before[3]);
    map.DrawMap(canvas);
    int after[4];
    engine->GetViewport(after[0], after[1], after[2], after[3]);
    EXPECT_EQ(std::vector<int>(before, before + 4), std::vector<int>(after, after + 4));
    EXPECT_EQ(canvas.GetStateDepth(), 0u);
}

}  // namespace
