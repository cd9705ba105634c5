// The start-up steps that reach the engine, on a real engine over files our
// writers make: texture archives, animation packs, the camera shakes and the
// machine class.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "animwriter/AnimWriter.h"
#include "core/Services.h"
#include "core/diagnostics/PlatformInfo.h"
#include "core/files/DataBaseManager.h"
#include "core/text/StringRef.h"
#include "ddstool/DdsTool.h"
#include "fatwriter/FatWriter.h"
#include "game_engine/FlatFile.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureFactory.h"
#include "knclient/shell/ProcessStartupHooks.h"
#include "knclient/shell/Startup.h"
#include "knclient/shell/SystemRequirements.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

namespace {

class StartupEngineHooksTest : public ShellFixture {
protected:
    StartupEngineHooksTest() { MakeEngine(); }
    ~StartupEngineHooksTest() override {
        // The engine's camera shakes hold animations of the hooks' cache.
        hooks.ReleaseEngine();
        engine.reset();
    }

    // An archive at the relative path holding one small texture.
    void WriteArchive(const std::string& relative, const std::string& texture) {
        const std::string path = content / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(fatwriter::WriteFlatFile(
            path, {{texture, ddstool::BuildArgbDds(4, 4, std::vector<uint8_t>(64, 0x80))}}, false));
    }

    static animwriter::PackAnimation Clip(const std::string& name) {
        animwriter::PackAnimation clip;
        clip.name = name;
        clip.tracks.push_back({});
        clip.tracks.back().name = "root";
        return clip;
    }

    engine3d::TextureFactory& Textures() const { return engine->GetTextureFactory(); }

    ProcessStartupHooks hooks;
};

TEST_F(StartupEngineHooksTest, ArchivesOpenInTheirClassSlotsAndMissingOnesAreSkipped) {
    WriteArchive("dds_ui.fat", "ui_frame.dds");
    WriteArchive("patch3/dds_patch3.fat", "patched.dds");
    WriteArchive("dds_ui_map01.fat", "map01_tile.dds");
    struct Case {
        const char* archive;
        uint32_t classBits;
        int32_t index;
        const char* texture;  // null: the archive is missing
    };
    const Case cases[] = {
        {"dds_skies.fat", 0x10000, 0, nullptr},
        {"./patch10/dds_patch10.fat", 0x20000, 9, nullptr},
        {"./patch3/dds_patch3.fat", 0x20000, 2, "patched.dds"},
        {"dds_ui.fat", 1, 0, "ui_frame.dds"},
        {"dds_ui_map01.fat", 0x80000, 0, "map01_tile.dds"},
        {"dds_loose.fat", 0x1000, 0, nullptr},
    };
    for (const Case& c : cases) {
        hooks.OpenTextureArchive(c.archive, c.classBits, c.index);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        const bool registered = Textures().FindRegisteredFlatFile(InternName(c.archive)) != nullptr;
        EXPECT_EQ(registered, c.texture != nullptr);
        if (c.texture != nullptr) {
            EXPECT_NE(Textures().FindFlatFile(InternName(c.texture), c.classBits, false), nullptr);
        }
    }
}

TEST_F(StartupEngineHooksTest, TheExpansionFallbackIsAFlatTextureFile) {
    WriteArchive("patch2/dds_ui_ugd_dxt5.fat", "ugd_panel.dds");
    hooks.RegisterTextureFlatFile("./patch2/dds_ui_ugd_dxt5.fat", 0x20000);
    // Registered as the low-resolution kind, not in a patch slot.
    EXPECT_NE(Textures().FindFlatFile(InternName("ugd_panel.dds"), 0x20000, true), nullptr);
    EXPECT_EQ(Textures().FindFlatFile(InternName("ugd_panel.dds"), 0x20000, false), nullptr);
}

// The user-interface map archives are pack entries: the start-up finds them
// in the asset database and opens them for real, in overlay slots by the
// order found (names sorted), so their textures load.
TEST_F(StartupEngineHooksTest, MapArchivesInPacksOpenInTheOrderFound) {
    // Textures are made on the window's device.
    ASSERT_EQ(shell.CreateMainWindow(false), 0u);
    content.Write("uber.ubr", "combined");
    const auto writePack = [this](const std::string& pack, const std::string& archive,
                                  const std::string& texture, uint32_t size) {
        PackWriter writer(1);
        const std::vector<uint8_t> pixels(size_t(size) * size * 4, 0x40);
        ASSERT_TRUE(writer.AddFile(
            archive,
            fatwriter::BuildFlatFile({{texture, ddstool::BuildArgbDds(size, size, pixels)}})));
        ASSERT_TRUE(writer.AddFile("dds_ui_map_notes.txt", std::vector<uint8_t>{'x'}));
        ASSERT_TRUE(writer.Write(content / (pack + ".pak")));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName(pack.c_str())));
    };
    writePack("maps_a", "dds_ui_map02.fat", "map02_tile.dds", 8);
    writePack("maps_b", "dds_ui_map01.fat", "map01_tile.dds", 4);

    Startup startup({content.Path(), 0, nullptr}, hooks);
    startup.FindCombinedData();
    ASSERT_EQ(startup.GetCombinedDataName(), "uber");
    startup.OpenTextureArchives();

    struct Case {
        const char* archive;
        const char* texture;
        int width;
    };
    for (const Case& c :
         {Case{"dds_ui_map01.fat", "map01_tile", 4}, Case{"dds_ui_map02.fat", "map02_tile", 8}}) {
        SCOPED_TRACE(c.archive);
        const engine3d::FlatFile* file = Textures().FindRegisteredFlatFile(InternName(c.archive));
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->IsHeld());
        EXPECT_EQ(file->classBits, 0x80000u);
        engine3d::Texture* texture = Textures().LocateTexture(InternName(c.texture));
        ASSERT_TRUE(texture->EnsureLoaded());
        EXPECT_EQ(texture->width, c.width);
    }
    // The first found took index 0.
    (void)Textures().ReleaseFlatFile(0x80000, StringRef::NullName(), 0);
    EXPECT_EQ(Textures().FindRegisteredFlatFile(InternName("dds_ui_map01.fat")), nullptr);
    EXPECT_NE(Textures().FindRegisteredFlatFile(InternName("dds_ui_map02.fat")), nullptr);
}

