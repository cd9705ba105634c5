// The aircraft's moving parts on the sample aircraft's own mesh, flown as a
// liberator (a kind whose engines tilt): the engines point a quarter turn
// down at a stand and level at full speed, turn down again once landed at
// the record's degrees a second, the gear slides in while flying and out
// to land, and the region the physics gathers collision in grows with the
// top speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "samplecontent/SampleContent.h"

namespace flightpartstest {

std::vector<gametest::ObjectRecord> PartsRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    gametest::ObjectRecord liberator{"liberator", {}};
    for (const auto& [key, value] : samplecontent::FlyerRecordKeys()) {
        liberator.second.push_back({key, value});
    }
    records.push_back(liberator);
    // The same mesh as a mosquito whose tail is the left engine's bone, and
    // as a phantasm whose wings are the engines' bones.
    gametest::ObjectRecord mosquito{"mosquito", liberator.second};
    mosquito.second.push_back({"flighttailbonename", samplecontent::kFlyerBones[0].name});
    records.push_back(mosquito);
    gametest::ObjectRecord phantasm{"phantasm", liberator.second};
    phantasm.second.push_back({"flightleftwingbonename", samplecontent::kFlyerBones[0].name});
    phantasm.second.push_back({"flightrightwingbonename", samplecontent::kFlyerBones[1].name});
    phantasm.second.push_back({"flightwingextendspeed", "30"});
    phantasm.second.push_back({"flightwingextendmax", "45"});
    records.push_back(phantasm);
    return records;
}

class ClientFlightVehiclePartsTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientFlightVehiclePartsTest()
        : ClientVehicleFixture(PartsRecords(), {samplecontent::FlyerMeshFile()}) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<ClientFlightVehicle>);
    }
    ClientFlightVehicle* MakeLiberator(const char* type = "liberator", uint16_t guid = 60) {
        auto* aircraft = dynamic_cast<ClientFlightVehicle*>(
            MakeVehicle(type, guid, Vector3d(0.0f, 0.0f, 50.0f)));
        EXPECT_NE(aircraft, nullptr);
        if (aircraft != nullptr) {
            EXPECT_FALSE(aircraft->GetMeshSequence(0).IsNull());
        }
        return aircraft;
    }
    int32_t BoneOf(ClientFlightVehicle& aircraft, int index) {
        return aircraft.BoneOf(InternName(samplecontent::kFlyerBones[index].name));
    }
};

TEST_F(ClientFlightVehiclePartsTest, TheEnginesTiltFromAQuarterTurnDownAtAStandToLevelAtFullSpeed) {
    ClientFlightVehicle* aircraft = MakeLiberator();
    ASSERT_NE(aircraft, nullptr);
    ASSERT_GT(BoneOf(*aircraft, 0), 0);
    ASSERT_GT(BoneOf(*aircraft, 1), 0);
    aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
    const float top = aircraft->GetMaxForwardSpeed();
    struct Case {
        float speed;
        int32_t tilt;
    } cases[] = {{0.0f, -4096}, {top / 2, -2048}, {top, 0}, {top * 2, 0}};
    for (const Case& c : cases) {
        aircraft->SetFlightSpeedValue(c.speed);
        aircraft->GetFlightParts().UpdateEngineBones(0, 0,
                                                     ClientFlightVehicle::kEngineBoneFrameSeconds);
        EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[0][0], c.tilt) << c.speed;
        EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[1][0], c.tilt) << c.speed;
    }
    // With roll each engine tilts less on its side (the record keeps the
    // roll on), and the pitch is taken off both.
    aircraft->SetFlightSpeedValue(0.0f);
    aircraft->GetFlightParts().UpdateEngineBones(100, 30,
                                                 ClientFlightVehicle::kEngineBoneFrameSeconds);
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[0][0], -4096 - 100 - 30);
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[1][0], -4096 + 100 - 30);
    // The frame reaches them: a frame at a stand turns the engine bone.
    aircraft->Update(1.0f / 60.0f);
    int32_t turned[3] = {};
    ASSERT_TRUE(Engine().GetBoneRot(aircraft->GetMeshSequence(0), BoneOf(*aircraft, 0), turned));
    EXPECT_NE(turned[0] | turned[1] | turned[2], 0);
}

