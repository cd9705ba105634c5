// The aircraft's answers to the physics outside its flight model: an
// aircraft another client flies follows its movement controller quicker
// than a ground vehicle and rests still only on the ground; the end of a
// physics step wakes it or puts it to sleep (withdrawing a pending
// invalid-terrain report, and letting a remote aircraft's water drag fade
// only while asleep); translucent it stands still and ignores its pilot;
// only its pilot feels its blows; and another client's aircraft measures
// its height above the ground only near the player, each half second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/MovementController.h"

namespace aircraftmotiontest {

using Flight = ClientFlightVehicle;

// A body that keeps what the aircraft hands it, and whether it was put to
// sleep.
class MotionPhysics : public vehicletest::RecordingPhysics {
public:
    void Isolate() override { isolated = true; }
    void LeaveIsolation() override { isolated = false; }
    bool isolated = false;
};

class MotionAircraft : public ClientFlightVehicle {
public:
    using ClientFlightVehicle::ClientFlightVehicle;
    ~MotionAircraft() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
    const Vector3d& Velocity() const { return mVelocity; }
};

std::vector<gametest::ObjectRecord> MotionRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"motion_jet",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "1000"},
                        {"mass", "1000"},
                        {"flightmaxspeed", "180"},
                        {"flighthasafterburners", "true"},
                        {"bouncesoundname", "bump"},
                        {"numbouncesounds", "1"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint2_name", "gunner"}}});
    // Its pilot's seat delays the dismount.
    records.push_back({"delay_jet",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "1000"},
                        {"flightmaxspeed", "180"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint1_hasdelayeddismount", "true"},
                        {"mountpoint2_name", "gunner"}}});
    return records;
}

class AircraftMotionTest : public mapobjtest::MapObjectFixture {
protected:
    AircraftMotionTest() : MapObjectFixture(MotionRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<MotionAircraft>);
    }
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        game->SetStateBit(SessionFace::kBitOffline, false);
    }
    void TearDown() override {
        for (MotionAircraft* aircraft : made) {
            aircraft->SetBehavior(nullptr);
            aircraft->UsePhysics(nullptr);
        }
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    MotionAircraft* MakeJet(uint16_t guid, Physics_C* physics,
                            const Vector3d& at = Vector3d(100, 100, 50)) {
        GameObject* shared = Make("motion_jet", guid, at);
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(shared->GetMaxHealth());
        auto* aircraft = dynamic_cast<MotionAircraft*>(Client(shared));
        EXPECT_NE(aircraft, nullptr);
        if (aircraft != nullptr) {
            aircraft->UsePhysics(physics);
            made.push_back(aircraft);
        }
        return aircraft;
    }
    // The player's soldier seated in the slot (0 the pilot's).
    Avatar* SeatPlayer(MotionAircraft& aircraft, uint16_t guid, uint32_t slot) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        aircraft.GetVehicle()->AddChild(avatar, slot);
        return avatar;
    }
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }

    avatartest::UpstreamCapture upstream{host};
    ClientObjectLink link;
    std::vector<MotionAircraft*> made;
};

