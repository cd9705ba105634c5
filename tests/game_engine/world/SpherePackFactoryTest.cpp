#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "game_engine/E3D_FileServices.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/SpherePackFactory.h"

using namespace engine3d;

namespace {

// A camera at the origin that sees everything with x below a wall.
struct WallView : SphereVisibilityTest {
    // Far beyond the pack at x 10, so it starts in view; a test lowers the wall to push it out.
    float wall = 1000.0f;
    Vector3d CameraPosition() const override { return {0, 0, 0}; }
    int Test(const Vector3d& centre, float, float, int32_t, int32_t) const override {
        // 1 means in view and 3 out of view, the same codes that GetVisibilityChange later hands
        // back in its records.
        return centre.x < wall ? 1 : 3;
    }
};

// Keeps the guids in the order they were met, so that one comparison checks order, omissions and
// repeats together.
struct Walker : E3D_SpherePackCallback {
    std::vector<int32_t> guids;
    void OnCandidate(const Vector3d&, const Vector3d&, float, const Vector3d&,
                     SpherePack& pack) override {
        guids.push_back(pack.guid);
    }
};

struct CountingLocations : LocationSource {
    // 14 is the code that a membership reads as outside; a test swaps in an interior code later.
    int32_t code = 14;
    int32_t calls = 0;
    int32_t GetLocationId(const Vector3d&) override {
        ++calls;
        return code;
    }
};

class SpherePackFactoryTest : public ::testing::Test {
protected:
    // The counter for generated guids is static and outlives a factory, so without this reset the
    // first guid would depend on which tests ran earlier.
    void SetUp() override { SpherePackFactory::ResetGeneratedGuids(); }
    RangeSearchManager search;
    // Holds the address of search, which is declared first so that it is built before the factory
    // and destroyed after it.
    SpherePackFactory factory{{nullptr, &search, nullptr}};
};

TEST_F(SpherePackFactoryTest, GeneratedGuidsCountDownAndStaticTypesAreNotFiled) {
    // A guid of 0 asks the factory to make one up; generated guids are negative and count down
    // from -1.
    SpherePack* a = factory.CreateSpherePack({10, 10, 0}, 1, nullptr, 0, "tank");
    SpherePack* b = factory.CreateSpherePack({20, 10, 0}, 1, nullptr, 0, nullptr);
    EXPECT_EQ(a->guid, -1);
    EXPECT_EQ(b->guid, -2);
    EXPECT_EQ(b->typeName, "no name given");
    // This type name makes the pack static: it gets no grid cell (-1) but can still be found by
    // guid.
    SpherePack* barrier = factory.CreateSpherePack({30, 10, 0}, 1, nullptr, 7, "BARRIER");
    EXPECT_NE(barrier->flags & spflag::kStatic, 0u);
    EXPECT_EQ(barrier->cell, -1);
    EXPECT_EQ(factory.Find(7), barrier);
    EXPECT_TRUE(factory.ReleaseSpherePack(barrier));
    EXPECT_EQ(factory.Find(7), nullptr);
}

TEST_F(SpherePackFactoryTest, CellsTruncateAndClampToTheGrid) {
    struct Case {
        float x, y;
        int32_t column, row;
    };
    // Cells are 64 units wide. Truncation sends -63.9 to 0, where rounding down would give -1, and
    // -100 becomes -1 and is clamped to 0. 9000 / 64 is 140, clamped to 127. For (130, 200) the
    // column is 2 and the row 3, so the cell is (3 << 7) | 2 = 386.
    const Case cases[] = {{63.9f, 0, 0, 0}, {64.0f, 0, 1, 0},       {-63.9f, 0, 0, 0},
                          {10, -100, 0, 0}, {9000, 9000, 127, 127}, {130, 200, 2, 3}};
    // Starts above 0 and counts up, so no case asks for a generated guid or repeats one.
    int32_t guid = 100;
    for (const Case& c : cases) {
        SpherePack* p = factory.CreateSpherePack({c.x, c.y, 0}, 1, nullptr, guid++, "x");
        EXPECT_EQ(p->cell, (c.row << 7) | c.column) << c.x << "," << c.y;
        // Three of the cases share cell 0, so this also shows that a new pack goes to the front of
        // its cell's list.
        EXPECT_EQ(factory.CellHead(p->cell), p);
    }
}

TEST_F(SpherePackFactoryTest, MovesRefileOnlyOnChangeAndAfterACylinderChange) {
    SpherePack* p = factory.CreateSpherePack({10, 10, 0}, 1, nullptr, 1, "x");
    SpherePack* q = factory.CreateSpherePack({20, 10, 0}, 1, nullptr, 2, "x");
    ASSERT_EQ(factory.CellHead(0), q);
    factory.Move(*p, {10, 10, 0});
    EXPECT_EQ(factory.CellHead(0), q);  // same position: nothing re-filed
    // 100 / 64 truncates to 1, so p leaves cell 0. It was behind q in that list, hence q must end
    // up with no successor.
    factory.Move(*p, {100, 10, 0});
    EXPECT_EQ(p->cell, 1);
    EXPECT_EQ(factory.CellHead(0), q);
    EXPECT_EQ(q->next, nullptr);
    p->SetCylinderRadius(0.5f);
    // FLT_MAX spoils the remembered position, so the next Move counts as a change even when the
    // pack stays where it is.
    EXPECT_EQ(p->lastPosition.x, FLT_MAX);
    factory.Move(*p, {100, 10, 0});
    EXPECT_EQ(p->lastPosition.x, 100.0f);
}

TEST_F(SpherePackFactoryTest, VisibilityReportsEachChangeOnce) {
    SpherePack* p = factory.CreateSpherePack({10, 10, 0}, 1, nullptr, 1, "x");
    WallView view;
    SpherePackInfo out[8];
    std::vector<int32_t> codes;
    // Several frames run because the change must come up once in total, not once per frame.
    for (int frame = 0; frame < 4; ++frame) {
        const int32_t n = factory.GetVisibilityChange(view, out, 8);
        for (int32_t i = 0; i < n; ++i) {
            codes.push_back(out[i].code);
        }
    }
    EXPECT_EQ(codes, std::vector<int32_t>{1});
    view.wall = 0;  // leaves the frustum
    for (int frame = 0; frame < 3; ++frame) {
        const int32_t n = factory.GetVisibilityChange(view, out, 8);
        for (int32_t i = 0; i < n; ++i) {
            codes.push_back(out[i].code);
            EXPECT_EQ(out[i].guid, 1);
        }
    }
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 3}));
    // Out of the window: a node that was listed last frame is reported gone.
    view.wall = 1000;
    // Coming back into view is a change again, and it leaves the pack listed for the step that
    // follows.
    EXPECT_EQ(factory.GetVisibilityChange(view, out, 8), 1);
    factory.Move(*p, {5000, 5000, 0});
    ASSERT_EQ(factory.GetVisibilityChange(view, out, 8), 1);
    EXPECT_EQ(out[0].code, 3);
    EXPECT_EQ(factory.GetVisibilityChange(view, out, 8), 0);
}

