// The clamped overlay image: where each clamp mode draws an anchor outside
// the area, the turn towards the anchor, the clamped extents and the
// ordinary quad of an anchor inside.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "knclient/ui/overlay/UIOverlayClampedImage.h"
#include "support/ObjectTestFixture.h"
#include "ui/UIRef.h"
#include "ui/styles/UIImageStyle.h"

namespace {

// An area of 100 x 100 pixels whose local points are the world's, y down:
// world (x, 100 - y) shows at local (x, y).
UIOverlayView AreaView() {
    UIOverlayView view;
    view.pixelsPerUnit = 1.0f;
    view.screenRect[0] = view.screenRect[1] = 0.0f;
    view.screenRect[2] = view.screenRect[3] = 100.0f;
    // With both centres at 50 and one pixel per unit, local x is 50 + (x - 50) and local y is 50 -
    // (y - 50), which is 100 - y.
    view.screenCenter[0] = view.screenCenter[1] = 50.0f;
    view.worldCenter[0] = view.worldCenter[1] = 50.0f;
    return view;
}

UIFloatPoint Centre(const UIFloatPoint corners[4]) {
    // Corners 0 and 2 are opposite each other, so their midpoint is the centre of a turned quad as
    // well.
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// Each test gets a new fixture, so the public fields it changes on the image do not carry over to
// the next one.
class UIOverlayClampedImageTest : public ::testing::Test {
protected:
    UIOverlayClampedImageTest() {
        // The margin holds the quad's centre, not its edge: in the area of 100 a clamped centre
        // stops at 5 or 95, and the 8 x 8 quad reaches 4 pixels further.
        image.mMargin = 5.0f;
        image.SetPixelExtent(-4.0f, 4.0f, -4.0f, 4.0f);
    }
    // The centre of the drawn quad for a local anchor, unturned.
    UIFloatPoint Drawn(int32_t mode, UIFloatPoint anchor, bool& clamped) {
        image.mClampMode = mode;
        image.mRotate = false;
        // Turns the local anchor back into a world position: local (50, 200) is world (50, -100).
        image.SetPosition({anchor.x, 100.0f - anchor.y});
        UIFloatPoint corners[4];
        (void)image.ComputeClampedQuad(AreaView(), corners, clamped);
        return Centre(corners);
    }

    objtest::ManualClock clock;
    UIOverlayClampedImage image;
};

TEST_F(UIOverlayClampedImageTest, EachModeDrawsAnOutsideAnchorAtTheAreasEdge) {
    // Anchor and drawn are local points, y down. Mode 3 cuts each axis on its own, so (200, 300)
    // lands on (95, 95), where a ray from the centre would meet the edge at (77, 95). Its anchor
    // at y 97 lies inside the area but beyond the margin, and is drawn at 95. Modes 0 and 4 leave
    // an outside anchor where it is.
    struct Case {
        int32_t mode;
        UIFloatPoint anchor;
        bool clamped;
        UIFloatPoint drawn;
    } cases[] = {
        {2, {200, 50}, true, {95, 50}},     {2, {200, 200}, true, {95, 95}},
        {2, {50, 50}, false, {50, 50}},     {2, {-100, 50}, true, {5, 50}},
        {2, {50, -300}, true, {50, 5}},     {1, {50, 200}, true, {50, 95}},
        {1, {60, 60}, false, {60, 60}},     {3, {200, 300}, true, {95, 95}},
        {3, {200, 50}, true, {95, 50}},     {3, {-20, 97}, true, {5, 95}},
        {0, {200, 300}, false, {200, 300}}, {4, {-500, 50}, false, {-500, 50}},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the call does not
        // write it.
        bool clamped = !c.clamped;
        const UIFloatPoint drawn = Drawn(c.mode, c.anchor, clamped);
        EXPECT_EQ(clamped, c.clamped) << c.mode << " " << c.anchor.x << "," << c.anchor.y;
        EXPECT_NEAR(drawn.x, c.drawn.x, 1e-3f) << c.mode << " " << c.anchor.x;
        EXPECT_NEAR(drawn.y, c.drawn.y, 1e-3f) << c.mode << " " << c.anchor.y;
    }
}

TEST_F(UIOverlayClampedImageTest, AClampedImageTurnsTowardsItsAnchorWithItsOffset) {
    const UIFloatPoint anchor{200, 50};
    const UIFloatPoint drawn{95, 50};
    // Rotation is counted in whole turns. Here it is atan2(-105, 0) / 2 pi = -0.25, a quarter
    // turn, and the offset of 0.25 below brings it to 0.
    const float expected = static_cast<float>(
        std::atan2(-(anchor.x - drawn.x), anchor.y - drawn.y) / (2.0 * std::numbers::pi));
    EXPECT_NEAR(image.ClampedRotation(anchor, drawn), expected, 1e-6f);
    image.mRotationOffset = 0.25f;
    EXPECT_NEAR(image.ClampedRotation(anchor, drawn), expected + 0.25f, 1e-6f);

    // A wide quad (20 x 4) turned a quarter about the drawn point stands
    // upright (4 x 20) around it; unturned it stays wide.
    image.mRotationOffset = 0.0f;
    image.mClampMode = UIOverlayClampedImage::kBoxAlongRay;
    image.SetPixelExtent(-10.0f, 10.0f, -2.0f, 2.0f);
    image.SetPosition({anchor.x, 100.0f - anchor.y});
    for (const bool rotate : {true, false}) {
        image.mRotate = rotate;
        UIFloatPoint corners[4];
        bool clamped = false;
        (void)image.ComputeClampedQuad(AreaView(), corners, clamped);
        ASSERT_TRUE(clamped);
        EXPECT_NEAR(Centre(corners).x, 95.0f, 1e-3f);
        EXPECT_NEAR(Centre(corners).y, 50.0f, 1e-3f);
        for (const UIFloatPoint& corner : corners) {
            // Distances are taken without sign, so the check depends neither on the order of the
            // corners nor on which way the quad turned.
            EXPECT_NEAR(std::fabs(corner.x - 95.0f), rotate ? 2.0f : 10.0f, 1e-3f) << rotate;
            EXPECT_NEAR(std::fabs(corner.y - 50.0f), rotate ? 10.0f : 2.0f, 1e-3f) << rotate;
        }
    }
}

TEST_F(UIOverlayClampedImageTest, TheClampedExtentsAndStyleApplyOnlyWhileClamped) {
    // The clamped extents make a 20 x 4 quad, unlike the fixture's 8 x 8, so the measured sides
    // tell which set was used.
    image.mUseClampedExtents = true;
    image.mClampedExtent[UIOverlayImage::kLeft] = -10.0f;
    image.mClampedExtent[UIOverlayImage::kRight] = 10.0f;
    image.mClampedExtent[UIOverlayImage::kBottom] = -2.0f;
    image.mClampedExtent[UIOverlayImage::kTop] = 2.0f;
    const UIRef<UIImageStyle> style = MakeUIRef<UIImageStyle>();
    const UIImageStyle* arrow = style.Get();
    image.mClampedStyle = arrow;
    image.mRotate = false;
    UIFloatPoint corners[4];
    bool clamped = false;

    image.SetPosition({200.0f, 50.0f});
    EXPECT_EQ(image.ComputeClampedQuad(AreaView(), corners, clamped), arrow);
    // In an unturned quad corner 0 to 1 runs right along the width and 1 to 2 runs down along the
    // height.
    EXPECT_NEAR(corners[1].x - corners[0].x, 20.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y - corners[1].y, 4.0f, 1e-3f);

    image.SetPosition({50.0f, 50.0f});
    // Inside the area the call returns null instead of the clamped style, and the width falls back
    // to 8 although mUseClampedExtents is still set.
    EXPECT_EQ(image.ComputeClampedQuad(AreaView(), corners, clamped), nullptr);
    EXPECT_FALSE(clamped);
    EXPECT_NEAR(corners[1].x - corners[0].x, 8.0f, 1e-3f);
    // Picking uses the same quad.
    UIFloatPoint picked[4];
    image.ComputeQuad(AreaView(), picked);
    EXPECT_FLOAT_EQ(picked[0].x, corners[0].x);
}

TEST_F(UIOverlayClampedImageTest, ItsClassIdNamesItAndItIsAnImage) {
    EXPECT_STREQ(image.GetClassId(), "OHI_UIOverlayClampedImage");
    EXPECT_TRUE(image.IsA(UIOverlayClampedImage::kClassId));
    EXPECT_TRUE(image.IsA(UIOverlayImage::kClassId));
    // The fixture sets neither the mode nor the turning, so these are the image's own defaults.
    EXPECT_EQ(image.mClampMode, 2);
    EXPECT_TRUE(image.mRotate);
}

}  // namespace
