// The spawn vehicle's moving fixed models on the real physics factory over
// the sample physics scripts and models of the test's own: each physics deploy entry whose model
// has one part becomes a piece that slides with the deploy, read back from the part's placed
// transform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/objects/vehicles/effects/VehicleSlidingModel.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/StaticModelRecord.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "packwriter/PackWriter.h"
#include "samplecontent/SampleContent.h"

namespace amsslidingtest {

// Models under names the factory keeps geometry groups for: the vehicle's
// fixed body, the side wall (one part known by its cookie: the factory
// places a moved part by it) and a model of two parts, which no piece can
// move as one.
constexpr const char* kPieceModels =
    "phys_model ams_fixed\n"
    "phys_box hull 0 4 8 3 0 0 1.5\n"
    "phys_cookie hull\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n"
    "phys_model ams_fixed_moving\n"
    "phys_box wall 0 6 0.5 3 0 0 1.5\n"
    "phys_cookie wall\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n"
    "phys_model ant_deployed\n"
    "phys_box left 0 1 1 1 0 -2 0\n"
    "phys_cookie left\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n"
    "phys_box right 0 1 1 1 0 2 0\n"
    "phys_cookie right\n"
    "phys_model_collides_with_terrain false\n"
    "phys_end_info\n";

gametest::ObjectRecord::second_type AmsKeys() {
    return {{"type", "vehicle"},
            {"maxhealth", "3000"},
            {"canvehiclebedeployed", "true"},
            {"vehicledeploymenttime", "4"},
            // A side wall that slides 4 out and 2 up.
            {"physicsdeploy1_fixedphysicsname", "ams_fixed_moving"},
            {"physicsdeploy1_transstartval", "0 0 0"},
            {"physicsdeploy1_transendval", "4 0 2"},
            {"physicsdeploy1_transrate", "1 0 1"},
            {"physicsdeploy2_fixedphysicsname", "ant_deployed"},
            {"physicsdeploy2_transendval", "1 0 0"},
            {"physicsdeploy2_transrate", "1 0 0"},
            // A part that only turns stays where the fixed body put it.
            {"physicsdeploy3_fixedphysicsname", "deployable_shield_generator_fixed"},
            {"physicsdeploy3_rotstartangle", "0 0 0"},
            {"physicsdeploy3_rotendangle", "90 0 0"},
            {"physicsdeploy3_rotrate", "1 0 0"},
            {"physicsdeploy4_fixedphysicsname", "no_such_model"},
            {"physicsdeploy4_transrate", "1 0 0"}};
}

std::vector<gametest::ObjectRecord> PieceRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"ams", AmsKeys()});
    return records;
}

Vector3d PiecePlaced(const StaticModelRecord& part) {
    return Vector3d(part.transform[12], part.transform[13], part.transform[14]);
}

class AmsSlidingModelsTest : public vehicletest::ClientVehicleFixture {
protected:
    AmsSlidingModelsTest() : ClientVehicleFixture(PieceRecords()) {}
    void SetUp() override {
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
        (void)parser->ExecuteBatchData(kPieceModels);
        ASSERT_NE(factory->FindModelDef(InternName("ant_deployed")), nullptr);
        manager->GetServices().physics = factory;
    }
    void TearDown() override {
        manager->GetServices().physics = nullptr;
        PhysicsFactory_C::DestroyInstance();
    }
    // Where the wall's one part stands now, less where it stood folded.
    Vector3d WallMoved(const ClientVehicle& ams) const {
        const VehicleSlidingModel* wall = ams.GetMovingParts().GetPhysicsPiece(0);
        EXPECT_NE(wall, nullptr);
        return wall != nullptr ? PiecePlaced(*wall->part) - folded : Vector3d();
    }

    // A whole spawn vehicle (a wreck does not deploy).
    ClientVehicle* MakeAms(uint16_t guid, const Vector3d& at) {
        ClientVehicle* ams = MakeVehicle("ams", guid, at);
        if (ams != nullptr) {
            ams->GetGameObject()->SetHealth(3000.0f);
        }
        return ams;
    }

    PhysicsFactory_C* factory = nullptr;
    Vector3d folded;
};

