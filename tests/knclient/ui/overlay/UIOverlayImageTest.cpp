/*
 * Checks where overlay images and map tiles land on screen, what is cut off at the map's edge and
 * which points hit them. The tests build a view with MapView, sometimes turn it, and send an image
 * through ApplyTransform and Draw. They then read the vertices queued for the material named like
 * the image's texture. The view's 400 x 300 rectangle starts at (100, 50), so its world centre
 * appears at (300, 200). Hit tests use the same view but need no drawing.
 */
#include "knclient/ui/overlay/UIOverlayImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "OverlayTestSupport.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"

namespace {

using engine3d::ScreenVertex;

class UIOverlayImageTest : public overlaytest::OverlayEngineTest {
protected:
    // Draws the image through the view as its parent would, and returns
    // what reached the engine for its material.
    std::vector<ScreenVertex> DrawOnce(UIOverlayImage& image, const UIOverlayView& view,
                                       const char* material) {
        // Vertices pile up in the material's list across draws, so without this flush a second
        // draw of the same image would return both quads.
        Thunk().FlushRenderQueues();
        // ApplyTransform changes the view it is given; the copy keeps the caller's view fit for
        // further draws.
        UIOverlayView copy = view;
        image.ApplyTransform(copy);
        image.Draw(canvas, copy);
        return Vertices(material);
    }
    static UIOverlayView Turned(UIOverlayView view, float turns) {
        const float cx = view.ScreenWidth() / 2, cy = view.ScreenHeight() / 2;
        // Read from the bottom up: the centre is moved to the origin, the view is turned, and the
        // centre is moved back. A turn alone would swing the map around its top left corner.
        view.transform.Translate(cx, cy);
        view.transform.Rotate(turns);
        view.transform.Translate(-cx, -cy);
        return view;
    }
};

TEST_F(UIOverlayImageTest, APixelExtentKeepsItsSizeAtEveryZoom) {
    UIOverlayImage icon;
    icon.mTexture = InternName("icon_tex");
    icon.SetPosition({1000.0f, 1000.0f});
    icon.SetPixelExtent(-8.0f, 8.0f, -8.0f, 8.0f);
    for (float zoom : {1.0f, 4.0f, 27.3067f}) {
        const auto v = DrawOnce(icon, MapView(zoom, 1000.0f, 1000.0f), "icon_tex");
        ASSERT_EQ(v.size(), 4u) << zoom;
        // Corner 1 lies to the right of corner 0 and corner 3 below it, so these differences are
        // the width and height: 8 + 8 pixels at any zoom.
        EXPECT_FLOAT_EQ(v[1].x - v[0].x, 16.0f) << zoom;
        EXPECT_FLOAT_EQ(v[3].y - v[0].y, 16.0f) << zoom;
        // Centred on the rectangle's middle: (300, 200).
        EXPECT_FLOAT_EQ(v[0].x, 292.0f);
        EXPECT_FLOAT_EQ(v[0].y, 192.0f);
        EXPECT_FLOAT_EQ(v[0].z, 0.01f);
        EXPECT_EQ(v[2].u, 1.0f);
    }
    // A world extent follows the zoom instead.
    icon.SetPixelExtent(0, 0, 0, 0);
    icon.SetWorldExtent(-40.0f, 40.0f, -40.0f, 40.0f);
    const auto near = DrawOnce(icon, MapView(1.0f, 1000.0f, 1000.0f), "icon_tex");
    const auto far = DrawOnce(icon, MapView(4.0f, 1000.0f, 1000.0f), "icon_tex");
    ASSERT_EQ(near.size(), 4u);
    ASSERT_EQ(far.size(), 4u);
    EXPECT_FLOAT_EQ(near[1].x - near[0].x, 80.0f);
    // 80 world units at 4 units per pixel make 20 pixels.
    EXPECT_FLOAT_EQ(far[1].x - far[0].x, 20.0f);
}

TEST_F(UIOverlayImageTest, OnATurnedMapAnIconStaysUprightWhileATileTurns) {
    const UIOverlayView view = Turned(MapView(2.0f, 1000.0f, 1000.0f), 0.125f);
    UIOverlayImage icon;
    icon.mTexture = InternName("upright_tex");
    icon.SetPosition({1100.0f, 1000.0f});
    icon.SetPixelExtent(-8.0f, 8.0f, -8.0f, 8.0f);
    const auto v = DrawOnce(icon, view, "upright_tex");
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].y, v[1].y, 1e-3f);
    EXPECT_NEAR(v[1].x - v[0].x, 16.0f, 1e-3f);
    UIOverlayMapTile tile;
    tile.mTexture = InternName("turning_tex");
    tile.mFollowMapTransform = true;
    tile.SetPosition({1100.0f, 1000.0f});
    tile.SetWorldExtent(-16.0f, 16.0f, -16.0f, 16.0f);
    const auto t = DrawOnce(tile, view, "turning_tex");
    ASSERT_EQ(t.size(), 4u);
    // The tile is 32 units or 16 pixels wide at zoom 2. An eighth of a turn puts its top corners
    // about 11 pixels apart in height, well over the limit of 5.
    EXPECT_GT(std::abs(t[0].y - t[1].y), 5.0f);
}

