/*
 * Checks how a universe answers traces, ground queries, triangle walks and location lookups from
 * the structures handed to SetWorld. Each test builds the triangle sets or packs it needs, passes
 * them to SetWorld and then asks, either the universe itself or a trace factory bound to it. Any
 * of these structures may be null, and several tests look at the answer that is given then. The
 * universe keeps using what it was handed, so the fixture drops it before those members go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game_engine/Engine3dGlobals.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/SpherePackFactory.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"

using namespace engine3d;

namespace {

// One corner per triangle is enough to count the triangles and recognise them; calls is inherited
// from the callback base.
struct Gathered : E3D_MeshCallback {
    std::vector<Vector3d> firsts;
    void OnTriangle(Material*, const Vector3d& a, const Vector3d&, const Vector3d&) override {
        ++calls;
        firsts.push_back(a);
    }
};

// Refuses one sphere pack.
struct Refuser : E3D_RayTraceCallback {
    int32_t refused = 0;
    void OnRayTraceResult(bool, RayTraceTask&) override {}
    // Returning false discards this hit, and the trace goes on to look for another one.
    bool AcceptHit(int32_t id, const Vector3d&, RayTraceTask&) override { return id != refused; }
};

class UniverseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // folder.
        folder =
            std::filesystem::temp_directory_path() / ("universe_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        options = std::make_unique<Engine3dGlobals>(folder.string(), folder.string());
        universe =
            std::make_unique<Universe>(Universe::Links{options.get(), nullptr, nullptr, nullptr});
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so without this the packs and triangle sets
        // would be gone before the universe that was given them.
        universe.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine3dGlobals> options;
    std::unique_ptr<Universe> universe;
    RangeSearchManager search;
    SpherePackFactory packs{{nullptr, &search, nullptr}};
    TriangleSet statics, objects;
    RayTraceFactory traces{64, 256, 256, 32, 32, 8};
};

TEST_F(UniverseTest, LongAndBogusTracesAreLogged) {
    universe->SetWorld("map01", &packs, &statics, &objects, nullptr);
    traces.SetWorld(universe.get());
    // A wall at x 850 with id 3, near the end of the 900 unit trace, so that a hit proves the
    // whole length was searched.
    statics.AddQuad({850, -10, -10}, {850, 10, -10}, {850, 10, 10}, {850, -10, 10}, 3);
    testing::internal::CaptureStdout();
    RayTraceTask* hit = traces.RayTrace({0, 0, 0}, {900, 0, 0}, 0, tracebit::kStatic, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 tests for a prefix, which leaves the rest of the message open.
    EXPECT_EQ(out.rfind("ERROR: Bad Raytrace of 900.00 meters!???", 0), 0u) << out;
    ASSERT_NE(hit, nullptr);  // still traced
    EXPECT_NEAR(hit->hitPoint.x, 850.0f, 1e-3f);
    EXPECT_EQ(hit->hitStructures, tracebit::kStatic);
    // The static structure has a slot of its own in the task, and the id given to AddQuad comes
    // back there.
    EXPECT_EQ(hit->slots[RayTraceTask::kStaticSlot].hitId, 3);

    testing::internal::CaptureStdout();
    // A NaN coordinate is logged and refused with a null task, whereas a trace that is merely too
    // long still runs.
    hit = traces.RayTrace({0, 0, 0}, {NAN, 0, 0}, 0, tracebit::kStatic, nullptr);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("COMPLETELY BOGUS RAYTRACE REQUEST!", 0), 0u) << out;
    EXPECT_EQ(hit, nullptr);
}

TEST_F(UniverseTest, UndergroundMapsSetTheirOptionBit) {
    // Cleared first, so that finding the bit set afterwards proves SetWorld did it.
    options->ClearFlags(e3dflag::kMapReceived);
    universe->SetWorld("UGD03", nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(universe->IsUnderground());
    EXPECT_TRUE(options->IsFlagSet(e3dflag::kUnderground));
    EXPECT_TRUE(options->IsFlagSet(e3dflag::kMapReceived));
    // An ordinary map name must take the underground bit away again while the received bit stays.
    universe->SetWorld("map04", nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(options->IsFlagSet(e3dflag::kUnderground));
    EXPECT_TRUE(options->IsFlagSet(e3dflag::kMapReceived));
}

TEST_F(UniverseTest, GroundHeightUnderAPoint) {
    struct Case {
        float groundZ;
        float queryX;
        bool found;
        float height;
    };
    // The second case has ground at height 0, which must count as found and not be confused with a
    // miss. In the third, x 50 lies off the 10 unit quad: the call fails and still overwrites the
    // height with 0 and the normal with straight up.
    const Case cases[] = {{12, 5, true, 12}, {0, 5, true, 0}, {12, 50, false, 0}};
    for (const Case& c : cases) {
        TriangleSet ground;
        ground.AddQuad({0, 0, c.groundZ}, {10, 0, c.groundZ}, {10, 10, c.groundZ},
                       {0, 10, c.groundZ});
        universe->SetWorld("map01", nullptr, &ground, nullptr, nullptr);
        // -1 is a height that no case expects, so a value left unwritten would show.
        float h = -1;
        Vector3d n;
        EXPECT_EQ(universe->GetGroundZ({c.queryX, 5, 20}, h, n), c.found) << c.groundZ;
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(n, (Vector3d{0, 0, 1}));
    }
}

TEST_F(UniverseTest, GenericGroundUnlessAskedNot) {
    universe->SetWorld("map01", nullptr, nullptr, nullptr, nullptr);
    const float box[6] = {0, 0, -10, 10, 10, 10};
    Gathered g;
    // With no structures set, the walk supplies a flat ground at z 0 made of two triangles, whose
    // first corner is at -8192, -8192.
    universe->BoxWalk(g, {0, 0, 0}, box, tracebit::kStatic, 100);
    ASSERT_EQ(g.firsts.size(), 2u);
    EXPECT_EQ(g.firsts[0], (Vector3d{-8192, -8192, 0}));
    Gathered none;
    universe->GetTriangles(none, {0, 0, 0}, box, tracebit::kStatic | tracebit::kNoGenericGround,
                           100);
    EXPECT_TRUE(none.firsts.empty());
}

TEST_F(UniverseTest, SpherePackTracesHonourIgnoreIdAndTheFilter) {
    universe->SetWorld("map01", &packs, nullptr, nullptr, nullptr);
    traces.SetWorld(universe.get());
    packs.CreateSpherePack({100, 100, 0}, 2, nullptr, 11, "x");
    packs.CreateSpherePack({120, 100, 0}, 2, nullptr, 12, "x");
    RayTraceTask* t =
        traces.RayTrace({50, 100, 0}, {200, 100, 0}, 0, tracebit::kSpherePacks, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->hitId, 11);
    // The sphere is centred at x 100 with radius 2, so a ray coming from x 50 touches it at 98.
    EXPECT_NEAR(t->hitPoint.x, 98.0f, 1e-3f);
    EXPECT_EQ(t->hitStructures, tracebit::kSpherePacks);
    // Ignoring id 11 does not end the trace; the pack behind it is hit instead.
    t = traces.RayTrace({50, 100, 0}, {200, 100, 0}, 11, tracebit::kSpherePacks, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->hitId, 12);
    Refuser filter;
    filter.refused = 11;
    t = traces.RayTrace({50, 100, 0}, {200, 100, 0}, 0, tracebit::kSpherePacks, &filter);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->hitId, 12);
    // The ignored id removes 12 and the filter refuses 11, so both apply at once and no hit
    // remains.
    EXPECT_EQ(traces.RayTrace({50, 100, 0}, {200, 100, 0}, 12, tracebit::kSpherePacks, &filter),
              nullptr);
}

TEST_F(UniverseTest, LocationIdsComeFromTheObjectStructure) {
    universe->SetWorld("map01", &packs, nullptr, nullptr, nullptr);
    // Without an objects structure every point counts as outside, which is code 14.
    EXPECT_EQ(universe->GetLocationId({5, 5, 5}), 14);
    // The code packs two numbers, the upper one shifted by 10 bits: (4 << 10) | 1 is 4097.
    objects.AddInterior({0, 0, 0}, {10, 10, 10}, (4 << 10) | 1);
    universe->SetWorld("map01", &packs, nullptr, &objects, nullptr);
    EXPECT_EQ(universe->GetLocationId({5, 5, 5}), (4 << 10) | 1);
    // x 50 is beyond the 10 unit box, so the lookup falls back to outside.
    EXPECT_EQ(universe->GetLocationId({50, 5, 5}), 14);
}

}  // namespace
