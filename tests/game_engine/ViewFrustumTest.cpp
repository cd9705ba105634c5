#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

using test::RenderCoreFixture;

class ViewFrustumTest : public ::testing::Test, public RenderCoreFixture {
protected:
    // A square portal of half-size h at depth z, centred at (x, 0).
    int Portal(float x, float z, float h, int level, int32_t region = 1, int32_t leaf = 2) {
        return core->TestPortal({0, 0, 0}, {x - h, -h, z}, {x - h, h, z}, {x + h, h, z},
                                {x + h, -h, z}, level, 0, region, leaf);
    }
};

TEST_F(ViewFrustumTest, SpheresAroundAndBehindTheEye) {
    core->SetProjection(1.5f, 0.75f, 0.5f, 1000.0f);
    ViewFrustum& f = core->GetFrustum();
    EXPECT_EQ(f.TestSphere({0, 0, 0}, 1.0f), kPartial);
    EXPECT_EQ(f.TestSphere({0, 0, -500}, 1.0f), kHidden);
    EXPECT_EQ(f.TestSphere({0, 0, 50}, 1.0f), kVisible);
}

TEST_F(ViewFrustumTest, PortalLevelsAndWindowLimits) {
    EXPECT_EQ(Portal(0, 10, 1, 64), kHidden);
    EXPECT_EQ(core->GetPortalLevelCount(), 0);
    for (int i = 0; i < 97; ++i) {
        ASSERT_NE(Portal(0, 10, 1, 0), kHidden) << i;
    }
    EXPECT_EQ(core->GetFrustum().WindowCount(0), 96);
    EXPECT_EQ(core->GetPortalLevelCount(), 1);

    // Through a level-0 window: a quad inside it passes, one beside it is hidden.
    EXPECT_NE(Portal(0, 20, 0.5f, 1), kHidden);
    EXPECT_EQ(Portal(30, 20, 0.5f, 1), kHidden);
    EXPECT_EQ(core->GetPortalLevelCount(), 2);

    core->SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);  // a camera change clears the levels
    EXPECT_EQ(core->GetPortalLevelCount(), 0);
}

TEST_F(ViewFrustumTest, SimpleVisibilityRecordsNothing) {
    options.flags = RenderOptions::kSimpleVisibility;
    EXPECT_EQ(Portal(0, 10, 1, 0), kVisible);
    EXPECT_EQ(Portal(0, 10, 1, 3), kVisible);
    EXPECT_EQ(Portal(0, -10, 1, 0), kHidden);
    EXPECT_EQ(core->GetPortalLevelCount(), 0);
}

TEST_F(ViewFrustumTest, OccludersNearTheEyeAreRefused) {
    struct Case {
        float x;
        bool added;
    };
    for (const Case c :
         {Case{0.0f, false}, Case{0.05f, false}, Case{-0.05f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.x);
        core->SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
        // A wall in the plane x = c.x running away from the eye.
        EXPECT_EQ(
            core->AddOccluder({0, 0, 0}, {c.x, -1, 5}, {c.x, 1, 5}, {c.x, 1, 15}, {c.x, -1, 15}),
            c.added);
    }
}

TEST_F(ViewFrustumTest, OccluderHidesAPortalBehindIt) {
    // Wound either way, the occluder faces the eye.
    EXPECT_TRUE(core->AddOccluder({0, 0, 0}, {-5, -5, 5}, {-5, 5, 5}, {5, 5, 5}, {5, -5, 5}));
    EXPECT_EQ(Portal(0, 20, 1, 0), kHidden);
    core->SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
    EXPECT_TRUE(core->AddOccluder({0, 0, 0}, {5, -5, 5}, {5, 5, 5}, {-5, 5, 5}, {-5, -5, 5}));
    EXPECT_EQ(Portal(0, 20, 1, 0), kHidden);
    EXPECT_NE(Portal(0, 3, 1, 0), kHidden);  // in front of it
    EXPECT_EQ(core->GetFrustum().PreviousOccluderCount(), 1);
}

TEST_F(ViewFrustumTest, BoxesThroughWindowsOfTheirLocation) {
    ASSERT_NE(Portal(0, 10, 1, 0, 5, 3), kHidden);
    const uint32_t location = (3u << 10) | 5u;
    ViewFrustum& f = core->GetFrustum();
    EXPECT_EQ(f.TestBoxThroughWindows({-0.1f, -0.1f, 20}, {0.1f, 0.1f, 21}, location, 0), kVisible);
    EXPECT_EQ(f.TestBoxThroughWindows({20, 20, 20}, {21, 21, 21}, location, 0), kHidden);
    EXPECT_EQ(f.TestBoxThroughWindows({-0.1f, -0.1f, 20}, {0.1f, 0.1f, 21}, 99, 98), kNoWindow);
}

TEST_F(ViewFrustumTest, EveryEarlierLevelMustLetAPortalThrough) {
    ASSERT_EQ(Portal(5, 10, 1, 1), kVisible);  // no level 0 yet: the view decides
    EXPECT_EQ(Portal(10, 20, 0.5f, 2), kVisible);
    // A level-0 window elsewhere: the same quad, inside its level-1 window,
    // is now outside every window of level 0.
    ASSERT_EQ(Portal(-5, 10, 1, 0), kVisible);
    EXPECT_EQ(Portal(10, 20, 0.5f, 2), kHidden);
    EXPECT_EQ(core->GetPortalLevelCount(), 3);
}

TEST_F(ViewFrustumTest, WindowsIntoRegion38ClassifyBoxesInverted) {
    ASSERT_NE(Portal(0, 10, 1, 0, ViewFrustum::kInvertedRegion, 3), kHidden);
    const uint32_t location = (3u << 10) | uint32_t(ViewFrustum::kInvertedRegion);
    ViewFrustum& f = core->GetFrustum();
    struct Case {
        Vector3d min, max;
        int result;
    };
    for (const Case& c : {Case{{-0.1f, -0.1f, 20}, {0.1f, 0.1f, 21}, kHidden},
                          Case{{20, 20, 20}, {21, 21, 21}, kVisible},
                          Case{{-0.1f, -0.1f, 20}, {5, 0.1f, 21}, kPartial}}) {
        EXPECT_EQ(f.TestBoxThroughWindows(c.min, c.max, 0, location), c.result);
    }
}

}  // namespace
}  // namespace engine3d
