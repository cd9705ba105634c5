/*
 * Exercises the engine's texture calls from the outside and checks their effect in the texture
 * factory behind them. Calls go in through the engine or its thunk, by handle or interned name;
 * results are read back through Textures(), the material stages or the log. Null handles, null
 * textures, zero counts and unknown names are tried beside the working case, because callers tell
 * failure from success by the return value. The recorder and the kNoDxt5 flag are put back once
 * their special case has been checked.
 */
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "TextureTestSupport.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/FlatFile.h"
#include "game_engine/MyThunk.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/textures/TextureLoader.h"

namespace engine3d::test {
namespace {

class TextureFacadeTest : public FacadeFixture {
protected:
    TextureFactory& Textures() { return engine->GetTextureFactory(); }
    // ASSERT_TRUE returns from this helper alone, which is why it must return void; after a failed
    // write the calling test still runs on, without the archive.
    void WriteArchive(const std::string& name, const std::vector<fatwriter::FatEntry>& entries) {
        ASSERT_TRUE(fatwriter::WriteFlatFile(content / name, entries, false));
    }
};

TEST_F(TextureFacadeTest, AvailableTextureMemoryIsTheDevicesAnswer) {
    recorder->switches.availableTextureMemory = 96u << 20;
    EXPECT_EQ(engine->GetAvailableTextureMemory(), 96u << 20);
    // Without a device the answer drops to 0 rather than keeping the 96 MiB reported just before.
    engine->SetDevice(nullptr);
    EXPECT_EQ(engine->GetAvailableTextureMemory(), 0u) << "no device";
    engine->SetDevice(recorder);
}

TEST_F(TextureFacadeTest, ALockReportsTheSizeOnlyWhenItHolds) {
    // Kind 27: a 32-bit 256 x 256 texture made at once.
    const E3DHandle made = engine->GetThunk()->CreateDynamicTexture(27);
    ASSERT_FALSE(made.IsNull());
    // The sizes start at -1, which no lock reports, so an output that was never written can be
    // told from a real one.
    int32_t width = -1, height = -1, pitch = 0;
    uint8_t* texels = engine->LockTexture(made, width, height, pitch);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    // A row of 256 four-byte texels takes 1024 bytes; the device may pad rows, so the pitch is
    // checked as a minimum.
    EXPECT_GE(pitch, 256 * 4);
    EXPECT_EQ(engine->UnlockTexture(made), 1);
    EXPECT_EQ(engine->UnlockTexture(made), 0) << "no longer locked";

    // A texture without data has nothing to lock, and the size stays unwritten.
    const E3DHandle empty = engine->GetThunk()->LocateTexture(InternName("nodata"));
    width = height = -1;
    EXPECT_EQ(engine->LockTexture(empty, width, height, pitch), nullptr);
    EXPECT_EQ(width, -1);
    // Counting the log here leaves out whatever came earlier: the two null-handle calls must add
    // exactly one line each, naming the call that was refused.
    const size_t before = LogLines().size();
    EXPECT_EQ(engine->LockTexture({}, width, height, pitch), nullptr);
    EXPECT_EQ(engine->UnlockTexture({}), 0);
    EXPECT_EQ(LinesSince(before),
              (std::vector<std::string>{"Validate::Get: Null Texture Pointer Passed to LockTexture",
                                        "Validate::Get: Null Texture Pointer Passed to "
                                        "UnlockTexture"}));
}

TEST_F(TextureFacadeTest, AForcedTextureTakesTheStageByName) {
    Texture* texture = Textures().LocateTexture(InternName("forced"));
    ASSERT_NE(texture, nullptr);
    // Taken after LocateTexture, so the count already holds that call's reference and a rise can
    // only come from ForceTexture.
    const int32_t references = texture->referenceCount;
    EXPECT_TRUE(engine->ForceTexture(PlainHandle(), 1, texture));
    EXPECT_EQ(Plain().stages[1].texture, texture);
    EXPECT_EQ(Plain().stages[1].kind, StageSourceKind::Texture);
    EXPECT_GT(texture->referenceCount, references) << "the material factory takes its reference";
    // Stage 1 was accepted, but index 4 is out of range; a null texture and a null material handle
    // are refused as well.
    EXPECT_FALSE(engine->ForceTexture(PlainHandle(), 4, texture));
    EXPECT_FALSE(engine->ForceTexture(PlainHandle(), 0, nullptr));
    EXPECT_FALSE(engine->ForceTexture({}, 0, texture));
}

TEST_F(TextureFacadeTest, FlatFileRowsReachTheRegistry) {
    WriteArchive("ui.fat", {{"icon.dds", DdsChain(fmt::kDxt1, 64, 64)},
                            {"logo.dds", DdsChain(fmt::kDxt1, 128, 128)}});
    WriteArchive("low.fat", {{"far.dds", DdsChain(fmt::kDxt1, 32, 32)}});
    ASSERT_TRUE(engine->LoadTextureFromFlatFile(0x1, InternName("ui.fat"), 0));
    EXPECT_FALSE(engine->SetTextureFlatFile(InternName("low.fat"), 0x4, 0, false));
    EXPECT_EQ(engine->LoadFlatFileTextures(5, InternName("ui.fat"), 0), 1);
    // Of the two entries in ui.fat, icon has a texture after these calls and logo has none: lying
    // in a loaded archive does not by itself give an entry a texture.
    EXPECT_NE(Textures().FindTexture(InternName("icon")), nullptr);
    EXPECT_EQ(Textures().FindTexture(InternName("logo")), nullptr);

    const StringRef arguments[] = {InternName("ui.fat"), InternName("extra")};
    // The count decides how much of the array is used: with 0 the call fails although ui.fat
    // stands first, with 2 it succeeds and takes the icon texture out of the registry.
    EXPECT_FALSE(engine->UnloadFlatFileTextures(0, arguments));
    EXPECT_TRUE(engine->UnloadFlatFileTextures(2, arguments));
    EXPECT_EQ(Textures().FindTexture(InternName("icon")), nullptr);
    const StringRef unknown[] = {InternName("none.fat")};
    EXPECT_FALSE(engine->UnloadFlatFileTextures(1, unknown));

    // SetTextureFlatFile returned false for low.fat, yet the file is registered; that result must
    // not be read as a failed registration.
    FlatFile* low = Textures().FindRegisteredFlatFile(InternName("low.fat"));
    ASSERT_NE(low, nullptr);
    const E3DHandle handle = E3DHandle::Of(low->GetHandle());
    EXPECT_TRUE(engine->ReleaseFlatFile(handle));
    EXPECT_EQ(Textures().FindRegisteredFlatFile(InternName("low.fat")), nullptr);
    EXPECT_EQ(Textures().FindTexture(InternName("far")), nullptr);
    EXPECT_FALSE(engine->ReleaseFlatFile({}));
}

TEST_F(TextureFacadeTest, LoaderSettingsAreStored) {
    engine->SetTextureLoadRate(8);
    EXPECT_EQ(Textures().GetLoadRate(), 8);
    engine->GetRenderCore().SetRenderContextFlags(rcflag::kNoDxt5);
    // The same rate of 8 is asked for again, so the 0 comes from the missing DXT5 support and not
    // from the argument. The flag is consulted when the rate is set, hence the second call after
    // raising it.
    engine->SetTextureLoadRate(8);
    EXPECT_EQ(Textures().GetLoadRate(), 0) << "a device without DXT5 loads at rate 0";
    engine->GetRenderCore().ClearRenderContextFlags(rcflag::kNoDxt5);
    engine->SetTextureOption(0x12345678u);
    engine->SetTextureSwitch(3);
    EXPECT_EQ(Textures().GetOptionWord(), 0x12345678u);
    EXPECT_EQ(Textures().GetSwitchByte(), 3);

    const StringRef group[] = {InternName("day_sky"), InternName("night_sky")};
    // The names are valid here too; the count of 0 alone keeps them without a policy.
    engine->SetMutuallyExclusiveTextures(0, group);
    EXPECT_EQ(Textures().PolicyOf(group[0]), nullptr) << "an empty group";
    engine->SetMutuallyExclusiveTextures(2, group);
    for (StringRef name : group) {
        const TextureLoader* policy = Textures().PolicyOf(name);
        ASSERT_NE(policy, nullptr);
        EXPECT_NE(dynamic_cast<const MutuallyExclusiveTextureLoader*>(policy), nullptr);
    }
}

TEST_F(TextureFacadeTest, MapLoadingHoldsFullReadsAndTheResetRelocatesTextures) {
    // Loading mode is turned off first, so that the true below is BeginMapLoad's doing.
    engine->GetThunk()->SetTextureLoadingMode(false);
    engine->BeginMapLoad();
    EXPECT_TRUE(Textures().IsLoadingMode());
    engine->EndMapLoad();

    MaterialStage& stage = Plain().stages[0];
    stage.kind = StageSourceKind::Texture;
    stage.textureName = InternName("relocated");
    // The stage keeps its kind and name but loses its pointer; ResetMaterialFactory has to find
    // the texture again by name and store the same object the registry holds.
    stage.texture = nullptr;
    engine->ResetMaterialFactory();
    ASSERT_NE(stage.texture, nullptr);
    EXPECT_EQ(stage.texture, Textures().FindTexture(InternName("relocated")));
}

TEST_F(TextureFacadeTest, TheStartOfAMapLoadReleasesTheTexturesOfTheZone) {
    const std::vector<uint8_t> dds = DdsChain(fmt::kDxt1, 32, 32);
    content.Write("zonelogo.dds", std::string(dds.begin(), dds.end()));
    content.Write("keptlogo.dds", std::string(dds.begin(), dds.end()));
    // zonelogo has a file, zoneunused has none, and keptlogo is left out of the policy as the
    // control: its copy must survive the map load.
    engine->GetThunk()->SetTextureLoader(TextureLoader::kUnloadOnZone,
                                         {InternName("zonelogo"), InternName("zoneunused")});
    ASSERT_TRUE(Textures().LoadTexture(InternName("zonelogo")));
    ASSERT_TRUE(Textures().LoadTexture(InternName("keptlogo")));
    // Asserted before the load begins, since a null copy afterwards proves an unload only if there
    // was a copy to release.
    ASSERT_NE(Textures().FindTexture(InternName("zonelogo"))->fullCopy, nullptr);

    // What the map loader calls when a load begins.
    aliases::PrepareMapLoad(*engine);
    // The texture object stays in the registry and just its full copy goes, so pointers to it
    // remain valid across the map load.
    EXPECT_EQ(Textures().FindTexture(InternName("zonelogo"))->fullCopy, nullptr);
    EXPECT_NE(Textures().FindTexture(InternName("keptlogo"))->fullCopy, nullptr);
    const Texture* unused = Textures().FindTexture(InternName("zoneunused"));
    ASSERT_NE(unused, nullptr) << "every named texture is made";
    EXPECT_EQ(unused->referenceCount, 0);
    EXPECT_TRUE(Textures().IsLoadingMode());
    engine->EndMapLoad();
}

}  // namespace
}  // namespace engine3d::test
