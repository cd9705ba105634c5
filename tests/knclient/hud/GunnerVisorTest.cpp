/*
 * These tests check the geometry that GunnerVisor derives from its page's size, the quads it makes
 * from that geometry, and how it classes the current target. The geometry tests size the shared
 * page, construct a visor on it and call BuildGeometry before they ask for quads. Coverage is
 * checked by sampling points against the quads, so those checks do not depend on how the shapes
 * are split up. The relation test uses a scripted avatar source instead and needs no geometry.
 */
#include "knclient/hud/status/GunnerVisor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIPage.h"

namespace {

using Point = GunnerVisor::Point;
using Quad = GunnerVisor::Quad;

// The avatar as the visor sees it, set by each test.
class FixedAvatar : public GunnerVisorAvatar {
public:
    float GetZoom(GameObject&) override { return zoom; }
    Weapon* GetHeldWeapon(GameObject&) override { return held; }
    Weapon* GetSeatWeapon(GameObject&) override { return seat; }
    bool IsVisorSeat(GameObject&) override { return visorSeat; }
    bool HasRangeMarks(Weapon&) override { return rangeMarks; }
    GameObject* GetCurrentTarget() override { return target; }
    // With these defaults the source reports zoom 1, no weapon, no visor seat and no target, so a
    // test sets only what it needs.
    float zoom = 1.0f;
    Weapon* held = nullptr;
    Weapon* seat = nullptr;
    bool visorSeat = false;
    bool rangeMarks = false;
    GameObject* target = nullptr;
};

// Whether the point lies inside the convex quad (either winding).
bool Inside(const Quad& quad, Point p) {
    // Stays 0 until an edge puts the point clearly on one side; every later edge must then agree.
    // For the square (0,0), (2,0), (2,2), (0,2), the point (1,1) gives 2 on each edge and is
    // inside, while (3,1) gives 2 and then -2 and is rejected.
    int sign = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Point a = quad.corners[i];
        const Point b = quad.corners[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line, or an edge whose two ends coincide, gives about zero and has
        // no vote. A point on the border therefore counts as inside when the other edges agree.
        if (std::fabs(cross) < 1e-3f) {
            continue;
        }
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    // Still 0 when no edge voted, as for a quad collapsed to a single point, which contains
    // nothing.
    return sign != 0;
}

// Overlapping quads are fine, since one hit is enough; an empty list covers nothing.
bool Covered(const std::vector<Quad>& quads, Point p) {
    for (const Quad& quad : quads) {
        if (Inside(quad, p)) {
            return true;
        }
    }
    return false;
}

class GunnerVisorTest : public ::testing::Test, protected gametest::GameParts {
protected:
    GunnerVisorTest() {
        page = MakeUIRef<UIPage>();
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(),
                            gametest::JeepRecord(),
                            {"rifle", {{"type", "weapon"}}},
                            {"clip", {{"type", "ammunition"}}}});
    }
    // Call this before BuildGeometry, so that the geometry is built from the new size.
    void Screen(int32_t w, int32_t h) { page->SetSize(UIPoint(w, h)); }
    UIRef<UIPage> page;
};