TEST_F(ClientFlightVehiclePartsTest, LandedTheEnginesTurnDownAtTheLandingSpeed) {
    ClientFlightVehicle* aircraft = MakeLiberator();
    ASSERT_NE(aircraft, nullptr);
    aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
    aircraft->SetFlightSpeedValue(aircraft->GetMaxForwardSpeed());
    aircraft->GetFlightParts().UpdateEngineBones(0, 0,
                                                 ClientFlightVehicle::kEngineBoneFrameSeconds);
    ASSERT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[0][0], 0);
    aircraft->SetFlightStatus(ClientFlightVehicle::kLanded);
    // 10 degrees a second (the default) over one second of frame time:
    // 455 units; then on to a quarter turn down and no further.
    aircraft->GetFlightParts().UpdateEngineBones(0, 0, 1.0f);
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[0][0], -455);
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[1][0], -455);
    for (int i = 0; i < 20; ++i) {
        aircraft->GetFlightParts().UpdateEngineBones(0, 0, 1.0f);
    }
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[0][0], -4096);
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[1][0], -4096);
}

// A frame's turns drop their fraction toward zero: a nacelle a hair past
// 0.3 of the top speed, one frame's turn down at 10 degrees a second
// (7.59 units).
TEST_F(ClientFlightVehiclePartsTest, TheEnginesTurnsDropTheirFractions) {
    ClientFlightVehicle* aircraft = MakeLiberator();
    ASSERT_NE(aircraft, nullptr);
    aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
    aircraft->SetFlightSpeedValue(aircraft->GetMaxForwardSpeed() * 0.3001f);
    aircraft->GetFlightParts().UpdateEngineBones(0, 0,
                                                 ClientFlightVehicle::kEngineBoneFrameSeconds);
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[0][0], -2866) << "-2866.79";
    aircraft->SetFlightSpeedValue(aircraft->GetMaxForwardSpeed());
    aircraft->GetFlightParts().UpdateEngineBones(0, 0,
                                                 ClientFlightVehicle::kEngineBoneFrameSeconds);
    aircraft->SetFlightStatus(ClientFlightVehicle::kLanded);
    aircraft->GetFlightParts().UpdateEngineBones(0, 0,
                                                 ClientFlightVehicle::kEngineBoneFrameSeconds);
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[0][0], -7);
    EXPECT_EQ(aircraft->GetFlightParts().GetEngineBoneAngles()[1][0], -7);
}

TEST_F(ClientFlightVehiclePartsTest, TheGearGoesInWhileFlyingAndComesOutToLand) {
    ClientFlightVehicle* aircraft = MakeLiberator();
    ASSERT_NE(aircraft, nullptr);
    ASSERT_GT(BoneOf(*aircraft, 2), 0);
    aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
    aircraft->FlightFlags().Clear(ClientFlightVehicle::kLowAndSlow);
    for (int i = 0; i < 40; ++i) {
        aircraft->GetFlightParts().UpdateSkids();
    }
    // 0.02 a call up to the record's 0.5.
    EXPECT_FLOAT_EQ(aircraft->GetFlightParts().GetSkidPosition(), 0.5f);
    EXPECT_FALSE(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kSkidsRetracted));
    // Low and slow the gear comes out even in flight; the flag follows once
    // it is out.
    aircraft->FlightFlags().Set(ClientFlightVehicle::kLowAndSlow);
    for (int i = 0; i < 24; ++i) {
        aircraft->GetFlightParts().UpdateSkids();
    }
    EXPECT_FALSE(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kSkidsRetracted));
    aircraft->GetFlightParts().UpdateSkids();
    EXPECT_FLOAT_EQ(aircraft->GetFlightParts().GetSkidPosition(), 0.0f);
    EXPECT_TRUE(aircraft->GetFlightFlags().Test(ClientFlightVehicle::kSkidsRetracted));
}

