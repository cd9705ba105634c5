// The vehicle's running effects on the clock tick: headlights and the idling
// exhaust while a driver sits aboard, tail lights with the brake, the
// exhaust out without power, under water or unseen, the tail lights out
// while deployed; and the aircraft's thrust band of its speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

using vehicletest::ClientVehicleFixture;

class ClientVehicleEngineEffectsTest : public ClientVehicleFixture {
protected:
    struct Fade {
        uint32_t kind;
        int32_t index;
        float time;
        bool operator==(const Fade& o) const {
            return kind == o.kind && index == o.index && time == o.time;
        }
    };
    static constexpr uint32_t kIn = EffectPackageCommand::kFadeInEffect;
    static constexpr uint32_t kOut = EffectPackageCommand::kFadeOutEffect;
    // The package's rows.
    static constexpr int32_t kHeadlight = 0, kTail = 1, kExhaustA = 2, kExhaustB = 3,
                             kSprayDirt = 4, kSprayWater = 5;

    ClientVehicleEngineEffectsTest() {
        const std::string lines =
            "ef_begin lamp_loop\nef_end\n"
            "efp_begin tank_mesh\n"
            "efp_effect headlight1 lamp_loop\n"
            "efp_effect tail1 lamp_loop\n"
            "efp_effect exhaust1 lamp_loop\n"
            "efp_effect exhaust3 lamp_loop\n"
            "efp_effect spray_dirt1 lamp_loop\n"
            "efp_effect spray_water1 lamp_loop\n"
            "efp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        objects.AddRecords({{"lamp_rover",
                             {{"type", "vehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"maxhealth", "1000"},
                              {"criticalhealthvalue2", "200"},
                              {"canvehiclebedeployed", "true"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"}}},
                            {"lamp_skimmer",
                             {{"type", "hovervehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"hover_requiresmultmeshseq", "false"},
                              {"maxhealth", "1000"},
                              {"steeringwheelbone", "Bip01"},
                              {"maxsteeringwheel_left", "0 0 90"},
                              {"maxsteeringwheel_right", "0 0 -45"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"}}}});
        rover = MakeVehicle("lamp_rover", 90);
        EXPECT_NE(rover, nullptr);
        if (rover != nullptr) {
            EXPECT_NE(rover->GetVehicleEffects(), nullptr);
        }
        (void)TakeFades();
    }

    // One tick's fades, oldest first.
    std::vector<Fade> Tick() {
        rover->OnClockTick();
        return TakeFades();
    }
    std::vector<Fade> TakeFades() {
        std::vector<Fade> out;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if (c.kind == kIn || c.kind == kOut) {
                out.push_back({c.kind, c.index, c.time});
            }
        }
        queue.Reset();
        return out;
    }
    // A driver in seat 0; the engine effects may show.
    Avatar* SeatDriver() {
        Avatar* driver = MakeSoldier(91);
        rover->GetVehicle()->AddChild(driver, 0);
        EXPECT_EQ(rover->GetVehicle()->GetDriver(), driver);
        EXPECT_TRUE(rover->GetStateBits().Test(ClientVehicle::kEngineEffects));
        (void)TakeFades();
        return driver;
    }

    ClientVehicle* rover = nullptr;
};

TEST_F(ClientVehicleEngineEffectsTest, ADriverLightsTheHeadlightsAndTheExhaustIdlesUntilItMoves) {
    ASSERT_NE(rover, nullptr);
    // Nobody aboard: nothing runs, so nothing is put out either.
    EXPECT_TRUE(Tick().empty());
    Avatar* driver = SeatDriver();
    EXPECT_EQ(Tick(),
              (std::vector<Fade>{
                  {kIn, kHeadlight, 0.0f}, {kIn, kExhaustA, 0.2f}, {kIn, kExhaustB, 0.2f}}));
    // Running already: asked again, nothing new.
    EXPECT_TRUE(Tick().empty());
    rover->SetForwardSpeed(1.0f);
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kOut, kExhaustA, 0.2f}, {kOut, kExhaustB, 0.2f}}));
    rover->SetForwardSpeed(0.1f);
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kIn, kExhaustA, 0.2f}, {kIn, kExhaustB, 0.2f}}));
    // The driver gets out: the lights and the exhaust go.
    rover->GetVehicle()->RemoveChild(driver);
    EXPECT_FALSE(rover->GetStateBits().Test(ClientVehicle::kEngineEffects));
    (void)TakeFades();
    EXPECT_EQ(Tick(),
              (std::vector<Fade>{
                  {kOut, kHeadlight, 0.0f}, {kOut, kExhaustA, 0.2f}, {kOut, kExhaustB, 0.2f}}));
}

