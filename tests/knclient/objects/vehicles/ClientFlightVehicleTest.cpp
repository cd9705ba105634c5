// The aircraft on the client-object fixture with a physics instance that
// keeps its mass, position, orientation and the forces it is handed: the
// class the factory makes for a flight type, its top speeds, the pilot's
// mouse and throttle, the flight step's pitch limit, ceiling and turn
// momentum, the afterburner's burn, fade and refill, the grief lock, the
// landing on a pad and the bail and seat rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "worldwriter/WorldWriter.h"

namespace flighttest {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kKmh = 0.27778f;

class FlightTestKeys : public DriveKeys {
public:
    bool IsActionActive(int32_t action) const override { return now.count(action) != 0; }
    bool WasActionActive(int32_t action) const override { return before.count(action) != 0; }
    std::set<int32_t> now;
    std::set<int32_t> before;
};

// The flight step reads the instance's mass, pose and velocity and hands
// back forces and an orientation.
class FlightPhysics : public vehicletest::RecordingPhysics {
public:
    FlightPhysics() {
        enabled = true;
        SetMass(1000.0f);
    }
    void GetPosition(Vector3d& out) override { out = position; }
    void GetOrientation(int32_t out[3]) override {
        for (int i = 0; i < 3; ++i) {
            out[i] = angles[i];
        }
    }
    void SetOrientation(const int32_t a[3]) override {
        RecordingPhysics::SetOrientation(a);
        angles = {a[0], a[1], a[2]};
    }
    physkit::Body* GetPrimaryBody() override { return nullptr; }

    Vector3d position;
    std::array<int32_t, 3> angles{};
};

class TestAircraft : public ClientFlightVehicle {
public:
    using ClientFlightVehicle::ClientFlightVehicle;
    ~TestAircraft() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
    bool GroundFromEngine() const override { return engineGround; }
    void HandleControlAction(int32_t action) override {
        heardActions.push_back(action);
        ClientFlightVehicle::HandleControlAction(action);
    }
    bool engineGround = false;
    std::vector<int32_t> heardActions;
};

gametest::ObjectRecord::second_type JetKeys() {
    return {{"type", "flightvehicle"},
            {"maxhealth", "1000"},
            {"mass", "1000"},
            {"flightmaxspeed", "180"},  // 50 m/s
            {"maxyawspeed", "30"},      // as the pitch at full speed: equal mouse scales
            {"minyawspeed", "10"},
            {"flightthrottledown", "1.0"},
            {"flightcanelevate", "true"},
            {"flighthasafterburners", "true"},
            {"flight_skid_positions", "1 1 0 -1 1 0 1 -1 0 -1 -1 0"},
            {"soundkey_afterburner_loop", "burn_loop.wav 0.8 60"},
            {"soundkey_afterburner_fire", "burn_fire.wav 0.9 60"},
            {"soundkey_takeoff", "takeoff.wav 0.7 50"},
            {"soundkey_landing", "landing.wav 0.7 50"},
            {"mountpoint1_name", "pilot"},
            {"mountpoint1_isdriver", "true"},
            {"mountpoint2_name", "gunner"}};
}

std::vector<gametest::ObjectRecord> FlightRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"testjet", JetKeys()});
    auto plain = JetKeys();
    plain.erase(
        std::remove_if(plain.begin(), plain.end(),
                       [](const auto& key) { return key.first == "flighthasafterburners"; }),
        plain.end());
    records.push_back({"plainjet", plain});
    auto deploying = JetKeys();
    deploying.push_back({"deploy1_ischildobject", "true"});
    deploying.push_back({"canvehiclebedeployed", "true"});
    records.push_back({"deployjet", deploying});
    auto loud = JetKeys();
    loud.push_back({"engineidlename", "idle.wav"});
    records.push_back({"loudjet", loud});
    // Its pilot may step off once it is low.
    auto delayed = JetKeys();
    delayed.push_back({"mountpoint1_hasdelayeddismount", "true"});
    records.push_back({"delayjet", delayed});
    records.push_back({"ball", {{"type", "ball"}, {"max_vehicle_throttle", "0.5"}}});
    records.push_back({"droppod",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "500"},
                        {"flightfreefalldropheight", "1000"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"}}});
    // A 10 x 10 pad at the origin.
    records.push_back(
        {"test_landing_pad", {{"type", "vehicle_landing_pad"}, {"landing_rect", "10 10 0"}}});
    return records;
}

class ClientFlightVehicleTest : public mapobjtest::MapObjectFixture {
protected:
    // The objects go before the test's bodies they hold.
    ~ClientFlightVehicleTest() override { DestroyObjects(); }
    ClientFlightVehicleTest() : MapObjectFixture(FlightRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<TestAircraft>);
    }
    TestAircraft* MakeAircraft(const std::string& type, uint16_t guid,
                               const Vector3d& at = Vector3d(0, 0, 50)) {
        GameObject* shared = Make(type, guid, at);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(shared->GetMaxHealth());
        auto* aircraft = dynamic_cast<TestAircraft*>(Client(shared));
        EXPECT_NE(aircraft, nullptr) << type;
        if (aircraft != nullptr) {
            physics.position = at;
            aircraft->UsePhysics(&physics);
        }
        return aircraft;
    }
    Avatar* Seat(ClientFlightVehicle* aircraft, Avatar* avatar, uint32_t seat) {
        avatar->SetActive(true);
        EXPECT_TRUE(avatar->SetParent(aircraft->GetGameObject(), seat));
        aircraft->GetVehicle()->AddChild(avatar, seat);
        return avatar;
    }
    // The player's soldier, with its client object.
    Avatar* Player(uint16_t guid) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    int Shown(const std::string& key) const {
        int count = 0;
        for (const std::string& line : host.centerMessages) {
            count += line.rfind(key + "|", 0) == 0 ? 1 : 0;
        }
        // The notices with numbers go to the HUD's own rows.
        for (const std::string& line : hud.flightNotices) {
            count += line.rfind(key + "|", 0) == 0 ? 1 : 0;
        }
        return count;
    }
    // System chat lines printed with the key.
    int Chatted(const std::string& key) const {
        return static_cast<int>(std::count(hud.localized.begin(), hud.localized.end(), key));
    }
    static void Fly(ClientFlightVehicle& aircraft) {
        aircraft.SetFlightStatus(ClientFlightVehicle::kFlying);
    }

    FlightTestKeys keys;
    FlightPhysics physics;
};

TEST_F(ClientFlightVehicleTest, AFlightTypeBecomesAnAircraftWithItsTopSpeed) {
    ClientObjectRegistry::Instance().Register(
        static_cast<int32_t>(ClientClassId::FlightVehicle),
        &ClientObjectRegistry::ConstructInPlace<ClientFlightVehicle>);
    GameObject* shared = Make("testjet", 40);
    ASSERT_NE(shared, nullptr);
    auto* jet = dynamic_cast<ClientFlightVehicle*>(Client(shared));
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->AsPhysicsVehicle(), static_cast<PhysicsVehicleRole*>(jet));
    EXPECT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kInitialised));
    EXPECT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kOnGround));
    EXPECT_EQ(jet->GetMomentumHistorySize(), 30u);
    EXPECT_NEAR(jet->GetMaxForwardSpeed(), 50.0f, 0.001f);
    ClientObjectRegistry::Instance().Register(
        static_cast<int32_t>(ClientClassId::FlightVehicle),
        &ClientObjectRegistry::ConstructInPlace<TestAircraft>);

    const struct {
        const char* type;
        float maxSpeed;
        bool afterburners;
    } rows[] = {
        // The afterburner's force over the mass on top of the top speed.
        {"testjet", 100.0f / 1000.0f + 180.0f * kKmh, true},
        {"plainjet", 100.0f / 1000.0f + 180.0f * kKmh, false},
        // A free fall from 1000 m.
        {"droppod", 140.07f, false},
    };
    uint16_t guid = 41;
    for (const auto& row : rows) {
        TestAircraft* aircraft = MakeAircraft(row.type, guid++);
        ASSERT_NE(aircraft, nullptr) << row.type;
        EXPECT_NEAR(aircraft->GetMaxSpeed(), row.maxSpeed, 0.01f) << row.type;
        EXPECT_EQ(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kHasAfterburners),
                  row.afterburners)
            << row.type;
        EXPECT_EQ(aircraft->GetAfterburnerLoop() != nullptr, row.afterburners) << row.type;
        aircraft->UsePhysics(nullptr);
    }
}

