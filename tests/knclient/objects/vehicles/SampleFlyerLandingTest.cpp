// The sample aircraft lands on the real physics kit: its record and its
// physics model (hull on four skids) come from the sample content's own
// writers, the ground is the engine's flat floor, and each 1/60 s frame runs
// the behaviour's step and the factory's step (the flight step, then the
// kit's with its contacts).  Held down, it sets down on its skids, stands
// still on them and lets its pilot out; a pad with a landing rectangle takes
// it at once; held up again, it lifts off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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
#include "samplecontent/SampleContent.h"

namespace flyerlandingtest {

using PilotedSession = flighttest::PilotedSession;
using LandingAircraft = flighttest::PhysicsAircraft;

std::vector<gametest::ObjectRecord> LandingRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    gametest::ObjectRecord flyer{samplecontent::kFlightType, {}};
    for (const auto& [key, value] : samplecontent::FlyerRecordKeys()) {
        flyer.second.push_back({key, value});
    }
    records.push_back(flyer);
    records.push_back(
        {samplecontent::kLandingPadType,
         {{"type", "vehicle_landing_pad"}, {"landing_rect", samplecontent::kLandingPadRect}}});
    return records;
}

class SampleFlyerLandingTest : public mapobjtest::MapObjectFixture {
protected:
    SampleFlyerLandingTest() : MapObjectFixture(LandingRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<LandingAircraft>);
    }
    void SetUp() override {
        // The sample's physics files as the program's pack holds them.
        PackWriter pack;
        for (const samplecontent::PhysicsFile& file : samplecontent::BuildPhysicsFiles()) {
            pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
        }
        ASSERT_TRUE(pack.Write(content / "physics.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("physics")));
        factory = PhysicsFactory_C::Instance();
        ASSERT_NE(factory, nullptr);
        factory->SetGameSession(&session);
        ground.AddQuad({-500, -500, 0}, {500, -500, 0}, {500, 500, 0}, {-500, 500, 0});
        Engine().GetUniverse().SetWorld("flat", nullptr, nullptr, &ground, nullptr);
    }
    void TearDown() override {
        session.player = nullptr;
        if (aircraft != nullptr) {
            aircraft->SetBehavior(nullptr);
            aircraft->UsePhysics(nullptr);
        }
        if (body != nullptr) {
            factory->ReleasePhysics(body);
        }
        PhysicsFactory_C::DestroyInstance();
        Engine().GetUniverse().SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // The sample aircraft `height` m over (x, y), flying, flown by this
    // client.
    void MakeFlying(float x, float y, float height) {
        const Vector3d at(x, y, height);
        GameObject* shared = Make(samplecontent::kFlightType, 40, at);
        ASSERT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        aircraft = dynamic_cast<LandingAircraft*>(Client(shared));
        ASSERT_NE(aircraft, nullptr);
        body = factory->CreatePhysics({}, InternName(samplecontent::kFlyerPhysicsModel));
        ASSERT_NE(body, nullptr);
        body->SetOwner(aircraft);
        body->ActivateModel();
        body->WarpToPosition(at, false);
        aircraft->UsePhysics(body);
        aircraft->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        session.player = aircraft;
        aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
    }
    // One frame of 1/60 s, then the status it ended in.
    int32_t Frame() {
        (void)aircraft->GetBehavior()->Update(Physics_C::kTimeStep);
        factory->Process(Physics_C::kTimeStep);
        return aircraft->GetFlightStateCode();
    }
    // Frames with the one key flag held (none: no key) for `seconds`, or
    // until the status is `until`; the statuses met, each once in order.
    std::vector<int32_t> Hold(int32_t flag, float seconds, int32_t until = -1) {
        std::vector<int32_t> met;
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            auto& flags = aircraft->GetVehicleFlags();
            flags.Clear(ClientFlightVehicle::kLower);
            flags.Clear(ClientFlightVehicle::kElevate);
            if (flag >= 0) {
                flags.Set(flag);
            }
            const int32_t status = Frame();
            if (met.empty() || met.back() != status) {
                met.push_back(status);
            }
            if (status == until) {
                break;
            }
        }
        return met;
    }
    Vector3d Position() {
        Vector3d at;
        body->GetPosition(at);
        return at;
    }
    // The largest tilt of the body, roll or pitch, in angle units.
    int32_t Tilt() {
        int32_t angles[3] = {0, 0, 0};
        body->GetOrientation(angles);
        auto folded = [](int32_t a) {
            const int32_t m = static_cast<int32_t>(static_cast<uint32_t>(a) & 16383u);
            return std::abs(m >= 8192 ? m - 16384 : m);
        };
        return std::max(folded(angles[0]), folded(angles[1]));
    }

    PilotedSession session;
    PhysicsFactory_C* factory = nullptr;
    engine3d::TriangleSet ground;
    LandingAircraft* aircraft = nullptr;
    Physics_C* body = nullptr;
};

constexpr int32_t kLower = ClientFlightVehicle::kLower;
constexpr int32_t kElevate = ClientFlightVehicle::kElevate;
constexpr int32_t kLanded = ClientFlightVehicle::kLanded;
constexpr int32_t kLanding = ClientFlightVehicle::kLanding;
constexpr int32_t kFlying = ClientFlightVehicle::kFlying;
// How far the skids' soles may stand in the ground or over it once down.
constexpr float kSoleTolerance = 0.05f;

TEST_F(SampleFlyerLandingTest, HeldDownItSetsDownOnItsSkidsStandsStillAndLiftsOffAgain) {
    MakeFlying(0, 0, 8);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int32_t> down = Hold(kLower, 6.0f, kLanded);
    EXPECT_EQ(down, (std::vector<int32_t>{kFlying, kLanding, kLanded}))
        << "the skids touch and it lands; last at z " << Position().z;
    EXPECT_TRUE(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kOnGround));
    // Let go, it stands on its soles, level, without sinking or creeping.
    const std::vector<int32_t> resting = Hold(-1, 1.5f);
    EXPECT_EQ(resting, (std::vector<int32_t>{kLanded}));
    const Vector3d rest = Position();
    EXPECT_NEAR(rest.z, 0.0f, kSoleTolerance) << "the soles stand on the floor";
    EXPECT_LT(Tilt(), 100) << "level on four skids";
    (void)Hold(-1, 1.0f);
    EXPECT_NEAR(Position().z, rest.z, 0.01f) << "it stays where it stood";
    EXPECT_NEAR(Position().x, rest.x, 0.05f);
    EXPECT_NEAR(Position().y, rest.y, 0.05f);
    EXPECT_LT(aircraft->GetHeightAboveGround(), 2.0f) << "low enough for the seats to be left";
    // Held up, it lifts off and climbs.
    const std::vector<int32_t> up = Hold(kElevate, 1.5f);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.back(), kFlying);
    EXPECT_GT(Position().z, 3.0f) << "climbing";
    EXPECT_FALSE(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kLiftOff))
        << "off the ground, the lift-off is over";
    // Held down again, it lands again.
    const std::vector<int32_t> again = Hold(kLower, 6.0f, kLanded);
    EXPECT_EQ(again, (std::vector<int32_t>{kFlying, kLanding, kLanded}));
}

TEST_F(SampleFlyerLandingTest, OverTheSamplePadItLandsAtOnceWithoutTheLandingStatus) {
    GameObject* pad = Make(samplecontent::kLandingPadType, 41, Vector3d(0, 0, 0));
    ASSERT_NE(pad, nullptr);
    MakeFlying(0, 0, 8);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int32_t> down = Hold(kLower, 6.0f, kLanded);
    EXPECT_EQ(down, (std::vector<int32_t>{kFlying, kLanded}));
    (void)Hold(-1, 1.5f);
    EXPECT_NEAR(Position().z, 0.0f, kSoleTolerance);
    EXPECT_LT(Tilt(), 100);
}

TEST_F(SampleFlyerLandingTest, LetGoAboveTheGroundItHoversAndDoesNotLand) {
    MakeFlying(0, 0, 8);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int32_t> down = Hold(kLower, 0.5f);
    EXPECT_EQ(down, (std::vector<int32_t>{kFlying}));
    const std::vector<int32_t> hover = Hold(-1, 2.0f);
    EXPECT_EQ(hover, (std::vector<int32_t>{kFlying})) << "only Lower sets it down";
    EXPECT_GT(Position().z, 2.0f);
}

}  // namespace flyerlandingtest
