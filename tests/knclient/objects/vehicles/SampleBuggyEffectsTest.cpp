// The sample content's buggy with its effect package as the sample content
// tool writes it: the package gives the buggy its lights, exhaust, glow,
// damage levels and driver seat effects, and a driver aboard lights the
// headlights and the exhaust on the clock tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "samplecontent/SampleContent.h"

namespace {

std::vector<gametest::ObjectRecord> SampleBuggyEffectRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    gametest::ObjectRecord::second_type keys;
    for (const auto& [key, value] : samplecontent::BuggyRecordKeys()) {
        keys.push_back({key, value});
    }
    records.push_back({samplecontent::kVehicleType, keys});
    return records;
}

class SampleBuggyEffectsTest : public vehicletest::ClientVehicleFixture {
protected:
    SampleBuggyEffectsTest()
        : ClientVehicleFixture(SampleBuggyEffectRecords(), {samplecontent::BuggyMeshFile()}) {
        std::string lines;
        for (const auto& [name, text] : samplecontent::VehicleEffectScripts()) {
            lines += text;
        }
        lines += samplecontent::BuggyEffectPackageText();
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
    }
};

TEST_F(SampleBuggyEffectsTest, TheBuggysPackageGivesItsEffectGroups) {
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 80);
    ASSERT_NE(buggy, nullptr);
    const VehicleEffectSet* effects = buggy->GetVehicleEffects();
    ASSERT_NE(effects, nullptr);
    for (uint32_t id : {VehicleEffectSet::kHeadlight, VehicleEffectSet::kTail,
                        VehicleEffectSet::kExhaust, VehicleEffectSet::kGlow}) {
        EXPECT_TRUE(effects->IsEffectAvailable(id)) << std::hex << id;
    }
    EXPECT_TRUE(effects->IsEffectRunning(VehicleEffectSet::kGlow));
    EXPECT_TRUE(effects->IsSeatEffectAvailable(0x1)) << "driver_mount";
    EXPECT_TRUE(effects->IsSeatEffectAvailable(0x2)) << "driver_dismount";
    const VehicleDamageEffects* damage = buggy->GetDamageEffects();
    ASSERT_NE(damage, nullptr);
    for (int32_t level : {1, 2, 4, 8}) {
        ASSERT_NE(damage->GetLevel(level), nullptr) << level;
        EXPECT_GE(damage->GetLevel(level)->GetSlot(0).index, 0) << level;
    }
}

TEST_F(SampleBuggyEffectsTest, ADriverAboardLightsTheHeadlightsAndTheExhaust) {
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 81);
    ASSERT_NE(buggy, nullptr);
    Avatar* driver = MakeSoldier(82);
    buggy->GetVehicle()->AddChild(driver, 0);
    ASSERT_EQ(buggy->GetVehicle()->GetDriver(), driver);
    buggy->OnClockTick();
    const VehicleEffectSet* effects = buggy->GetVehicleEffects();
    EXPECT_TRUE(effects->IsEffectRunning(VehicleEffectSet::kHeadlight));
    EXPECT_TRUE(effects->IsEffectRunning(VehicleEffectSet::kExhaust));
    buggy->GetVehicle()->RemoveChild(driver);
    buggy->OnClockTick();
    EXPECT_FALSE(effects->IsEffectRunning(VehicleEffectSet::kHeadlight));
    EXPECT_FALSE(effects->IsEffectRunning(VehicleEffectSet::kExhaust));
}

// The rear wheels' dust: the first contact of a step that names bare ground
// sets the step's surface, and while the buggy drives on a rear wheel's
// contact faster than 3000 mm/s raises that ground's loop of its side (the
// second group for the right-hand wheels); slower ones, or braking nearly
// at rest, let it settle.
TEST_F(SampleBuggyEffectsTest, DrivingOnBareGroundRaisesTheDustOfTheContactsGroup) {
    ClientVehicle* buggy = MakeVehicle(samplecontent::kVehicleType, 84);
    ASSERT_NE(buggy, nullptr);
    buggy->SetFlag(ClientObjectFlags::kDrawn, true);
    engine3d::Material* dirt =
        Engine().GetMaterialFactory().LocateMaterial(InternName("sample_dust_ground"));
    ASSERT_NE(dirt, nullptr);
    constexpr int32_t kDirtKind = 17;
    dirt->surfaceType = kDirtKind;
    const VehicleEffectSet* effects = buggy->GetVehicleEffects();
    ASSERT_NE(effects, nullptr);
    using V = VehicleEffectSet;
    for (uint32_t id : {V::kSprayDirt, V::kSprayGrass, V::kSpraySnow, V::kSprayDirtReverse,
                        V::kSprayGrassReverse, V::kSpraySnowReverse}) {
        EXPECT_TRUE(effects->IsEffectAvailable(id)) << std::hex << id;
    }
    constexpr int32_t kRear = 1 << 1, kRight = 1 << 2;
    // One kit step with one contact of the speed (mm/s) and flags.
    auto step = [&](float speed, int32_t flags) {
        buggy->OnPhysicsStepBegin();
        buggy->OnWorldCollision(flags, false, Vector3d(0, 0, 9810), Vector3d(0, 0, 1), Vector3d(),
                                dirt, speed);
    };
    step(9810.0f, kRear);
    EXPECT_EQ(buggy->GetSurfaces().GetStepContactSurface(), ClientVehicle::kSurfaceGround);
    EXPECT_FALSE(effects->IsEffectRunning(V::kSprayDirt)) << "standing, not driving";
    buggy->GetVehicleFlags().Set(ClientVehicle::kDriveForward);
    step(3001.0f, kRear);
    EXPECT_TRUE(effects->IsEffectRunning(V::kSprayDirt));
    step(3000.0f, kRear);
    EXPECT_FALSE(effects->IsEffectRunning(V::kSprayDirt));
    step(3001.0f, kRear | kRight);
    EXPECT_TRUE(effects->IsEffectRunning(V::kSprayDirtReverse));
    EXPECT_FALSE(effects->IsEffectRunning(V::kSprayDirt));
    step(0.0f, 0);
    EXPECT_TRUE(effects->IsEffectRunning(V::kSprayDirtReverse)) << "a front wheel: as it was";
    buggy->SetBraking(true);
    step(9810.0f, kRear | kRight);
    EXPECT_FALSE(effects->IsEffectRunning(V::kSprayDirtReverse)) << "braking at rest";
    dirt->surfaceType = 0;
}

}  // namespace
