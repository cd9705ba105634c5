/*
 * Checks how a canvas anchored to a world point projects it, scales with its distance and queues
 * quads for drawing. Results are read back from the screen pipeline's vertex list for the
 * "ui_null" material, where the bars land. A test that draws sets a world position first, because
 * that projection decides the screen position, the scale and whether anything is drawn at all.
 * Vertex counts taken before a draw mark where its output begins.
 */
#include "knclient/hud/radar/WorldCanvas.h"

#include <gtest/gtest.h>

#include "game_engine/Engine3d.h"
#include "game_engine/FacadeFixture.h"
#include "game_engine/MyThunk.h"
#include "ui/UIRef.h"

namespace {

// The canvas over a whole engine on the recording device: camera at the
// origin looking down +z, 1024 x 768.
class WorldCanvasTest : public engine3d::test::FacadeFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first: the canvas is built on the engine it provides.
        FacadeFixture::SetUp();
        canvas = MakeUIRef<WorldCanvas>(FacadeFixture::engine.get());
    }
    engine3d::TriList& UIList() {
        return FacadeFixture::engine->GetScreenPipeline().ListOf(
            *FacadeFixture::engine->GetMaterialFactory().LocateMaterial(InternName("ui_null")));
    }
    // The colours of the quads queued since `from` vertices, one per quad.
    std::vector<uint32_t> QuadColours(int32_t from) {
        std::vector<uint32_t> colours;
        engine3d::TriList& list = UIList();
        // A quad is four consecutive vertices and its first one supplies the colour. From 8 with
        // 16 vertices in the list, this reads vertices 8 and 12; an incomplete group at the end is
        // left out.
        for (int32_t i = from; i + 3 < list.GetVertexCount(); i += 4) {
            colours.push_back(list.GetVertices()[i].colour);
        }
        return colours;
    }
    UIRef<WorldCanvas> canvas;
};

// The lift in pixels equals the depth until it reaches 15: a point at depth 10 rises by 10, one at
// depth 40 by 15. The engine's own projection of the same point is the reference, and lifting
// subtracts because screen y grows downwards.
TEST_F(WorldCanvasTest, PointsAreLiftedByTheirDepthUpTo15Pixels) {
    const struct {
        float depth;
        float lift;
    } cases[] = {{4.0f, 4.0f}, {10.0f, 10.0f}, {15.0f, 15.0f}, {40.0f, 15.0f}};
    for (const auto& c : cases) {
        engine3d::ScreenPoint plain;
        bool onScreen = false;
        const Vector3d point(0.0f, 0.0f, c.depth);
        const float rhw =
            FacadeFixture::engine->GetThunk()->FastWorldToScreen(point, plain, onScreen);
        ASSERT_TRUE(onScreen) << c.depth;
        canvas->SetWorldPosition(point, 0.0f);
        ASSERT_TRUE(canvas->IsOnScreen());
        EXPECT_NEAR(canvas->GetScreenY(), plain.y - c.lift, 1e-3f) << c.depth;
        EXPECT_FLOAT_EQ(canvas->GetRhw(), rhw);
        EXPECT_NEAR(rhw, 1.0f / c.depth, 1e-4f);
    }
    // The height offset is added before projecting.
    canvas->SetWorldPosition(Vector3d(0.0f, 0.0f, 4.0f), 36.0f);
    // The offset goes onto z, which is also the viewing direction of this camera, so depth 4 plus
    // 36 becomes 40 and rhw 1/40.
    EXPECT_NEAR(canvas->GetRhw(), 1.0f / 40.0f, 1e-5f);
}

// The scale is 3 divided by the distance, with 0.5 as its floor: 1.5 units give 2, 6 give 0.5, and
// 12 would give 0.25 but are held at 0.5.
TEST_F(WorldCanvasTest, ScaleIsFullAtThreeUnitsAndNeverBelowHalf) {
    const struct {
        float distance;
        float scale;
    } cases[] = {{1.5f, 2.0f}, {3.0f, 1.0f}, {6.0f, 0.5f}, {12.0f, 0.5f}, {300.0f, 0.5f}};
    for (const auto& c : cases) {
        canvas->SetWorldPosition(Vector3d(0.0f, 0.0f, c.distance), 0.0f);
        ASSERT_TRUE(canvas->IsOnScreen()) << c.distance;
        EXPECT_FLOAT_EQ(canvas->GetScale(), c.scale) << c.distance;
    }
}