TEST_F(ClientFlightVehicleTest, TheMouseTurnsTheTargetsAlongItsMainDirection) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    const struct {
        int32_t dx, dy;
        bool reverse;
        bool yawMoves, pitchMoves;
        float pitchSign;
    } rows[] = {
        {10, 1, false, true, false, 0.0f},
        {10, 10, false, true, true, -1.0f},
        {0, 10, false, false, true, -1.0f},
        {0, 10, true, false, true, 1.0f},
    };
    for (const auto& row : rows) {
        jet->ResetFlightControls();
        ClientFlightVehicle::MouseSettings mouse;
        mouse.reversePilot = row.reverse;
        jet->HandleAxisInput(row.dx, row.dy, mouse);
        EXPECT_EQ(jet->GetYawTarget() != 0.0f, row.yawMoves) << row.dx << "," << row.dy;
        EXPECT_EQ(jet->GetPitchTarget() != 0.0f, row.pitchMoves) << row.dx << "," << row.dy;
        if (row.pitchMoves) {
            EXPECT_EQ(std::signbit(jet->GetPitchTarget()), row.pitchSign < 0.0f) << row.reverse;
        }
    }
    // A sensitivity of 0 steers nothing.
    jet->ResetFlightControls();
    ClientFlightVehicle::MouseSettings dead;
    dead.sensitivity = 0.0f;
    jet->HandleAxisInput(50, 50, dead);
    EXPECT_EQ(jet->GetYawTarget(), 0.0f);
    EXPECT_EQ(jet->GetPitchTarget(), 0.0f);
}

TEST_F(ClientFlightVehicleTest, TheThrottleKeysStepTheCruiseSpeed) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Fly(*jet);
    const float top = 180.0f * kKmh;
    struct Row {
        std::set<int32_t> held;
        int frames;
        float start;
        float expected;
    };
    const Row rows[] = {
        {{0}, 1, 0.0f, 0.27778f},                // Forward raises it by a km/h a frame
        {{0}, 300, 0.0f, top},                   // up to the top speed, not past it
        {{}, 1, 10.0f, 10.0f - 0.27778f},        // released: it falls at the same rate
        {{22}, 1, 10.0f, 10.0f - 5 * 0.27778f},  // the brake: five times faster
        {{1}, 300, 0.0f, -0.1f * top},           // Backward stops at -10 %
        {{}, 300, 3.0f, 0.0f},                   // without it, not below 0
    };
    for (const Row& row : rows) {
        jet->GetVehicleFlags().Clear(ClientVehicle::kCruiseMode);
        jet->SetFlightCruiseSpeed(row.start);
        keys.now = row.held;
        for (int i = 0; i < row.frames; ++i) {
            jet->HandleKeyInput(keys);
            if (row.held.count(22) != 0) {
                // The brake key itself sets the cruise speed to 0; the frame
                // after coasts down from where the pilot left it.
                jet->SetFlightCruiseSpeed(row.start);
            }
            jet->UpdateDriveInput();
        }
        EXPECT_NEAR(jet->GetCruiseSpeed(), row.expected, 1e-3f) << row.frames;
    }
}

TEST_F(ClientFlightVehicleTest, CruiseActionsWaitForFlight) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    const float top = 180.0f * kKmh;
    const struct {
        int32_t status;
        int32_t action;
        float expected;
    } rows[] = {
        {0, 113, 0.0f}, {9, 113, 0.0f}, {7, 113, 0.5f * top},
        {7, 30, top},   {7, 108, 0.0f}, {7, 119, 0.01f * top},
    };
    for (const auto& row : rows) {
        jet->SetFlightCruiseSpeed(0.0f);
        jet->SetFlightStatus(row.status);
        jet->HandleControlAction(row.action);
        EXPECT_NEAR(jet->GetCruiseSpeed(), row.expected, 1e-3f) << row.status << " " << row.action;
    }
    // The bomb view swallows the actions.
    jet->SetFlightCruiseSpeed(0.0f);
    jet->GetVehicleFlags().Set(ClientVehicle::kBombCamera);
    jet->HandleControlAction(113);
    EXPECT_EQ(jet->GetCruiseSpeed(), 0.0f);
}

TEST_F(ClientFlightVehicleTest, ADeployedAircraftRefusesCruiseChanges) {
    TestAircraft* jet = MakeAircraft("deployjet", 41);
    ASSERT_NE(jet, nullptr);
    Fly(*jet);
    jet->GetVehicle()->SetDeployState(1);
    int refusals = 0;
    for (int32_t action : {113, 118, 30, 119, 120}) {
        jet->HandleControlAction(action);
        EXPECT_EQ(Shown("@AMSDeployedCannotMove"), ++refusals) << action;
        EXPECT_EQ(jet->GetCruiseSpeed(), 0.0f) << action;
        EXPECT_FALSE(jet->GetVehicleFlags().Test(ClientVehicle::kCruiseMode)) << action;
    }
    // Resetting the controls is no cruise change.
    jet->HandleControlAction(105);
    EXPECT_EQ(Shown("@AMSDeployedCannotMove"), refusals);
    // Folded up again, the same actions set the cruise speed.
    jet->GetVehicle()->SetDeployState(0);
    jet->HandleControlAction(113);
    EXPECT_NEAR(jet->GetCruiseSpeed(), 0.5f * 180.0f * kKmh, 1e-3f);
    EXPECT_EQ(Shown("@AMSDeployedCannotMove"), refusals);
}

// Controls the game imposes: the throttle is a percentage of the top speed,
// the steering the yaw target, the strafe kind a side; given back, the pilot
// starts level and still.
TEST_F(ClientFlightVehicleTest, ImposedControlsSetCruiseYawAndStrafeAndLetGoLevel) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Fly(*jet);
    const float top = 180.0f * kKmh;
    const struct {
        int32_t strafeKind;
        bool left;
        bool right;
    } rows[] = {{2, true, false}, {3, false, true}};
    for (const auto& row : rows) {
        jet->SetForcedControls(true, 50.0f, true, 0.4f, false, 0, row.strafeKind);
        EXPECT_NEAR(jet->GetCruiseSpeed(), 0.5f * top, 1e-3f) << row.strafeKind;
        EXPECT_FLOAT_EQ(jet->GetYawTarget(), 0.4f) << row.strafeKind;
        EXPECT_EQ(jet->GetVehicleFlags().Test(ClientFlightVehicle::kStrafePlus), row.left);
        EXPECT_EQ(jet->GetVehicleFlags().Test(ClientFlightVehicle::kStrafeMinus), row.right);
        EXPECT_FLOAT_EQ(jet->GetTurnAmount(), 1.0f);
    }
    jet->SetYawInput(0.3f);
    jet->SetStrafeSpeed(2.0f);
    jet->SetForcedControls(false, 0.0f, false, 0.0f, false, 0, 0);
    EXPECT_EQ(jet->GetCruiseSpeed(), 0.0f);
    EXPECT_EQ(jet->GetYawTarget(), 0.0f);
    EXPECT_EQ(jet->GetYawInput(), 0.0f);
    EXPECT_EQ(jet->GetPitchTarget(), 0.0f);
    EXPECT_EQ(jet->GetStrafeSpeed(), 0.0f);
}

