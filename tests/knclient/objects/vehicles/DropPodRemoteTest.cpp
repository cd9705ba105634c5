// A drop pod moved by the network: each frame its behaviour's wheel step
// reads the pod's height over the ground and its fall, and runs the pod's
// effect channels from them (high smoke, the free-fall trail, the retro
// thrust near the ground, the engine off); landed, every channel stops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"

namespace {

using vehicletest::ClientVehicleFixture;

class DropPodRemoteTest : public ClientVehicleFixture {
protected:
    DropPodRemoteTest()
        : ClientVehicleFixture({{"droppod",
                                 {{"type", "flightvehicle"},
                                  {"meshsequence", "tank_mesh"},
                                  {"flightminheight", "20"}}}}) {
        // The pod's package: exhaust (4), smoke (16), trail (32) and the
        // retro thrust (131072), all looping.
        const std::string lines =
            "ef_begin fx_loop\nef_end\n"
            "efp_begin tank_mesh\n"
            "efp_effect exhaust1 fx_loop\n"
            "efp_effect smoke1 fx_loop\n"
            "efp_effect contrail1 fx_loop\n"
            "efp_effect thrust1a fx_loop\n"
            "efp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        Package("tank_mesh");
        ground.AddQuad({-2000, -2000, 0}, {2000, -2000, 0}, {2000, 2000, 0}, {-2000, 2000, 0});
        Engine().GetUniverse().SetWorld("flat", nullptr, nullptr, &ground, nullptr);
    }
    ~DropPodRemoteTest() override {
        Engine().GetUniverse().SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // The pod launched straight down from 900 m, moved by the network.
    ClientFlightVehicle* MakeRemotePod() {
        auto* pod = dynamic_cast<ClientFlightVehicle*>(MakeVehicle("droppod", 80));
        EXPECT_NE(pod, nullptr);
        if (pod == nullptr || pod->GetDropPod() == nullptr || pod->GetVehicleEffects() == nullptr) {
            ADD_FAILURE() << "the pod has no descent record or no effect set";
            return nullptr;
        }
        pod->GetDropPodFlight().LaunchDropPod(Vector3d(0, 0, -1), Vector3d(0, 0, 900), Vector3d(50, 0, 0), Vector3d(),
                           {0, 0, 0});
        pod->SetBehavior(std::make_unique<NetworkVehicleBehavior>());
        return pod;
    }
    // One frame of the network behaviour with the pod where the server put
    // it, falling at `fall` m/s.
    void Frame(ClientFlightVehicle& pod, float z, float fall) {
        pod.GetGameObject()->SetPosition(Vector3d(0, 0, z));
        pod.GetGameObject()->SetVelocity(Vector3d(0, 0, -fall));
        (void)pod.GetBehavior()->Update(0.016f);
    }
    // The channels of the four that run, in the order above.
    static std::vector<bool> Running(const ClientFlightVehicle& pod) {
        const VehicleEffectSet& effects = *pod.GetVehicleEffects();
        std::vector<bool> out;
        for (uint32_t channel : {VehicleEffectSet::kExhaust, VehicleEffectSet::kSmoke,
                                 VehicleEffectSet::kContrail, VehicleEffectSet::kThrust1}) {
            out.push_back(effects.IsEffectRunning(channel));
        }
        return out;
    }

    engine3d::TriangleSet ground;
};

TEST_F(DropPodRemoteTest, TheFallSeenFromAfarRunsThePodsChannelsByItsHeight) {
    ClientFlightVehicle* pod = MakeRemotePod();
    ASSERT_NE(pod, nullptr);
    ASSERT_EQ(pod->GetFlightStateCode(), ClientFlightVehicle::kPodFalling);
    VehicleEffectSet& effects = *pod->GetVehicleEffects();
    effects.StartEffect(VehicleEffectSet::kExhaust, 0.0f);
    const DropPodSoundState& record = *pod->GetDropPod();

    // 880 m over its landing height: high smoke and the trail.
    Frame(*pod, 900, 60);
    EXPECT_EQ(Running(*pod), (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(record.TestFlag(ClientFlightVehicle::kPodNearGround));
    EXPECT_FALSE(record.TestFlag(ClientFlightVehicle::kPodFallingBit)) << "no descent step here";
    // 80 m up at 50 m/s (2 × −50 + 80 ≤ 0): below the smoke's band, the
    // retro thrust comes on without a fade and the exhaust goes out.
    Frame(*pod, 100, 50);
    EXPECT_EQ(Running(*pod), (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(record.TestFlag(ClientFlightVehicle::kPodNearGround));
    EXPECT_FALSE(record.TestFlag(ClientFlightVehicle::kPodTouchdown));
    // Under its landing height, still falling: the trail goes.
    Frame(*pod, 10, 5);
    EXPECT_EQ(Running(*pod), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(record.TestFlag(ClientFlightVehicle::kPodTouchdown));
    // Landed: every channel stops.
    pod->SetFlightStatus(ClientFlightVehicle::kLanded);
    Frame(*pod, 0, 0);
    EXPECT_EQ(Running(*pod), (std::vector<bool>{false, false, false, false}));
}

TEST_F(DropPodRemoteTest, FarAboveTheGroundASlowFallKeepsTheThrustOff) {
    ClientFlightVehicle* pod = MakeRemotePod();
    ASSERT_NE(pod, nullptr);
    // 80 m up at 30 m/s: 2 × −30 + 80 > 0.
    Frame(*pod, 100, 30);
    EXPECT_EQ(Running(*pod), (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(pod->GetDropPod()->TestFlag(ClientFlightVehicle::kPodNearGround));
}

}  // namespace