// The motion hook the network behaviour calls: ordered along +x at 20 m/s,
// one 0.1 s step gains 7.5 m/s (the aircraft's 75 m/s², not a ground
// vehicle's 45).  An enabled body is aimed 0.14 s ahead and moves the
// aircraft itself; without one (or with a disabled one) the shared object
// moves.  On the ground, with no order, it stops and the body is held.
TEST_F(AircraftMotionTest, ARemoteAircraftFollowsItsControllerAndRestsOnlyOnTheGround) {
    const struct {
        const char* what;
        bool body, enabled, flying, ordered;
        float speed;        // after the step
        float movedX;       // of the shared object
        float targetX;      // handed to the body (from 100)
        float holdDamping;  // x and y of the position constraint
        int wakes;
    } rows[] = {
        {"no body, flying", false, false, true, true, 7.5f, 0.75f, 0.0f, 0.0f, 0},
        {"enabled body, flying", true, true, true, true, 7.5f, 0.0f, 1.05f, 0.0f, 1},
        {"disabled body, flying", true, false, true, true, 7.5f, 0.75f, 1.05f, 0.0f, 1},
        {"enabled body, landed, still", true, true, false, false, 0.0f, 0.0f, 0.0f, 0.03f, 0},
        {"enabled body, flying, still", true, true, true, false, 0.0f, 0.0f, 0.0f, 0.0f, 0},
    };
    uint16_t guid = 40;
    for (const auto& row : rows) {
        MotionPhysics physics;
        physics.enabled = row.enabled;
        MotionAircraft* jet = MakeJet(guid++, row.body ? &physics : nullptr);
        ASSERT_NE(jet, nullptr) << row.what;
        jet->SetFlightStatus(row.flying ? Flight::kFlying : Flight::kLanded);
        MovementController& motion = jet->GetMotion();
        motion.SetSpeedScale(1.0f);
        if (row.ordered) {
            motion.MoveInDirection(Vector3d(1, 0, 0), 20.0f);
        } else {
            motion.Stop();
        }
        jet->MotionStep(0.1f, 1.0f, 0);
        EXPECT_NEAR(jet->Velocity().x, row.speed, 1e-4f) << row.what;
        EXPECT_NEAR(jet->GetGameObject()->GetPosition().x, 100.0f + row.movedX, 1e-4f) << row.what;
        EXPECT_EQ(physics.wakes, row.wakes) << row.what;
        if (row.body) {
            EXPECT_NEAR(physics.target.x, 100.0f + row.targetX, 1e-4f) << row.what;
            ASSERT_EQ(physics.positions.size(), 1u) << row.what;
            EXPECT_FLOAT_EQ(physics.positions[0].x, row.holdDamping) << row.what;
            EXPECT_FLOAT_EQ(physics.positions[0].y, row.holdDamping) << row.what;
            EXPECT_FLOAT_EQ(physics.positions[0].z, 0.0f) << row.what;
        }
        jet->UsePhysics(nullptr);
    }
}

// The player's aircraft with an invalid-terrain report standing: steps
// without contact put it to sleep, withdraw the report once and end a
// lift-off's wait (bit 34); a step that touches the world wakes it.
TEST_F(AircraftMotionTest, AStepWithoutContactSleepsAndWithdrawsTheTerrainReport) {
    MotionPhysics physics;
    physics.enabled = true;
    MotionAircraft* jet = MakeJet(50, &physics);
    ASSERT_NE(jet, nullptr);
    SeatPlayer(*jet, 51, 0);
    jet->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    jet->GetSurfaces().ReportInvalidTerrain(true);
    ASSERT_EQ(upstream.Sent("InvalidTerrainMessage").size(), 1u);

    for (int step = 0; step < 2; ++step) {
        jet->OnPhysicsStepBegin();
        jet->OnPhysicsStepEnd();
        EXPECT_EQ(jet->GetPhysicsAwake(), 0) << step;
        EXPECT_TRUE(jet->GetVehicleFlags().Test(ClientVehicle::kNoWorldContact)) << step;
    }
    EXPECT_FALSE(jet->GetVehicleFlags().Test(ClientVehicle::kInvalidTerrainPending));
    const std::vector<std::string> sent = upstream.Sent("InvalidTerrainMessage");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("onInvalidTerrain=0"), std::string::npos) << sent[1];

    jet->OnPhysicsStepBegin();
    jet->OnWorldCollision(0, true, Vector3d(0, 0, 9810), Vector3d(0, 0, 1),
                          jet->GetGameObject()->GetPosition());
    jet->OnPhysicsStepEnd();
    EXPECT_EQ(jet->GetPhysicsAwake(), 1);
    EXPECT_FALSE(jet->GetVehicleFlags().Test(ClientVehicle::kNoWorldContact));
    EXPECT_EQ(upstream.Sent("InvalidTerrainMessage").size(), 2u);
}

