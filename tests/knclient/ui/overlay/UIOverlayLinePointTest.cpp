/*
 * Checks erasing, simplifying, walking and drawing of overlay lines. A line is no object of its
 * own: its points are children of a layer, and mLineStart on a point separates one line from the
 * next. Tests build strokes with Add, run a static edit such as EraseInCircle or SimplifyLines on
 * the layer, and read the outcome back with Lines. The drawing test instead counts the vertices
 * and thin lines that come out.
 */
#include "knclient/ui/overlay/UIOverlayLinePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "OverlayTestSupport.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"

namespace {

class UIOverlayLinePointTest : public overlaytest::OverlayEngineTest {
protected:
    // A point appended to the newest line (or starting one).
    UIOverlayLinePoint* Add(float x, float y, bool start = false) {
        auto* p = new UIOverlayLinePoint(&layer, true);
        p->mPosition = {x, y};
        p->mLineStart = start;
        return p;
    }
    // Every line as its points' positions, in line order.
    std::vector<std::vector<UIFloatPoint>> Lines() {
        std::vector<std::vector<UIFloatPoint>> lines;
        // Hidden points are missing from the result, since both walks skip them, and a null first
        // point gives an empty vector.
        for (UIOverlayLinePoint* first = UIOverlayLinePoint::GetFirstLinePoint(&layer);
             first != nullptr; first = first->GetFirstOfNextLine()) {
            lines.emplace_back();
            for (UIOverlayLinePoint* p = first; p != nullptr; p = p->GetNextInLine()) {
                lines.back().push_back(p->mPosition);
            }
        }
        return lines;
    }

    UIOverlayLayer layer;
};

TEST_F(UIOverlayLinePointTest, ErasingTheMiddleOfASegmentEndsBothPartsOnTheCircle) {
    Add(0.0f, 0.0f);
    Add(100.0f, 30.0f);
    const UIFloatPoint centre{48.0f, 17.0f};
    const float radius = 10.0f;
    ASSERT_TRUE(UIOverlayLinePoint::EraseInCircle(&layer, centre, radius, nullptr));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 2u);
    ASSERT_EQ(lines[1].size(), 2u);
    // The crossings of x = 100t, y = 30t with the circle.
    const double dx = 100.0, dy = 30.0;
    const double fx = -centre.x, fy = -centre.y;
    // Here a = 10900, b = -10620 and c = 2493, so t0 is about 0.394 and t1 about 0.580: the first
    // part ends near (39.4, 11.8) and the second starts near (58.0, 17.4).
    const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy);
    const double c = fx * fx + fy * fy - radius * radius;
    const double t0 = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
    const double t1 = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    EXPECT_NEAR(lines[0][1].x, t0 * dx, 1e-3);
    EXPECT_NEAR(lines[0][1].y, t0 * dy, 1e-3);
    EXPECT_NEAR(lines[1][0].x, t1 * dx, 1e-3);
    EXPECT_NEAR(lines[1][0].y, t1 * dy, 1e-3);
    EXPECT_EQ(lines[1][1].x, 100.0f);
}

TEST_F(UIOverlayLinePointTest, ErasingAPointInsideHandsTheLineStartOnAndUsesThePool) {
    UIOverlayLayer pool;
    pool.SetVisible(false);
    Add(0.0f, 0.0f);
    Add(50.0f, 0.0f);
    Add(100.0f, 0.0f);
    Add(150.0f, 0.0f);
    ASSERT_TRUE(UIOverlayLinePoint::EraseInCircle(&layer, {0.0f, 0.0f}, 10.0f, &pool));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Still four points: the start at x = 0 is gone, but a new one stands where the circle cuts
    // the first segment, giving 10, 50, 100 and 150.
    ASSERT_EQ(lines[0].size(), 4u);
    EXPECT_NEAR(lines[0][0].x, 10.0f, 1e-4f);
    EXPECT_EQ(pool.GetChildCount(), 1);  // the erased start waits for reuse
    // A point taken from the pool leaves the pool's children and keeps its old position, and the
    // caller owns it, hence the unique_ptr.
    std::unique_ptr<UIOverlayLinePoint> reused(UIOverlayLinePoint::TakeFromPool(&pool));
    EXPECT_EQ(reused->mPosition.x, 0.0f);
    EXPECT_EQ(pool.GetChildCount(), 0);
}