// Held back by the game, the aircraft loses the share of its flight and
// strafe speed and its afterburner goes out; its speed ratio, flown here,
// is its flight speed's.
TEST_F(ClientFlightVehicleTest, AScaledSpeedLimitCutsFlightAndStrafeSpeedAndTheBurn) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    jet->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    Fly(*jet);
    const float top = 180.0f * kKmh;
    for (int i = 0; i < 70; ++i) {
        (void)jet->UpdateAfterburner(kStep);
    }
    jet->FlightFlags().Set(ClientFlightVehicle::kAfterburnerRequested);
    for (int i = 0; i < 10; ++i) {
        (void)jet->UpdateAfterburner(kStep);
    }
    ASSERT_GT(jet->GetAfterburnerForce(), 0.0f);
    jet->SetFlightSpeedValue(0.5f * top);
    jet->SetStrafeSpeed(4.0f);
    EXPECT_NEAR(jet->GetSpeedRatio(), 0.5f, 1e-4f);
    jet->ScaleSpeedLimit(0.5f);
    EXPECT_NEAR(jet->GetFlightSpeedValue(), 0.25f * top, 1e-4f);
    EXPECT_FLOAT_EQ(jet->GetStrafeSpeed(), 2.0f);
    EXPECT_EQ(jet->GetAfterburnerForce(), 0.0f);
    EXPECT_FALSE(jet->GetFlightFlags().Test(ClientFlightVehicle::kAfterburnerRequested));
    EXPECT_FALSE(jet->GetFlightFlags().Test(ClientFlightVehicle::kLoopPlaying));
    EXPECT_NEAR(jet->GetSpeedRatio(), 0.25f, 1e-4f);
    jet->SetBehavior(nullptr);
}

// A ball aboard holds the strafe to the ball's share of the strafe speed
// (10 km/h by default), as it holds the throttle.
TEST_F(ClientFlightVehicleTest, ABallAboardHoldsTheStrafeToItsShare) {
    GameObject* ball = Make("ball", 30);
    ASSERT_NE(ball, nullptr);
    const struct {
        const char* what;
        bool carrying;
        float share;
    } rows[] = {{"free", false, 1.0f}, {"a ball aboard", true, 0.5f}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        TestAircraft* jet = MakeAircraft("testjet", guid++);
        ASSERT_NE(jet, nullptr);
        Fly(*jet);
        jet->GetVehicle()->SetCarriedObject(row.carrying ? ball : nullptr);
        keys.now = {4};
        jet->HandleKeyInput(keys);
        for (int i = 0; i < 180; ++i) {
            jet->UpdateFlight(kStep, true);
        }
        EXPECT_NEAR(jet->GetLateralVelocity().Length(), row.share * 10.0f * kKmh, 0.01f)
            << row.what;
        jet->GetVehicle()->SetCarriedObject(nullptr);
    }
}

TEST_F(ClientFlightVehicleTest, TheAfterburnerKeyNeedsAfterburnersAndNoGrief) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    TestAircraft* plain = MakeAircraft("plainjet", 41);
    ASSERT_NE(jet, nullptr);
    ASSERT_NE(plain, nullptr);
    keys.now = {23};
    plain->HandleKeyInput(keys);
    EXPECT_FALSE(plain->GetFlightFlags().Test(ClientFlightVehicle::kAfterburnerRequested));
    jet->HandleKeyInput(keys);
    EXPECT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kAfterburnerRequested));
    for (uint32_t blocking : {ClientFlightVehicle::kUnderWater, ClientFlightVehicle::kWaterDisabled,
                              ClientFlightVehicle::kGriefShown}) {
        jet->FlightFlags().Set(blocking);
        jet->HandleKeyInput(keys);
        EXPECT_FALSE(jet->GetFlightFlags().Test(ClientFlightVehicle::kAfterburnerRequested))
            << blocking;
        jet->FlightFlags().Clear(blocking);
    }
    plain->UsePhysics(nullptr);
}

TEST_F(ClientFlightVehicleTest, TheFlightStepLimitsPitchByTheSpeed) {
    TestAircraft* jet = MakeAircraft("testjet", 40, Vector3d(0, 0, 50));
    ASSERT_NE(jet, nullptr);
    Fly(*jet);
    const struct {
        float speed;
        int32_t limit;
    } rows[] = {{0.0f, 682}, {90.0f * kKmh, 1023}, {180.0f * kKmh, 1365}};
    for (const auto& row : rows) {
        // 15° at rest, 30° at full speed (the type's default angles).
        jet->SetFlightSpeedValue(row.speed);
        jet->UpdateFlight(kStep, true);
        EXPECT_EQ(jet->GetLastPitchLimit(), row.limit) << row.speed;
    }
}

TEST_F(ClientFlightVehicleTest, TheCeilingScalesTheClimbAndHoldsTheNose) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Fly(*jet);
    const struct {
        float height;
        float factor;
    } rows[] = {{85.0f, 1.0f}, {90.0f, 0.7347f}, {110.0f, 0.0816f}, {50.0f, 1.0f}};
    for (const auto& row : rows) {
        physics.position = Vector3d(0, 0, row.height);
        jet->UpdateFlight(kStep, true);
        EXPECT_NEAR(jet->GetCeilingFactor(), row.factor, 0.001f) << row.height;
    }
    EXPECT_EQ(Shown("@FlyingAboveFlightCeiling"), 0);

    const struct {
        float speed;
        bool held;
        float pitchTarget;
    } ceiling[] = {{0.05f, true, 0.0f}, {20.0f, false, 0.5f}};
    for (const auto& row : ceiling) {
        Fly(*jet);
        physics.position = Vector3d(0, 0, 120.0f);
        jet->SetFlightSpeedValue(row.speed);
        jet->UpdateFlight(kStep, true);
        EXPECT_EQ(jet->GetFlightFlags().Test(ClientFlightVehicle::kPitchHeld), row.held)
            << row.speed;
        EXPECT_EQ(jet->GetPitchTarget(), row.pitchTarget) << row.speed;
        EXPECT_EQ(jet->GetCeilingFactor(), 0.0f);
        EXPECT_EQ(jet->GetFlightStateCode(), ClientFlightVehicle::kFlyingMode6);
        EXPECT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kForcedDescent));
    }
    EXPECT_EQ(Shown("@FlyingAboveFlightCeiling"), 2) << "at any speed";
    // Back under it the ceiling lets go.
    physics.position = Vector3d(0, 0, 60.0f);
    jet->UpdateFlight(kStep, true);
    EXPECT_EQ(Shown("@FlyingNowBelowFlightCeiling"), 1);
    ASSERT_FALSE(hud.flightNotices.empty());
    EXPECT_EQ(hud.flightNotices.back(), "@FlyingNowBelowFlightCeiling|120.000000|60.000000")
        << "the ceiling, then the altitude";
    EXPECT_FALSE(jet->GetFlightFlags().Test(ClientFlightVehicle::kForcedDescent));

    // The engine's own ground has no height map: no ceiling.
    jet->engineGround = true;
    physics.position = Vector3d(0, 0, 500.0f);
    jet->UpdateFlight(kStep, true);
    EXPECT_EQ(jet->GetCeilingFactor(), 1.0f);
    EXPECT_EQ(Shown("@FlyingAboveFlightCeiling"), 2);
}

TEST_F(ClientFlightVehicleTest, AnEndedTurnKeepsItsMomentumForThirtySteps) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Fly(*jet);
    physics.velocity = Vector3d(40.0f, 0.0f, 0.0f);
    jet->SetFlightSpeedValue(40.0f);
    jet->SetYawTarget(1.0f);
    jet->UpdateFlight(kStep, true);
    EXPECT_GT(jet->GetLastMomentum().Length(), 0.0f) << "a turn pushes sideways";
    // The turn ends: the input is where the target is.
    jet->SetYawTarget(jet->GetYawInput());
    int pushing = 1;
    for (int i = 0; i < 40; ++i) {
        jet->UpdateFlight(kStep, true);
        pushing += jet->GetLastMomentum().Length() > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(pushing, 30);
}