// An aircraft flown elsewhere that was dragged in water keeps that drag
// while its body is awake (touching the world) and lets it fade once the
// body sleeps.
TEST_F(AircraftMotionTest, ARemoteAircraftsWaterDragFadesOnlyWhileItsBodySleeps) {
    const struct {
        bool contact;
        bool dragKept;
    } rows[] = {{true, true}, {false, false}};
    uint16_t guid = 60;
    for (const auto& row : rows) {
        MotionPhysics physics;
        physics.enabled = true;
        MotionAircraft* jet = MakeJet(guid++, &physics, Vector3d(100, 100, 9));
        ASSERT_NE(jet, nullptr);
        jet->SetBehavior(std::make_unique<NetworkVehicleBehavior>());
        jet->SetFlightStatus(Flight::kFlying);
        jet->SetSpeedOverride(25.0f);
        jet->UpdateWaterState(10.0f);
        const Vector3d drag = jet->GetImpulseDecay();
        ASSERT_LT(drag.x, 0.0f) << "dragged back along the nose";
        jet->OnPhysicsStepBegin();
        if (row.contact) {
            jet->OnWorldCollision(0, true, Vector3d(0, 0, 9810), Vector3d(0, 0, 1),
                                  jet->GetGameObject()->GetPosition());
        }
        jet->OnPhysicsStepEnd();
        jet->PhysicsStepPassive(1.0f / 60.0f);
        if (row.dragKept) {
            EXPECT_EQ(jet->GetImpulseDecay(), drag) << row.contact;
        } else {
            EXPECT_EQ(jet->GetImpulseDecay(), Vector3d()) << row.contact;
        }
        jet->UsePhysics(nullptr);
    }
}

// Made translucent (as the overhead map's warp view makes the player's
// vehicle) by its pilot, the aircraft drops its controls, takes no input,
// stops and sleeps; solid again it wakes, and its afterburner is back only
// when its recharge delay had passed.
TEST_F(AircraftMotionTest, TranslucentTheAircraftStandsStillAndSolidItMayAfterburnOnceRecharged) {
    const struct {
        const char* what;
        float rechargedFor;  // seconds of recharge before
        bool afterburnerBack;
    } rows[] = {{"recharged", 2.0f, true}, {"just burnt", 0.0f, false}};
    uint16_t guid = 70;
    for (const auto& row : rows) {
        MotionPhysics physics;
        physics.enabled = true;
        physics.velocity = Vector3d(30, 0, 0);
        MotionAircraft* jet = MakeJet(guid, &physics);
        ASSERT_NE(jet, nullptr) << row.what;
        SeatPlayer(*jet, static_cast<uint16_t>(guid + 1), 0);
        guid = static_cast<uint16_t>(guid + 2);
        jet->SetFlightStatus(Flight::kFlying);
        if (row.rechargedFor > 0.0f) {
            jet->RechargeAfterburner(row.rechargedFor);
        }
        jet->SetFlightCruiseSpeed(20.0f);
        jet->SetYawTarget(1.0f);

        ClientGameObject& drawn = *jet;
        drawn.SetTranslucent(true);
        EXPECT_TRUE(jet->GetStateBits().Test(ClientVehicle::kInputLocked)) << row.what;
        EXPECT_EQ(jet->GetCruiseSpeed(), 0.0f) << row.what;
        EXPECT_EQ(jet->GetYawTarget(), 0.0f) << row.what;
        EXPECT_FALSE(jet->GetFlightFlags().Test(Flight::kAfterburnerAvailable)) << row.what;
        EXPECT_EQ(physics.velocity, Vector3d()) << row.what;
        EXPECT_TRUE(physics.isolated) << row.what;

        drawn.SetTranslucent(false);
        EXPECT_FALSE(jet->GetStateBits().Test(ClientVehicle::kInputLocked)) << row.what;
        EXPECT_EQ(jet->GetFlightFlags().Test(Flight::kAfterburnerAvailable), row.afterburnerBack)
            << row.what;
        EXPECT_FALSE(physics.isolated) << row.what;
        jet->UsePhysics(nullptr);
    }
}

