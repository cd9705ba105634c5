// An aircraft low over water throws spray behind its tail bone, each frame
// once its water checks are armed: at speed (past its spray share of the
// top speed) the rooster tail effect, slower the package's surface spray;
// clear of the water neither.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/world/WaterMap.h"
#include "worldwriter/WorldWriter.h"

namespace aircraftspraytest {

using Flight = ClientFlightVehicle;

class AircraftWaterSprayTest : public vehicletest::ClientVehicleFixture {
protected:
    AircraftWaterSprayTest()
        : ClientVehicleFixture({{"spray_jet",
                                 {{"type", "flightvehicle"},
                                  {"meshsequence", "tank_mesh"},
                                  {"maxhealth", "1000"},
                                  {"flightmaxspeed", "180"},
                                  {"flight_water_effect_tail_bone", "Bip01_Head"}}}}) {
        const std::string lines =
            "ef_begin spray_fx\nef_end\n"
            "ef_begin rooster_tail\nef_end\n"
            "efp_begin tank_mesh\n"
            "efp_effect spray_water1 spray_fx\n"
            "efp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        Package("tank_mesh");
        // Water at 10 m over the whole 1024-unit map.
        worldwriter::WaterMapWriter writer(1024, 32);
        worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({10.0f});
        for (auto& row : layer.rows) {
            row = {worldwriter::WaterMapWriter::Run{true, 0, 32}};
        }
        writer.SetFirstLayer(layer);
        const std::vector<uint8_t> bytes = writer.Build();
        EXPECT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));
    }
    ~AircraftWaterSprayTest() override {
        worldwriter::WaterMapWriter dry(1024, 32);
        dry.SetFirstLayer(dry.DryLayer({-1.0f}));
        const std::vector<uint8_t> none = dry.Build();
        (void)WaterMap::Get().ReadBytes(none.data(), none.size());
    }
    // One frame: drawn where the shared object is, then its update.
    void Frame(Flight& jet) {
        queue.Reset();
        jet.Render(ClientRenderContext());
        (void)jet.Update(1.0f / 60.0f);
    }
    // The surface spray's last fade the frame queued: 1 in, 0 out, -1 none.
    int SurfaceSprayFade(const Flight& jet) const {
        const int32_t index =
            jet.GetVehicleEffects()->GetEffectIndex(VehicleEffectSet::kSprayWater, 0);
        int fade = -1;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& command = queue.GetCommand(i);
            if (command.index != index) {
                continue;
            }
            if (command.kind == EffectPackageCommand::kFadeInEffect) {
                fade = 1;
            } else if (command.kind == EffectPackageCommand::kFadeOutEffect) {
                fade = 0;
            }
        }
        return fade;
    }
};

TEST_F(AircraftWaterSprayTest, FastTheRoosterTailSlowTheSurfaceSprayClearOfTheWaterNeither) {
    auto* jet = dynamic_cast<Flight*>(MakeVehicle("spray_jet", 60, Vector3d(500, 500, 8)));
    ASSERT_NE(jet, nullptr);
    ASSERT_NE(jet->GetVehicleEffects(), nullptr);
    jet->SetFlightStatus(Flight::kFlying);
    // The water checks arm 2.1 s after the aircraft is made.
    Advance(2200);
    ASSERT_GE(jet->GetVehicleEffects()->GetEffectIndex(VehicleEffectSet::kSprayWater, 0), 0);
    engine3d::Engine3d& engine = Engine();
    const float top = jet->GetMaxForwardSpeed();
    const struct {
        const char* what;
        float height;  // of the aircraft; its tail bone is 2 m higher
        float share;   // of the top speed
        bool rooster, surface;
    } rows[] = {
        {"fast, low", 8.0f, 0.8f, true, false},  {"at the spray share", 8.0f, 0.45f, false, true},
        {"fast again", 8.0f, 0.8f, true, false}, {"fast, high above", 40.0f, 0.8f, false, false},
        {"slow, low", 8.0f, 0.3f, false, true},  {"slow, high above", 40.0f, 0.3f, false, false},
    };
    for (const auto& row : rows) {
        jet->GetGameObject()->SetPosition(Vector3d(500, 500, row.height));
        jet->SetForwardSpeed(row.share * top);
        Frame(*jet);
        EXPECT_EQ(!jet->GetRoosterTail().IsNull(), row.rooster) << row.what;
        EXPECT_EQ(SurfaceSprayFade(*jet), row.surface ? 1 : 0) << row.what;
        if (row.rooster) {
            // Behind the tail bone along the heading (+x): at 0.8 of the
            // top speed (1 - 0.8) x 2.5 / (1 - 0.45) past the bone.
            Vector3d tail;
            ASSERT_TRUE(engine.GetBonePos(jet->GetMeshSequence(0),
                                          jet->BoneOf(InternName("Bip01_Head")), tail));
            Vector3d at;
            ASSERT_TRUE(engine.GetEffectPosition(jet->GetRoosterTail(), at)) << row.what;
            EXPECT_NEAR(at.x, tail.x + 0.2f * 2.5f / 0.55f, 1e-3f) << row.what;
            EXPECT_NEAR(at.y, tail.y, 1e-3f) << row.what;
            EXPECT_NEAR(at.z, tail.z, 1e-3f) << row.what;
        }
    }
}

}  // namespace aircraftspraytest