TEST_F(ClientFlightVehiclePartsTest, AMosquitosTailTiltsWithSpeedAndAPhantasmsWingsUnfoldInFlight) {
    ClientFlightVehicle* mosquito = MakeLiberator("mosquito", 61);
    ASSERT_NE(mosquito, nullptr);
    const engine3d::E3DHandle mesh = mosquito->GetMeshSequence(0);
    const int32_t tail = BoneOf(*mosquito, 0);
    mosquito->SetFlightStatus(ClientFlightVehicle::kFlying);
    mosquito->SetFlightSpeedValue(mosquito->GetMaxForwardSpeed());
    mosquito->GetFlightParts().UpdateTailBone();
    int32_t angles[3] = {};
    ASSERT_TRUE(Engine().GetBoneRot(mesh, tail, angles));
    // Full speed: 700 units about the second axis.
    EXPECT_NEAR(angles[1], 700, 2);
    mosquito->SetFlightStatus(ClientFlightVehicle::kLanded);
    mosquito->GetFlightParts().UpdateTailBone();
    ASSERT_TRUE(Engine().GetBoneRot(mesh, tail, angles));
    EXPECT_NEAR(angles[1], 0, 2);

    ClientFlightVehicle* phantasm = MakeLiberator("phantasm", 62);
    ASSERT_NE(phantasm, nullptr);
    phantasm->SetFlightStatus(ClientFlightVehicle::kFlying);
    // 30 degrees a second up to 45.
    phantasm->GetFlightParts().UpdateWings(1.0f);
    EXPECT_FLOAT_EQ(phantasm->GetFlightParts().GetWingExtension(), 30.0f);
    phantasm->GetFlightParts().UpdateWings(1.0f);
    EXPECT_FLOAT_EQ(phantasm->GetFlightParts().GetWingExtension(), 45.0f);
    ASSERT_TRUE(Engine().GetBoneRot(phantasm->GetMeshSequence(0), BoneOf(*phantasm, 0), angles));
    EXPECT_NEAR(angles[2], -2048, 2);
    ASSERT_TRUE(Engine().GetBoneRot(phantasm->GetMeshSequence(0), BoneOf(*phantasm, 1), angles));
    EXPECT_NEAR(angles[2], 2048, 2);
    phantasm->SetFlightStatus(ClientFlightVehicle::kLanded);
    phantasm->GetFlightParts().UpdateWings(2.0f);
    EXPECT_FLOAT_EQ(phantasm->GetFlightParts().GetWingExtension(), 0.0f);
}

TEST_F(ClientFlightVehiclePartsTest, TheCollisionRegionFallsBackToTheRadiusWithoutAModel) {
    ClientFlightVehicle* aircraft = MakeLiberator();
    ASSERT_NE(aircraft, nullptr);
    // No physics factory here: the radius across, 3 m up and down.
    PhysicsOwner::ZoneRegion region;
    aircraft->GetCollisionZoneRegion(region);
    const float r = aircraft->GetGameObject()->GetRadius();
    EXPECT_FLOAT_EQ(region.high.x, r);
    EXPECT_FLOAT_EQ(region.low.y, -r);
    EXPECT_FLOAT_EQ(region.low.z, -3.0f);
    EXPECT_FLOAT_EQ(region.high.z, 3.0f);
    // The record's coarse collision asks for the coarse gathering.
    const VehicleProperties* record = aircraft->GetVehicle()->GetVehicleProperties();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(region.mode, record->TestVehicleFlag(VehicleProperties::kUsesCoarseCrep) ? 2 : 0);
}

// A phantasm with an engine package: the clock tick switches its channels.
class PhantasmEngineTest : public vehicletest::ClientVehicleFixture {
protected:
    PhantasmEngineTest() {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<ClientFlightVehicle>);
        const std::string lines =
            "ef_begin jet_loop\nef_end\n"
            "efp_begin tank_mesh\n"
            "efp_effect headlight1 jet_loop\n"
            "efp_effect exhaust1 jet_loop\n"
            "efp_effect idle1 jet_loop\n"
            "efp_effect thrust1a jet_loop\n"
            "efp_effect thrust2a jet_loop\n"
            "efp_effect thrust3a jet_loop\n"
            "efp_effect afterburn1 jet_loop\n"
            "efp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        objects.AddRecords({{"phantasm",
                             {{"type", "flightvehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"maxhealth", "1000"},
                              {"flightmaxspeed", "180"},
                              {"flighthasafterburners", "true"},
                              {"mountpoint1_name", "pilot"},
                              {"mountpoint1_isdriver", "true"}}}});
        aircraft = dynamic_cast<ClientFlightVehicle*>(MakeVehicle("phantasm", 70));
        EXPECT_NE(aircraft, nullptr);
        if (aircraft != nullptr) {
            EXPECT_NE(aircraft->GetVehicleEffects(), nullptr);
            Avatar* pilot = MakeSoldier(71);
            aircraft->GetVehicle()->AddChild(pilot, 0);
            aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
        }
    }
    bool Running(uint32_t id) const { return aircraft->GetVehicleEffects()->IsEffectRunning(id); }
    ClientFlightVehicle* aircraft = nullptr;
};

