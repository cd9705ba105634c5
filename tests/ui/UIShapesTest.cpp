/*
 * Renders rectangles, ellipses and polylines straight into a recording canvas and checks which
 * calls they make. Thin shapes come out as lines or polylines, thicker ones as quads. The canvas
 * keeps adding to its lists, so each rendering gets a new one. The last test counts object
 * lifetimes instead of drawing.
 */
#include <gtest/gtest.h>

#include "ui/styles/UIImageStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIEllipse.h"
#include "ui/widgets/UIPolyLine.h"
#include "ui/widgets/UIRectangle.h"

namespace {

using namespace uitest;

using UIShapesTest = UITest;

TEST_F(UIShapesTest, ARectangleOnePixelWideIsAVerticalLineOfTheFullHeight) {
    UIRef<UIRectangle> rectangle = MakeUIRef<UIRectangle>();
    EXPECT_EQ(rectangle->GetSize(), UIPoint(20, 20));
    rectangle->SetSize(UIPoint(1, 30));
    RecordingCanvas canvas;
    rectangle->Render(canvas);
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0].x1, 0.0f);
    // Runs to the full 30, while the outline of a wider rectangle ends at its size less one.
    EXPECT_EQ(canvas.lines[0].y1, 30.0f);
}

TEST_F(UIShapesTest, ThinSidesAreOneOutlineAndThickSidesBands) {
    UIRef<UIRectangle> rectangle = MakeUIRef<UIRectangle>();
    rectangle->SetSize(UIPoint(10, 8));
    RecordingCanvas thin;
    rectangle->Render(thin);
    ASSERT_EQ(thin.polylines.size(), 1u);
    // Four corners and the first one again to close the outline. The far corner is (10 - 1, 8 -
    // 1).
    EXPECT_EQ(thin.polylines[0].size(), 5u);
    EXPECT_EQ(thin.polylines[0][2], UIFloatPoint(9.0f, 7.0f));

    ASSERT_TRUE(rectangle->SetProperty("ThicknessLeft", u"3"));
    RecordingCanvas thick;
    rectangle->Render(thick);
    // Only the left side becomes a band, 3 wide; the other three stay thin and are now drawn one
    // by one.
    EXPECT_EQ(thick.lines.size(), 3u);
    ASSERT_EQ(thick.quads.size(), 1u);
    EXPECT_EQ(thick.quads[0].corners[2], UIFloatPoint(3.0f, 7.0f));
}

TEST_F(UIShapesTest, ThicknessReadsBackOnlyWhenTheSidesAgree) {
    UIRef<UIRectangle> rectangle = MakeUIRef<UIRectangle>();
    std::u16string out;
    ASSERT_TRUE(rectangle->SetProperty("Thickness", u"2"));
    EXPECT_TRUE(rectangle->GetProperty("Thickness", out));
    ASSERT_TRUE(rectangle->SetProperty("ThicknessLeft", u"4"));
    // Thickness stands for all four sides, so with sides of 2 and 4 there is no single value to
    // give and the read fails.
    EXPECT_FALSE(rectangle->GetProperty("Thickness", out));
    EXPECT_TRUE(rectangle->GetProperty("ThicknessLeft", out));
}

TEST_F(UIShapesTest, AnEllipseWhoseArcIsEmptyDrawsNothing) {
    UIRef<UIEllipse> ellipse = MakeUIRef<UIEllipse>();
    ellipse->SetSize(UIPoint(40, 20));
    // Zero thickness would draw a polyline and 5 would draw quads, so both ways have to notice the
    // empty arc.
    for (const char16_t* thickness : {u"0", u"5"}) {
        ASSERT_TRUE(ellipse->SetProperty("Thickness", thickness));
        ASSERT_TRUE(ellipse->SetProperty("ArcBegin", u"0.5"));
        ASSERT_TRUE(ellipse->SetProperty("ArcEnd", u"0.5"));
        RecordingCanvas canvas;
        ellipse->Render(canvas);
        EXPECT_TRUE(canvas.polylines.empty());
        EXPECT_TRUE(canvas.quads.empty());
    }
}

