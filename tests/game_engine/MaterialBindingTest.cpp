/*
 * Checks what binding a material writes to the device: which stages are touched, when a repeated
 * bind is skipped, and how render modes, instance overrides and lights change the outcome. Tests
 * write the records they need, build the factory with Make(), locate materials by name and bind
 * them. They then read the calls logged by the recording device and the fields of the materials
 * themselves. Where a single bind is measured, the log is cleared just before it, so that earlier
 * setup calls are not counted.
 */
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
        // The first argument of SetTextureStageState is the stage number, so the set ends up with
        // one entry per stage however many of its states were written.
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
    // A newly located material carries 0x400, as the defaults test in MaterialDatabaseTest.cpp
    // expects; the first bind takes it away.
    EXPECT_EQ(m->flags & 0x400u, 0u);
    recorder->ClearLog();
    // The fake texture source keeps its own list of applied textures apart from the device log, so
    // both have to be emptied before the second bind.
    textures.applied.clear();
    materials->ApplyMaterial(m, device.get(), nullptr);
    EXPECT_TRUE(recorder->Calls().empty());
    EXPECT_TRUE(textures.applied.empty());
}

TEST_F(MaterialBindingTest, RenderMode3BindsTwoStagesAndTakesTheGf2Variant) {
    Record("materials", "crate_gf2", "mat_begin crate_gf2\nmat_end\n");
    Make();
    // The mode is in place before crate is first located. Mode 3 pairs it with crate_gf2, where
    // the tests that use mode 1 pair names with _gf3.
    modes.mode = 3;
    materials->ApplyRenderMode();
    Material* m = materials->LocateMaterial("crate");
    ASSERT_NE(m->variant, nullptr);
    EXPECT_EQ(m->variant->name, StringRef("crate_gf2"));
    EXPECT_EQ(materials->GetActiveStageCount(), 2);
    // Without this the factory could still count stages as bound, and the log would then not show
    // both of them.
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
    // The second pass is the point of the loop: the same material bound again without an instance
    // writes nothing, but a fading instance has to write its stage each time.
    for (int bind = 0; bind < 2; ++bind) {
        recorder->ClearLog();
        materials->ApplyMaterial(m, device.get(), instance);
        bool alphaFromFactor = false;
        for (const auto& call : recorder->CallsOf("SetTextureStageState")) {
            // Stage 0 is the last active stage here because crate has a texture on its first stage
            // only. The value 3 for ALPHAARG1 selects the texture factor as the source of alpha.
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
    // With 0.25 in the first entry of the fourth row the matrix is no longer a plain identity.
    matrix[12] = 0.25f;
    a->SetStageTextureTransform(0, matrix);
    b->SetStageTextureTransform(0, matrix);
    ASSERT_NE(a->stages[0].setup, nullptr);
    // The private setup is named from the stage and the texture, not the material: stage 0 with
    // crate gives cs0_crate.
    EXPECT_STREQ(a->stages[0].setup->name.c_str(), "cs0_crate");
    // Both materials have crate on stage 0, so they arrive at the same name and the same object. A
    // later change to that setup through one of them shows on the other.
    EXPECT_EQ(a->stages[0].setup, b->stages[0].setup);
    EXPECT_EQ(a->stages[0].setup->transformFlags, 2);
    EXPECT_EQ(a->stages[0].kind, StageSourceKind::Texture);
}

TEST_F(MaterialBindingTest, MaterialSwapsKeepTheFirstTagAndOnlyMatchingTagsGo) {
    Make();
    CustomMaterial* custom = NewCustomMaterial();
    custom->AddMaterialSwap("hull", "hull_red", "paint");
    // There is one swap for each source name. The second call finds hull already listed, so it
    // replaces the target but leaves the tag paint in place.
    custom->AddMaterialSwap("hull", "hull_blue", "other");
    ASSERT_EQ(custom->Swaps().size(), 1u);
    EXPECT_EQ(custom->Swaps()[0].to, materials->LocateMaterial("hull_blue"));
    EXPECT_EQ(custom->Swaps()[0].tag, StringRef("paint"));
    // The flags are kept to show that a removal which matches no tag leaves them alone as well as
    // the list.
    const uint32_t flags = custom->flags;
    custom->RemoveMaterialSwaps("decal");
    EXPECT_EQ(custom->Swaps().size(), 1u);
    EXPECT_EQ(custom->flags, flags);
    // Tags are compared without regard to case, so PAINT removes the swap tagged paint. With the
    // last swap gone, the 0x800000 bit is cleared too.
    custom->RemoveMaterialSwaps("PAINT");
    EXPECT_TRUE(custom->Swaps().empty());
    EXPECT_EQ(custom->flags & 0x800000u, 0u);
    FreeCustomMaterial(custom);
}

TEST_F(MaterialBindingTest, SwapCombinedMaterialsAndListedMaterials) {
    Make();
    CustomMaterial* custom = NewCustomMaterial();
    // Here rock+moss stands in both lists, so nothing is swapped although rock+sand is on offer.
    // In the next call it is absent from the second list, and rock+sand, which has the same part
    // before the plus, takes its place.
    EXPECT_FALSE(custom->SwapCombinedMaterials({"rock+moss", "plain"}, {"rock+moss", "rock+sand"}));
    EXPECT_TRUE(custom->Swaps().empty());
    EXPECT_TRUE(custom->SwapCombinedMaterials({"rock+moss", "plain"}, {"plain", "rock+sand"}));
    ASSERT_EQ(custom->Swaps().size(), 1u);
    EXPECT_EQ(custom->Swaps()[0].to, materials->LocateMaterial("rock+sand"));

    custom->AddListedMaterial("crate");
    EXPECT_NE(custom->flags & 0x4000000u, 0u);
    // Clearing the bit by hand makes a second change visible: adding a name already listed neither
    // sets it again nor lengthens the list.
    custom->flags &= ~0x4000000u;
    custom->AddListedMaterial("crate");
    EXPECT_EQ(custom->flags & 0x4000000u, 0u);
    EXPECT_EQ(custom->Listed().size(), 1u);
    FreeCustomMaterial(custom);
}

// The render core binds through the factory for as long as the test runs.
class BinderScope {
public:
    BinderScope(RenderCore& core, MaterialBinder& binder) : core_(core) {
        core_.SetMaterialBinder(&binder);
    }
    // The factory is a member of the fixture and the scope is a local of the test, so the core
    // lets go of the factory before the factory is destroyed.
    ~BinderScope() { core_.SetMaterialBinder(nullptr); }
    // A copy would detach the binder when it ended, while the first scope was still in use.
    BinderScope(const BinderScope&) = delete;
    BinderScope& operator=(const BinderScope&) = delete;

private:
    RenderCore& core_;
};

TEST_F(MaterialBindingTest, AMaterialsOwnLightIsItsOwnAndTheVariantChoosesTheOther) {
    // The three diffuse colours differ, so comparing the diffuse alone tells which light reached
    // the device.
    Record("light3d", "cave", "lc_begin cave\nlc_diffuse ff00ff00\nlc_end\n");
    Record("light3d", "lamp", "lc_begin lamp\nlc_diffuse ffff0000\nlc_end\n");
    Record("light3d", "sun", "lc_begin sun\nlc_diffuse ff0000ff\nlc_end\n");
    Record("materials", "hall", "mat_begin hall\nmat_explicit_light cave\nmat_end\n");
    Record("materials", "hall_gf3", "mat_begin hall_gf3\nmat_end\n");
    Record("materials", "vault", "mat_begin vault\nmat_end\n");
    Record("materials", "vault_gf3", "mat_begin vault_gf3\nmat_explicit_light cave\nmat_end\n");
    Make();
    const BinderScope scope(*core, *materials);
    // Neither case expects lamp; it is set so that a bind which wrongly took the interior light
    // would be noticed.
    core->SetInteriorLight(lights->FindLight("lamp", false));
    core->SetCurrentLightSetup(lights->FindLight("sun", false));
    modes.mode = 1;
    materials->ApplyRenderMode();
    struct Case {
        const char* material;
        const char* light;
    };
    // hall brings its own light, which its plain variant does not; vault does
    // not, so its variant's flags choose (plain names are lit by the global
    // light) and the variant's own light is not used.
    for (const Case c : {Case{"hall", "cave"}, Case{"vault", "sun"}}) {
        SCOPED_TRACE(c.material);
        Material* m = materials->LocateMaterial(c.material);
        ASSERT_NE(m->variant, nullptr);
        core->BindMaterial(m, nullptr);
        platform::device::Light expected;
        // The expected value goes through the light's own conversion, so the test does not depend
        // on how a colour is turned into device floats.
        lights->FindLight(c.light, false)->GetDeviceLight(expected);
        ASSERT_EQ(recorder->Lights().count(0), 1u);
        EXPECT_EQ(recorder->Lights().at(0).diffuse, expected.diffuse);
    }
}

TEST_F(MaterialBindingTest, AnOpaqueMaterialThatBlendsBecomesAlphaSortedAndDrawsOnePass) {
    Make();
    const BinderScope scope(*core, *materials);
    Material* glass = materials->LocateMaterial("glass");
    RenderState blends;
    blends.setMask |= rsflag::kAlphaBlend;
    glass->renderState = &blends;
    // The pipeline is set against the blend flag on purpose; GetPasses is what has to settle the
    // conflict.
    glass->pipeline = MaterialPipeline::Opaque;
    CustomColor colour;
    colour.secondPass = materials->LocateMaterial("glow");
    CustomMaterial custom;
    custom.color = &colour;
    custom.uvFlags = CustomMaterial::kSecondPass;
    Material* passes[2] = {};
    // The override asks for a second pass with glow, yet the answer is one pass, because the
    // blending state has moved glass to the alpha-sorted pipeline.
    EXPECT_EQ(core->GetPasses(glass, &custom, passes), 1);
    EXPECT_EQ(passes[0], glass);
    EXPECT_EQ(glass->pipeline, MaterialPipeline::AlphaSort);
    // glass belongs to the factory and outlives the local render state, so the pointer is taken
    // back before that local goes.
    glass->renderState = nullptr;
}

}  // namespace
}  // namespace engine3d::test