TEST_F(ClientFlightVehicleTest, TheAfterburnerBurnsFadesAndRefills) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Fly(*jet);
    auto steps = [&](float seconds) {
        const int count = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < count; ++i) {
            (void)jet->UpdateAfterburner(kStep);
        }
    };
    // A fresh aircraft waits out the recharge delay once.
    steps(1.1f);
    ASSERT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kAfterburnerAvailable));
    EXPECT_FLOAT_EQ(jet->GetAfterburnerFraction(), 1.0f);

    jet->FlightFlags().Set(ClientFlightVehicle::kAfterburnerRequested);
    (void)jet->UpdateAfterburner(kStep);
    EXPECT_EQ(jet->GetFireCooldownMs(), 2000u) << "the ignition sound";
    EXPECT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kLoopPlaying));
    EXPECT_FLOAT_EQ(jet->GetShakeAmplitude(), 3.0f);
    steps(0.5f - kStep);
    EXPECT_NEAR(jet->GetAfterburnerForce(), 100.0f, 0.01f) << "built up after 0.5 s";
    steps(0.6f);
    EXPECT_FLOAT_EQ(jet->GetShakeAmplitude(), 1.0f) << "after the first second";
    // Burning on: the capacitor lasts 5 s in all.
    int frames = 0;
    while (jet->GetFlightFlags().Test(ClientFlightVehicle::kAfterburnerAvailable) && frames < 600) {
        (void)jet->UpdateAfterburner(kStep);
        ++frames;
    }
    const float burnt = (static_cast<float>(frames) + 66.0f) * kStep;
    EXPECT_NEAR(burnt, 5.0f, 2.0f * kStep);
    EXPECT_EQ(jet->GetAfterburnerCapacitor(), 0.0f);
    jet->FlightFlags().Clear(ClientFlightVehicle::kAfterburnerRequested);

    // Out: the force fades over the 1 s delay, then the capacitor refills at
    // 0.5 s a second.
    (void)jet->UpdateAfterburner(kStep);
    EXPECT_NEAR(jet->GetAfterburnerForce(), 100.0f, 0.01f);
    steps(0.5f);
    EXPECT_NEAR(jet->GetAfterburnerForce(), 50.0f, 1.0f);
    steps(0.5f + kStep);
    EXPECT_NEAR(jet->GetAfterburnerForce(), 0.0f, 1e-3f);
    const float before = jet->GetAfterburnerCapacitor();
    steps(2.0f);
    EXPECT_NEAR(jet->GetAfterburnerCapacitor() - before, 1.0f, 0.02f);
}

TEST_F(ClientFlightVehicleTest, TheIgnitionSoundNeedsTenPercentAndTwoSeconds) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Fly(*jet);
    auto steps = [&](float seconds) {
        const int count = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < count; ++i) {
            (void)jet->UpdateAfterburner(kStep);
        }
    };
    steps(1.1f);
    jet->FlightFlags().Set(ClientFlightVehicle::kAfterburnerRequested);
    steps(0.25f);
    EXPECT_GT(jet->GetFireCooldownMs(), 1700u);
    // Released and pressed again within 2 s: no second ignition.
    jet->FlightFlags().Clear(ClientFlightVehicle::kAfterburnerRequested);
    steps(0.1f);
    const float faded = jet->GetAfterburnerForce();
    EXPECT_GT(faded, 0.0f);
    jet->FlightFlags().Set(ClientFlightVehicle::kAfterburnerRequested);
    (void)jet->UpdateAfterburner(kStep);
    EXPECT_LT(jet->GetFireCooldownMs(), 2000u);
    EXPECT_GT(jet->GetAfterburnerForce(), faded) << "the ramp resumes from the faded force";
    // Burnt down to 8 %, released and pressed after the cooldown: silent.
    steps(4.6f - 0.25f - 2 * kStep);
    EXPECT_NEAR(jet->GetAfterburnerFraction(), 0.08f, 0.01f);
    EXPECT_EQ(jet->GetFireCooldownMs(), 0u);
    jet->FlightFlags().Clear(ClientFlightVehicle::kAfterburnerRequested);
    (void)jet->UpdateAfterburner(kStep);
    jet->FlightFlags().Set(ClientFlightVehicle::kAfterburnerRequested);
    (void)jet->UpdateAfterburner(kStep);
    EXPECT_EQ(jet->GetFireCooldownMs(), 0u);
}

TEST_F(ClientFlightVehicleTest, AGriefedPilotIsToldOnceAndMayNotAfterburn) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Avatar* pilot = Player(7);
    pilot->SetEquipmentLockTime(60.0f);
    Seat(jet, pilot, 0);
    EXPECT_EQ(Chatted("@GriefCannotAfterburn"), 1);
    EXPECT_EQ(Shown("@GriefCannotAfterburn"), 0) << "a chat line, no centre message";
    EXPECT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kGriefShown));
    pilot->SetEquipmentLockTime(120.0f);
    EXPECT_EQ(Chatted("@GriefCannotAfterburn"), 1) << "once";
    keys.now = {23};
    jet->HandleKeyInput(keys);
    EXPECT_FALSE(jet->GetFlightFlags().Test(ClientFlightVehicle::kAfterburnerRequested));
    // The lock ends: the next cruise change says so.
    pilot->SetEquipmentLockTime(0.0f);
    jet->SetFlightCruiseSpeed(1.0f);
    EXPECT_EQ(Chatted("@GriefCanAfterburn"), 1);
    EXPECT_EQ(Shown("@GriefCanAfterburn"), 0);
    EXPECT_FALSE(jet->GetFlightFlags().Test(ClientFlightVehicle::kGriefShown));
}

TEST_F(ClientFlightVehicleTest, SkidsLandOnlySlowlyAndWhollyOnAPad) {
    GameObject* pad = Make("test_landing_pad", 60, Vector3d(0, 0, 0));
    ASSERT_NE(pad, nullptr);
    pad->SetActive(true);
    TestAircraft* jet = MakeAircraft("testjet", 40, Vector3d(0, 0, 1));
    ASSERT_NE(jet, nullptr);
    const float top = 180.0f * kKmh;
    const struct {
        const char* what;
        Vector3d point;
        float speed;
        int32_t status;
        float damping;
    } rows[] = {
        {"too fast", Vector3d(0, 0, 0), 0.4f * top, 7, 0.0f},
        {"all skids on the pad", Vector3d(0, 0, 0), 0.3f * top, 0, 40000.0f},
        {"half on the pad", Vector3d(4.5f, 0, 0), 0.1f * top, 7, 0.0f},
    };
    for (const auto& row : rows) {
        Fly(*jet);
        jet->SetForwardSpeed(row.speed);
        jet->GetVehicleFlags().Set(ClientFlightVehicle::kLower);
        (void)jet->OnLandingContact(true, row.point);
        EXPECT_EQ(jet->GetFlightStateCode(), row.status) << row.what;
        if (row.status == 0) {
            EXPECT_EQ(jet->GetLinearDamping(), row.damping) << row.what;
        }
    }
    // The check while lowering names the half-on-pad site.
    bool onPad = true;
    EXPECT_FALSE(jet->IsLandingSiteClear(Vector3d(4.5f, 0, 0), onPad, true));
    EXPECT_FALSE(onPad);
    EXPECT_TRUE(jet->IsLandingSiteClear(Vector3d(0, 0, 0), onPad, true));
    EXPECT_TRUE(onPad);
    // Off the pad on landable ground the landing status runs first.
    Fly(*jet);
    jet->SetForwardSpeed(0.0f);
    (void)jet->OnLandingContact(true, Vector3d(40.0f, 40.0f, 0.0f));
    EXPECT_EQ(jet->GetFlightStateCode(), ClientFlightVehicle::kLanding);
    EXPECT_EQ(jet->GetLinearDamping(), 80.0f);
    // Ground that may not be landed on marks the contact.
    Fly(*jet);
    (void)jet->OnLandingContact(false, Vector3d(0, 0, 0));
    EXPECT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kBadGround));
    EXPECT_TRUE(jet->GetFlightFlags().Test(ClientFlightVehicle::kGroundContactA));
}

