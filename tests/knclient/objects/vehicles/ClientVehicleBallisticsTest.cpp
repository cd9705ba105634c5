// The lobbed shot's trace: it lands on the world's ground where the arc
// meets it, and leaves the landing untouched when ten pieces meet nothing;
// the session's long-range shots reach it through the family link.
#include <gtest/gtest.h>

#include "../MapObjectTestSupport.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/objects/vehicles/ClientVehicle.h"

namespace {

class ClientVehicleBallisticsTest : public mapobjtest::MapObjectFixture {
protected:
    ~ClientVehicleBallisticsTest() override {
        Engine().GetUniverse().SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // A flat ground patch at the height, in the world's static structure.
    void Ground(float z) {
        ground.AddQuad({-200, -200, z}, {200, -200, z}, {200, 200, z}, {-200, 200, z});
        Engine().GetUniverse().SetWorld("flat", nullptr, &ground, nullptr, nullptr);
    }
    engine3d::TriangleSet ground;
};

TEST_F(ClientVehicleBallisticsTest, AnArcThatMeetsNothingInTenPiecesLeavesTheLandingAlone) {
    Ground(-50.0f);
    const Vector3d untouched(7.0f, 8.0f, 9.0f);
    Vector3d landing = untouched;
    // One second of flight from 10 m up drops 4.9 m: still above the ground.
    EXPECT_FALSE(VehicleTurretAim::TraceBallisticPath(Vector3d(10, 0, 0), Vector3d(0, 0, 10),
                                                      landing, 0, -9.81f, 0.1f));
    EXPECT_EQ(landing.x, untouched.x);
    EXPECT_EQ(landing.y, untouched.y);
    EXPECT_EQ(landing.z, untouched.z);
}

TEST_F(ClientVehicleBallisticsTest, AnArcLandsWhereItMeetsTheGroundAndTheSeamAsksTheSame) {
    Ground(5.0f);
    Vector3d landing;
    // 10 m up, 10 m/s across: it falls the 5 m to the ground after about 1 s.
    ASSERT_TRUE(VehicleTurretAim::TraceBallisticPath(Vector3d(10, 0, 0), Vector3d(0, 0, 10),
                                                     landing, 0, -9.81f, 0.2f));
    EXPECT_NEAR(landing.z, 5.0f, 1e-3f);
    EXPECT_NEAR(landing.x, 10.0f, 0.5f);
    EXPECT_NEAR(landing.y, 0.0f, 1e-3f);

    ClientObjectLink link;
    Vector3d seam;
    ASSERT_TRUE(link.ComputeBallisticLanding(Vector3d(0, 0, 10), Vector3d(10, 0, 0), 0, -9.81f,
                                             0.2f, seam));
    EXPECT_NEAR(seam.x, landing.x, 1e-4f);
    EXPECT_NEAR(seam.z, landing.z, 1e-4f);
}

}  // namespace