TEST_F(UIShapesTest, AHalfArcRunsFromTheBottomOverTheLeftToTheTop) {
    UIRef<UIEllipse> ellipse = MakeUIRef<UIEllipse>();
    ellipse->SetSize(UIPoint(40, 20));
    // Arc positions are fractions of a full turn: 0.25 is the bottom, 0.5 the left and 0.75 the
    // top. In a 40 x 20 box the centre is (20, 10), so the arc goes from (20, 20) to (20, 0).
    ASSERT_TRUE(ellipse->SetProperty("ArcBegin", u"0.25"));
    ASSERT_TRUE(ellipse->SetProperty("ArcEnd", u"0.75"));
    RecordingCanvas canvas;
    ellipse->Render(canvas);
    ASSERT_EQ(canvas.polylines.size(), 1u);
    const std::vector<UIFloatPoint>& points = canvas.polylines[0];
    EXPECT_NEAR(points.front().x, 20.0f, 0.01f);
    EXPECT_NEAR(points.front().y, 20.0f, 0.01f);
    EXPECT_NEAR(points.back().x, 20.0f, 0.01f);
    EXPECT_NEAR(points.back().y, 0.0f, 0.01f);
    for (const UIFloatPoint& p : points) {
        // The end points would be the same for the other half; only this shows that the arc goes
        // over the left.
        EXPECT_LE(p.x, 20.01f);
    }
}

TEST_F(UIShapesTest, SetColorAlsoRecoloursTheInnerEdge) {
    UIRef<UIEllipse> ellipse = MakeUIRef<UIEllipse>();
    ellipse->SetSize(UIPoint(20, 20));
    ASSERT_TRUE(ellipse->SetProperty("Thickness", u"4"));
    ellipse->SetColor(UIColor(10, 20, 30, 255));
    EXPECT_EQ(ellipse->GetInnerRadiusColor(), UIColor(10, 20, 30, 255));
    RecordingCanvas canvas;
    ellipse->Render(canvas);
    ASSERT_FALSE(canvas.quadColors.empty());
    EXPECT_EQ(canvas.quadColors[0][0].r, 10);
    EXPECT_EQ(canvas.quadColors[0][1].r, 10);
    // Text that is no colour is refused.
    EXPECT_FALSE(ellipse->SetProperty("InnerRadiusColor", u"zz"));
}

TEST_F(UIShapesTest, APolylineNeedsTwoPointsAndSkipsEmptySegments) {
    UIRef<UIPolyLine> line = MakeUIRef<UIPolyLine>();
    line->SetSize(UIPoint(100, 50));
    line->AddPoint(UIFloatPoint(0.0f, 0.0f));
    RecordingCanvas one;
    line->Render(one);
    EXPECT_TRUE(one.polylines.empty());

    line->AddPoint(UIFloatPoint(0.0f, 0.0f));
    // Points are fractions of the widget's size, so (1, 1) lands at (100, 50).
    line->AddPoint(UIFloatPoint(1.0f, 1.0f));
    RecordingCanvas thin;
    line->Render(thin);
    ASSERT_EQ(thin.polylines.size(), 1u);
    EXPECT_EQ(thin.polylines[0].back(), UIFloatPoint(100.0f, 50.0f));

    ASSERT_TRUE(line->SetProperty("Thickness", u"4"));
    RecordingCanvas band;
    line->Render(band);
    // Three points make two segments, but the first two points are equal, so only one band is
    // left.
    EXPECT_EQ(band.quads.size(), 1u);
}

// Counts its own making and destruction in a Lifetimes it doesn't own, which must outlive it.
class CountedImageStyle : public UIImageStyle {
public:
    explicit CountedImageStyle(Lifetimes* lifetimes) : mLifetimes(lifetimes) { ++lifetimes->made; }
    ~CountedImageStyle() override { ++mLifetimes->destroyed; }

private:
    Lifetimes* mLifetimes;
};

TEST_F(UIShapesTest, APolylineKeepsItsStyleAlive) {
    UIRef<UIPolyLine> line = MakeUIRef<UIPolyLine>();
    Lifetimes lifetimes;
    {
        UIRef<CountedImageStyle> style = MakeUIRef<CountedImageStyle>(&lifetimes);
        line->SetStyle(style.Get());
    }
    // The local reference is gone, so the one still alive is held by the line.
    EXPECT_EQ(lifetimes.Alive(), 1);
    // The counter is declared after the line and is destroyed first, so the style has to be
    // released here, while its destructor can still count.
    line->SetStyle(nullptr);
    EXPECT_EQ(lifetimes.Alive(), 0);
}

}  // namespace
