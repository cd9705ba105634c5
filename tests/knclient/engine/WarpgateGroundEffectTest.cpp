/*
 * Checks the marker table, the zones and the decals of the warpgate ground effect. The first two
 * tests need no engine. The others build a world with a dome wall, plain ground and small sphere
 * packs, draw the gates and read the outcome from the decal factory's live list. There the order
 * is to add the gate and the things, then move the camera, which also updates the range search,
 * and then call Draw. The client's display flags are shared state, so the fixture saves and
 * restores them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../../game_engine/world/WorldFacadeFixture.h"
#include "EngineFrontMeshes.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/decals/Decal.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/Universe.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/WarpgateGroundEffect.h"

namespace {

TEST(WarpgateGroundEffectTest, KindsOutsideTheTableAreKindZero) {
    const WarpgateMarker seven(1, {0, 0, 0}, 7, 1.0f);
    EXPECT_EQ(seven.GetKind(), 0);
    EXPECT_EQ(seven.GetOuterRadius(), 235.0f);
    EXPECT_EQ(seven.GetInnerRadius(), 220.0f);
    EXPECT_EQ(seven.GetFlatOuterRadius(), 30.0f);
    EXPECT_EQ(seven.GetFlatInnerRadius(), 10.0f);
    // A negative kind falls back to kind 0 as well, and the scale multiplies the radius: 235 * 2 =
    // 470.
    const WarpgateMarker negative(2, {0, 0, 0}, -1, 2.0f);
    EXPECT_EQ(negative.GetOuterRadius(), 470.0f);
    EXPECT_EQ(seven.GetTimers()[3], 0.075f);
    EXPECT_TRUE(seven.IsActive());
}

TEST(WarpgateGroundEffectTest, ZonesKeepCoverOffActiveOrNot) {
    WarpgateGroundEffect set;
    ASSERT_TRUE(set.Add(5, {1000, 1000, 50}, 1, 2.0f));
    EXPECT_FALSE(set.Add(5, {0, 0, 0}, 0, 1.0f)) << "the identifier exists";
    // The refused second Add leaves the first marker as it was; otherwise x would now be 0.
    EXPECT_EQ(set.Find(5)->GetPosition().x, 1000.0f);
    EXPECT_TRUE(set.IsInZone(1000 + 199.0f, 1000));
    // The edge itself is outside: 199 units away is in the zone and 200 is not. On the diagonal,
    // 141 each way is about 199.4 units and still inside.
    EXPECT_FALSE(set.IsInZone(1000 + 200.0f, 1000));
    EXPECT_TRUE(set.IsInZone(1000 + 141.0f, 1000 + 141.0f));
    set.SetActive(5, false);
    // An identifier that was not added is ignored.
    set.SetActive(99, false);
    EXPECT_FALSE(set.Find(5)->IsActive());
    EXPECT_TRUE(set.IsInZone(1000, 1000)) << "inactive markers keep their zone";
    set.Clear();
    EXPECT_FALSE(set.IsInZone(1000, 1000));
    EXPECT_EQ(set.GetCount(), 0u);
}

}  // namespace

namespace {

// Fills the listener slot of the sphere packs and ignores what it receives, since these tests look
// at decals and not at messages.
struct QuietListener : engine3d::E3D_SpherePackMessageInterface {
    void Receive(int32_t, const engine3d::SpherePackInfo*, int32_t) override {}
};

constexpr float kPi = 3.14159265f;
constexpr int kDomeFacets = 72;
// 72 facets make steps of 5 degrees, held here in radians.
constexpr float kFacetAngle = 2.0f * kPi / kDomeFacets;

// Gives a model of sequential triangles a box tree of one leaf holding them
// all, so rays find them.
void AddBoxTree(MeshFile& file) {
    // Reads the first section of the first mesh and takes every three vertices in order as a
    // triangle, so the model must not share vertices between triangles.
    const MeshFileSection& section = file.meshes[0].sections[0];
    std::vector<MeshBspTriangle> triangles;
    MeshBspNode leaf;
    leaf.leaf = true;
    // Adding to v, rather than subtracting from the count, keeps the unsigned test right for a
    // section of fewer than two vertices.
    for (uint32_t v = 0; v + 2 < section.vertexCount; v += 3) {
        // The index is the size before the push, so it names the triangle added on the next line.
        leaf.triangles.push_back(uint32_t(triangles.size()));
        triangles.push_back({1, 0, uint16_t(v), uint16_t(v + 1), uint16_t(v + 2)});
    }
    for (int i = 0; i < 3; ++i) {
        // The bounds hold three minimums and then three maximums. One unit of margin on each side
        // gives a flat model some depth: ground at height 0 gets a box from -1 to 1.
        leaf.box[i] = file.bounds[size_t(i)] - 1;
        leaf.box[i + 3] = file.bounds[size_t(i) + 3] + 1;
    }
    file.flags = 0;
    file.boxTree = MeshChunkWriter::MeshBspPayload(file.name, triangles, {leaf});
}

// A gate at (500, 500, 0) of kind 3 at scale 4 (ring 320 to 400) under a
// faceted dome wall of apothem 360 whose material is the dome surface, on
// plain ground; things are small sphere packs on the ring, one unit up.
class WarpgateDecalTest : public engine3d::test::WorldFacadeFixture {
protected:
    // 360 is the middle of the gate's ring, halfway between 320 and 400.
    static constexpr float kGateX = 500, kGateY = 500, kRing = 360;

    WarpgateDecalTest() { savedFlags_ = ClientSettings::Get().displayFlags; }
    ~WarpgateDecalTest() override { ClientSettings::Get().displayFlags = savedFlags_; }

    void SetUp() override {
        std::vector<std::array<float, 3>> wall;
        // Facet k spans angles k and k + 1 steps, so facet centres sit at
        // half steps, where the things are put.
        const float corner = kRing / std::cos(kFacetAngle * 0.5f);
        // The corners stand at 360 / cos(2.5 degrees), about 360.34, so that the flat facets are
        // exactly 360 from the gate at their centres. With corners at 360 the wall would pass
        // slightly inside the things.
        for (int k = 0; k < kDomeFacets; ++k) {
            const float a0 = kFacetAngle * float(k), a1 = kFacetAngle * float(k + 1);
            const std::array<float, 3> p0{corner * std::cos(a0), corner * std::sin(a0), 0};
            const std::array<float, 3> p1{corner * std::cos(a1), corner * std::sin(a1), 0};
            const std::array<float, 3> q0{p0[0], p0[1], 20}, q1{p1[0], p1[1], 20};
            // Two triangles per facet, written out as six vertices because AddBoxTree expects them
            // in sequence. The wall has 72 * 6 = 432 vertices, well within the 16-bit indices used
            // there.
            wall.insert(wall.end(), {p0, p1, q1, p0, q1, q0});
        }
        auto dome = engine3d::test::TriangleModel("gate_dome", wall);
        dome.meshes[0].sections[0].material = "gate_dome_glass";
        AddBoxTree(dome);
        WriteModel(dome);
        auto ground = engine3d::test::TriangleModel(
            "gate_ground", engine3d::test::Floor(-1000, -1000, 1000, 1000, 0));
        AddBoxTree(ground);
        WriteModel(ground);
        Start();
        // The dome's material marks the surface the gate's rays look for.
        engine3d::Material* glass =
            engine->GetMaterialFactory().LocateMaterial(InternName("gate_dome_glass"));
        ASSERT_NE(glass, nullptr);
        glass->surfaceType = engine3d::SurfaceTypeFromName("warpgate_dome");
        // Ties the number found by name to the constant the marker uses. If the two differed, the
        // decal tests would fail with no hint of the cause.
        ASSERT_EQ(glass->surfaceType, WarpgateMarker::kDomeSurface);

        const int32_t still[3] = {0, 0, 0};
        const engine3d::E3DHandle statics = engine->CreateQuadTree(-1024, -1024, 2048, 2048, 4);
        ASSERT_TRUE(engine->AddQuadTree(statics, InternName("gate_ground"), 1, {kGateX, kGateY, 0},
                                        {1, 1, 1}, still));
        // The dome goes into a second tree, because SetUniverse takes the ground and the objects
        // as separate arguments.
        const engine3d::E3DHandle objects = engine->CreateQuadTree(-1024, -1024, 2048, 2048, 4);
        ASSERT_TRUE(engine->AddQuadTree(objects, InternName("gate_dome"), 2, {kGateX, kGateY, 0},
                                        {1, 1, 1}, still));
        packs = engine->CreateSpherePackFactory();
        ASSERT_TRUE(engine->SetUniverse("map01", packs, statics, objects, {}));
        // Both decal packages of each size, taking any surface, far-reaching
        // and never merged so that every placement stays countable.
        std::string script;
        for (const char* name : {"decal_warpgate_pass", "decal_warpgate_ground",
                                 "decal_warpgate_pass_large", "decal_warpgate_ground_large"}) {
            script += std::string("decal_begin ") + name +
                      "\ndecal_material plain\ndecal_range 2000\ndecal_fade 30\ndecal_end\n";
        }
        engine3d::CommandParser::GetGlobal()->ExecuteText(script.c_str());
        // Looks up one of the four packages to show that the script was carried out before a test
        // relies on it.
        ASSERT_NE(engine->GetDecalFactory()->LocateDecalPackage(InternName("decal_warpgate_pass")),
                  nullptr);
        // Render mode 1 and the warpgate flag are both needed for new decals, so each test starts
        // with them on and switches off what it wants to check.
        engine->SetRenderMode(1);
        ClientSettings::Get().displayFlags |= ClientSettings::kDisplayWarpgate;
    }

    // A thing on the ring at facet centre `facet`.
    void AddThing(int32_t guid, int facet, float radius = 1.0f) {
        const engine3d::E3DHandle pack =
            engine->CreateSpherePack(packs, RingPoint(facet, 1.0f), radius, nullptr, guid, "thing");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(engine->SetSpherePackListener(pack, &listener, 0, 0, 1));
    }
    static Vector3d RingPoint(int facet, float z, float distance = kRing) {
        // The half step puts the point at the centre of the facet. Facet 0 is at 2.5 degrees,
        // which on the ring is about (859.7, 515.7).
        const float a = kFacetAngle * (float(facet) + 0.5f);
        return {kGateX + distance * std::cos(a), kGateY + distance * std::sin(a), z};
    }
    void LookFrom(const Vector3d& eye) {
        // The camera looks from the eye to the gate's centre with z up. It is set before the
        // update so that the search runs with the new view.
        engine->GetRenderCore().SetCamera(eye.x, eye.y, eye.z, kGateX, kGateY, 0, 0, 0, 1);
        // The range search files the packs on its next rebuild.
        (void)engine->UpdateSearchAndPhysics(1.0f);
    }
    // Decal positions by package name.
    std::multiset<std::string> Placed() const {
        // A multiset keeps one entry per decal, so count gives the number of decals of a package.
        std::multiset<std::string> names;
        for (engine3d::DecalReference* r = engine->GetDecalFactory()->GetLiveHead(); r != nullptr;
             r = r->next) {
            names.insert(r->decal->GetPackage().name.c_str());
        }
        return names;
    }
    // Which things (by facet) have a pass decal within 1.5 units.
    std::set<int> MarkedFacets(const std::vector<int>& facets) const {
        std::set<int> marked;
        for (engine3d::DecalReference* r = engine->GetDecalFactory()->GetLiveHead(); r != nullptr;
             r = r->next) {
            for (int facet : facets) {
                const Vector3d d = r->decal->GetPosition() - RingPoint(facet, 1.0f);
                // Compares squares, 1.5 * 1.5 = 2.25, to save the root. The test goes by position
                // and not by package. Neighbouring facet centres are about 31 units apart, so one
                // decal cannot mark two facets.
                if (d.Dot(d) < 1.5f * 1.5f) {
                    marked.insert(facet);
                }
            }
        }
        return marked;
    }

    engine3d::E3DHandle packs;
    QuietListener listener;
    WarpgateGroundEffect gates;
    uint32_t savedFlags_ = 0;
};

TEST_F(WarpgateDecalTest, OfFiveThingsInTheRingOnlyTheFourNearestGetDecals) {
    ASSERT_TRUE(gates.Add(9, {kGateX, kGateY, 0}, 3, 4.0f));
    // Six facets are 30 degrees, so the things stand at 0, 30, 60, 90 and 120 degrees from the
    // first one. Seen from 200 units out, they are about 160, 212, 312, 412 and 491 units away,
    // which leaves facet 24 as the farthest.
    const std::vector<int> facets{0, 6, 12, 18, 24};
    for (size_t i = 0; i < facets.size(); ++i) {
        AddThing(int32_t(100 + i), facets[i]);
    }
    // Inside the ring beside facet 0: the things get farther with the angle.
    LookFrom(RingPoint(0, 10.0f, 200.0f));
    gates.Draw(*engine, 0.11f);
    EXPECT_EQ(MarkedFacets(facets), (std::set<int>{0, 6, 12, 18}));
    const std::multiset<std::string> placed = Placed();
    EXPECT_EQ(placed.count("decal_warpgate_pass"), 4u);
    EXPECT_EQ(placed.count("decal_warpgate_ground"), 4u) << "the ground lies under each mark";
}

TEST_F(WarpgateDecalTest, RangeRenderModeAndTheClientFlagGateNewDecals) {
    struct Case {
        const char* what;
        int renderMode;
        bool flag;
        float cameraHeight;  // straight above the gate
        bool marks;
    };
    // Each row without marks breaks one condition of the first row. The camera is straight above
    // the gate, so its height is also its distance, and 349 and 351 enclose the limit.
    const Case cases[] = {
        {"within range", 1, true, 349.0f, true},   {"351 units away", 1, true, 351.0f, false},
        {"flag cleared", 1, false, 200.0f, false}, {"render mode 0", 0, true, 200.0f, false},
        {"render mode 3", 3, true, 200.0f, false}, {"render mode 6", 6, true, 200.0f, false},
    };
    AddThing(100, 3);
    for (const Case& c : cases) {
        // Decals stay in the factory from one case to the next, so without this a mark from the
        // first row would be found in the later ones.
        engine->GetDecalFactory()->Clear();
        // A new set for each case carries no timers over from the case before.
        WarpgateGroundEffect set;
        ASSERT_TRUE(set.Add(9, {kGateX, kGateY, 0}, 3, 4.0f));
        engine->SetRenderMode(c.renderMode);
        if (c.flag) {
            ClientSettings::Get().displayFlags |= ClientSettings::kDisplayWarpgate;
        } else {
            ClientSettings::Get().displayFlags &= ~ClientSettings::kDisplayWarpgate;
        }
        LookFrom({kGateX, kGateY, c.cameraHeight});
        set.Draw(*engine, 0.11f);
        EXPECT_EQ(MarkedFacets({3}).size(), c.marks ? 1u : 0u) << c.what;
    }
}

TEST_F(WarpgateDecalTest, ClearingTheClientFlagStopsNewDecalsAtOnce) {
    ASSERT_TRUE(gates.Add(9, {kGateX, kGateY, 0}, 3, 4.0f));
    AddThing(100, 3);
    // The eye is inside the ring, 300 units from the centre and about 60 from the thing, so
    // distance does not hold back the marks.
    LookFrom(RingPoint(3, 10.0f, 300.0f));
    gates.Draw(*engine, 0.11f);
    const int32_t first = engine->GetDecalFactory()->GetLiveCount();
    EXPECT_EQ(first, 2) << "a pass mark and a ground mark";
    ClientSettings::Get().displayFlags &= ~ClientSettings::kDisplayWarpgate;
    for (int frame = 0; frame < 5; ++frame) {
        gates.Draw(*engine, 0.11f);
    }
    // The flag stops new decals but does not remove those already placed, so the count neither
    // grows nor drops.
    EXPECT_EQ(engine->GetDecalFactory()->GetLiveCount(), first);
    ClientSettings::Get().displayFlags |= ClientSettings::kDisplayWarpgate;
    gates.Draw(*engine, 0.11f);
    // The next draw adds a new pair beside the old one, 2 + 2 = 4.
    EXPECT_EQ(engine->GetDecalFactory()->GetLiveCount(), first + 2);
}

}  // namespace
