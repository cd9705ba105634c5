/*
 * Checks where a material's values come from: the name alone when no record exists, the two parts
 * of a combined name, or the commands of a record script. It also covers the render state, texture
 * stage and lighting records that materials draw on. Tests write their scripts before the lookup
 * that reads them, then compare fields, flag bits and setup names with literal values. A change to
 * a default or to the meaning of a flag bit therefore shows up here first.
 */
#include <gtest/gtest.h>

#include "MaterialTestSupport.h"
#include "game_engine/materials/LightingProperties.h"
#include "game_engine/render/RenderStateFactory.h"
#include "game_engine/textures/TextureStageFactory.h"

namespace engine3d::test {
namespace {

class MaterialDatabaseTest : public ::testing::Test, public MaterialFixture {
protected:
    // A stage without a setup gives "-", so a failed comparison prints a readable value instead of
    // following a null pointer. The returned text belongs to the setup and lasts only as long as
    // its name does.
    const char* SetupName(const Material* m, int stage) {
        return m->stages[stage].setup != nullptr ? m->stages[stage].setup->name.c_str() : "-";
    }
};

TEST_F(MaterialDatabaseTest, PlainNameWithoutRecordTakesNameDerivedDefaults) {
    textures.Add("crate");
    Material* m = Make().LocateMaterial("crate");
    EXPECT_EQ(m->stages[0].texture, textures.Of("crate"));
    EXPECT_EQ(m->stages[0].kind, StageSourceKind::Texture);
    EXPECT_STREQ(SetupName(m, 0), "default0");
    for (int n = 1; n < 4; ++n) {
        // Stages are indexed from 0 but setups are numbered from 1, so stages[1] holds disable2
        // and stages[3] holds disable4.
        EXPECT_EQ(m->stages[n].setup->name, StringRef(("disable" + std::to_string(n + 1)).c_str()));
        EXPECT_EQ(m->stages[n].kind, StageSourceKind::None);
    }
    // The whole word is compared, so a default that gained another bit would fail here as well.
    EXPECT_EQ(m->flags, 0x400u | 0x20000u);
    EXPECT_EQ(m->surfaceType, 0);
    EXPECT_EQ(m->pipeline, MaterialPipeline::Opaque);
    EXPECT_EQ(m->lastActiveStage, 0);
    // A second lookup returns the same object, so pointers to materials can be compared for
    // identity.
    EXPECT_EQ(materials->LocateMaterial("crate"), m);
}

TEST_F(MaterialDatabaseTest, AutomaticSortKeysRepeatEvery240Resets) {
    Material* m = Make().LocateMaterial("crate");
    const int32_t first = m->sortKey;
    // The range 16 to 255 holds 240 keys, which is where the length of the cycle comes from.
    EXPECT_GE(first, 16);
    EXPECT_LE(first, 255);
    // Locating the material used the first key. These 239 resets go through the other keys, and
    // the one after the loop comes round to the first again.
    for (int k = 1; k < 240; ++k) {
        m->ResetFromName();
        EXPECT_NE(m->sortKey, first);
    }
    m->ResetFromName();  // the 241st reset
    EXPECT_EQ(m->sortKey, first);
}

TEST_F(MaterialDatabaseTest, MapNames) {
    Make();
    Material* tile = materials->LocateMaterial("map041203");
    EXPECT_STREQ(SetupName(tile, 0), "map_clamp");
    EXPECT_EQ(tile->surfaceType, 1);
    // Both names start with map and get surface type 1, but only map041203 gets the map_clamp
    // setup. With letters after its digits, map04_rocks keeps the ordinary default0.
    Material* longer = materials->LocateMaterial("map04_rocks");
    EXPECT_STREQ(SetupName(longer, 0), "default0");
    EXPECT_EQ(longer->surfaceType, 1);
}

TEST_F(MaterialDatabaseTest, CombinedNamesTakeTheirSetupsFromTheDetail) {
    struct Case {
        const char* name;
        // These names count stages from 1: stage1 is the setup expected on stages[0] and stage2
        // the one on stages[1].
        const char* stage1;
        const char* stage2;
        bool globalLight;
    };
    // The part after the plus decides the setups and the global light bit. mapdetail also begins
    // with map, yet it gets the plain stage0 and no global light, so the prefix alone is not
    // enough.
    const Case cases[] = {
        {"rock+map1", "stage0a", "stage1", true},
        {"rock+hivewall", "hive_stage0", "hive_stage1", true},
        {"rock+grass_ne", "stage0_outside", "stage1", true},
        {"rock+mapdetail", "stage0", "stage1", false},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material* m = materials->LocateMaterial(c.name);
        EXPECT_STREQ(SetupName(m, 0), c.stage1);
        EXPECT_STREQ(SetupName(m, 1), c.stage2);
        // The part before the plus goes on the second stage, so rock is found at index 1 in every
        // case.
        EXPECT_EQ(m->stages[1].textureName, StringRef("rock"));
        EXPECT_EQ(m->stages[1].kind, StageSourceKind::Texture);
        EXPECT_NE(m->flags & 0x2000u, 0u);
        EXPECT_EQ((m->flags & 0x20000u) != 0, c.globalLight);
        EXPECT_EQ(m->lastActiveStage, 1);
    }
}

TEST_F(MaterialDatabaseTest, FinalizeMakesAnAlphaStateSortedAgain) {
    Record("renderstate", "glassy", "rsc_begin glassy\nrsc_alpha\nrsc_end\n");
    Record("materials", "window",
           "mat_begin window\nmat_state glassy\nmat_pipeline opaque\nmat_end\n");
    Material* m = Make().LocateMaterial("window");
    // The record asks for the opaque pipeline after naming its state, but the alpha in that state
    // wins once the record is finished.
    EXPECT_EQ(m->pipeline, MaterialPipeline::AlphaSort);
    EXPECT_NE(m->flags & 0x20u, 0u);
    EXPECT_NE(m->flags & 0x400000u, 0u);  // no shadows
    EXPECT_EQ(m->lastActiveStage, 0);     // stage 2 is disabled
}

TEST_F(MaterialDatabaseTest, CommandsWithWrongCountsOrUnknownNamesChangeNothing) {
    Record("materials", "wall",
           "mat_begin wall\nmat_uindex 1\nmat_vindex 1 2\nmat_stage2 nosuchsetup\n"
           "mat_stage3 disable\nmat_surface grass\nmat_surface nosuchsurface\n"
           "mat_vertex_format format7\nmat_sortkey\nmat_end\n");
    Material* m = Make().LocateMaterial("wall");
    // Neither this bit nor the next is a default of a plain name. mat_uindex has the one argument
    // it takes and leaves its mark; mat_vindex has one too many and leaves none.
    EXPECT_EQ(m->flags & 0x8000u, 0u);
    EXPECT_NE(m->flags & 0x10000u, 0u);
    // The unknown setup name does not empty the stage: it keeps the disable2 that the material's
    // name gave it.
    EXPECT_STREQ(SetupName(m, 1), "disable2");
    EXPECT_STREQ(SetupName(m, 2), "disable3");
    // The second mat_surface names nothing known, so the grass set by the first one stays.
    EXPECT_EQ(m->surfaceType, SurfaceTypeFromName("grass"));
    EXPECT_EQ(m->vertexFormat, 1);
    // Bad material commands are passed over silently, unlike the unknown texture operation in
    // TextureStageRecords, which writes a line to the log.
    EXPECT_EQ(LogText(), "");
}

TEST_F(MaterialDatabaseTest, RenderStateRecords) {
    Record("renderstate", "plain", "rsc_begin plain\nrsc_end\n");
    Record("renderstate", "tinted",
           "rsc_begin tinted\nrsc_tfactor ff8080\nrsc_cullnone\nrsc_cullcw\n"
           "rsc_tfactor_distance 1 2\nrsc_sourceblend nosuch\nrsc_end\n");
    Record("renderstate", "letters", "rsc_begin letters\nrsc_tfactor g0\nrsc_end\n");
    Make();
    RenderStateFactory& states = materials->GetRenderStateFactory();
    const RenderState* plain = states.FindRenderState("plain");
    ASSERT_NE(plain, nullptr);
    // Even a record without commands has these two bits set, so an empty set mask is not what a
    // default state looks like.
    EXPECT_EQ(plain->setMask, 0x18000u);
    EXPECT_FLOAT_EQ(plain->yon, 2048.0f);
    EXPECT_FLOAT_EQ(plain->fogStart, 0.6f);
    EXPECT_FLOAT_EQ(plain->fogEnd, 0.8f);
    const RenderState* tinted = states.FindRenderState("tinted");
    ASSERT_NE(tinted, nullptr);
    // Six digits are read as a plain hexadecimal number, so the top byte, the alpha, is 00 and is
    // not filled up to ff.
    EXPECT_EQ(tinted->textureFactor, 0x00ff8080u);
    EXPECT_EQ(tinted->setMask & 0x180u, 0x180u);
    EXPECT_EQ(tinted->clearMask, 0x380u);
    EXPECT_EQ(tinted->sourceBlend, 5);
    // The letter g is not a hexadecimal digit, so nothing is read from g0 and the factor is 0.
    EXPECT_EQ(states.FindRenderState("letters")->textureFactor, 0u);
    EXPECT_EQ(states.FindRenderState("absent"), nullptr);
}

TEST_F(MaterialDatabaseTest, TextureStageRecords) {
    Record("stages", "spin",
           "sc_begin spin\nsc_texturetransformflags projected\nsc_rotate 360 0.5 0.5\n"
           "sc_texcoordindex uv1\nsc_colorop nosuchop\nsc_end\n");
    Make();
    TextureStage* spin = materials->GetTextureStageFactory().FindStage("spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->transformFlags, 256);
    ASSERT_NE(spin->texGen, nullptr);
    // Degrees are turned into radians with a rounded factor of about 0.01745315. An exact two pi,
    // 6.2831853, would be 5e-5 away and fail the tolerance of 1e-5.
    EXPECT_NEAR(spin->texGen->rotationSpeed, 6.2831340f, 1e-5f);
    EXPECT_FLOAT_EQ(spin->texGen->centreU, 0.5f);
    EXPECT_EQ(spin->colorOp, 4);
    EXPECT_NE(LogText().find("TextureStage::SetTextureOperation: Unable to parse arg nosuchop for "
                             "sc_colorop\n"),
              std::string::npos);
    // A second begin restores every default and drops the transform.
    parser.ExecuteText("sc_begin spin\nsc_end");
    EXPECT_EQ(spin->transformFlags, 0);
    EXPECT_EQ(spin->texGen, nullptr);
}

TEST_F(MaterialDatabaseTest, LightingPropertiesSetTheDeviceMaterial) {
    Record("lprops", "grey", "lpc_begin grey\nlpc_set ff808080 ff000000 0 0 0\n");
    Make();
    LightingProperties* grey =
        materials->GetLightingPropertiesFactory().FindLightingProperties("grey");
    ASSERT_NE(grey, nullptr);
    // Colours are written alpha first: ff gives 255/255 = 1.0 at index 0, and 80 gives 128/255 =
    // 0.50196 at index 1. The device colour checked below names its channels, with alpha last.
    EXPECT_NEAR(grey->diffuseF[0], 1.0f, 1e-6f);
    EXPECT_NEAR(grey->diffuseF[1], 0.50196f, 1e-5f);
    grey->Apply(device.get(), nullptr);
    ASSERT_EQ(recorder->Count("SetMaterial"), 1u);
    const platform::device::ColorValue diffuse = recorder->CurrentMaterial().diffuse;
    EXPECT_NEAR(diffuse.r, 0.50196f, 1e-5f);
    EXPECT_NEAR(diffuse.g, 0.50196f, 1e-5f);
    EXPECT_NEAR(diffuse.b, 0.50196f, 1e-5f);
    EXPECT_NEAR(diffuse.a, 1.0f, 1e-6f);
    ASSERT_EQ(recorder->CountRenderState(29), 1u);
    EXPECT_EQ(recorder->RenderState(29), 0u);  // power 0: no highlights
}

}  // namespace
}  // namespace engine3d::test