TEST_F(GunnerVisorTest, SizesScaleWithTheScreenHeight) {
    // The second row is the first times 1200 / 768 = 1.5625, for example 340 x 1.5625 = 531.25. In
    // the third row only the visor width shrinks: the radius stays 340 although the scope's
    // diameter of 680 exceeds the page's width of 600.
    const struct {
        int32_t w, h;
        float radius, band, longTick, shortTick, visorWidth, visorHeight;
    } cases[] = {
        {1024, 768, 340.0f, 40.0f, 10.0f, 4.0f, 800.0f, 450.0f},
        {1600, 1200, 531.25f, 62.5f, 15.625f, 6.25f, 1250.0f, 703.125f},
        // Narrower than the visor window: 800 x W / 1024.
        {600, 768, 340.0f, 40.0f, 10.0f, 4.0f, 468.75f, 450.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        Screen(c.w, c.h);
        // A new visor for each row, because the unscaled sizes can be seen only before its first
        // build.
        GunnerVisor visor(page.Get());
        // Before the first build: the unscaled sizes.
        EXPECT_EQ(visor.GetScopeRadius(), 340.0f);
        EXPECT_EQ(visor.GetTickBase(), 17.0f);
        visor.BuildGeometry();
        ASSERT_TRUE(visor.HasGeometry());
        EXPECT_FLOAT_EQ(visor.GetScopeRadius(), c.radius);
        EXPECT_FLOAT_EQ(visor.GetBandWidth(), c.band);
        EXPECT_FLOAT_EQ(visor.GetLongTick(), c.longTick);
        EXPECT_FLOAT_EQ(visor.GetShortTick(), c.shortTick);
        EXPECT_FLOAT_EQ(visor.GetTickBase(), 0.05f * c.radius);
        EXPECT_FLOAT_EQ(visor.GetVisorWidth(), c.visorWidth);
        EXPECT_FLOAT_EQ(visor.GetVisorHeight(), c.visorHeight);
        EXPECT_EQ(visor.GetFramePoints().size(), 12u);
    }
    // OR with 1 lifts an even half size to the next odd number: 512 becomes 513 and 384 becomes
    // 385. The centre is thus not exactly half the page, so the other tests measure from
    // GetCenter.
    Screen(1024, 768);
    GunnerVisor visor(page.Get());
    visor.BuildGeometry();
    // The centre on a pixel's middle: (512 | 1) + 0.5, (384 | 1) + 1.5.
    EXPECT_FLOAT_EQ(visor.GetCenter().x, 513.5f);
    EXPECT_FLOAT_EQ(visor.GetCenter().y, 386.5f);
}

TEST_F(GunnerVisorTest, MaskIsNinetySixQuadsCoveringAllOutsideTheScope) {
    Screen(1024, 768);
    GunnerVisor visor(page.Get());
    visor.BuildGeometry();
    const std::vector<Quad> quads = visor.MakeScopeMaskQuads();
    // 12 steps of 8 quads. The loop below relies on that grouping: index 9 is an outer quad (9 % 8
    // = 1), index 13 a band (13 % 8 = 5).
    ASSERT_EQ(quads.size(), 96u);
    // Per step: four opaque outer quads, then four bands fading inward.
    for (size_t i = 0; i < quads.size(); ++i) {
        if (i % 8 < 4) {
            for (uint32_t colour : quads[i].colours) {
                EXPECT_EQ(colour, GunnerVisor::kOpaqueBlack) << i;
            }
        } else {
            EXPECT_EQ(quads[i].colours[0], GunnerVisor::kTransparentBlack) << i;
            EXPECT_EQ(quads[i].colours[3], GunnerVisor::kOpaqueBlack) << i;
        }
    }
    const Point c = visor.GetCenter();
    // The outer quads are tested apart from the bands, so that a partly transparent band cannot
    // pass for full darkness.
    std::vector<Quad> outer;
    for (size_t i = 0; i < quads.size(); ++i) {
        if (i % 8 < 4) {
            outer.push_back(quads[i]);
        }
    }
    // Everything beyond the scope's radius is dark, corners included; the
    // clear circle stays clear.
    for (Point p :
         {Point{5, 5}, Point{1019, 5}, Point{5, 763}, Point{1019, 763}, Point{c.x + 345.0f, c.y},
          Point{c.x, c.y - 345.0f}, Point{c.x - 250, c.y + 260}, Point{1000, 300}}) {
        EXPECT_TRUE(Covered(outer, p)) << p.x << "," << p.y;
    }
    // The samples keep at least 5 pixels from the radii 300 and 340, because straight-edged quads
    // only approximate a circle.
    for (Point p :
         {c, Point{c.x + 290.0f, c.y}, Point{c.x - 200, c.y + 200}, Point{c.x, c.y - 295.0f}}) {
        EXPECT_FALSE(Covered(quads, p)) << p.x << "," << p.y;
    }
    // The band lies between radius 300 and 340.
    EXPECT_TRUE(Covered(quads, Point{c.x + 320.0f, c.y + 10.0f}));
}

TEST_F(GunnerVisorTest, RangeMarksSpacingAndColours) {
    Screen(1024, 768);
    GunnerVisor visor(page.Get());
    visor.BuildGeometry();
    const Point c = visor.GetCenter();
    // Zoom 2 on 4:3: 0.75 x 17 x 2 x 0.5 = 12.75 pixels apart.
    const std::vector<Quad> plain = visor.MakeRangeMarkQuads(2.0f, GunnerVisor::kNoRelation);
    // 15 marks in each of 4 directions. The outermost lies at 15 x 12.75 = 191.25, well inside the
    // clear radius of 300.
    ASSERT_EQ(plain.size(), 60u);
    const Quad& first = plain[0];  // right of the centre, 2 pixels wide, 4 tall
    EXPECT_FLOAT_EQ((first.corners[0].x + first.corners[2].x) / 2, c.x + 12.75f);
    EXPECT_FLOAT_EQ(first.corners[2].x - first.corners[0].x, 2.0f);
    // Corners 0 and 2 are opposite, so this is the full height: twice the short tick of 4, as the
    // 20 below is twice the long tick of 10.
    EXPECT_FLOAT_EQ(first.corners[2].y - first.corners[0].y, 8.0f);
    EXPECT_EQ(first.colours[0], GunnerVisor::kMarkBlack);
    // The fifth mark is long.
    EXPECT_FLOAT_EQ(plain[16].corners[2].y - plain[16].corners[0].y, 20.0f);

    const struct {
        GunnerVisor::Relation relation;
        uint32_t colour;
    } coloured[] = {{GunnerVisor::kEnemy, 0xafff0000u}, {GunnerVisor::kFriendly, 0xaf00ff00u}};
    for (const auto& r : coloured) {
        const std::vector<Quad> quads = visor.MakeRangeMarkQuads(2.0f, r.relation);
        // Twice the plain count, as each mark is now a pair with the outline first. The outline's
        // width is 1 + 2 x 0.25 = 1.5.
        ASSERT_EQ(quads.size(), 120u);
        // A black outline a quarter pixel larger, then the 1-pixel mark.
        EXPECT_EQ(quads[0].colours[0], GunnerVisor::kMarkBlack);
        EXPECT_EQ(quads[1].colours[0], r.colour);
        EXPECT_FLOAT_EQ(quads[1].corners[2].x - quads[1].corners[0].x, 1.0f);
        EXPECT_FLOAT_EQ(quads[0].corners[2].x - quads[0].corners[0].x, 1.5f);
    }
    // High zoom: only the marks inside the clear circle (radius 300).
    const std::vector<Quad> far = visor.MakeRangeMarkQuads(8.0f, GunnerVisor::kNoRelation);
    // The fifth mark is at 5 x 51 = 255; a sixth would be at 306, beyond 300.
    EXPECT_EQ(far.size(), 5u * 4u);  // 51 pixels apart: 5 marks below 300
}

TEST_F(GunnerVisorTest, TargetRelationByEmpireRangeAndCloak) {
    FixedAvatar source;
    // The visor is given the source's address, so the source is declared first and outlives it.
    GunnerVisor visor(page.Get());
    visor.SetAvatarSource(&source);
    Avatar* player = MakeActiveAvatar(10, Vector3d(0, 0, 0));
    player->SetEmpire(1);
    Weapon* weapon = gametest::ArmHolder(objects, *player, "rifle", 11);
    const float range = weapon->GetRange();
    // The positions below are fractions of the range, so a range near zero would put them all
    // together. With a range of 100, the enemy is at 50, the crate at 10 and the distant avatar at
    // 101.
    ASSERT_GT(range, 1.0f);
    Avatar* enemy = MakeActiveAvatar(20, Vector3d(range * 0.5f, 0, 0));
    enemy->SetEmpire(2);
    GameObject* friendlyVehicle = objects.Create("jeep", 21);
    ASSERT_NE(friendlyVehicle, nullptr);
    friendlyVehicle->SetEmpire(1);
    friendlyVehicle->SetPosition(Vector3d(0, range * 0.5f, 0));
    GameObject* crate = objects.Create("crate", 22);
    crate->SetPosition(Vector3d(range * 0.1f, 0, 0));
    Avatar* distant = MakeActiveAvatar(23, Vector3d(range + 1.0f, 0, 0));
    // Same empire as the near enemy, so only the distance can make the result differ.
    distant->SetEmpire(2);

    const struct {
        GameObject* target;
        GunnerVisor::Relation relation;
    } cases[] = {
        {nullptr, GunnerVisor::kNoRelation},       {enemy, GunnerVisor::kEnemy},
        {friendlyVehicle, GunnerVisor::kFriendly}, {crate, GunnerVisor::kNoRelation},
        {distant, GunnerVisor::kNoRelation},
    };
    for (const auto& c : cases) {
        source.target = c.target;
        EXPECT_EQ(visor.GetTargetRelation(*player, weapon), c.relation);
    }
    source.target = enemy;
    // The same target in the same place was an enemy above, so the flag alone changes the answer.
    enemy->AssignFlag(GameObject::kFlagCloaked, true);
    EXPECT_EQ(visor.GetTargetRelation(*player, weapon), GunnerVisor::kNoRelation);
    EXPECT_EQ(visor.GetTargetRelation(*player, nullptr), GunnerVisor::kNoRelation);
}

TEST_F(GunnerVisorTest, EmptyPageBuildsAndDrawsNothing) {
    // One zero dimension is enough to leave the visor without geometry.
    for (UIPoint size : {UIPoint(0, 768), UIPoint(1024, 0), UIPoint(0, 0)}) {
        Screen(size.x, size.y);
        FixedAvatar source;
        source.zoom = 2.0f;
        GunnerVisor visor(page.Get());
        visor.SetAvatarSource(&source);
        visor.BuildGeometry();
        EXPECT_FALSE(visor.HasGeometry());
        EXPECT_TRUE(visor.MakeScopeMaskQuads().empty());
        EXPECT_TRUE(visor.MakeRangeMarkQuads(2.0f, GunnerVisor::kEnemy).empty());
        EXPECT_TRUE(visor.MakeVisorFrameQuads().empty());
        // Gives each pass its own id: 33, 32 and 30.
        Avatar* player = MakeActiveAvatar(static_cast<uint16_t>(30 + size.x % 7 + size.y % 5));
        // Nothing is asserted on the result; the call only has to return normally without
        // geometry.
        visor.Draw(player, false);
    }
    // A null page is accepted too and ends in the same state as an empty one.
    GunnerVisor none(nullptr);
    none.BuildGeometry();
    EXPECT_FALSE(none.HasGeometry());
}

TEST_F(GunnerVisorTest, VisorFrameSurroundsTheWindow) {
    Screen(1024, 768);
    GunnerVisor visor(page.Get());
    visor.BuildGeometry();
    const std::vector<Quad> frame = visor.MakeVisorFrameQuads();
    ASSERT_EQ(frame.size(), 4u);
    const Quad window = visor.MakeVisorWindowQuad();
    const Point c = visor.GetCenter();
    // With the centre at (513.5, 386.5), the 800 x 450 window runs from x 113.5 to 913.5 and from
    // y 161.5 to 611.5. The dark samples below lie beyond each of its four sides.
    EXPECT_FLOAT_EQ(window.corners[0].x, c.x - 400.0f);
    EXPECT_FLOAT_EQ(window.corners[2].y, c.y + 225.0f);
    EXPECT_EQ(window.colours[0], GunnerVisor::kWhite);
    EXPECT_FLOAT_EQ(window.uv[2].x, 1.0f);
    // Outside the window is black, inside is the picture alone.
    for (Point p :
         {Point{5, 5}, Point{c.x, 100}, Point{50, c.y}, Point{1000, c.y}, Point{c.x, 700}}) {
        EXPECT_TRUE(Covered(frame, p)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(Covered(frame, c));
    EXPECT_TRUE(Inside(window, c));
}

}  // namespace
