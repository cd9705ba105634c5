#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "knclient/ui/overlay/UIOverlayBox.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "ui/styles/UITextStyle.h"

namespace {

class UIOverlayTextBoxTest : public overlaytest::OverlayEngineTest {};

TEST_F(UIOverlayTextBoxTest, AVerticallyClampedTextStaysInTheMapWhileFollowingItAcross) {
    UIRef<UITextStyle> style = MakeUIRef<UITextStyle>();
    UIOverlayText label;
    label.mTextStyle = style.Get();
    label.mText = u"Gate";
    label.mClampMode = UIOverlayText::kClampVertical;
    label.mClampMargin = 34.0f;
    label.SetPosition({1000.0f, 1000.0f});
    label.SetPixelExtent(-20.0f, 20.0f, -10.0f, 10.0f);
    // The map scrolled so the label lies far above, then far below, then
    // beside its rectangle (400 x 300).
    const struct {
        float cx, cy;
        float top;
    } cases[] = {{1000.0f, 500.0f, 34.0f},
                 {1000.0f, 1600.0f, 300.0f - 34.0f - 20.0f},
                 {800.0f, 1000.0f, 140.0f}};
    for (const auto& c : cases) {
        const UIOverlayView view = MapView(1.0f, c.cx, c.cy);
        UIOverlayView copy = view;
        label.ApplyTransform(copy);
        label.Render(canvas, copy);
        const float* r = label.GetLastTextRect();
        EXPECT_FLOAT_EQ(r[1], c.top) << c.cx << " " << c.cy;
        EXPECT_FLOAT_EQ(r[3] - r[1], 20.0f);
        // Across, it follows the map: 200 + (1000 - cx) - 20.
        EXPECT_FLOAT_EQ(r[0], 180.0f + (1000.0f - c.cx));
    }
}

TEST_F(UIOverlayTextBoxTest, DrawingTwiceLaysOutOnce) {
    UIRef<UITextStyle> style = MakeUIRef<UITextStyle>();
    UIOverlayText label;
    label.mTextStyle = style.Get();
    label.mText = u"Tarsen";
    label.SetPosition({1000.0f, 1000.0f});
    label.SetPixelExtent(-30.0f, 30.0f, -8.0f, 8.0f);
    const UIOverlayView view = MapView(1.0f, 1000.0f, 1000.0f);
    label.Render(canvas, view);
    const int32_t after = label.GetLayoutCount();
    label.Render(canvas, view);
    EXPECT_EQ(label.GetLayoutCount(), after);
    label.mText = u"Tarsen Amp";
    label.Render(canvas, view);
    EXPECT_EQ(label.GetLayoutCount(), after + 1);
    // The drawn text is escaped: an outside text never reads as a tag.
    label.mText = u"\\#FF0000x";
    EXPECT_EQ(label.ShownText(), u"\\\\#FF0000x");
    label.mReadTags = true;
    EXPECT_EQ(label.ShownText(), u"\\#FF0000x");
}

TEST_F(UIOverlayTextBoxTest, ABorderOfThreeHalfInsideReachesOneAndAHalfEachWay) {
    const float rect[4] = {10.0f, 10.0f, 50.0f, 30.0f};
    const auto slices = UIOverlayBox::ComputeSlices(rect, UIOverlayBox::kCentred, 3.0f);
    const auto& topLeft = slices[0];
    EXPECT_FLOAT_EQ(topLeft.corners[0].x, 8.5f);
    EXPECT_FLOAT_EQ(topLeft.corners[0].y, 8.5f);
    EXPECT_FLOAT_EQ(topLeft.corners[2].x, 11.5f);
    EXPECT_FLOAT_EQ(topLeft.corners[2].y, 11.5f);
    // Outer at the outside, inner at the inside; the top-right slice starts
    // at its second vertex.
    EXPECT_TRUE(topLeft.outer[0]);
    EXPECT_FALSE(topLeft.outer[2]);
    EXPECT_FLOAT_EQ(slices[2].corners[0].x, 51.5f);
    EXPECT_FLOAT_EQ(slices[2].corners[0].y, 8.5f);
    EXPECT_FALSE(slices[2].outer[2]);  // its inner corner, on the diagonal
    EXPECT_TRUE(slices[2].outer[3]);
    // Corners in the other order give the same frame.
    const float swapped[4] = {50.0f, 30.0f, 10.0f, 10.0f};
    const auto again = UIOverlayBox::ComputeSlices(swapped, UIOverlayBox::kCentred, 3.0f);
    for (size_t s = 0; s < slices.size(); ++s) {
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(again[s].corners[v], slices[s].corners[v]);
        }
    }
    // Wider than half the box: the inner edges meet in the middle.
    const auto wide = UIOverlayBox::ComputeSlices(rect, UIOverlayBox::kInside, 15.0f);
    EXPECT_FLOAT_EQ(wide[0].corners[2].y, 20.0f);
    EXPECT_FLOAT_EQ(wide[0].corners[2].x, 25.0f);
}

TEST_F(UIOverlayTextBoxTest, ABoxFrameIsEightSlicesOfItsBorderMaterial) {
    UIOverlayBox box;
    box.mBorderMaterial = Thunk().LocateMaterial(InternName("frame_tex"));
    box.mBorderWidth = 4.0f;
    box.mOuterColor = 0xFF0000FFu;
    box.mInnerColor = 0x800000FFu;
    box.mCorner0 = {950.0f, 1050.0f};
    box.mCorner1 = {1050.0f, 950.0f};
    canvas.GetState().color = UIColor(255, 255, 255, 255);
    Thunk().FlushRenderQueues();
    box.Render(canvas, MapView(1.0f, 1000.0f, 1000.0f));
    const auto v = Vertices("frame_tex");
    ASSERT_EQ(v.size(), 32u);
    // The top-left slice: outer colour at its outer corner, inner at the
    // inner one.
    EXPECT_EQ(v[0].colour, 0xFF0000FFu);
    EXPECT_EQ(v[2].colour, 0x800000FFu);
    EXPECT_FLOAT_EQ(v[0].x, 250.0f);
    EXPECT_FLOAT_EQ(v[2].x, 254.0f);
}

}  // namespace