TEST_F(PhantasmEngineTest, CloakedItIsSilentOnItsEngineChannelsUnlessItAfterburns) {
    ASSERT_NE(aircraft, nullptr);
    ASSERT_NE(aircraft->GetVehicleEffects(), nullptr);
    const float top = aircraft->GetMaxForwardSpeed();
    // Seen, the middle band plays at x = 0.4 with the engine's glow.
    aircraft->SetForwardSpeed(0.4f * top);
    aircraft->OnLateClock(0);
    EXPECT_TRUE(Running(VehicleEffectSet::kThrust2));
    EXPECT_TRUE(Running(VehicleEffectSet::kIdle));
    // Cloaked: no band, no glow.
    aircraft->GetGameObject()->AssignFlag(GameObject::kFlagCloaked, true);
    aircraft->OnLateClock(0);
    for (uint32_t id :
         {VehicleEffectSet::kThrust1, VehicleEffectSet::kThrust2, VehicleEffectSet::kThrust3,
          VehicleEffectSet::kIdle, VehicleEffectSet::kHeadlight}) {
        EXPECT_FALSE(Running(id)) << id;
    }
    // Afterburning past the top speed its band pair comes back; the glow
    // stays dark.
    aircraft->FlightFlags().Set(ClientFlightVehicle::kAfterburnerRequested);
    aircraft->FlightFlags().Set(ClientFlightVehicle::kAfterburnerAvailable);
    aircraft->SetForwardSpeed(1.2f * top);
    aircraft->OnLateClock(0);
    EXPECT_TRUE(Running(VehicleEffectSet::kThrust2));
    EXPECT_TRUE(Running(VehicleEffectSet::kAfterburner));
    EXPECT_FALSE(Running(VehicleEffectSet::kIdle));
}

// Its mesh set up (made, or a new deploy state), the engine glows at once,
// before any clock tick, unless the aircraft is cloaked.
TEST_F(PhantasmEngineTest, ANewDeployStateLightsTheEngineUnlessCloaked) {
    ASSERT_NE(aircraft, nullptr);
    VehicleEffectSet* effects = aircraft->GetVehicleEffects();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(Running(VehicleEffectSet::kIdle)) << "made";
    for (bool cloaked : {true, false}) {
        (void)effects->StopEffect(VehicleEffectSet::kIdle, 0.0f);
        aircraft->GetGameObject()->AssignFlag(GameObject::kFlagCloaked, cloaked);
        aircraft->SwitchDeployState();
        effects = aircraft->GetVehicleEffects();
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(Running(VehicleEffectSet::kIdle), !cloaked) << cloaked;
    }
}

TEST_F(PhantasmEngineTest, WithoutPowerTheEngineFallsSilent) {
    ASSERT_NE(aircraft, nullptr);
    ASSERT_NE(aircraft->GetVehicleEffects(), nullptr);
    aircraft->GetVehicleFlags().Set(ClientFlightVehicle::kElevate);
    aircraft->OnLateClock(0);
    ASSERT_TRUE(Running(VehicleEffectSet::kExhaust));
    aircraft->GetVehicle()->SetPowerState(3);
    aircraft->OnLateClock(0);
    EXPECT_FALSE(Running(VehicleEffectSet::kExhaust));
}