// Lowered within the landing height, the flight step's landing check tells
// the pilot why he may not land: too fast, or skids half on a pad; wholly on
// the pad and slow, or higher than the landing height, it says nothing.
TEST_F(ClientFlightVehicleTest, LoweringWarnsOfSkidsHalfOnAPadAndOfSpeed) {
    // Level ground at 0 under the pad.
    const vehicletest::FlatGroundWorld flat(Engine().GetUniverse());
    GameObject* pad = Make("test_landing_pad", 60, Vector3d(0, 0, 0));
    ASSERT_NE(pad, nullptr);
    pad->SetActive(true);
    TestAircraft* jet = MakeAircraft("testjet", 40, Vector3d(0, 0, 3));
    ASSERT_NE(jet, nullptr);
    const float top = 180.0f * kKmh;
    // 3 m up the skids count against the pad; 15 m is the landing height.
    const struct {
        const char* what;
        Vector3d at;
        float speed;
        int tooFast, damage;
    } rows[] = {
        {"wholly on the pad", Vector3d(0, 0, 3), 0.1f * top, 0, 0},
        {"half on the pad", Vector3d(4.5f, 0, 3), 0.1f * top, 0, 1},
        {"too fast", Vector3d(4.5f, 0, 3), 0.4f * top, 1, 0},
        {"too fast above the landing height", Vector3d(4.5f, 0, 30), 0.4f * top, 0, 0},
    };
    for (const auto& row : rows) {
        Fly(*jet);
        jet->GetGameObject()->SetPosition(row.at);
        physics.position = row.at;
        // Nose along +x: the whole velocity is forward speed.
        physics.velocity = Vector3d(row.speed, 0, 0);
        jet->GetVehicleFlags().Set(ClientFlightVehicle::kLower);
        const int tooFast = Shown("@FlyingTooFastToLand");
        const int damage = Shown("@FlyingCannotLandPossibleDamage");
        jet->UpdateFlight(kStep, true);
        EXPECT_EQ(Shown("@FlyingTooFastToLand") - tooFast, row.tooFast) << row.what;
        EXPECT_EQ(Shown("@FlyingCannotLandPossibleDamage") - damage, row.damage) << row.what;
        EXPECT_EQ(jet->GetFlightStateCode(), ClientFlightVehicle::kFlying) << row.what;
    }
}

// A step that touched something probes the ground a little ahead: ground
// there at the aircraft's own height is what it sits on; anything else (a
// wall high above the ground) is a bump that takes the pilot's turn away.
TEST_F(ClientFlightVehicleTest, TouchingSomethingAwayFromTheGroundIsABump) {
    const vehicletest::FlatGroundWorld flat(Engine().GetUniverse());
    const struct {
        const char* what;
        float height;
        bool contact;
        bool bump;
    } rows[] = {
        {"touching a wall high above the ground", 30.0f, true, true},
        {"touching the ground it is on", 0.3f, true, false},
        {"touching nothing", 30.0f, false, false},
    };
    uint16_t guid = 40;
    for (const auto& row : rows) {
        TestAircraft* jet = MakeAircraft("testjet", guid++);
        ASSERT_NE(jet, nullptr);
        Fly(*jet);
        jet->GetGameObject()->SetPosition(Vector3d(0, 0, row.height));
        physics.position = Vector3d(0, 0, row.height);
        physics.velocity = Vector3d(20.0f, 0, 0);
        jet->GetVehicleFlags().Set(ClientVehicle::kNoWorldContact, !row.contact);
        jet->SetFlightSpeedValue(20.0f);
        jet->SetYawTarget(0.5f);
        jet->SetYawInput(0.5f);
        jet->UpdateFlight(kStep, true);
        EXPECT_EQ(jet->GetBumpTimer() > 0.0f, row.bump) << row.what;
        EXPECT_FLOAT_EQ(jet->GetYawInput(), row.bump ? 0.0f : 0.5f) << row.what;
    }
}

// What the physics reports the aircraft touched: flown here in flight, the
// side it flew into takes the thrust against it away while the bump lasts;
// setting down, or resting on ground its skids may not touch, the ground's
// push is no blow (not summed), though it counts as a contact.
TEST_F(ClientFlightVehicleTest, WorldContactsDampTheThrustIntoThemAndAreNoBlowWhileSettingDown) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    jet->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    // Every probe of the engine's own ground bumps.
    jet->engineGround = true;
    const struct {
        const char* what;
        bool wallAhead;
        bool thrustAhead;
    } flown[] = {{"clear ahead", false, true}, {"a wall ahead", true, false}};
    for (const auto& row : flown) {
        Fly(*jet);
        physics.velocity = Vector3d();
        jet->SetFlightSpeedValue(40.0f);
        if (row.wallAhead) {
            // The wall's face looks back along -x.
            jet->OnWorldContact(StringRef(), 0, true, Vector3d(10, 0, 0), Vector3d(),
                                Vector3d(-1, 0, 0), Vector3d(3, 0, 50), 0);
            ASSERT_EQ(jet->GetCollisionNormals().size(), 1u) << row.what;
            EXPECT_EQ(jet->GetCollisionNormals()[0], Vector3d(1, 0, 0)) << row.what;
        }
        jet->UpdateFlight(kStep, true);
        EXPECT_EQ(jet->GetThrust().x > 1.0f, row.thrustAhead) << row.what;
        EXPECT_TRUE(jet->GetCollisionNormals().empty()) << row.what;
    }

    const struct {
        const char* what;
        int32_t status;
        bool badGround;
        bool blow;
    } ground[] = {
        {"flying", ClientFlightVehicle::kFlying, false, true},
        {"landing", ClientFlightVehicle::kLanding, false, false},
        {"landed on bad ground", ClientFlightVehicle::kLanded, true, false},
        {"landed", ClientFlightVehicle::kLanded, false, true},
    };
    for (const auto& row : ground) {
        jet->SetFlightStatus(row.status);
        jet->FlightFlags().Set(ClientFlightVehicle::kBadGround, row.badGround);
        jet->GetVehicleFlags().Set(ClientVehicle::kNoWorldContact);
        // Coming down at 20 m/s onto level ground.
        physics.velocity = Vector3d(0, 0, -20);
        jet->BeforePhysicsStep();
        jet->OnWorldContact(StringRef(), 0, true, Vector3d(0, 0, -20), Vector3d(),
                            Vector3d(0, 0, 1), Vector3d(0, 0, 49), 0);
        EXPECT_EQ(jet->GetImpacts().GetWorldImpulseSum().Length() > 0.0f, row.blow) << row.what;
        EXPECT_FALSE(jet->GetVehicleFlags().Test(ClientVehicle::kNoWorldContact)) << row.what;
    }
    jet->SetBehavior(nullptr);
}

// The aircraft's own end (destroyed or going away) silences its engine as
// well as its take-off, landing and afterburner sounds; another object's end
// leaves them.
TEST_F(ClientFlightVehicleTest, ItsOwnEndSilencesTheEngineAnotherObjectsDoesNot) {
    manager->GetServices().sound = &SoundSystem::GetInstance();
    const struct {
        const char* what;
        uint32_t code;
        bool own;
        bool engine;
    } rows[] = {
        {"another object destroyed", GameObject_Destroyed, false, true},
        {"destroyed", GameObject_Destroyed, true, false},
        {"going away", GameObject_Deleting, true, false},
    };
    uint16_t guid = 40;
    for (const auto& row : rows) {
        TestAircraft* jet = MakeAircraft("loudjet", guid++);
        ASSERT_NE(jet, nullptr);
        GameObject* other = Make("avatar", guid++);
        ASSERT_TRUE(jet->HasEngineSound()) << row.what;
        GameObjectMessage message(row.code, row.own ? jet->GetGameObject() : other);
        jet->Notify(&message);
        EXPECT_EQ(jet->HasEngineSound(), row.engine) << row.what;
    }
    manager->GetServices().sound = nullptr;
}

