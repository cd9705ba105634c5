// The flight model on the real physics kit: an aircraft of our own phys_
// text (one box body) flies over the engine's flat ground with fixed 1/60 s
// kit steps, its flight step handing the kit its forces between them.
// Flying with no input it holds its height; at half its cruise speed it
// gains speed along its nose.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "FlightPhysicsTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/physics/Physics_C.h"
#include "packwriter/PackWriter.h"

namespace flyingtest {

// Flies one aircraft through a real physics factory and judges it by the position and velocity of
// its body. SetUp opens the models and lays the ground, MakeFlying joins game object, body,
// behaviour and session, and Fly advances them in fixed steps. A test calls MakeFlying before any
// other helper, because those helpers use the aircraft and body without a null check. TearDown
// undoes the links in reverse, so nothing keeps a pointer to a released body or to the fixture's
// ground.
constexpr const char* kModels =
    "phys_model mosquito\n"
    "phys_box root 1000 6 4 1 0 0 0.5\n"
    "phys_cookie root\n"
    "phys_end_info\n";

using AwakeSession = flighttest::PilotedSession;
using FlyingAircraft = flighttest::PhysicsAircraft;

std::vector<gametest::ObjectRecord> FlyingRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // The 180 is in km/h: 180 / 3.6 = 50 m/s. The physics name matches the phys_model above, which
    // MakeFlying also asks the factory for.
    records.push_back({"testflyer",
                       {{"type", "flightvehicle"},
                        {"physics", "mosquito"},
                        {"maxhealth", "1000"},
                        {"mass", "1000"},
                        {"flightmaxspeed", "180"},  // 50 m/s
                        {"maxyawspeed", "60"},
                        {"minyawspeed", "30"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"}}});
    return records;
}

class ClientFlightVehicleFlyingTest : public mapobjtest::MapObjectFixture {
protected:
    // The class is registered before any object is made, so the cast in MakeFlying finds a
    // FlyingAircraft.
    ClientFlightVehicleFlyingTest() : MapObjectFixture(FlyingRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<FlyingAircraft>);
    }
    void SetUp() override {
        factory = OpenPhysicsModels(kModels);
        ASSERT_NE(factory, nullptr);
        factory->SetGameSession(&session);
        // The quad reaches 500 m each way from the start point. Two seconds at 25 m/s cover at
        // most about 50 m, so the aircraft stays over it.
        ground.AddQuad({-500, -500, 0}, {500, -500, 0}, {500, 500, 0}, {-500, 500, 0});
        engine3d::test::SequenceFixture::engine->GetUniverse().SetWorld("flat", nullptr, nullptr,
                                                                        &ground, nullptr);
    }
    void TearDown() override {
        session.player = nullptr;
        // Either pointer can still be null here, since an assertion in SetUp or MakeFlying may
        // have stopped the setup halfway.
        if (aircraft != nullptr) {
            aircraft->SetBehavior(nullptr);
            aircraft->UsePhysics(nullptr);
        }
        if (body != nullptr) {
            factory->ReleasePhysics(body);
        }
        PhysicsFactory_C::DestroyInstance();
        engine3d::test::SequenceFixture::engine->GetUniverse().SetWorld(nullptr, nullptr, nullptr,
                                                                        nullptr, nullptr);
    }
    // The aircraft 30 m up, nose along +x, flown by this client.
    void MakeFlying() {
        GameObject* shared = Make("testflyer", 40, Vector3d(0, 0, 30));
        ASSERT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        aircraft = dynamic_cast<FlyingAircraft*>(Client(shared));
        ASSERT_NE(aircraft, nullptr);
        body = factory->CreatePhysics({}, InternName("mosquito"));
        ASSERT_NE(body, nullptr);
        body->SetOwner(aircraft);
        body->ActivateModel();
        // The body starts at the same point as the game object, so the two agree from the first
        // step.
        body->WarpToPosition(Vector3d(0, 0, 30), false);
        aircraft->UsePhysics(body);
        aircraft->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        session.player = aircraft;
        aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
    }
    // Frames of 1/60 s: the behaviour's frame step, then the factory's step
    // with the aircraft's flight step before the kit's.
    void Fly(float seconds) {
        // Rounding keeps a product just under a whole number from losing a step: 0.5 s gives 30
        // steps, 1 s gives 60.
        const int steps = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < steps; ++i) {
            (void)aircraft->GetBehavior()->Update(Physics_C::kTimeStep);
            factory->Process(Physics_C::kTimeStep);
        }
    }
    Vector3d Position() {
        Vector3d at;
        body->GetPosition(at);
        return at;
    }
    Vector3d Velocity() {
        Vector3d v;
        body->GetVelocityVector(v);
        return v;
    }

    AwakeSession session;
    PhysicsFactory_C* factory = nullptr;
    // The universe is given this member's address, so TearDown clears the world before the fixture
    // is destroyed.
    engine3d::TriangleSet ground;
    FlyingAircraft* aircraft = nullptr;
    Physics_C* body = nullptr;
};

TEST_F(ClientFlightVehicleFlyingTest, WithNoInputItHoldsItsHeight) {
    MakeFlying();
    // A failed ASSERT inside MakeFlying only leaves that helper, so the test has to stop itself
    // before using null pointers.
    ASSERT_FALSE(HasFatalFailure());
    const Vector3d start = Position();
    for (int i = 0; i < 4; ++i) {
        Fly(0.5f);
        // Each check compares with the start, so slow sinking adds up. Unsupported, it would fall
        // about 1.2 m in the first half second and fail at once.
        EXPECT_NEAR(Position().z, start.z, 0.5f) << "after " << (i + 1) * 0.5f << " s";
    }
    EXPECT_LT(Velocity().Length(), 0.5f);
    EXPECT_EQ(aircraft->GetFlightStateCode(), ClientFlightVehicle::kFlying);
}

TEST_F(ClientFlightVehicleFlyingTest, HalfCruiseGainsSpeedAlongTheNose) {
    MakeFlying();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3d start = Position();
    aircraft->GetVehicleFlags().Set(ClientVehicle::kCruiseMode);
    // Half of 50 m/s asks for 25 m/s.
    aircraft->SetFlightCruiseSpeed(0.5f * aircraft->GetMaxForwardSpeed());
    Fly(1.0f);
    const float early = Velocity().x;
    Fly(1.0f);
    EXPECT_GT(early, 1.0f);
    // Speed must still be climbing in the second second, so reaching 25 m/s within the first would
    // fail too.
    EXPECT_GT(Velocity().x, early + 1.0f) << "still gaining";
    // The bound is 25 + 0.5 = 25.5 m/s, leaving a little room for overshoot.
    EXPECT_LE(Velocity().x, 0.5f * aircraft->GetMaxForwardSpeed() + 0.5f);
    EXPECT_LT(std::fabs(Velocity().y), 0.5f) << "along the nose";
    EXPECT_GT(Position().x - start.x, 3.0f);
    EXPECT_NEAR(Position().z, start.z, 0.5f) << "level";
    EXPECT_GT(aircraft->GetFlightSpeedValue(), 1.0f);
}

}  // namespace flyingtest