TEST_F(UIOverlayImageTest, AnImageOverTheMapsEdgeIsClippedAndOneBeyondItIsNeitherDrawnNorPicked) {
    // The map clips its drawing to its rectangle through the viewport.
    (void)engine->SetViewport(100, 50, 499, 349);
    // The viewport's right and bottom are inclusive: 100 to 499 is the same 400 pixels that the
    // view spans up to 500.
    const UIOverlayView view = MapView(1.0f, 1000.0f, 1000.0f);
    UIOverlayImage edge;
    edge.mTexture = InternName("edge_tex");
    edge.SetPosition({1195.0f, 1000.0f});  // 5 units inside the right edge
    edge.SetWorldExtent(-20.0f, 20.0f, -20.0f, 20.0f);
    const auto v = DrawOnce(edge, view, "edge_tex");
    // Clipping can change the number of corners, so only a polygon's minimum of 3 is required.
    ASSERT_GE(v.size(), 3u);
    float right = 0.0f;
    for (const ScreenVertex& vertex : v) {
        right = std::max(right, vertex.x);
    }
    EXPECT_LE(right, 500.0f);
    // The image reaches from 475 to 515 before clipping. A right edge beyond its centre at 495
    // shows that it was cut and not dropped.
    EXPECT_GT(right, 495.0f);
    UIOverlayImage beyond;
    beyond.mTexture = InternName("beyond_tex");
    beyond.SetPosition({1300.0f, 1000.0f});
    beyond.SetWorldExtent(-20.0f, 20.0f, -20.0f, 20.0f);
    EXPECT_TRUE(DrawOnce(beyond, view, "beyond_tex").empty());
    float distance = 0.0f;
    // The point is the image's own centre on screen, 300 + 300 = 600. It still misses, because
    // nothing outside the map's rectangle can be picked.
    EXPECT_FALSE(beyond.HitTestPoint(view, {600.0f, 200.0f}, distance));
}

TEST_F(UIOverlayImageTest, ARoundIconIsNotHitInItsSquaresCorners) {
    const UIOverlayView view = MapView(1.0f, 1000.0f, 1000.0f);
    UIOverlayImage icon;
    icon.SetPosition({1000.0f, 1000.0f});
    icon.SetWorldExtent(-10.0f, 10.0f, -10.0f, 10.0f);  // (290, 190) to (310, 210)
    float distance = 0.0f;
    const UIFloatPoint corner{309.0f, 209.0f};
    EXPECT_TRUE(icon.HitTestPoint(view, corner, distance));
    EXPECT_TRUE(icon.HitTestPoint(view, {310.0f, 200.0f}, distance));  // on the edge
    icon.mRoundHitArea = true;
    // The corner is 9 pixels off in both directions, about 12.7 from the centre and outside the
    // radius of 10. The point (307, 207) is about 9.9 away and still hits.
    EXPECT_FALSE(icon.HitTestPoint(view, corner, distance));
    EXPECT_TRUE(icon.HitTestPoint(view, {300.0f, 200.0f}, distance));
    EXPECT_TRUE(icon.HitTestPoint(view, {307.0f, 207.0f}, distance));
    const float rect[4] = {311.0f, 180.0f, 305.0f, 195.0f};  // corners in any order
    // Sorted, the rectangle covers 305 to 311 by 180 to 195. Its corner (305, 195) is about 7.1
    // from the centre, so it meets the round area too.
    EXPECT_TRUE(icon.HitTestRect(view, rect));
}

TEST_F(UIOverlayImageTest, ATileSamplesItsTextureJustInsideTheEdges) {
    UIOverlayMapTile tile;
    tile.mTexture = InternName("tile_tex");
    tile.SetPosition({1000.0f, 1000.0f});
    tile.SetWorldExtent(-50.0f, 50.0f, -50.0f, 50.0f);
    const auto v = DrawOnce(tile, MapView(1.0f, 1000.0f, 1000.0f), "tile_tex");
    ASSERT_EQ(v.size(), 4u);
    // The inset is the same at both ends, 1/514 and 1 - 1/514, whereas the plain image above
    // samples right up to 1.
    EXPECT_FLOAT_EQ(v[0].u, 1.0f / 514.0f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f / 514.0f);
    EXPECT_FLOAT_EQ(v[2].u, 513.0f / 514.0f);
    EXPECT_FLOAT_EQ(v[2].v, 513.0f / 514.0f);
}

TEST_F(UIOverlayImageTest, SpinningHalfATurnASecondForThreeSecondsEndsHalfWay) {
    UIOverlayImage icon;
    icon.SetSpin(0.5f);
    // The fixture starts the clock at 100000, so 3 seconds pass and the icon makes 1.5 turns, of
    // which 0.5 remains.
    At(103000);
    UIOverlayView view = MapView(1.0f, 0.0f, 0.0f);
    icon.ApplyTransform(view);
    EXPECT_FLOAT_EQ(icon.GetRotation(), 0.5f);
}

}  // namespace