TEST_F(UIOverlayLinePointTest, SimplifyingTenCollinearPointsToTwoKeepsTheEnds) {
    for (int i = 0; i < 10; ++i) {
        Add(static_cast<float>(i) * 10.0f, static_cast<float>(i) * 5.0f);
    }
    ASSERT_TRUE(UIOverlayLinePoint::SimplifyLines(&layer, 2, nullptr));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0].x, 0.0f);
    EXPECT_EQ(lines[0][1].x, 90.0f);
    EXPECT_FALSE(UIOverlayLinePoint::SimplifyLines(&layer, 0, nullptr));
}

TEST_F(UIOverlayLinePointTest, DuplicatesAndSinglePointLinesGoInEitherEdit) {
    Add(0.0f, 0.0f);
    Add(0.0f, 0.0f);
    Add(20.0f, 0.0f);
    Add(500.0f, 500.0f, true);  // a line of one point
    // The limit of 100 is far above the four points, so the repeated (0, 0) and the lone point go
    // for what they are, not to meet the limit.
    ASSERT_TRUE(UIOverlayLinePoint::SimplifyLines(&layer, 100, nullptr));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 2u);
}

TEST_F(UIOverlayLinePointTest, AHiddenPointIsSkippedByEveryNavigation) {
    UIOverlayLinePoint* a = Add(0.0f, 0.0f);
    UIOverlayLinePoint* hidden = Add(10.0f, 0.0f);
    UIOverlayLinePoint* b = Add(20.0f, 0.0f);
    UIOverlayLinePoint* c = Add(30.0f, 0.0f, true);
    hidden->SetVisible(false);
    EXPECT_EQ(a->GetNextInLine(), b);
    EXPECT_EQ(b->GetPrevInLine(), a);
    EXPECT_EQ(a->GetLastOfLine(), b);
    EXPECT_EQ(b->GetFirstOfLine(), a);
    EXPECT_EQ(a->GetFirstOfNextLine(), c);
    // A hidden point belongs to no line while hidden, so asking it yields null rather than a.
    EXPECT_EQ(hidden->GetFirstOfLine(), nullptr);
    EXPECT_EQ(UIOverlayLinePoint::GetFirstLinePoint(&layer), a);
    // Deleting a line start keeps the rest of its line a line.
    delete a;
    // The start passes over the hidden point to b, and c, a start itself, still ends b's line.
    EXPECT_TRUE(b->IsLineStart());
    EXPECT_EQ(b->GetNextInLine(), nullptr);
}

TEST_F(UIOverlayLinePointTest, AStrokeDrawsASegmentPerDistinctPointAndAThinLineWhenZoomedOut) {
    const engine3d::E3DHandle material = Thunk().LocateMaterial(InternName("stroke_tex"));
    for (float x : {1000.0f, 1000.0f, 1040.0f}) {
        UIOverlayLinePoint* p = Add(x, 1000.0f);
        p->mMaterial = material;
        p->mPixelWidth = 0.0f;
        p->mMinWidth = 0.0f;
        // With the other two widths at zero the stroke is 8 world units wide: 8 pixels at zoom 1,
        // half a pixel at zoom 16.
        p->mWorldWidth = 8.0f;
    }
    canvas.GetState().color = UIColor(255, 255, 255, 255);
    // The queues are flushed before each draw so that Vertices counts that draw alone.
    Thunk().FlushRenderQueues();
    layer.Draw(canvas, MapView(1.0f, 1000.0f, 1000.0f));
    // One segment and two pointed end caps of two quads each.
    EXPECT_EQ(Vertices("stroke_tex").size(), 4u * 5u);
    EXPECT_TRUE(canvas.lines.empty());
    Thunk().FlushRenderQueues();
    // At 16 units a pixel the stroke is half a pixel: one thin line.
    layer.Draw(canvas, MapView(16.0f, 1000.0f, 1000.0f));
    EXPECT_TRUE(Vertices("stroke_tex").empty());
    EXPECT_EQ(canvas.lines.size(), 1u);
}

}  // namespace
