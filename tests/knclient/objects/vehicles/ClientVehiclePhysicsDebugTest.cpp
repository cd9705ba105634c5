// The vehicle's physics debug draw on the real physics factory over models
// of the test's own: the box of its body (the fixed body's while a vehicle
// with moving parts deploys or stands deployed) and the parts of its fixed
// body, each drawn as the world pass hands the client's options to every
// object in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/EngineWorldHost.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "packwriter/PackWriter.h"
#include "samplecontent/SampleContent.h"

namespace physicsdebugtest {

// A body for the plain vehicle and a fixed body for each kind that folds.
constexpr const char* kModels =
    "phys_model boxed_body\n"
    "phys_box hull 0 4 8 3 0 0 1.5\n"
    "phys_cookie hull\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n"
    "phys_model folder_fixed\n"
    "phys_box base 0 6 6 2 0 0 1\n"
    "phys_cookie base\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n"
    "phys_model switchblade_fixed\n"
    "phys_box base 0 6 6 2 0 0 1\n"
    "phys_cookie base\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n"
    "phys_model stiff_folder_fixed\n"
    "phys_box base 0 6 6 2 0 0 1\n"
    "phys_cookie base\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n";

std::vector<gametest::ObjectRecord> Records() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"boxed", {{"type", "vehicle"}, {"physics", "boxed_body"}}});
    // Its own body's name is no model; its fixed body is one, and a bone
    // of its mesh turns as it deploys.
    const gametest::ObjectRecord::second_type folder = {
        {"type", "vehicle"},
        {"meshsequence", "tank_mesh"},
        {"physics", "no_such_body"},
        {"canvehiclebedeployed", "true"},
        {"vehicledeploymenttime", "4"},
        {"deploy1_rotbonename", "Bip01_Spine"},
        {"deploy1_rotmaxangle", "90 0 0"}};
    records.push_back({"folder", folder});
    // A kind whose fixed body the factory places (its name has a geometry
    // group).
    records.push_back({"switchblade", folder});
    // The same without a part that moves.
    records.push_back({"stiff_folder",
                       {{"type", "vehicle"},
                        {"physics", "no_such_body"},
                        {"canvehiclebedeployed", "true"}}});
    return records;
}

class ClientVehiclePhysicsDebugTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehiclePhysicsDebugTest() : ClientVehicleFixture(Records()) {}
    void SetUp() override {
        ClientSettings::Get().optionFlags = 0;
        PackWriter pack;
        for (const samplecontent::PhysicsFile& file : samplecontent::BuildPhysicsFiles()) {
            pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
        }
        ASSERT_TRUE(pack.Write(content / "physics.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("physics")));
        factory = PhysicsFactory_C::Instance();
        ASSERT_NE(factory, nullptr);
        CommandParser* parser = CommandParser::GetGlobal();
        ASSERT_NE(parser, nullptr);
        CommandParser::OwnerRestriction only(*parser, factory);
        (void)parser->ExecuteBatchData(kModels);
        ASSERT_NE(factory->FindModelDef(InternName("folder_fixed")), nullptr);
        manager->GetServices().physics = factory;
    }
    void TearDown() override {
        ClientSettings::Get().optionFlags = 0;
        DestroyObjects();
        manager->GetServices().physics = nullptr;
        PhysicsFactory_C::DestroyInstance();
    }
    // The debug triangles one call adds.
    template <typename Draw>
    int32_t Drawn(Draw draw) {
        const engine3d::WireTrianglePool& wires = Engine().GetRenderCore().GetWireTriangles();
        const int32_t before = wires.GetActiveCount();
        draw();
        return wires.GetActiveCount() - before;
    }

    PhysicsFactory_C* factory = nullptr;
};

constexpr uint32_t kBox = ClientSettings::kOptionShowPhysicsBox;
constexpr uint32_t kParts = ClientSettings::kOptionShowPhysicsParts;
// A box's twelve faces.
constexpr int32_t kBoxTriangles = 12;

TEST_F(ClientVehiclePhysicsDebugTest, TheBoxOfTheBodyIsDrawnOnlyWithItsOption) {
    ClientVehicle* vehicle = MakeVehicle("boxed", 40, Vector3d(10, 20, 0));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(Drawn([&] { vehicle->DrawPhysicsDebug(0); }), 0);
    EXPECT_EQ(Drawn([&] { vehicle->DrawPhysicsDebug(kParts); }), 0) << "no fixed body";
    EXPECT_EQ(Drawn([&] { vehicle->DrawPhysicsDebug(kBox); }), kBoxTriangles);
    EXPECT_EQ(Drawn([&] { vehicle->DrawPhysicsDebug(ClientSettings::kOptionShowHitSpheres); }),
              0);
}

// The fixed body's box stands for a vehicle with moving parts while it
// deploys or is deployed; folded or folding, and for a vehicle with no
// moving parts, the body's own (here no model: nothing is drawn).
TEST_F(ClientVehiclePhysicsDebugTest, ADeployingVehicleWithMovingPartsShowsItsFixedBodysBox) {
    ClientVehicle* folder = MakeVehicle("folder", 40);
    ClientVehicle* stiff = MakeVehicle("stiff_folder", 42, Vector3d(30, 0, 0));
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(stiff, nullptr);
    ASSERT_TRUE(folder->GetMovingParts().HasDeployRecords());
    ASSERT_FALSE(stiff->GetMovingParts().HasDeployRecords());
    const struct {
        int32_t state;
        int32_t folder;
    } rows[] = {{0, 0}, {2, kBoxTriangles}, {3, kBoxTriangles}, {1, 0}};
    for (const auto& row : rows) {
        folder->GetVehicle()->SetDeployState(row.state);
        stiff->GetVehicle()->SetDeployState(row.state);
        EXPECT_EQ(Drawn([&] { folder->DrawPhysicsDebug(kBox); }), row.folder) << row.state;
        EXPECT_EQ(Drawn([&] { stiff->DrawPhysicsDebug(kBox); }), 0) << row.state;
    }
}

TEST_F(ClientVehiclePhysicsDebugTest, ThePartsOfTheFixedBodyAreDrawnWithTheirOption) {
    ClientVehicle* folder = MakeVehicle("switchblade", 40);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(Drawn([&] { folder->DrawPhysicsDebug(kParts); }), 0);
    folder->CreateDeployedPhysics();
    const int32_t parts = Drawn([&] { folder->DrawPhysicsDebug(kParts); });
    EXPECT_GT(parts, 0);
    // Both together: the parts and the folded vehicle's (absent) box.
    EXPECT_EQ(Drawn([&] { folder->DrawPhysicsDebug(kParts | kBox); }), parts);
    folder->DestroyDeployedPhysics();
    EXPECT_EQ(Drawn([&] { folder->DrawPhysicsDebug(kParts); }), 0);
}

// The world pass hands the client's options to every object in play, and
// only to those.
TEST_F(ClientVehiclePhysicsDebugTest, TheWorldPassDrawsEachObjectInPlayByTheClientsOptions) {
    ClientVehicle* shown = MakeVehicle("boxed", 40);
    ClientVehicle* away = MakeVehicle("boxed", 42, Vector3d(50, 0, 0));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(away, nullptr);
    ASSERT_TRUE(manager->Activate(shown));
    manager->Deactivate(away);
    EngineWorldHost world(Engine(), nullptr);
    const int32_t plain = Drawn([&] { world.DrawPhysicsDebug(); });
    ClientSettings::Get().optionFlags = kBox;
    EXPECT_EQ(Drawn([&] { world.DrawPhysicsDebug(); }), plain + kBoxTriangles);
    ASSERT_TRUE(manager->Activate(away));
    EXPECT_EQ(Drawn([&] { world.DrawPhysicsDebug(); }), plain + 2 * kBoxTriangles);
}

}  // namespace physicsdebugtest
