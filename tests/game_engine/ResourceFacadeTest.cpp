/*
 * Exercises the engine's resource calls on textures, materials, fog, combined mesh files, vertex
 * buffers and map materials. Calls go through the engine object, through its MyThunk or through
 * the free functions in aliases, which reach the same state. A handle points to a record, and the
 * record's object is the material or buffer behind it. Some tests keep a handle after its object
 * was released and check that later calls report failure or empty values; null handles are tried
 * in the same way.
 */
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "TextureTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MyThunk.h"
#include "game_engine/mesh/UberMeshManager.h"
#include "game_engine/render/VertexBuffer.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureFactory.h"

namespace engine3d::test {
namespace {

using ResourceFacadeTest = FacadeFixture;

// The class depends on format and size together. The DXT1 rows run from 1 for 4x4 to 10 for
// 1024x1024, with 1024x512 as 9, and the DXT5 rows from 11 to 20. Class 0 means none: 256x128,
// 48x48 and an uncompressed texture get it.
TEST_F(ResourceFacadeTest, TextureSizeClassesComeFromTheFileHeader) {
    namespace fmt = platform::device::fmt;
    const struct {
        const char* name;
        uint32_t format, width, height;
        int sizeClass;
    } cases[] = {
        {"dot", fmt::kDxt1, 4, 4, 1},        {"tile", fmt::kDxt1, 512, 512, 8},
        {"strip", fmt::kDxt1, 1024, 512, 9}, {"sky", fmt::kDxt1, 1024, 1024, 10},
        {"glow", fmt::kDxt5, 4, 4, 11},      {"banner", fmt::kDxt5, 1024, 1024, 20},
        {"wide", fmt::kDxt5, 256, 128, 0},   {"plain", fmt::kA8R8G8B8, 64, 64, 0},
        {"odd", fmt::kDxt1, 48, 48, 0},
    };
    for (const auto& c : cases) {
        content.Write(std::string(c.name) + ".dds", DdsChain(c.format, c.width, c.height));
    }
    // Four bytes of magic with no header behind them, so no size can be read and the class must be
    // 0, as for a missing file.
    content.Write("broken.dds", "DDS ");
    DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
    MyThunk& thunk = *engine->GetThunk();
    for (const auto& c : cases) {
        EXPECT_EQ(thunk.GetTextureSizeClass(c.name), c.sizeClass) << c.name;
    }
    EXPECT_EQ(thunk.GetTextureSizeClass("broken"), 0);
    EXPECT_EQ(thunk.GetTextureSizeClass("missing"), 0);
    EXPECT_EQ(thunk.GetTextureSizeClass(""), 0);
}

TEST_F(ResourceFacadeTest, TextureMemoryLimitHasAFloorOf64Megabytes) {
    // 64 * 1024 * 1024 = 67108864. A request of 1000 is raised to that floor, and the return value
    // is the limit that took effect; 100000000 lies above it and passes through unrounded.
    EXPECT_EQ(engine->SetTextureMemoryLimit(1000), 67108864);
    EXPECT_EQ(engine->GetTextureFactory().GetMemoryBudget(), 67108864);
    EXPECT_EQ(engine->SetTextureMemoryLimit(100000000), 100000000);
}

TEST_F(ResourceFacadeTest, RenderModeReappliesOnlyOnAChange) {
    Material& plain = Plain();
    Material& other = *engine->GetMaterialFactory().LocateMaterial(InternName("other"));
    // The variant pointer serves as a marker: applying a mode clears it, so a pointer that
    // survives shows that nothing was applied.
    plain.variant = &other;
    engine->SetRenderMode(engine->GetRenderMode());
    EXPECT_EQ(plain.variant, &other) << "the stored mode is not applied again";
    engine->SetRenderMode(9);
    EXPECT_EQ(plain.variant, &other) << "modes run 0 to 8";
    // Picks a valid mode that differs from the current one: 8 becomes 7, anything lower becomes 8.
    // A fixed number could equal the stored mode, and the call would then do nothing.
    const int next = engine->GetRenderMode() == 8 ? 7 : 8;
    engine->SetRenderMode(next);
    EXPECT_EQ(engine->GetRenderMode(), next);
    EXPECT_EQ(plain.variant, nullptr);
}

TEST_F(ResourceFacadeTest, TimeOfDayWrapsAtADay) {
    engine->SetTimeOfDay(86000);
    engine->SetTimeOfDayRate(1);
    // 86000 + 500 * 1 = 86500, and less the 86400 seconds of a day that leaves 100.
    engine->AdvanceTimeOfDay(500, false);
    EXPECT_FLOAT_EQ(engine->GetTimeOfDay(), 100.0f);
    engine->SetTimeOfDayRate(2);
    engine->AdvanceTimeOfDay(50, false);
    EXPECT_FLOAT_EQ(engine->GetTimeOfDay(), 200.0f);
}

TEST_F(ResourceFacadeTest, MaterialStagesAndNames) {
    MyThunk& thunk = *engine->GetThunk();
    const E3DHandle texture = thunk.LocateTexture(InternName("nodata"));
    ASSERT_FALSE(texture.IsNull());
    const E3DHandle made = engine->CreateMaterialFromTexture(InternName("shown"), texture);
    ASSERT_FALSE(made.IsNull());
    EXPECT_EQ(made.record->tag, HandleTag::Material);
    int width = 0, height = 0;
    EXPECT_TRUE(thunk.GetMaterialTextureSize(made, 0, width, height));
    EXPECT_EQ(width, 256) << "a texture without data";
    EXPECT_EQ(height, 256);
    // Stages without a texture still return true and report width 0, so a caller has to look at
    // the size and not at the result.
    EXPECT_TRUE(thunk.GetMaterialTextureSize(made, 1, width, height));
    EXPECT_EQ(width, 0) << "an empty stage";
    EXPECT_TRUE(thunk.GetMaterialTextureSize(made, 7, width, height));
    EXPECT_EQ(width, 0) << "no such stage";
    int size[2] = {1, 1};
    EXPECT_FALSE(engine->GetMaterialSize({}, 0, size));
    EXPECT_TRUE(engine->GetMaterialSize(made, 0, size));
    EXPECT_EQ(size[0], 256);
    // The name slot keeps the last name read.
    EXPECT_STREQ(engine->GetMaterialName(made).c_str(), "shown");
    // The null handle doesn't clear the slot, so this is the name from the call before.
    EXPECT_STREQ(engine->GetMaterialName({}).c_str(), "shown");
    EXPECT_TRUE(engine->SetMaterialTexture(PlainHandle(), texture, 2));
    EXPECT_EQ(Plain().stages[2].texture->name, InternName("nodata"));
    EXPECT_FALSE(engine->SetMaterialTexture(PlainHandle(), texture, 4));
    EXPECT_FALSE(engine->SetMaterialTexture(PlainHandle(), made, 0)) << "a material is no texture";
    engine->SetSurfaceType(made, 7);
    EXPECT_EQ(engine->GetSurfaceType(made), 7);
    engine->SetMaterialUseGlobalLight(made, true);
    EXPECT_NE(static_cast<Material*>(made.record->object)->flags & matflag::kGlobalLight, 0u);
    EXPECT_EQ(thunk.LocateMaterial(InternName("shown")).record, made.record);
}

TEST_F(ResourceFacadeTest, RefusedVideoIsDoneAndFogDefaults) {
    EXPECT_TRUE(engine->GetThunk()->VideoIsDone({}));
    uint32_t colour = 0;
    float farDistance = 0, start = 0, end = 0;
    (void)engine->GetFogSettings(colour, farDistance, start, end);
    EXPECT_EQ(int32_t(colour), -1);
    EXPECT_EQ(farDistance, 8192.0f);
    EXPECT_FLOAT_EQ(start, 0.1f);
    EXPECT_EQ(end, 1.0f);
}

TEST_F(ResourceFacadeTest, CombinedFileRowsAndTheMapLoadAliases) {
    const size_t before = LogLines().size();
    EXPECT_EQ(engine->LoadUberMesh({}), 0);
    EXPECT_EQ(LinesSince(before),
              (std::vector<std::string>{"Validate::Get: Null UberMesh Pointer Passed to "
                                        "LoadUberMesh"}));
    EXPECT_FALSE(engine->ReleaseUberMesh({}));

    UberMeshManager& manager = engine->GetUberMeshManager();
    aliases::PrepareMapLoad(*engine);
    // The two progress values start at -1 and -2, so they can match later only if the calls wrote
    // them. The rounds mix alias and engine calls crosswise, and the first is finished before the
    // second begins.
    float viaAlias = -1;
    const bool moreViaAlias = engine->StepMapLoad(viaAlias);
    const auto modeViaAlias = manager.GetMode();
    aliases::FinishMapLoad(*engine);
    engine->BeginMapLoad();
    float direct = -2;
    const bool moreDirect = aliases::PreloadMeshesStep(*engine, direct);
    EXPECT_EQ(moreDirect, moreViaAlias);
    EXPECT_EQ(direct, viaAlias);
    EXPECT_EQ(manager.GetMode(), modeViaAlias);
    engine->EndMapLoad();

    // A file made by the engine loads through its handle and can be released.
    const E3DHandle file = engine->CreateUberMesh(InternName("missing_file"));
    // Creating the handle doesn't need the file: the load gives 0, yet the release succeeds.
    EXPECT_EQ(engine->LoadUberMesh(file), 0) << "no such file";
    EXPECT_TRUE(engine->ReleaseUberMesh(file));
    EXPECT_EQ(engine->LoadUberMesh(file), 0);
}

TEST_F(ResourceFacadeTest, VertexBuffersThroughTheirHandles) {
    const E3DHandle buffer = engine->CreateVertexBuffer(1, 16);
    ASSERT_FALSE(buffer.IsNull());
    uint8_t* data = engine->LockVertexBuffer(buffer);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(engine->UnlockVertexBuffer(buffer, 12));
    EXPECT_EQ(static_cast<VertexBuffer*>(buffer.record->object)->GetVerticesUsed(), 12u);
    EXPECT_TRUE(engine->RenderVertexBuffer(buffer, PlainHandle()));
    EXPECT_FALSE(engine->RenderVertexBuffer(buffer, {}));
    EXPECT_TRUE(engine->ReleaseVertexBuffer(buffer));
    // The handle value outlives the buffer. Releasing or locking through it again must be refused
    // instead of reaching the old object.
    EXPECT_FALSE(engine->ReleaseVertexBuffer(buffer)) << "released";
    EXPECT_EQ(engine->LockVertexBuffer(buffer), nullptr);
}

TEST_F(ResourceFacadeTest, ListedNamesLiveUntilTheNextList) {
    int32_t count = -1;
    const StringRef* names = aliases::FindMaterialNames(*engine, "zz_none", count);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(count, 0);
    const E3DHandle gone = engine->GetThunk()->LocateMaterial(InternName("gone"));
    ASSERT_FALSE(gone.IsNull());
    // Both ends of the name range are included, so giving one name twice releases that single
    // material. The second call finds none left and returns false.
    EXPECT_TRUE(aliases::ReleaseMapMaterials(*engine, InternName("gone"), InternName("gone")));
    EXPECT_FALSE(aliases::ReleaseMapMaterials(*engine, InternName("gone"), InternName("gone")));
    EXPECT_EQ(engine->GetSurfaceType(gone), 0) << "the handle of a material that went reads empty";
    // The unvalidated rows never read a record whose material went.
    int width = 1, height = 1;
    EXPECT_TRUE(engine->GetThunk()->GetMaterialTextureSize(gone, 0, width, height));
    EXPECT_EQ(width, 0);
    const ScreenVertex quad[4] = {At(1, 1), At(9, 1), At(9, 9), At(1, 9)};
    // Neither the released material nor a texture handle in place of a material may leave an
    // active entry in the screen pipeline.
    engine->GetThunk()->DrawQuad(gone, quad, false);
    const E3DHandle texture = engine->GetThunk()->LocateTexture(InternName("nodata"));
    engine->GetThunk()->DrawQuad(texture, quad, true);
    EXPECT_EQ(engine->GetScreenPipeline().GetActiveCount(), 0);
    EXPECT_STREQ(engine->GetCurrentLightName().c_str(), "global_light");
}

}  // namespace
}  // namespace engine3d::test
