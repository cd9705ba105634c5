// A falling drop pod about to strike: it traces straight down for what it
// lands on and starts the matching impact channel once, 256 over an object
// (or when nothing is found, or the hit is not the terrain), 512 over
// terrain of snow or ice by the map's surface names, 128 over other terrain.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "support/ObjectTestFixture.h"
#include "support/TempFolder.h"
#include "surfacewriter/SurfaceWriter.h"

namespace droppodimpacttest {

using Flight = ClientFlightVehicle;

class DropPodImpactTest : public vehicletest::ClientVehicleFixture {
protected:
    DropPodImpactTest()
        : ClientVehicleFixture({{"droppod",
                                 {{"type", "flightvehicle"},
                                  {"meshsequence", "tank_mesh"},
                                  {"flightminheight", "20"}}}}) {
        // The impact channels 128, 256 and 512 are the package's dirt,
        // grass and snow sprays.
        const std::string lines =
            "ef_begin pod_fx\nef_end\n"
            "efp_begin tank_mesh\n"
            "efp_effect exhaust1 pod_fx\n"
            "efp_effect spray_dirt1 pod_fx\n"
            "efp_effect spray_grass1 pod_fx\n"
            "efp_effect spray_snow1 pod_fx\n"
            "efp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        Package("tank_mesh");
        // Two maps of one surface each, written by our surface writer.
        for (const auto& [map, name] :
             {std::pair<std::string, std::string>{"podsnow", "thin_ice"}, {"poddirt", "dirt"}}) {
            const std::vector<uint8_t> names = BuildSurfaceNamesFile({name});
            const std::vector<uint8_t> block = BuildSurfaceBlock(0, 0, SurfaceTexelWord(1));
            folder.Write("surfaces/" + map + ".srf", std::string(names.begin(), names.end()));
            folder.Write("surfaces/" + SurfaceFactory::BlockFileName(map.c_str(), 0, 0),
                         std::string(block.begin(), block.end()));
        }
        SurfaceFactory::Instance().SetCoordinateMask(SurfaceFactory::kDefaultMask);
        game->SetStateBit(SessionFace::kBitZoneEntered, true);
    }
    // The surface files are served once the pods (and their meshes from
    // the fixture's own files) are made.
    void ServeSurfaces() {
        DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
        DataBaseManager::GetInstance().AddPath("surfaces");
        served = true;
    }
    ~DropPodImpactTest() override {
        game->SetStateBit(SessionFace::kBitZoneEntered, false);
        manager->SetEngine(nullptr);
        SurfaceFactory::Instance().Unload();
        if (served) {
            DataBaseManager::DestroyInstance();
        }
    }
    // A pod launched straight down, 1 m above its landing level (the
    // ground at 0) and falling at 5 m/s: its next step strikes.
    Flight* FallingPod(uint16_t guid) {
        auto* pod = dynamic_cast<Flight*>(MakeVehicle("droppod", guid));
        EXPECT_NE(pod, nullptr);
        if (pod == nullptr || pod->GetVehicleEffects() == nullptr) {
            ADD_FAILURE() << "the pod has no effect set";
            return nullptr;
        }
        pod->GetDropPodFlight().LaunchDropPod(Vector3d(0, 0, -1), kStart, Vector3d(), Vector3d(), {0, 0, 0});
        pod->GetGameObject()->SetVelocity(Vector3d(0, 0, -5));
        return pod;
    }
    static RayTraceHit Hit(uint32_t objectId, int32_t surfaceKind) {
        RayTraceHit hit =
            objtest::ScriptedEngine::MakeHit(Vector3d(100, 100, 0), Vector3d(0, 0, 1), objectId);
        hit.surfaceKind = surfaceKind;
        hit.hit = true;
        return hit;
    }