TEST_F(ClientVehicleEngineEffectsTest, TheTailLightsFollowTheBrake) {
    ASSERT_NE(rover, nullptr);
    rover->SetBraking(true);
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kIn, kTail, 0.0f}}));
    EXPECT_TRUE(Tick().empty());
    rover->SetBraking(false);
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kOut, kTail, 0.0f}}));
}

// A remote vehicle's brake arrives as bit 0 of its state reports, on the
// shared vehicle; the tail lights follow it there.
TEST_F(ClientVehicleEngineEffectsTest, TheTailLightsFollowTheSharedVehiclesBrakeFlag) {
    ASSERT_NE(rover, nullptr);
    VehicleBehaviorOwner& owner = *rover;
    owner.SetStateBit(0, true);
    EXPECT_TRUE(rover->GetVehicle()->IsBraking());
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kIn, kTail, 0.0f}}));
    rover->GetVehicle()->SetBraking(false);
    EXPECT_FALSE(owner.TestStateBit(0));
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kOut, kTail, 0.0f}}));
    rover->GetVehicle()->SetBraking(true);
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kIn, kTail, 0.0f}}));
}

// The running effects follow the drive even while the vehicle has no mesh
// to turn bones on.
TEST_F(ClientVehicleEngineEffectsTest, WithoutItsMeshTheTailLightsStillFollowTheBrake) {
    ASSERT_NE(rover, nullptr);
    rover->DestroyMeshes();
    ASSERT_TRUE(rover->GetMeshSequence(0).IsNull());
    ASSERT_NE(rover->GetVehicleEffects(), nullptr);
    rover->SetBraking(true);
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kIn, kTail, 0.0f}}));
    rover->SetBraking(false);
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kOut, kTail, 0.0f}}));
}

TEST_F(ClientVehicleEngineEffectsTest, ABadlyHurtVehicleKeepsItsHeadlightsDark) {
    ASSERT_NE(rover, nullptr);
    rover->GetGameObject()->SetHealth(200.0f);
    (void)SeatDriver();
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kIn, kExhaustA, 0.2f}, {kIn, kExhaustB, 0.2f}}));
}

TEST_F(ClientVehicleEngineEffectsTest, DeployedTheTailLightsGoAndNothingElseChanges) {
    ASSERT_NE(rover, nullptr);
    rover->SetBraking(true);
    rover->GetVehicle()->SetDeployState(2);
    // Lit by anything else while deployed, the tick puts them out again.
    rover->GetVehicleEffects()->StartEffect(VehicleEffectSet::kTail, 0.0f);
    (void)TakeFades();
    EXPECT_EQ(Tick(), (std::vector<Fade>{{kOut, kTail, 0.0f}}));
    // Braking on, deployed: the lights stay out.
    EXPECT_TRUE(Tick().empty());
}

// What puts the exhaust out whatever the driver does: no power, the engine
// drowned, the vehicle faded to nothing.
TEST_F(ClientVehicleEngineEffectsTest, WithoutPowerUnderWaterOrUnseenTheExhaustGoesOut) {
    ASSERT_NE(rover, nullptr);
    (void)SeatDriver();
    rover->SetBraking(true);
    const struct {
        const char* cause;
        void (*apply)(ClientVehicle&);
        void (*undo)(ClientVehicle&);
    } causes[] = {
        {"no power", [](ClientVehicle& v) { v.GetVehicle()->SetPowerState(3); },
         [](ClientVehicle& v) { v.GetVehicle()->SetPowerState(0); }},
        {"under water",
         [](ClientVehicle& v) { v.GetStateBits().Set(ClientVehicle::kDisabledByWater); },
         [](ClientVehicle& v) { v.GetStateBits().Clear(ClientVehicle::kDisabledByWater); }},
        {"unseen", [](ClientVehicle& v) { v.SetAlphaScale(0.0f); },
         [](ClientVehicle& v) { v.SetAlphaScale(1.0f); }},
    };
    for (const auto& c : causes) {
        SCOPED_TRACE(c.cause);
        (void)Tick();
        ASSERT_TRUE(rover->GetVehicleEffects()->IsEffectRunning(VehicleEffectSet::kExhaust));
        c.apply(*rover);
        (void)TakeFades();
        // Only the exhaust: the head and tail lights stay as they were.
        EXPECT_EQ(Tick(), (std::vector<Fade>{{kOut, kExhaustA, 0.2f}, {kOut, kExhaustB, 0.2f}}));
        EXPECT_TRUE(rover->GetVehicleEffects()->IsEffectRunning(VehicleEffectSet::kHeadlight));
        EXPECT_TRUE(rover->GetVehicleEffects()->IsEffectRunning(VehicleEffectSet::kTail));
        c.undo(*rover);
    }
}