// Texture release follows the system word's bit; the low quality is chosen
// by texture quality 0 only.
TEST_F(StartupEngineHooksTest, TheTexturePolicyStepReachesTheFactory) {
    struct Case {
        bool releaseBit;
        int32_t quality;
        bool reduced;
    };
    const Case cases[] = {{true, 2, false}, {false, 0, true}, {true, 1, false}, {false, 0, true}};
    Startup startup({content.Path(), 0, nullptr}, hooks);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.releaseBit << " " << c.quality);
        settings.systemFlags = c.releaseBit ? ClientSettings::kSystemTextureRelease : 0u;
        settings.textureQuality = c.quality;
        startup.SetTexturePolicies();
        EXPECT_EQ(Textures().GetTrimRecycledTextures(), c.releaseBit);
        EXPECT_EQ(Textures().IsReducedDetail(), c.reduced);
    }
}

TEST_F(StartupEngineHooksTest, AnimationPacksFillTheirSlotsAndLaterPatchesWin) {
    ASSERT_TRUE(animwriter::WriteAnimationPack(content / "anims.ubr", {Clip("run"), Clip("wave")}));
    std::filesystem::create_directories(content / "patch1");
    ASSERT_TRUE(animwriter::WriteAnimationPack(content / "patch1/anim_patch1.ubr",
                                               {Clip("walk"), Clip("wave")}));
    hooks.LoadAnimationSet("anims", 0);
    for (int patch = 1; patch <= 10; ++patch) {
        const std::string number = std::to_string(patch);
        hooks.LoadAnimationSet("./patch" + number + "/anim_patch" + number, patch);
    }
    engine3d::AnimationFactory* cache = engine3d::AnimationFactory::Instance();
    ASSERT_NE(cache, nullptr);
    for (const char* name : {"run", "walk", "wave"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(cache->GetDuration(InternName(name)) > 0.0f);
    }
    EXPECT_NE(cache->GetPack(0), nullptr);
    EXPECT_NE(cache->GetPack(1), nullptr);
    // Packs of patches that were never installed give no animations.
    EXPECT_EQ(cache->GetDuration(InternName("missing")), 0.0f);
}

TEST_F(StartupEngineHooksTest, CameraShakesComeFromTheLooseSet) {
    animwriter::Animation shakes;
    shakes.name = "camerashake";
    animwriter::Track track;
    track.name = "rumble";
    track.position = animwriter::Channel{animwriter::kPosition, std::vector<float>{0, 0, 1}, {}};
    shakes.tracks.push_back(track);
    ASSERT_TRUE(animwriter::WriteAnmFile(content / "camerashake.anm", shakes));
    // The asset database lists the folder as it was when it was made.
    DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;

    hooks.LoadCameraShake("nothing_here");
    engine3d::RenderCore& core = engine->GetRenderCore();
    EXPECT_FALSE(core.StartCameraShake(InternName("rumble"), {0, 0, 0}, 100, 1, 1));
    hooks.LoadCameraShake("camerashake");
    EXPECT_TRUE(core.StartCameraShake(InternName("rumble"), {0, 0, 0}, 100, 1, 1));
}

// The machine class step links the settings to the engine: the display
// word's layers reach it, and the link goes before the engine does.
TEST_F(StartupEngineHooksTest, TheMachineClassStepLinksTheSettingsToTheEngine) {
    // The platform record writes its report into the working folder.
    const ScopedWorkingFolder here;
    SystemRequirements requirements(*PlatformInfo::Get(), settings);
    ScopedService<SystemRequirements> slot(&requirements);
    settings.systemFlags &= ~ClientSettings::kSystemTextureRelease;
    constexpr uint32_t kTerrain = 0x2, kStaticObjects = 0x4;
    settings.displayFlags = 0x15FFu & ~kTerrain;
    engine->EnableRenderLayer(kTerrain);
    hooks.ApplyMachineClass();
    EXPECT_NE(settings.systemFlags & ClientSettings::kSystemTextureRelease, 0u);
    ASSERT_NE(settings.GetEngine(), nullptr);
    EXPECT_FALSE(engine->IsRenderLayerEnabled(kTerrain));
    EXPECT_TRUE(engine->IsRenderLayerEnabled(kStaticObjects));
    // Later switches of the settings reach the engine too.
    settings.SetFlags(kTerrain, true);
    EXPECT_TRUE(engine->IsRenderLayerEnabled(kTerrain));
    hooks.ReleaseEngine();
    EXPECT_EQ(settings.GetEngine(), nullptr);
}

TEST(StartupEngineHooksWithoutEngineTest, EngineStepsDoNothing) {
    ASSERT_EQ(engine3d::Engine3d::Instance(), nullptr);
    ProcessStartupHooks hooks;
    hooks.LoadAnimationSet("anims", 0);
    hooks.LoadCameraShake("camerashake");
    hooks.OpenTextureArchive("dds_ui.fat", 1, 0);
    hooks.RegisterTextureFlatFile("dds_ui.fat", 0x20000);
    hooks.SetTextureRelease(true);
    hooks.SetLowTextureQuality(true);
    EXPECT_EQ(engine3d::AnimationFactory::Instance(), nullptr);
}

}  // namespace
