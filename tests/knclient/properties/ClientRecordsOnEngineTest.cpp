// The records' engine look-ups (muzzle and recoil bones, wheel materials) on
// the whole engine over a recording device, with a model written by our mesh
// writer and a material list of our own.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "core/engine3d/AsciiDatabase.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/FacadeFixture.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/properties/ClientWheelProperties.h"

namespace proptest {
namespace {

class ClientRecordsOnEngineTest : public engine3d::test::FacadeFixture {
protected:
    void SetUp() override {
        MeshFile gun = Rigid("fp_testgun");
        for (const char* bone : {"Muzzle_A", "Muzzle_B", "Recoil_Slide"}) {
            gun.skeletons[0].bones.push_back(Bone(bone, 1));
        }
        WriteModel(gun);
        // The engine's material list, read as text from the content folder.
        content.Write("materials/materials_tread_metal.lst", "mat_begin tread_metal\nmat_end\n");
        savedFlags = engine3d::AsciiDatabase::GetEngineFlags();
        engine3d::AsciiDatabase::SetEngineFlags(savedFlags |
                                                engine3d::AsciiDatabase::kTextModeFlag);
        engine3d::SetEngineDatabaseRoot(content.Path());
        FacadeFixture::SetUp();
        records = std::make_unique<RecordBuilder>();
    }
    void TearDown() override {
        records.reset();
        engine.reset();
        engine3d::SetEngineDatabaseRoot("");
        engine3d::AsciiDatabase::SetEngineFlags(savedFlags);
    }

    std::unique_ptr<RecordBuilder> records;
    uint32_t savedFlags = 0;
};

TEST_F(ClientRecordsOnEngineTest, MuzzleBonesResolveOncePerMesh) {
    auto r = records->Build<ClientWeaponProperties>(
        "testgun", {{"clientfiremode0_muzzle0", "Muzzle_A"},
                    {"clientfiremode0_muzzle1", "No_Such_Bone"},
                    {"clientfiremode0_muzzle2", "Muzzle_B"},
                    {"clientfiremode0_recoils", "true"},
                    {"clientfiremode0_recoilbone", "Recoil_Slide"},
                    {"clientfiremode1_muzzle0", "Muzzle_B"},
                    {"clientfiremode1_recoils", "true"},
                    {"clientfiremode1_recoilbone", "Missing_Slide"}});
    ASSERT_NE(r, nullptr);
    const engine3d::E3DHandle gun = engine->CreateMeshSequence(N("fp_testgun"));
    ASSERT_FALSE(gun.IsNull());
    const int32_t a = engine->GetBoneIndex(gun, N("Muzzle_A"));
    const int32_t b = engine->GetBoneIndex(gun, N("Muzzle_B"));
    const int32_t slide = engine->GetBoneIndex(gun, N("Recoil_Slide"));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    r->ResolveMuzzleBones(0, gun);
    const ClientWeaponFireMode* m0 = r->GetClientFireMode(0);
    const ClientWeaponFireMode* m1 = r->GetClientFireMode(1);
    EXPECT_EQ(m0->muzzleBones, (std::vector<int32_t>{a, b}));
    EXPECT_EQ(m0->recoilBone, slide);
    EXPECT_TRUE(r->Recoils(0));
    EXPECT_EQ(m1->muzzleBones, (std::vector<int32_t>{b}));
    // A recoil bone the mesh lacks turns the recoil off.
    EXPECT_FALSE(r->Recoils(1));
    EXPECT_EQ(r->GetMuzzleBone(3, 0), b);
    // The record is shared by the type: a second call looks nothing up.
    r->ResolveMuzzleBones(0, gun);
    EXPECT_EQ(m0->muzzleBones.size(), 2u);
    EXPECT_EQ(r->resolvedMeshes, (std::vector<bool>{true}));
    EXPECT_TRUE(engine->ReleaseMeshSequence(gun));
}

TEST_F(ClientRecordsOnEngineTest, WheelMaterialsComeFromTheEngine) {
    ClientWheelProperties wheel;
    EXPECT_TRUE(wheel.SetProperty(N("rollmatname"), "tread_metal"));
    EXPECT_EQ(wheel.rollMaterialName, N("tread_metal"));
    EXPECT_FALSE(wheel.rollMaterial.IsNull());
    EXPECT_TRUE(wheel.SetProperty(N("rotatematname_low"), "no_such_material"));
    EXPECT_EQ(wheel.rotateMaterialNameLow, N("no_such_material"));
    EXPECT_TRUE(wheel.rotateMaterialLow.IsNull());
}

}  // namespace
}  // namespace proptest