TEST_F(ClientFlightVehicleTest, TheTakeOffSoundPlaysOnlyFromTheGround) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    const struct {
        int32_t from, to;
        bool takeoff, landing, onGround;
    } rows[] = {
        {0, 7, true, false, false},
        {7, 4, false, true, false},
        {4, 7, false, true, false},
        {7, 0, false, true, true},
    };
    for (const auto& row : rows) {
        jet->SetFlightStatus(row.from);
        jet->SetFlightStatus(row.to);
        EXPECT_EQ(jet->GetTakeoffSound() != nullptr, row.takeoff) << row.from << "->" << row.to;
        EXPECT_EQ(jet->GetLandingSound() != nullptr, row.landing) << row.from << "->" << row.to;
        EXPECT_EQ(jet->GetFlightFlags().Test(ClientFlightVehicle::kOnGround), row.onGround);
    }
    // Landing ends the bomb view, and the camera leaves the bomb view's
    // fixed mode for the first person.
    CameraManager camera;
    game->SetCameraManager(&camera);
    for (int32_t ground : {0, 4}) {
        Fly(*jet);
        jet->GetVehicleFlags().Set(ClientVehicle::kBombCamera);
        camera.SetFixedMode(true);
        jet->SetFlightStatus(ground);
        EXPECT_FALSE(jet->GetVehicleFlags().Test(ClientVehicle::kBombCamera)) << ground;
        EXPECT_EQ(camera.GetMode(), CameraManager::kFirstPerson) << ground;
    }
    game->SetCameraManager(nullptr);
}

TEST_F(ClientFlightVehicleTest, BailingAndLeavingASeatFollowTheRules) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Avatar* pilot = Player(7);
    Seat(jet, pilot, 0);
    Fly(*jet);
    game->SetStateBit(SessionFace::kBitSanctuary, true);
    EXPECT_FALSE(jet->RequestBail());
    EXPECT_EQ(Shown("@Vehicle_CannotBailInSanctuaries"), 1);
    game->SetStateBit(SessionFace::kBitSanctuary, false);
    const struct {
        int32_t status;
        const char* refusal;
    } rows[] = {{0, "@Bail_OnGroundSimplyDismount"}, {4, "@Bail_LandingCannotBail"}};
    for (const auto& row : rows) {
        jet->SetFlightStatus(row.status);
        EXPECT_FALSE(jet->RequestBail()) << row.status;
        EXPECT_EQ(Shown(row.refusal), 1) << row.status;
    }
    Fly(*jet);
    EXPECT_TRUE(jet->RequestBail());

    // Low enough to leave: only from a seat with a delayed dismount, and
    // only at 2 m or lower.
    auto* client = dynamic_cast<ClientAvatar*>(Client(pilot));
    ASSERT_NE(client, nullptr);
    jet->SetHeightAboveGround(0.0f);
    EXPECT_FALSE(jet->IsSeatLowEnoughToLeave(*client)) << "a seat without a delayed dismount";
    TestAircraft* low = MakeAircraft("delayjet", 41);
    ASSERT_NE(low, nullptr);
    Avatar* rider = static_cast<Avatar*>(Make("avatar", 8));
    ASSERT_NE(rider, nullptr);
    Seat(low, rider, 0);
    auto* riding = dynamic_cast<ClientAvatar*>(Client(rider));
    ASSERT_NE(riding, nullptr);
    const struct {
        float height;
        bool leaves;
    } heights[] = {{0.0f, true}, {2.0f, true}, {2.1f, false}};
    for (const auto& row : heights) {
        low->SetHeightAboveGround(row.height);
        EXPECT_EQ(low->IsSeatLowEnoughToLeave(*riding), row.leaves) << row.height;
    }
    EXPECT_FALSE(low->IsSeatLowEnoughToLeave(*client)) << "seated in another aircraft";
}

// The server's word that a bail failed: a dry click heard in the head and
// the pilot's or the passenger's notice, shown and kept in the chat.
TEST_F(ClientFlightVehicleTest, AFailedBailClicksAndTellsThePilotOrThePassenger) {
    const struct {
        const char* who;
        bool player;
        uint32_t seat;
        const char* notice;
    } rows[] = {{"the pilot", true, 0, "@BailingMechanismFailure_Pilot"},
                {"a passenger", true, 1, "@BailingMechanismFailure_Occupant"},
                {"no player", false, 0, nullptr}};
    uint16_t guid = 50;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.who);
        TestAircraft* jet = MakeAircraft("testjet", guid++, Vector3d(10, 20, 30));
        ASSERT_NE(jet, nullptr);
        auto* soldier = static_cast<Avatar*>(Make("avatar", guid++));
        ASSERT_NE(soldier, nullptr);
        game->SetPlayerObject(row.player ? soldier : nullptr, 0, 0);
        Seat(jet, soldier, row.seat);
        host.centerMessages.clear();
        hud.localized.clear();
        queue.Reset();
        EXPECT_TRUE(jet->HandleAction(50));
        ASSERT_EQ(queue.GetSoundCount(), 1u);
        const SoundRequest& click = queue.GetSound(0);
        EXPECT_STREQ(click.name.c_str(), "fp_pulsar_dryfire1.wav");
        EXPECT_EQ(click.kind, SoundRequest::kTwoD) << "not placed at the aircraft";
        EXPECT_FLOAT_EQ(click.volume, 0.5f);
        EXPECT_FLOAT_EQ(click.range, 30.0f);
        if (row.notice == nullptr) {
            EXPECT_TRUE(host.centerMessages.empty());
            EXPECT_TRUE(hud.localized.empty());
            continue;
        }
        EXPECT_EQ(Shown(row.notice), 1);
        EXPECT_EQ(Chatted(row.notice), 1) << "echoed to the chat";
        EXPECT_EQ(host.centerMessages.size(), 1u);
    }
}

TEST_F(ClientFlightVehicleTest, ASeatsLeavingAnimationIsNamedByHowItIsLeft) {
    const struct {
        bool death, bail, landedPod;
        int32_t letter;
        const char* name;
    } rows[] = {
        {false, false, false, 0, "pilot_dismount"}, {false, false, false, 2, "pilot_dismountb"},
        {false, true, false, 0, "pilot_bail"},      {false, true, false, 1, "pilot_baila"},
        {true, false, false, 0, "pilot_death"},     {true, true, false, 3, "pilot_deathc"},
        {false, false, true, 0, "deploy"},          {false, false, true, 2, "deployb"},
        {false, true, true, 0, "pilot_bail"},       {true, false, true, 0, "pilot_death"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ClientFlightVehicle::DismountAnimationName("pilot", row.death, row.bail,
                                                             row.landedPod, row.letter),
                  row.name);
    }
    EXPECT_EQ(
        ClientFlightVehicle::DismountAnimationName(std::string(300, 's'), false, true, false, 0)
            .size(),
        255u);
}

TEST_F(ClientFlightVehicleTest, ThePilotsMouseReachesTheAircraftThroughTheFamilyLink) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    Avatar* pilot = Player(7);
    Avatar* gunner = static_cast<Avatar*>(Make("avatar", 8));
    ASSERT_NE(gunner, nullptr);
    Seat(jet, gunner, 1);
    ClientObjectLink link;
    // Only the pilot steers; the gunner, and the pilot on foot, look with it.
    EXPECT_TRUE(link.SoldierOf(*gunner).SteerSeatByMouse(10, 0));
    EXPECT_TRUE(link.SoldierOf(*pilot).SteerSeatByMouse(10, 0));
    EXPECT_EQ(jet->GetYawTarget(), 0.0f);
    EXPECT_TRUE(dynamic_cast<ClientAvatar&>(*Client(pilot))
                    .TestClientStateBit(ClientAvatar::kControlMouseLook));
    Seat(jet, pilot, 0);
    EXPECT_TRUE(link.SoldierOf(*pilot).SteerSeatByMouse(10, 0));
    EXPECT_LT(jet->GetYawTarget(), 0.0f);
    EXPECT_EQ(jet->GetPitchTarget(), 0.0f);
}