TEST(ClientFlightVehicleCollisionRegion, TheModelsReachGrowsWithAFramesTravelAtTopSpeed) {
    struct Case {
        Vector3d low, high;
        float maxSpeed;
        float halfWidth, halfHeight;
    } cases[] = {
        // Extent 4 at 60 m/s: 4 + 1 + 0.1 across, 4 + 0.5 up and down.
        {{-4.0f, -2.0f, -1.0f}, {3.0f, 2.0f, 1.0f}, 60.0f, 5.1f, 4.5f},
        {{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 2.5f}, 0.0f, 2.6f, 3.0f},
    };
    for (const Case& c : cases) {
        const PhysicsOwner::ZoneRegion region =
            ClientFlightVehicle::FlightCollisionRegion(&c.low, &c.high, c.maxSpeed, 9.0f);
        EXPECT_NEAR(region.high.x, c.halfWidth, 1e-4f);
        EXPECT_NEAR(region.low.y, -c.halfWidth, 1e-4f);
        EXPECT_NEAR(region.high.z, c.halfHeight, 1e-4f);
        EXPECT_NEAR(region.low.z, -c.halfHeight, 1e-4f);
        EXPECT_FLOAT_EQ(region.margin, 0.5f);
        EXPECT_FLOAT_EQ(region.value, 0.5f);
    }
}

}  // namespace flightpartstest

namespace flightpartstest {

// The sample's own tilting aircraft, as the world script parks it: its
// record names a kind whose engines tilt, its mesh carries every bone the
// record names, and once it stands a frame turns its engines down.
class SampleTiltingAircraftTest : public vehicletest::ClientVehicleFixture {
protected:
    static std::vector<gametest::ObjectRecord> Records() {
        std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
        gametest::ObjectRecord tilting{samplecontent::kTiltingFlightType, {}};
        for (const auto& [key, value] : samplecontent::TiltingFlyerRecordKeys()) {
            tilting.second.push_back({key, value});
        }
        records.push_back(tilting);
        return records;
    }
    SampleTiltingAircraftTest()
        : ClientVehicleFixture(Records(), {samplecontent::TiltingFlyerMeshFile()}) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<ClientFlightVehicle>);
    }
};

TEST_F(SampleTiltingAircraftTest, TheParkedAircraftsEnginesTurnDownAndItsTailTiltsInFlight) {
    const samplecontent::ScriptVehicle parked = samplecontent::ScriptTiltingAircraft();
    ASSERT_EQ(std::string(parked.type), samplecontent::kTiltingFlightType);
    ASSERT_NE(samplecontent::BuildWorldScript().find(std::string(" create ") + parked.type + " " +
                                                     parked.name + " "),
              std::string::npos);
    auto* aircraft =
        dynamic_cast<ClientFlightVehicle*>(MakeVehicle(parked.type, 70, Vector3d(0, 0, 50)));
    ASSERT_NE(aircraft, nullptr);
    ASSERT_FALSE(aircraft->GetMeshSequence(0).IsNull());
    EXPECT_TRUE(FlightMovingParts::HasTiltingEngines(aircraft->GetKind()));
    for (const char* bone :
         {samplecontent::kFlyerBones[0].name, samplecontent::kFlyerBones[1].name,
          samplecontent::kFlyerBones[2].name, samplecontent::kTiltingFlyerTailBone.name}) {
        EXPECT_GT(aircraft->BoneOf(InternName(bone)), 0) << bone;
    }
    // Standing, each frame turns the engines toward a quarter turn down.
    aircraft->SetFlightStatus(ClientFlightVehicle::kLanded);
    aircraft->Update(1.0f / 60.0f);
    EXPECT_LT(aircraft->GetFlightParts().GetEngineBoneAngles()[0][0], 0);
    EXPECT_LT(aircraft->GetFlightParts().GetEngineBoneAngles()[1][0], 0);
    // Flying at full speed, its tail tilts.
    aircraft->SetFlightStatus(ClientFlightVehicle::kFlying);
    aircraft->SetFlightSpeedValue(aircraft->GetMaxForwardSpeed());
    aircraft->GetFlightParts().UpdateTailBone();
    int32_t angles[3] = {};
    ASSERT_TRUE(Engine().GetBoneRot(
        aircraft->GetMeshSequence(0),
        aircraft->BoneOf(InternName(samplecontent::kTiltingFlyerTailBone.name)), angles));
    EXPECT_GT(angles[1], 0);
}

}  // namespace flightpartstest