TEST_F(WorldCanvasTest, OffScreenPointsDrawNothingUntilProjectedAgain) {
    const int32_t before = UIList().GetVertexCount();
    const UIFloatPoint corners[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    const UIFloatPoint uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Two ways to be off screen: behind the camera, and in front of it but far to the side.
    for (const Vector3d& away : {Vector3d(0.0f, 0.0f, -5.0f), Vector3d(500.0f, 0.0f, 5.0f)}) {
        // Starting each round on screen proves that the second call clears the state, not that it
        // was never set.
        canvas->SetWorldPosition(Vector3d(0.0f, 0.0f, 5.0f), 0.0f);
        ASSERT_TRUE(canvas->IsOnScreen());
        canvas->SetWorldPosition(away, 0.0f);
        EXPECT_FALSE(canvas->IsOnScreen());
        // DrawQuad reports the refusal itself; for the calls after it, the unchanged vertex count
        // is the evidence.
        EXPECT_FALSE(canvas->DrawQuad(nullptr, corners, uv));
        canvas->DrawBars(0.5f, UIColor(255, 0, 0, 255), true, 0.5f);
        canvas->DrawIconBeside(10.0f, engine3d::E3DHandle{});
        canvas->FillRect(UIColor(1, 2, 3, 255), UIRect{0, 0, 5, 5});
        EXPECT_EQ(UIList().GetVertexCount(), before);
    }
    canvas->SetWorldPosition(Vector3d(0.0f, 0.0f, 6.0f), 0.0f);
    canvas->DrawBars(1.0f, UIColor(255, 0, 0, 255), false, 0.0f);
    // A full single bar is one quad, hence four vertices.
    EXPECT_EQ(UIList().GetVertexCount(), before + 4);
}

TEST_F(WorldCanvasTest, BarsSplitAtTheirFractionsInColourAndBlack) {
    canvas->SetWorldPosition(Vector3d(0.0f, 0.0f, 6.0f), 0.0f);  // scale 0.5
    const UIColor red(200, 10, 20, 255);
    canvas->SetSecondBarColor(UIColor(46, 76, 230, 255));
    // Fraction 0 gives one black quad, 1 one coloured quad, and 0.25 a coloured one followed by a
    // black one. Fractions are held to 0..1, so 2 draws a full second bar, while -1 and NAN count
    // as empty. Opacity goes into the top byte: 0.5 turns 0xFF into 0x80, and 200, 10, 20 fill the
    // rest as C80A14.
    const struct {
        float opacity;
        float first;
        bool second;
        float secondFraction;
        std::vector<uint32_t> quads;
    } cases[] = {
        {1.0f, 0.0f, false, 0.0f, {0xFF000000u}},
        {1.0f, 1.0f, false, 0.0f, {0xFFC80A14u}},
        {0.5f, 1.0f, false, 0.0f, {0x80C80A14u}},
        {1.0f, 0.25f, true, 2.0f, {0xFFC80A14u, 0xFF000000u, 0xFF2E4CE6u}},
        {1.0f, NAN, true, -1.0f, {0xFF000000u, 0xFF000000u}},
    };
    for (const auto& c : cases) {
        const int32_t before = UIList().GetVertexCount();
        // The saved state keeps a round's opacity from carrying over into later draws.
        canvas->PushState();
        canvas->SetOpacity(c.opacity);
        canvas->DrawBars(c.first, red, c.second, c.secondFraction);
        canvas->PopState();
        EXPECT_EQ(QuadColours(before), c.quads) << c.first;
    }
    // A quarter-full bar: 100 units wide at scale 0.5, split 12.5 px from
    // its left edge, centred on the point.
    const int32_t before = UIList().GetVertexCount();
    canvas->DrawBars(0.25f, red, false, 0.0f);
    const engine3d::ScreenVertex* v = UIList().GetVertices() + before;
    float left = 1e9f;
    float right = -1e9f;
    // Eight vertices are the two quads of the split bar, 12.5 pixels coloured and 37.5 black, so
    // their outer edges lie 50 apart.
    for (int i = 0; i < 8; ++i) {
        left = std::min(left, v[i].x);
        right = std::max(right, v[i].x);
    }
    EXPECT_NEAR(right - left, 50.0f, 1e-3f);
    EXPECT_NEAR((left + right) / 2, canvas->GetScreenX(), 1e-3f);
}

// Flush must neither add to or empty the queued vertices nor leave a line in the log.
TEST_F(WorldCanvasTest, FlushDrawsNothingByItself) {
    canvas->SetWorldPosition(Vector3d(0.0f, 0.0f, 6.0f), 0.0f);
    canvas->DrawBars(0.5f, UIColor(255, 0, 0, 255), false, 0.0f);
    const int32_t queued = UIList().GetVertexCount();
    const size_t lines = LogLines().size();
    canvas->Flush();
    EXPECT_EQ(UIList().GetVertexCount(), queued);
    EXPECT_EQ(LogLines().size(), lines);
}

TEST_F(WorldCanvasTest, NearTheCentreMeansWithinFivePercent) {
    // Even straight ahead the point sits 10 pixels above the middle because of its depth lift.
    // That is about 1.3 percent of the 768-pixel height, so it still counts as near.
    canvas->SetWorldPosition(Vector3d(0.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_TRUE(canvas->IsNearScreenCentre());
    canvas->SetWorldPosition(Vector3d(5.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_FALSE(canvas->IsNearScreenCentre());
}

}  // namespace
