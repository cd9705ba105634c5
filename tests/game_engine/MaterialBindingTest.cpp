#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "MaterialTestSupport.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/textures/TextureStageFactory.h"

namespace engine3d::test {
namespace {

class MaterialBindingTest : public ::testing::Test, public MaterialFixture {
protected:
    // Stages touched by SetTextureStageState calls since the log was cleared.
    std::set<int> TouchedStages() const {
        std::set<int> stages;
        for (const auto& call : recorder->CallsOf("SetTextureStageState")) {
            stages.insert(int(call.args[0]));
        }
        return stages;
    }
};

TEST_F(MaterialBindingTest, TheSameMaterialBoundTwiceSetsNothingTheSecondTime) {
    textures.Add("crate");
    Make().InvalidateBindings();
    Material* m = materials->LocateMaterial("crate");
    materials->ApplyMaterial(m, device.get(), nullptr);
    EXPECT_FALSE(recorder->Calls().empty());
    EXPECT_EQ(m->flags & 0x400u, 0u);
    recorder->ClearLog();
    textures.applied.clear();
    materials->ApplyMaterial(m, device.get(), nullptr);
    EXPECT_TRUE(recorder->Calls().empty());
    EXPECT_TRUE(textures.applied.empty());
}

TEST_F(MaterialBindingTest, RenderMode3BindsTwoStagesAndTakesTheGf2Variant) {
    Record("materials", "crate_gf2", "mat_begin crate_gf2\nmat_end\n");
    Make();
    modes.mode = 3;
    materials->ApplyRenderMode();
    Material* m = materials->LocateMaterial("crate");
    ASSERT_NE(m->variant, nullptr);
    EXPECT_EQ(m->variant->name, StringRef("crate_gf2"));
    EXPECT_EQ(materials->GetActiveStageCount(), 2);
    materials->InvalidateBindings();
    recorder->ClearLog();
    materials->ApplyMaterial(m, device.get(), nullptr);
    EXPECT_EQ(TouchedStages(), (std::set<int>{0, 1}));
    // A name ending in _gf3 never has a variant, whatever the mode.
    Record("materials", "pipe_gf3_gf2", "mat_begin pipe_gf3_gf2\nmat_end\n");
    EXPECT_EQ(materials->LocateMaterial("pipe_gf3")->variant, nullptr);
}

TEST_F(MaterialBindingTest, AFadingInstanceReappliesTheLastActiveStageWithTheTextureFactor) {
    textures.Add("crate");
    Make().InvalidateBindings();
    Material* m = materials->LocateMaterial("crate");
    CustomMaterial* instance = NewCustomMaterial();
    instance->flags = CustomMaterial::kFading;
    for (int bind = 0; bind < 2; ++bind) {
        recorder->ClearLog();
        materials->ApplyMaterial(m, device.get(), instance);
        bool alphaFromFactor = false;
        for (const auto& call : recorder->CallsOf("SetTextureStageState")) {
            if (call.args[0] == 0 && call.args[1] == 5 /*ALPHAARG1*/ && call.args[2] == 3) {
                alphaFromFactor = true;
            }
        }
        EXPECT_TRUE(alphaFromFactor) << "bind " << bind;
    }
    FreeCustomMaterial(instance);
}

TEST_F(MaterialBindingTest, ATextureTransformMakesASharedPrivateSetup) {
    textures.Add("crate");
    Record("materials", "boxa",
           "mat_begin boxa\nmat_texture1 crate\nmat_stage1 default0\nmat_end\n");
    Record("materials", "boxb",
           "mat_begin boxb\nmat_texture1 crate\nmat_stage1 default0\nmat_end\n");
    Make();
    Material* a = materials->LocateMaterial("boxa");
    Material* b = materials->LocateMaterial("boxb");
    float matrix[16] = {};
    matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1.0f;
    matrix[12] = 0.25f;
    a->SetStageTextureTransform(0, matrix);
    b->SetStageTextureTransform(0, matrix);
    ASSERT_NE(a->stages[0].setup, nullptr);
    EXPECT_STREQ(a->stages[0].setup->name.c_str(), "cs0_crate");
    EXPECT_EQ(a->stages[0].setup, b->stages[0].setup);
    EXPECT_EQ(a->stages[0].setup->transformFlags, 2);
    EXPECT_EQ(a->stages[0].kind, StageSourceKind::Texture);
}

TEST_F(MaterialBindingTest, MaterialSwapsKeepTheFirstTagAndOnlyMatchingTagsGo) {
    Make();
    CustomMaterial* custom = NewCustomMaterial();
    custom->AddMaterialSwap("hull", "hull_red", "paint");
    custom->AddMaterialSwap("hull", "hull_blue", "other");
    ASSERT_EQ(custom->Swaps().size(), 1u);
    EXPECT_EQ(custom->Swaps()[0].to, materials->LocateMaterial("hull_blue"));
    EXPECT_EQ(custom->Swaps()[0].tag, StringRef("paint"));
    const uint32_t flags = custom->flags;
    custom->RemoveMaterialSwaps("decal");
    EXPECT_EQ(custom->Swaps().size(), 1u);
    EXPECT_EQ(custom->flags, flags);
    custom->RemoveMaterialSwaps("PAINT");
    EXPECT_TRUE(custom->Swaps().empty());
    EXPECT_EQ(custom->flags & 0x800000u, 0u);
    FreeCustomMaterial(custom);
}

TEST_F(MaterialBindingTest, SwapCombinedMaterialsAndListedMaterials) {
    Make();
    CustomMaterial* custom = NewCustomMaterial();
    EXPECT_FALSE(custom->SwapCombinedMaterials({"rock+moss", "plain"}, {"rock+moss", "rock+sand"}));
    EXPECT_TRUE(custom->Swaps().empty());
    EXPECT_TRUE(custom->SwapCombinedMaterials({"rock+moss", "plain"}, {"plain", "rock+sand"}));
    ASSERT_EQ(custom->Swaps().size(), 1u);
    EXPECT_EQ(custom->Swaps()[0].to, materials->LocateMaterial("rock+sand"));

    custom->AddListedMaterial("crate");
    EXPECT_NE(custom->flags & 0x4000000u, 0u);
    custom->flags &= ~0x4000000u;
    custom->AddListedMaterial("crate");
    EXPECT_EQ(custom->flags & 0x4000000u, 0u);
    EXPECT_EQ(custom->Listed().size(), 1u);
    FreeCustomMaterial(custom);
}

}  // namespace
}  // namespace engine3d::test