// The fixed body brings the pieces of the one-part models; the wall slides
// out in exactly the deploy time, never past its end, and back; the pieces
// go with the fixed body.
TEST_F(AmsSlidingModelsTest, TheWallSlidesOutInTheDeployTimeAndBackAndGoesWithTheFixedBody) {
    ClientVehicle* ams = MakeAms(80, Vector3d(10, 20, 0));
    ASSERT_NE(ams, nullptr);
    ams->CreateDeployedPhysics();
    // The wall and the turning part; the two-part model and the unknown
    // name made none.
    ASSERT_EQ(ams->GetMovingParts().GetPhysicsPieceCount(), 2u);
    const VehicleSlidingModel& wall = *ams->GetMovingParts().GetPhysicsPiece(0);
    EXPECT_TRUE(wall.translates);
    EXPECT_FALSE(ams->GetMovingParts().GetPhysicsPiece(1)->translates);
    EXPECT_TRUE(ams->GetMovingParts().GetPhysicsPiece(1)->rotates);
    EXPECT_EQ(ams->GetMovingParts().GetPhysicsPiece(1)->rotationRates,
              (std::array<int32_t, 3>{1024, 0, 0}));
    folded = PiecePlaced(*wall.part);
    EXPECT_NEAR(folded.x, 10.0f, 1e-4f);
    EXPECT_NEAR(folded.y, 20.0f, 1e-4f);
    const Vector3d turnerAt = PiecePlaced(*ams->GetMovingParts().GetPhysicsPiece(1)->part);

    ams->GetVehicle()->SetDeployState(2);
    for (int frame = 0; frame < 20; ++frame) {
        (void)ams->Update(0.1f);
    }
    // Half the time, half the way: 1 and 0.5 a second.
    EXPECT_NEAR(WallMoved(*ams).x, 2.0f, 1e-3f);
    EXPECT_NEAR(WallMoved(*ams).z, 1.0f, 1e-3f);
    for (int frame = 0; frame < 25; ++frame) {
        (void)ams->Update(0.1f);
    }
    EXPECT_FLOAT_EQ(WallMoved(*ams).x, 4.0f);
    EXPECT_FLOAT_EQ(WallMoved(*ams).z, 2.0f);
    EXPECT_EQ(PiecePlaced(*ams->GetMovingParts().GetPhysicsPiece(1)->part), turnerAt);

    ams->GetVehicle()->SetDeployState(1);
    for (int frame = 0; frame < 41; ++frame) {
        (void)ams->Update(0.1f);
    }
    EXPECT_NEAR(WallMoved(*ams).x, 0.0f, 1e-4f);
    EXPECT_NEAR(WallMoved(*ams).z, 0.0f, 1e-4f);

    ams->DestroyDeployedPhysics();
    EXPECT_EQ(ams->GetMovingParts().GetPhysicsPieceCount(), 0u);
}

// A vehicle that appears deployed stands its wall out at once, as do the
// states 0 and 3 each frame; other kinds have no pieces.
TEST_F(AmsSlidingModelsTest, ADeployedSpawnVehicleShowsItsWallOutAtOnceAndOtherKindsHaveNone) {
    ClientVehicle* ams = MakeAms(90, Vector3d(0, 0, 0));
    ASSERT_NE(ams, nullptr);
    ams->CreateDeployedPhysics();
    ASSERT_EQ(ams->GetMovingParts().GetPhysicsPieceCount(), 2u);
    folded = PiecePlaced(*ams->GetMovingParts().GetPhysicsPiece(0)->part);
    ams->DestroyDeployedPhysics();

    ams->GetVehicle()->SetDeployState(Vehicle::kDeployed);
    ASSERT_EQ(ams->GetVehicle()->GetDeployState(), Vehicle::kDeployed);
    ams->CreateDeployedPhysics();
    ASSERT_EQ(ams->GetMovingParts().GetPhysicsPieceCount(), 2u);
    EXPECT_FLOAT_EQ(WallMoved(*ams).x, 4.0f);
    EXPECT_FLOAT_EQ(WallMoved(*ams).z, 2.0f);
    ams->GetVehicle()->SetDeployState(0);
    (void)ams->Update(0.1f);
    EXPECT_NEAR(WallMoved(*ams).x, 0.0f, 1e-4f);

    ClientVehicle* buggy = MakeVehicle("buggy", 91, Vector3d(40, 0, 0));
    ASSERT_NE(buggy, nullptr);
    buggy->CreateDeployedPhysics();
    EXPECT_EQ(buggy->GetMovingParts().GetPhysicsPieceCount(), 0u);
}

}  // namespace amsslidingtest