// The pilot's own view takes the mouse as well as his aircraft: the
// movement steers the aircraft and grows his behaviour's mouse inputs
// (leftwards yaw, pitch), and a still report says the mouse did not move.
TEST_F(ClientFlightVehicleTest, ThePilotsOwnViewTakesTheMouseBesideHisAircraft) {
    TestAircraft* jet = MakeAircraft("testjet", 41);
    ASSERT_NE(jet, nullptr);
    Avatar* pilot = Player(9);
    auto* client = dynamic_cast<ClientAvatar*>(Client(pilot));
    ASSERT_NE(client, nullptr);
    // The played soldier moves under his local behaviour.
    client->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    client->DropNetworkBehavior();
    Seat(jet, pilot, 0);
    // Seated by the parent link alone: his mount is done.
    client->GetStateBits().Clear(ClientAvatar::kBitSeatRequest);
    auto* behavior = dynamic_cast<LocalPlayerBehavior*>(client->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    ClientObjectLink link;
    const float yaw = behavior->GetMouseYawInput();
    const float pitch = behavior->GetMousePitchInput();
    EXPECT_TRUE(link.SoldierOf(*pilot).SteerSeatByMouse(12, -5));
    EXPECT_LT(jet->GetYawTarget(), 0.0f);
    EXPECT_FLOAT_EQ(behavior->GetMouseYawInput() - yaw, 12.0f);
    EXPECT_FLOAT_EQ(behavior->GetMousePitchInput() - pitch, -5.0f);
    EXPECT_TRUE(client->TestClientStateBit(ClientAvatar::kControlMouseLook));
    EXPECT_TRUE(link.SoldierOf(*pilot).SteerSeatByMouse(0, 0));
    EXPECT_FALSE(client->TestClientStateBit(ClientAvatar::kControlMouseLook));
}

// In the zoom view (the client state's bit 27) a pilot of a vehicle the mouse
// may steer looks along it: his view's roll and yaw go to 0 and the movement
// no longer turns his view sideways; while his aircraft flies its pitch goes
// too.  Without the zoom view, or on a record that bars steering with the
// mouse, his view takes the movement as before.
TEST_F(ClientFlightVehicleTest, InTheZoomViewThePilotLooksAlongAVehicleTheMouseSteers) {
    const struct {
        const char* what;
        bool zoom;
        bool steerWithMouse;
        uint8_t status;
        float yaw, pitch;
        std::array<int32_t, 3> view;
    } rows[] = {
        {"no zoom view", false, true, ClientFlightVehicle::kFlying, 12.0f, -5.0f, {100, 200, 300}},
        {"zoomed, landed", true, true, ClientFlightVehicle::kLanded, 0.0f, -5.0f, {100, 200, 0}},
        {"zoomed, flying", true, true, ClientFlightVehicle::kFlying, 0.0f, 0.0f, {100, 0, 0}},
        {"zoomed, no mouse steering",
         true,
         false,
         ClientFlightVehicle::kFlying,
         12.0f,
         -5.0f,
         {100, 200, 300}},
    };
    uint16_t guid = 60;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestAircraft* jet = MakeAircraft("testjet", guid);
        ASSERT_NE(jet, nullptr);
        Avatar* pilot = Player(static_cast<uint16_t>(guid + 1));
        guid = static_cast<uint16_t>(guid + 2);
        auto* client = dynamic_cast<ClientAvatar*>(Client(pilot));
        ASSERT_NE(client, nullptr);
        client->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        client->DropNetworkBehavior();
        Seat(jet, pilot, 0);
        client->GetStateBits().Clear(ClientAvatar::kBitSeatRequest);
        auto* behavior = dynamic_cast<LocalPlayerBehavior*>(client->GetBehavior());
        ASSERT_NE(behavior, nullptr);
        ClientVehicleProperties* record = jet->GetVehicleProperties();
        ASSERT_NE(record, nullptr);
        const uint32_t bit = 1u << ClientVehicleProperties::kSupportsSteerWithMouse;
        const uint32_t flags = record->vehicleFlags;
        record->vehicleFlags = row.steerWithMouse ? flags | bit : flags & ~bit;
        jet->GetFlightVehicle()->SetFlightStatus(row.status);
        uint32_t& state = ClientSettings::Get().stateFlags;
        const uint32_t before = state;
        state = row.zoom ? state | ClientSettings::kStateBallGunView
                         : state & ~ClientSettings::kStateBallGunView;
        pilot->SetViewOrientation(100, 200, 300);
        const float yaw = behavior->GetMouseYawInput();
        const float pitch = behavior->GetMousePitchInput();
        client->Controls().HandleAxisInput(-12, -5.0f);
        state = before;
        record->vehicleFlags = flags;
        EXPECT_FLOAT_EQ(behavior->GetMouseYawInput() - yaw, row.yaw);
        EXPECT_FLOAT_EQ(behavior->GetMousePitchInput() - pitch, row.pitch);
        EXPECT_EQ(pilot->GetViewOrientation(), row.view);
    }
}

// The flight mode's axes: yaw and pitch set the steering targets (marking
// that the mouse must start over from the inputs), the strafe axis the side
// thrust outside its dead zone, the throttle the cruise speed with reverse
// at a tenth.  A drop pod takes none of it.
TEST_F(ClientFlightVehicleTest, TheFlightModesAxesSteerThrustAndCruise) {
    using Reading = vehicletest::ScriptedJoystickReading;
    constexpr JoystickReading::Mode kMode = JoystickReading::kModeFlightVehicle;
    const struct {
        const char* what;
        const char* type;
        JoystickReading::Function function;
        float value;
        bool deflected;
        float yawTarget, pitchTarget, pitchRate, turnAmount;
        bool plus, minus, joystickStrafe, mouseAfter;
        float cruise;
    } rows[] = {
        {"yaw left", "testjet", JoystickReading::kFunctionYaw, -0.4f, true, 0.4f, 0.0f, 0.0f, 0.0f,
         false, false, false, true, 0.0f},
        {"pitch down", "testjet", JoystickReading::kFunctionPitch, -0.25f, true, 0.0f, -1.0f, 0.25f,
         0.0f, false, false, false, true, 0.0f},
        {"pitch up", "testjet", JoystickReading::kFunctionPitch, 0.5f, true, 0.0f, 1.0f, 0.5f, 0.0f,
         false, false, false, true, 0.0f},
        {"pitch centred", "testjet", JoystickReading::kFunctionPitch, 0.0f, true, 0.0f, 0.0f, 0.0f,
         0.0f, false, false, false, true, 0.0f},
        {"strafe right", "testjet", JoystickReading::kFunctionStrafe, 0.6f, true, 0.0f, 0.0f, 0.0f,
         0.6f, true, false, true, false, 0.0f},
        {"strafe left", "testjet", JoystickReading::kFunctionStrafe, -0.3f, true, 0.0f, 0.0f, 0.0f,
         0.3f, false, true, true, false, 0.0f},
        {"strafe in the dead zone", "testjet", JoystickReading::kFunctionStrafe, 0.01f, false, 0.0f,
         0.0f, 0.0f, 0.0f, false, false, false, false, 0.0f},
        {"full throttle", "testjet", JoystickReading::kFunctionThrottle, 1.0f, true, 0.0f, 0.0f,
         0.0f, 0.0f, false, false, false, false, 50.0f},
        {"half reverse", "testjet", JoystickReading::kFunctionThrottle, -0.5f, true, 0.0f, 0.0f,
         0.0f, 0.0f, false, false, false, false, -2.5f},
        {"a drop pod", "droppod", JoystickReading::kFunctionYaw, -0.4f, true, 0.0f, 0.0f, 0.0f,
         0.0f, false, false, false, false, 0.0f},
    };
    uint16_t guid = 60;
    for (const auto& row : rows) {
        TestAircraft* aircraft = MakeAircraft(row.type, guid++);
        ASSERT_NE(aircraft, nullptr) << row.what;
        Reading reading;
        reading.Put(kMode, row.function, row.value, true, row.deflected);
        aircraft->HandleJoystickInput(reading);
        EXPECT_FLOAT_EQ(aircraft->GetYawTarget(), row.yawTarget) << row.what;
        EXPECT_FLOAT_EQ(aircraft->GetPitchTarget(), row.pitchTarget) << row.what;
        EXPECT_FLOAT_EQ(aircraft->GetPitchRate(), row.pitchRate) << row.what;
        EXPECT_FLOAT_EQ(aircraft->GetTurnAmount(), row.turnAmount) << row.what;
        EXPECT_EQ(aircraft->GetVehicleFlags().Test(ClientFlightVehicle::kStrafePlus), row.plus)
            << row.what;
        EXPECT_EQ(aircraft->GetVehicleFlags().Test(ClientFlightVehicle::kStrafeMinus), row.minus)
            << row.what;
        EXPECT_EQ(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kJoystickStrafe),
                  row.joystickStrafe)
            << row.what;
        EXPECT_EQ(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kMouseAfterJoystick),
                  row.mouseAfter)
            << row.what;
        EXPECT_NEAR(aircraft->GetCruiseSpeed(), row.cruise, 1e-3f) << row.what;
        EXPECT_EQ(aircraft->GetVehicleFlags().Test(ClientVehicle::kCruiseMode), row.cruise != 0.0f)
            << row.what;
        aircraft->UsePhysics(nullptr);
    }
}