// A router's glow goes out when its power does and comes back on the tick
// after the power returns while its parts stand deployed.
TEST_F(ClientVehicleEngineEffectsTest, ARoutersGlowFollowsItsPowerInTheDeployedPose) {
    objects.AddRecords({{"router", {{"type", "vehicle"}, {"meshsequence", "tank_mesh"}}}});
    ClientVehicle* router = MakeVehicle("router", 91);
    ASSERT_NE(router, nullptr);
    ASSERT_NE(router->GetVehicleEffects(), nullptr);
    VehicleExtraStateBits& bits = router->GetStateBits();
    router->OnClockTick();
    EXPECT_FALSE(bits.Test(ClientVehicle::kRouterActive)) << "not in the deployed pose";
    bits.Set(ClientVehicle::kDeployedPose);
    router->OnClockTick();
    EXPECT_TRUE(bits.Test(ClientVehicle::kRouterActive));
    router->GetVehicle()->SetPowerState(3);
    router->OnClockTick();
    EXPECT_FALSE(bits.Test(ClientVehicle::kRouterActive));
    router->GetVehicle()->SetPowerState(0);
    router->OnClockTick();
    EXPECT_TRUE(bits.Test(ClientVehicle::kRouterActive));
}

TEST(ClientFlightVehicleThrustBand, TheSpeedFractionPicksTheBand) {
    const struct {
        float fraction;
        bool afterburner;
        int32_t band;
    } cases[] = {
        {-0.21f, false, ClientFlightVehicle::kBandNone},
        {-0.2f, false, ClientFlightVehicle::kBandLow},
        {0.3f, true, ClientFlightVehicle::kBandLow},
        {0.31f, false, ClientFlightVehicle::kBandMiddle},
        {0.51f, false, ClientFlightVehicle::kBandHigh},
        {1.0f, true, ClientFlightVehicle::kBandHigh},
        {1.01f, true, ClientFlightVehicle::kBandAfterburner},
        {1.5f, false, ClientFlightVehicle::kBandHigh},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClientFlightVehicle::ThrustBand(c.fraction, c.afterburner), c.band)
            << c.fraction << (c.afterburner ? " with" : " without") << " the afterburner";
    }
}

// The hover vehicle's tick: with a driver aboard its lights and thrust
// show, and the spray of the ground its pads last touched; without power
// the thrust goes.  Its steering wheel follows the turn value.
TEST_F(ClientVehicleEngineEffectsTest, AHoverVehicleShowsItsThrustAndTheSprayUnderItsPads) {
    auto* hover = dynamic_cast<ClientHoverVehicle*>(MakeVehicle("lamp_skimmer", 95));
    ASSERT_NE(hover, nullptr);
    ASSERT_NE(hover->GetVehicleEffects(), nullptr);
    const auto tick = [&] {
        hover->OnClockTick();
        return TakeFades();
    };
    (void)TakeFades();
    EXPECT_TRUE(tick().empty()) << "nobody aboard";
    Avatar* driver = MakeSoldier(96);
    hover->GetVehicle()->AddChild(driver, 0);
    (void)TakeFades();
    engine3d::MaterialFactory& materials = Engine().GetMaterialFactory();
    engine3d::Material ground(materials, InternName("pad_test_dirt"));
    ground.surfaceType = 17;  // dirt
    engine3d::Material water(materials, InternName("pad_test_water"));
    water.surfaceType = 20;
    const auto touch = [&](const engine3d::Material* material) {
        hover->OnPhysicsStepBegin();
        hover->OnWorldCollision(0, false, Vector3d(0, 0, 1), Vector3d(0, 0, 1), Vector3d(),
                                material, 0.0f);
    };
    touch(&ground);
    EXPECT_EQ(tick(), (std::vector<Fade>{{kIn, kHeadlight, 0.2f},
                                         {kIn, kExhaustA, 0.2f},
                                         {kIn, kExhaustB, 0.2f},
                                         {kIn, kSprayDirt, 0.2f}}));
    touch(&water);
    EXPECT_EQ(tick(), (std::vector<Fade>{{kOut, kSprayDirt, 0.2f}, {kIn, kSprayWater, 0.2f}}));
    hover->SetBraking(true);
    EXPECT_EQ(tick(), (std::vector<Fade>{{kIn, kTail, 0.2f}}));
    hover->GetVehicle()->SetPowerState(3);
    EXPECT_EQ(tick(), (std::vector<Fade>{{kOut, kExhaustA, 0.2f}, {kOut, kExhaustB, 0.2f}}));

    // The steering wheel: the left stop's 90 degrees at a full positive
    // turn, half the right stop's at half a negative one.
    struct Turn {
        float turn;
        int32_t yaw;
    };
    for (const Turn& t : {Turn{1.0f, 4096}, Turn{-0.5f, -1024}, Turn{0.0f, 0}}) {
        hover->SetTurnValue(t.turn);
        EXPECT_EQ(hover->GetSteeringWheelTurn()[2], t.yaw) << t.turn;
    }
}

}  // namespace