TEST_F(SpherePackFactoryTest, RayWalkMeetsSpheresAlongTheRayOnceAndSkipsExcluded) {
    factory.CreateSpherePack({100, 100, 0}, 2, nullptr, 1, "x");
    factory.CreateSpherePack({300, 100, 0}, 2, nullptr, 2, "x");
    // Lies right on the ray between the two expected packs, so the flag alone keeps it out of the
    // result.
    SpherePack* off = factory.CreateSpherePack({200, 100, 0}, 2, nullptr, 3, "x");
    off->flags |= spflag::kNoRayTrace;
    factory.CreateSpherePack({200, 140, 0}, 2, nullptr, 4, "x");  // beside the ray
    Walker walker;
    // The third argument is the length: from x 50 a walk of 300 ends at 350 and passes both packs,
    // while the walk of 100 below ends at 150 and meets just the first.
    factory.RayWalk({50, 100, 0}, {1, 0, 0}, 300, walker);
    EXPECT_EQ(walker.guids, (std::vector<int32_t>{1, 2}));
    Walker shortWalk;
    factory.RayWalk({50, 100, 0}, {1, 0, 0}, 100, shortWalk);
    EXPECT_EQ(shortWalk.guids, std::vector<int32_t>{1});
}

TEST_F(SpherePackFactoryTest, CylinderTestAcceptsOnlyWithinItsHeight) {
    SpherePack* p = factory.CreateSpherePack({0, 0, 10}, 2, nullptr, 1, "x");
    p->SetCylinderRadius(1);
    Vector3d hit, second;
    // The ray runs through the axis at x 0, so a radius of 1 gives entry at -1 and exit at 1.
    EXPECT_TRUE(p->TestCylinder({-5, 0, 10}, {1, 0, 0}, 10, &hit, &second));
    EXPECT_NEAR(hit.x, -1.0f, 1e-4f);
    EXPECT_NEAR(second.x, 1.0f, 1e-4f);
    EXPECT_FALSE(p->TestCylinder({-5, 0, 20}, {1, 0, 0}, 10, &hit, nullptr));
    // Three units below the centre is already past the end of the cylinder. Both output pointers
    // may be null.
    EXPECT_FALSE(p->TestCylinder({-5, 0, 7}, {1, 0, 0}, 10, nullptr, nullptr));
}

