/*
 * Checks the rules that act across materials: light rules matched against names, the texture
 * suffix swap, detail stages on the terrain pass, the removal of variants, and the pools behind
 * override records. Several of them change materials that were located earlier, so these tests
 * keep the pointers and look at them again after the call. The last test builds its own memory
 * manager and has to drop the databases before that manager goes.
 */
#include <gtest/gtest.h>

#include "MaterialTestSupport.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/textures/TextureStageFactory.h"

namespace engine3d::test {
namespace {

class MaterialRulesTest : public ::testing::Test, public MaterialFixture {};

TEST_F(MaterialRulesTest, TheFirstMatchingLightRuleGivesTheLight) {
    Record("light3d", "cave", "lc_begin cave\nlc_type point\nlc_end\n");
    Make();
    materials->AddLightRule("tunnel", "cave");
    // tun also matches tunnel_floor, so the order of the two calls matters: the rule added first
    // gives that material cave, and tun_wall falls through to this one.
    materials->AddLightRule("tun", "nosuchlight");
    Material* lit = materials->LocateMaterial("tunnel_floor");
    EXPECT_EQ(lit->lightSetup, lights->FindLight("cave", false));
    EXPECT_NE(lit->flags & 0x40000u, 0u);
    EXPECT_NE(lit->flags & 0x2000000u, 0u);
    // A rule whose light does not exist matches with no light: both flags go.
    Material* dark = materials->LocateMaterial("tun_wall");
    EXPECT_EQ(dark->lightSetup, nullptr);
    EXPECT_EQ(dark->flags & 0x2040000u, 0u);
    // Starting from true proves that the call itself writes false when no rule matches. The null
    // result alone could also mean a matching rule without a light.
    bool found = true;
    EXPECT_EQ(materials->FindLightRule("crate", found), nullptr);
    EXPECT_FALSE(found);
}

TEST_F(MaterialRulesTest, TextureSuffixSwapReplacesTexturesThatExist) {
    textures.Add("hull_hi");
    textures.Add("hull_lo");
    textures.Add("deck_hi");
    Make();
    Material* hull = materials->LocateMaterial("hull_hi");
    Material* deck = materials->LocateMaterial("deck_hi");
    // The suffix is matched without regard to case, so _HI finds hull_hi. The swap also reaches
    // materials that were located before it was set.
    EXPECT_TRUE(materials->SetTextureSuffixSwap("_HI", "_lo"));
    EXPECT_EQ(hull->stages[0].texture, textures.Of("hull_lo"));
    // Only the texture pointer changes. The stage keeps the name it was given, so the original is
    // still known.
    EXPECT_EQ(hull->stages[0].textureName, StringRef("hull_hi"));
    EXPECT_EQ(deck->stages[0].texture, textures.Of("deck_hi"));  // no deck_lo
    EXPECT_EQ(materials->FindTexture("hull_hi"), textures.Of("hull_lo"));
    materials->ClearTextureSuffixSwap();
    EXPECT_EQ(materials->FindTexture("hull_hi"), textures.Of("hull_hi"));
}

TEST_F(MaterialRulesTest, DetailStagesBindOnTheTerrainPass) {
    textures.Add("map01");
    textures.Add("grit");
    Record("stages", "map_detail4", "sc_begin map_detail4\nsc_colorop add\nsc_end\n");
    Record("materials", "map01",
           "mat_begin map01\nmat_tilerate 4.7\nmat_detail grit\nmat_stage2 stage1\nmat_end\n");
    Make();
    modes.mode = 1;
    materials->ApplyRenderMode();
    Material* m = materials->LocateMaterial("map01");
    ASSERT_NE(m->detailStage, nullptr);
    EXPECT_STREQ(m->detailStage->name.c_str(), "map_detail4");  // 4.7 truncated
    EXPECT_NE(m->flags & 0x800u, 0u);
    modes.terrain = true;
    materials->InvalidateBindings();
    recorder->ClearLog();
    materials->ApplyMaterial(m, device.get(), nullptr);
    bool detailOp = false;
    for (const auto& call : recorder->CallsOf("SetTextureStageState")) {
        // One matching call anywhere in the log is enough. Stage 1 must get colour operation 7,
        // which is the add from the map_detail4 record.
        detailOp |= call.args[0] == 1 && call.args[1] == 1 /*COLOROP*/ && call.args[2] == 7;
    }
    EXPECT_TRUE(detailOp);
    ASSERT_FALSE(textures.applied.empty());
    // The detail texture is applied last, on the second stage.
    EXPECT_EQ(textures.applied.back(), (std::pair<std::string, int>{"grit", 1}));
}

TEST_F(MaterialRulesTest, RemovingAVariantLeavesNoMaterialPointingAtIt) {
    Record("materials", "crate_gf3", "mat_begin crate_gf3\nmat_end\n");
    Make();
    modes.mode = 1;
    Material* crate = materials->LocateMaterial("crate");
    ASSERT_NE(crate->variant, nullptr);
    EXPECT_TRUE(materials->RemoveMaterial("crate_gf3"));
    // The variant is held as a plain pointer, so removal has to clear it in crate, or the next
    // bind would follow a pointer to a destroyed material.
    EXPECT_EQ(crate->variant, nullptr);
    EXPECT_FALSE(materials->RemoveMaterial("crate_gf3"));
    EXPECT_FALSE(materials->IsVideoFinished("absent"));
}

TEST_F(MaterialRulesTest, OverrideRecordsComeFromTheEnginePools) {
    MyMem mem(32000000);
    Make();
    // The count is compared with this starting value, so the test does not depend on what the pool
    // already holds.
    const int32_t before = mem.pools->customMaterial.used;
    CustomMaterial* custom = NewCustomMaterial();
    EXPECT_EQ(mem.pools->customMaterial.used, before + 1);
    CustomColor* colour = custom->GetColor();
    EXPECT_FLOAT_EQ(colour->yon, 1024.0f);
    EXPECT_FLOAT_EQ(colour->diffuse[2], 1.0f);
    EXPECT_EQ(colour->textureFactor, 0xFFFFFFFFu);
    custom->AddMaterialSwap("a", "b", StringRef());
    CustomMaterial* copy = NewCustomMaterial();
    copy->CopyFrom(*custom);
    // The copy has a colour record of its own, so freeing both overrides below does not give the
    // same record back twice.
    EXPECT_NE(copy->color, custom->color);
    EXPECT_EQ(copy->Swaps().size(), 1u);
    FreeCustomMaterial(copy);
    FreeCustomMaterial(custom);
    EXPECT_EQ(mem.pools->customMaterial.used, before);
    // The databases keep their buffers in the memory manager, which goes first.
    materials.reset();
    lights.reset();
}

}  // namespace
}  // namespace engine3d::test