// Three seconds after a driver boards, blows are felt: by the player as
// the pilot, not as a gunner of an aircraft flown from this client.
TEST_F(AircraftMotionTest, OnlyThePilotFeelsABlow) {
    const struct {
        const char* what;
        uint32_t seat;
        size_t sounds;
    } rows[] = {{"pilot", 0, 1}, {"gunner", 1, 0}};
    uint16_t guid = 80;
    for (const auto& row : rows) {
        MotionAircraft* jet = MakeJet(guid, nullptr);
        ASSERT_NE(jet, nullptr) << row.what;
        if (row.seat != 0) {
            // Someone else flies it.
            auto* pilot = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 2)));
            pilot->SetActive(true);
            jet->GetVehicle()->AddChild(pilot, 0);
        }
        SeatPlayer(*jet, static_cast<uint16_t>(guid + 1), row.seat);
        guid = static_cast<uint16_t>(guid + 3);
        jet->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        Advance(3000);
        ASSERT_NE(jet->GetAuxFlags() & ClientVehicle::kAuxCollisionArmed, 0u) << row.what;
        queue.Reset();
        ClientVehicle& vehicle = *jet;
        vehicle.ApplyCollisionKick(Vector3d(0, 0, 1e6f), jet->GetGameObject()->GetPosition());
        EXPECT_EQ(queue.GetSoundCount(), row.sounds) << row.what;
        Advance(2000);
    }
}

// Flown here the height is measured every frame; flown elsewhere only
// within 30 m of the player, then again each half second; low and slow
// over ground its skids may not touch, it is not ready to land.
TEST_F(AircraftMotionTest, AnotherClientsAircraftMeasuresItsHeightOnlyNearThePlayer) {
    const vehicletest::FlatGroundWorld flat(Engine().GetUniverse());
    auto* player = static_cast<Avatar*>(Make("avatar", 91, Vector3d(100, 140, 0)));
    ASSERT_NE(player, nullptr);
    player->SetActive(true);
    game->SetPlayerObject(player, 0, 0);

    MotionAircraft* remote = MakeJet(90, nullptr, Vector3d(100, 100, 10));
    ASSERT_NE(remote, nullptr);
    remote->SetFlightStatus(Flight::kFlying);
    const auto frame = [&](MotionAircraft& jet, float z) {
        jet.GetGameObject()->SetPosition(Vector3d(100, 100, z));
        (void)jet.Update(1.0f / 60.0f);
        return jet.GetHeightAboveGround();
    };
    // 40 m off: not measured.
    EXPECT_FLOAT_EQ(frame(*remote, 10.0f), 0.0f);
    player->SetPosition(Vector3d(100, 110, 0));
    EXPECT_FLOAT_EQ(frame(*remote, 10.0f), 10.0f) << "near the player";
    EXPECT_TRUE(remote->GetFlightFlags().Test(Flight::kLowAndSlow));
    EXPECT_FLOAT_EQ(frame(*remote, 12.0f), 10.0f) << "not again before half a second";
    Advance(500);
    EXPECT_FLOAT_EQ(frame(*remote, 12.0f), 12.0f) << "half a second on";
    remote->FlightFlags().Set(Flight::kBadGround);
    Advance(500);
    (void)frame(*remote, 12.0f);
    EXPECT_FALSE(remote->GetFlightFlags().Test(Flight::kLowAndSlow)) << "over bad ground";

    MotionAircraft* local = MakeJet(92, nullptr, Vector3d(100, 100, 30));
    ASSERT_NE(local, nullptr);
    local->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    player->SetPosition(Vector3d(100, 500, 0));
    for (float z : {30.0f, 31.0f, 32.0f}) {
        EXPECT_FLOAT_EQ(frame(*local, z), z) << "flown here, every frame";
    }
}