TEST_F(ClientFlightVehicleTest, TheHudsReadoutCarriesTheAircraftsSpeedAfterburnerAndCeiling) {
    ClientObjectLink link;
    const struct {
        const char* type;
        bool afterburner;
    } rows[] = {{"testjet", true}, {"plainjet", false}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        TestAircraft* jet = MakeAircraft(row.type, guid++);
        ASSERT_NE(jet, nullptr) << row.type;
        Fly(*jet);
        for (int i = 0; i < 70; ++i) {
            (void)jet->UpdateAfterburner(kStep);
        }
        VehicleReadout readout;
        ASSERT_TRUE(link.VehicleOf(*jet->GetGameObject()).GetVehicleReadout(readout)) << row.type;
        EXPECT_FLOAT_EQ(readout.flightMaxSpeed, jet->GetMaxSpeed()) << row.type;
        EXPECT_EQ(readout.hasAfterburner, row.afterburner) << row.type;
        EXPECT_FLOAT_EQ(readout.afterburnerFraction, row.afterburner ? 1.0f : 0.0f) << row.type;
        EXPECT_FLOAT_EQ(readout.altimeterRange, jet->GetFlightProperties()->maxHeight) << row.type;
        jet->UsePhysics(nullptr);
    }
}

// Low in water a locally flown aircraft is dragged back along its nose and
// down, scaled by the share of its speed its type keeps in water (0.2 by
// default); the drag's share of the cruise speed sinks by 0.1 a frame to a
// floor between 0.8 (slow) and 0.4 (full speed).  Deeper than its drag depth
// (2 m by default) it is disabled once, with one message; landed it has no
// drag; flown by another client the water only marks it.
TEST_F(ClientFlightVehicleTest, WaterDragsALocallyFlownAircraftAndDeepWaterDisablesIt) {
    // A 1024-unit map whose first row of 32-unit cells is water at 10 m.
    worldwriter::WaterMapWriter writer(1024, 32);
    worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({10.0f});
    layer.rows[0] = {worldwriter::WaterMapWriter::Run{true, 0, 32}};
    writer.SetFirstLayer(layer);
    const std::vector<uint8_t> bytes = writer.Build();
    ASSERT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));
    struct DryAgain {
        ~DryAgain() {
            worldwriter::WaterMapWriter dry(1024, 32);
            dry.SetFirstLayer(dry.DryLayer({-1.0f}));
            const std::vector<uint8_t> none = dry.Build();
            (void)WaterMap::Get().ReadBytes(none.data(), none.size());
        }
    } dryAgain;

    // A remote aircraft: marked as in water, no drag.
    TestAircraft* remote = MakeAircraft("testjet", 91, Vector3d(16, 16, 9));
    ASSERT_NE(remote, nullptr);
    Fly(*remote);
    remote->SetSpeedOverride(25.0f);
    remote->UpdateWaterSpray(kStep);
    EXPECT_TRUE(remote->GetFlightFlags().Test(ClientFlightVehicle::kUnderWater));
    EXPECT_EQ(remote->GetImpulseDecay(), Vector3d());
    remote->UsePhysics(nullptr);

    // 1 m deep, nose along +x at half speed: a floor of 0.6.
    TestAircraft* aircraft = MakeAircraft("testjet", 92, Vector3d(16, 16, 9));
    ASSERT_NE(aircraft, nullptr);
    aircraft->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    Fly(*aircraft);
    aircraft->SetSpeedOverride(25.0f);
    const struct { float fraction; } frames[] = {{0.9f}, {0.8f}, {0.7f}, {0.6f}, {0.6f}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        aircraft->UpdateWaterSpray(kStep);
        const Vector3d decay = aircraft->GetImpulseDecay();
        EXPECT_NEAR(decay.x, -25.0f * frames[i].fraction * 0.2f, 1e-4f) << "frame " << i;
        EXPECT_NEAR(decay.y, 0.0f, 1e-4f) << "frame " << i;
        // Half the drag depth, level: half the least sink.
        EXPECT_NEAR(decay.z, -0.5f * 0.01f * 0.2f, 1e-6f) << "frame " << i;
    }
    EXPECT_FALSE(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kWaterDisabled));
    // Nose down at 45° or more: the most sink.
    aircraft->GetGameObject()->SetOrientation(0, -2048, 0);
    aircraft->UpdateWaterSpray(kStep);
    EXPECT_NEAR(aircraft->GetImpulseDecay().z, -0.5f * 0.1f * 0.2f, 1e-6f);
    aircraft->GetGameObject()->SetOrientation(0, 0, 0);
    // Landed: no drag.
    aircraft->SetFlightStatus(ClientFlightVehicle::kLanded);
    aircraft->UpdateWaterSpray(kStep);
    EXPECT_EQ(aircraft->GetImpulseDecay(), Vector3d());
    // 3 m deep: disabled once, the drag no longer brakes along the nose.
    Fly(*aircraft);
    aircraft->GetGameObject()->SetPosition(Vector3d(16, 16, 7));
    aircraft->UpdateWaterSpray(kStep);
    aircraft->UpdateWaterSpray(kStep);
    EXPECT_TRUE(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kWaterDisabled));
    EXPECT_EQ(Shown("@VehicleIsDisabledDueToWater"), 1);
    EXPECT_NEAR(aircraft->GetImpulseDecay().x, 0.0f, 1e-6f);
    EXPECT_NEAR(aircraft->GetImpulseDecay().z, -0.01f * 0.2f, 1e-6f);
    aircraft->SetBehavior(nullptr);
}

// The third-person key the UI module passes on reaches the hub's action
// handler (as the sessions' RaiseAction hands it over) and from there the
// vehicle the player drives, once; a gunner's or a soldier's on foot does not.
TEST_F(ClientFlightVehicleTest, TheThirdPersonKeyReachesTheDrivenVehicleOnce) {
    TestAircraft* jet = MakeAircraft("testjet", 40);
    ASSERT_NE(jet, nullptr);
    // The program's link from the hub to the client objects.
    ClientObjectLink link;
    game->SetClientObjects(&link);
    Avatar* pilot = Player(7);
    EXPECT_TRUE(game->Actions().DoAction(92));
    EXPECT_TRUE(jet->heardActions.empty()) << "on foot";
    Seat(jet, pilot, 0);
    ASSERT_EQ(pilot->GetParent(), jet->GetGameObject());
    EXPECT_TRUE(game->Actions().DoAction(92));
    EXPECT_EQ(jet->heardActions, std::vector<int32_t>{92});
    jet->GetVehicle()->RemoveChild(pilot);
    Seat(jet, pilot, 1);
    EXPECT_TRUE(game->Actions().DoAction(92));
    EXPECT_EQ(jet->heardActions, std::vector<int32_t>{92}) << "a gunner";
    game->SetClientObjects(&clientObjects);
}

}  // namespace flighttest