    static inline const Vector3d kStart{100, 100, 21};
    TempFolder folder;
    objtest::ScriptedEngine rays;
    bool served = false;
};

TEST_F(DropPodImpactTest, ThePodStrikesWithTheChannelOfWhatLiesBelow) {
    constexpr int32_t kTerrain = 1, kBuildingFloor = 2;
    const struct {
        const char* what;
        const char* map;  // null: no surface map
        std::vector<std::vector<RayTraceHit>> answers;
        uint32_t channel;
    } rows[] = {
        {"an object", "poddirt", {{Hit(90, kTerrain)}}, Flight::kChannelImpactObject},
        {"nothing found", "poddirt", {{}, {}}, Flight::kChannelImpactObject},
        {"not the terrain", "poddirt", {{Hit(0, kBuildingFloor)}}, Flight::kChannelImpactObject},
        {"terrain of ice", "podsnow", {{Hit(0, kTerrain)}}, Flight::kChannelImpactSnow},
        {"terrain of dirt", "poddirt", {{Hit(0, kTerrain)}}, Flight::kChannelImpactGround},
        {"found further down", "podsnow", {{}, {Hit(0, kTerrain)}}, Flight::kChannelImpactSnow},
        {"terrain, no surface map", nullptr, {{Hit(0, kTerrain)}}, Flight::kChannelImpactGround},
    };
    std::vector<Flight*> pods;
    uint16_t guid = 60;
    for (size_t i = 0; i < std::size(rows); ++i) {
        pods.push_back(FallingPod(guid++));
        ASSERT_NE(pods.back(), nullptr) << rows[i].what;
    }
    ServeSurfaces();
    manager->SetEngine(&rays);
    // The ground under the pod, as the descent and the pod's trace ask for
    // it first, is level at 0.
    const RayTraceHit ground = Hit(0, kTerrain);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        if (row.map != nullptr) {
            SurfaceFactory::Instance().LoadForMap(row.map);
            ASSERT_TRUE(SurfaceFactory::Instance().IsLoaded()) << row.what;
        } else {
            SurfaceFactory::Instance().Unload();
        }
        rays.answers.clear();
        rays.ScriptRayTrace(ground);
        rays.ScriptRayTrace(ground);
        for (const std::vector<RayTraceHit>& answer : row.answers) {
            rays.ScriptRayTrace(answer);
        }
        const size_t traced = rays.immediate.size();
        std::array<int32_t, 3> orientation{};
        Vector3d velocity(0, 0, -5);
        bool hold = false;
        (void)pods[i]->GetDropPodFlight().DropPodDescent(kStart, orientation, velocity, hold, 1.0f / 60.0f);
        // Further down only when the first trace found nothing.
        EXPECT_EQ(rays.immediate.size() - traced, 2 + row.answers.size()) << row.what;
        const VehicleEffectSet& effects = *pods[i]->GetVehicleEffects();
        for (uint32_t channel : {Flight::kChannelImpactGround, Flight::kChannelImpactObject,
                                 Flight::kChannelImpactSnow}) {
            EXPECT_EQ(effects.IsEffectRunning(channel), channel == row.channel)
                << row.what << " " << channel;
        }
    }
}

// Touching down, the pod tells the server where it stands, with its drive
// input and brake; with no drive path its state index (-1) travels as 0,
// the sender adding the one.
TEST_F(DropPodImpactTest, TheTouchdownReportGoesOutWithNoStateIndex) {
    avatartest::UpstreamCapture upstream{host};
    game->SetHost(&upstream.host);
    Flight* pod = FallingPod(70);
    ASSERT_NE(pod, nullptr);
    // Its drive input and brake go with it.
    pod->GetVehicle()->SetSteeringInput(1.0f);
    pod->GetVehicle()->SetBraking(true);
    pod->GetDropPodFlight().OnDropPodTouchdown();
    const std::vector<std::string> sent = upstream.Sent("VehicleStateMessage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(" objectGuid=70 "), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(" value1=0 "), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(" controlValue=30 flag1=1 "), std::string::npos) << sent[0];
    game->SetHost(&host);
}

}  // namespace droppodimpacttest