// Each update of an aircraft flown elsewhere hands its body's velocity (or,
// with no body, the shared object's) to its velocity samples, whose
// average is its speed.
TEST_F(AircraftMotionTest, ARemoteAircraftsSpeedIsSampledFromItsNetworkBehaviour) {
    const struct {
        const char* what;
        bool body;
        float expected;
    } rows[] = {{"with a body", true, 25.0f}, {"without a body", false, 10.0f}};
    uint16_t guid = 96;
    for (const auto& row : rows) {
        MotionPhysics physics;
        physics.enabled = true;
        MotionAircraft* jet = MakeJet(guid++, row.body ? &physics : nullptr);
        ASSERT_NE(jet, nullptr) << row.what;
        jet->SetFlightStatus(Flight::kFlying);
        jet->GetGameObject()->SetVelocity(Vector3d(10, 0, 0));
        jet->SetBehavior(std::make_unique<NetworkVehicleBehavior>());
        physics.velocity = Vector3d(25, 0, 0);
        for (int frame = 0; frame < 3; ++frame) {
            jet->GetGameObject()->SetVelocity(Vector3d(10, 0, 0));
            (void)jet->GetBehavior()->Update(1.0f / 60.0f);
            Advance(16);
        }
        EXPECT_NEAR(jet->GetRemoteVelocity().x, row.expected, 1e-3f) << row.what;
        EXPECT_NEAR(jet->GetSpeedRatio(), row.expected / jet->GetMaxForwardSpeed(), 1e-4f)
            << row.what;
        jet->SetBehavior(nullptr);
        jet->UsePhysics(nullptr);
    }
}

// Flown here, the player's seat whose record delays the dismount holds its
// weapon (the seat's mount-animating bit) within 2 m of the ground and lets
// it go above; another seat, or a seat without the flag, is left alone.
TEST_F(AircraftMotionTest, ThePlayersDelayedDismountSeatHoldsItsWeaponNearTheGround) {
    const vehicletest::FlatGroundWorld flat(Engine().GetUniverse());
    const struct {
        const char* type;
        uint32_t slot;
        bool holds;
    } rows[] = {{"delay_jet", 0, true}, {"delay_jet", 1, false}, {"motion_jet", 0, false}};
    uint16_t guid = 120;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " seat " + std::to_string(row.slot));
        GameObject* shared = Make(row.type, guid, Vector3d(100, 100, 10));
        ASSERT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(shared->GetMaxHealth());
        auto* jet = dynamic_cast<MotionAircraft*>(Client(shared));
        ASSERT_NE(jet, nullptr);
        made.push_back(jet);
        SeatPlayer(*jet, static_cast<uint16_t>(guid + 1), row.slot);
        guid = static_cast<uint16_t>(guid + 2);
        jet->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        auto* seat = ClientVehicleAvatarMountPoint::Of(
            jet->GetVehicle()->GetMountPoint(static_cast<int32_t>(row.slot)));
        ASSERT_NE(seat, nullptr);
        const auto held = [&](float z) {
            shared->SetPosition(Vector3d(100, 100, z));
            (void)jet->Update(1.0f / 60.0f);
            return seat->TestSeatFlag(ClientVehicleAvatarMountPoint::kMountAnimating);
        };
        EXPECT_FALSE(held(10.0f)) << "high up";
        EXPECT_EQ(held(1.5f), row.holds) << "near the ground";
        EXPECT_EQ(held(2.0f), row.holds) << "at 2 m";
        EXPECT_FALSE(held(2.5f)) << "climbing away";
    }
}

}  // namespace aircraftmotiontest