TEST_F(SpherePackFactoryTest, MembershipAsksTheWorldOnlyAfterARealMove) {
    CountingLocations locations;
    SpherePack* p = factory.CreateSpherePack({10, 10, 0}, 1, nullptr, 1, "x");
    // Without a membership the answer comes from the kOutside flag alone.
    EXPECT_EQ(p->IsOutside(), false);
    p->flags |= spflag::kOutside;
    EXPECT_TRUE(p->IsOutside());
    // Turning the portal state on creates the membership and asks for the location once, straight
    // away.
    p->SetPortalState(true, &locations);
    ASSERT_NE(p->membership, nullptr);
    EXPECT_EQ(locations.calls, 1);
    EXPECT_TRUE(p->IsOutside());
    locations.code = (3 << 10) | 2;
    // A step of 0.15 is too small to ask again, so the new code goes unnoticed and 14 stays
    // current.
    factory.Move(*p, {10.15f, 10, 0});
    EXPECT_EQ(locations.calls, 1);
    EXPECT_EQ(p->membership->current, 14);
    factory.Move(*p, {10.5f, 10, 0});
    EXPECT_EQ(locations.calls, 2);
    EXPECT_EQ(p->membership->current, (3 << 10) | 2);
    // Within a unit of the first place: both codes are kept.
    EXPECT_TRUE(p->membership->IsOutside());
    // Now 9.5 units from the last place, so the old outside code is dropped and the interior code
    // alone decides.
    factory.Move(*p, {20, 10, 0});
    EXPECT_FALSE(p->membership->IsOutside());
}

TEST(SpherePackFactoryDeathTest, DuplicateGuidIsFatal) {
    RangeSearchManager search;
    AssetFileServices files;
    SpherePackFactory factory({&files, &search, nullptr});
    factory.CreateSpherePack({10, 10, 0}, 1, nullptr, 5, "x");
    // The text is a regular expression, so the asterisks in the message are escaped to match
    // literally.
    EXPECT_DEATH(factory.CreateSpherePack({10, 10, 0}, 1, nullptr, 5, "x"),
                 "Tried to add SpherePack with guid: 5, that guid \\*aready\\* exists!");
}

}  // namespace

TEST(SpherePackFactoryDeathTest, ReleasingAnUnknownGuidIsFatal) {
    RangeSearchManager search;
    AssetFileServices files;
    SpherePackFactory factory({&files, &search, nullptr});
    SpherePackFactory other({&files, nullptr, nullptr});
    // Guid 9 is known to the other factory but not to the one asked to release it.
    SpherePack* stranger = other.CreateSpherePack({10, 10, 0}, 1, nullptr, 9, "x");
    EXPECT_DEATH((void)factory.ReleaseSpherePack(stranger),
                 "Tried to remove spherepack, guid 9 that doesn't exist!\\?");
}
