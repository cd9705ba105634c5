// Materials over the real texture factory on the recording device: finding,
// binding, priming through the prefetch queue, device release and videos.
#include <gtest/gtest.h>

#include "MaterialTestSupport.h"
#include "TextureTestSupport.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/textures/TestPatternVideoServices.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureStageFactory.h"
#include "game_engine/textures/Video.h"

namespace engine3d::test {
namespace {

// Puts a real TextureFactory behind the material factory in place of the fake textures, so
// loading, unloading and device copies are those of the engine.
class MaterialTexturesTest : public ::testing::Test, public MaterialFixture {
protected:
    MaterialTexturesTest() {
        loader = std::make_unique<FileLoader>(false);
        factory = std::make_unique<TextureFactory>(*core, folder.Path(), loader.get());
        factory->SetLoadingMode(false);
        gRenderFrameCount = 1000;
        // Make() reads source and videoServices when it builds the factory, so they are set here,
        // before the body of a test can call it.
        source = factory.get();
        videoServices = &video;
    }
    // This runs before the base fixture's destructor. The core lives on after it, so the binder
    // and monitor are detached first and the core keeps no pointer to either.
    ~MaterialTexturesTest() override {
        core->SetMaterialBinder(nullptr);
        core->SetMonitor(nullptr);
        // The materials (and their videos) go before the textures they hold.
        materials.reset();
        factory.reset();
    }

    // Writes a square DXT1 texture with the given side, under a name relative to the content
    // folder.
    void WriteDds(const std::string& name, uint32_t side) {
        const std::vector<uint8_t> bytes = DdsChain(fmt::kDxt1, side, side);
        folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    TestPatternVideoServices video;
    std::unique_ptr<FileLoader> loader;
    std::unique_ptr<TextureFactory> factory;
};

TEST_F(MaterialTexturesTest, MaterialsFindAndBindTheTextureFactorysTextures) {
    WriteDds("crate.dds", 64);
    Make().InvalidateBindings();
    Material* crate = materials->LocateMaterial("crate");
    Texture* texture = factory->FindTexture(InternName("crate"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(crate->stages[0].texture, texture);
    EXPECT_EQ(texture->fullCopy, nullptr) << "finding loads nothing";
    materials->ApplyMaterial(crate, device.get(), nullptr);
    // The first bind is what loads the file: the copy was null after the lookup and exists now.
    ASSERT_NE(texture->fullCopy, nullptr);
    EXPECT_EQ(recorder->StageTexture(0), texture->fullCopy.get());
    EXPECT_EQ(factory->thisFrame.fullCount, 1);
    recorder->ClearLog();
    materials->ApplyMaterial(crate, device.get(), nullptr);
    EXPECT_TRUE(recorder->Calls().empty()) << "bound twice, recorded once";
    int width = 0, height = 0;
    crate->GetStageTextureSize(0, width, height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);

    // A texture found nowhere binds as none and reports 256 x 256.
    Material* ghost = materials->LocateMaterial("ghost");
    materials->ApplyMaterial(ghost, device.get(), nullptr);
    // The null also shows that crate's texture did not stay on the stage when a material without a
    // texture was bound.
    EXPECT_EQ(recorder->StageTexture(0), nullptr);
    ghost->GetStageTextureSize(0, width, height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
}

TEST_F(MaterialTexturesTest, AnUnloadedTextureLeavesTheDeviceAndIsBoundAgainOnItsNextUse) {
    WriteDds("crate.dds", 64);
    Make().InvalidateBindings();
    Material* crate = materials->LocateMaterial("crate");
    Texture* texture = factory->FindTexture(InternName("crate"));
    materials->ApplyMaterial(crate, device.get(), nullptr);
    ASSERT_NE(texture->fullCopy, nullptr);
    ASSERT_EQ(recorder->StageTexture(0), texture->fullCopy.get());

    // The texture object survives the unload and only its device copy goes, which is why the same
    // pointer can be used again below.
    ASSERT_TRUE(factory->UnloadTexture(InternName("crate"), false));
    EXPECT_EQ(recorder->StageTexture(0), nullptr) << "no stage keeps the copy that went";
    materials->ApplyMaterial(crate, device.get(), nullptr);
    ASSERT_NE(texture->fullCopy, nullptr) << "loaded again when next used";
    EXPECT_EQ(recorder->StageTexture(0), texture->fullCopy.get());
    recorder->ClearLog();
    // The reload has brought the bound caches back in step with the device, so a further bind
    // finds nothing to write.
    materials->ApplyMaterial(crate, device.get(), nullptr);
    EXPECT_TRUE(recorder->Calls().empty()) << "then bound once again";
}

TEST_F(MaterialTexturesTest, TheQueuePrimesTheDrawnMaterialsTexturesAndClearsBothMarks) {
    const std::vector<uint8_t> small = DdsChain(fmt::kDxt1, 32, 32);
    // Both textures are in the flat file, so a read for crate would be possible; that it does not
    // happen is down to the choice of material.
    ASSERT_TRUE(fatwriter::WriteFlatFile(folder.Join("lo.fat"),
                                         {{"crate.dds", small}, {"crate_far.dds", small}}, false));
    (void)factory->SetTextureFlatFile(InternName("lo.fat"), 0x1, 0, false);
    // The variant uses a different texture from crate itself, so the read flags tell which of the
    // two was primed.
    Record("materials", "crate_gf3", "mat_begin crate_gf3\nmat_texture1 crate_far\nmat_end\n");
    modes.mode = 1;
    Make();
    PrefetchQueue queue(factory.get());
    queue.SetMaterialPriming(materials.get());
    Material* crate = materials->LocateMaterial("crate");
    ASSERT_NE(crate->variant, nullptr);
    queue.QueueMaterial(crate, 0);
    // The mark set by the first call keeps the material from being queued twice, so the count
    // stays at 1.
    queue.QueueMaterial(crate, 0);
    EXPECT_EQ(queue.GetMaterialCount(), 1u);
    EXPECT_NE(crate->flags & matflag::kQueued, 0u);
    queue.Flush();
    EXPECT_EQ(queue.GetMaterialCount(), 0u);
    EXPECT_EQ(crate->flags & matflag::kQueued, 0u);
    // The variant is the one drawn in this mode, so its mark has to be cleared along with crate's,
    // or it would remain marked after the flush.
    EXPECT_EQ(crate->variant->flags & matflag::kQueued, 0u);
    EXPECT_NE(factory->FindTexture(InternName("crate_far"))->flags & texflag::kReadInFlight, 0u);
    EXPECT_EQ(factory->FindTexture(InternName("crate"))->flags & texflag::kReadInFlight, 0u)
        << "only the drawn material's textures are primed";
    // A single pending read confirms that crate_far was requested once and crate not at all.
    EXPECT_EQ(loader->GetPendingCount(), 1);
    queue.QueueMaterial(crate, 0);
    EXPECT_EQ(queue.GetMaterialCount(), 1u) << "primed, it may be queued again";
}

TEST_F(MaterialTexturesTest, DeviceReleaseDropsCreatedTexturesThroughClearBindings) {
    WriteDds("crate.dds", 64);
    Make().InvalidateBindings();
    // The core reaches the material factory through the binder, so without this line the release
    // below would not clear its bound caches.
    core->SetMaterialBinder(materials.get());
    Texture* target = materials->CreateTexture("target", 256, 256);
    ASSERT_NE(target, nullptr);
    // A created texture has its device copy at once, while one found by name gets its copy on
    // first use.
    ASSERT_NE(target->fullCopy, nullptr);
    Material* crate = materials->LocateMaterial("crate");
    materials->ApplyMaterial(crate, device.get(), nullptr);
    Texture* loaded = crate->stages[0].texture;
    ASSERT_NE(loaded->fullCopy, nullptr);
    (void)core->ReleaseDeviceObjects();
    EXPECT_EQ(target->fullCopy, nullptr) << "created textures are released with the device";
    EXPECT_NE(loaded->fullCopy, nullptr) << "managed copies stay";
    // The bound caches were emptied: the same material binds again.
    recorder->ClearLog();
    materials->ApplyMaterial(crate, device.get(), nullptr);
    // Without the clearing, this would be a repeated bind of the same material and the log would
    // be empty.
    EXPECT_FALSE(recorder->CallsOf("SetTexture").empty());
    EXPECT_TRUE(materials->ReleaseTexture(target->name));
}

TEST_F(MaterialTexturesTest, VideoStagesPlayTheirVideoFromTheMaterialFactory) {
    // The test decoder reads width, height and frame count from the text, which gives the 320, 240
    // and 3 expected below.
    folder.Write("intro.kmv", "320 240 3");
    Record("materials", "screen", "mat_begin screen\nmat_video1 intro\nmat_end\n");
    // The second material has the same name as the video and shows it on its other stage. Stopping
    // it therefore has to reach two materials and two different stage indexes.
    Record("materials", "intro", "mat_begin intro\nmat_video2 intro\nmat_end\n");
    Make().InvalidateBindings();
    Material* screen = materials->LocateMaterial("screen");
    EXPECT_NE(screen->flags & matflag::kVideo1, 0u);
    Video* intro = screen->stages[0].GetVideo();
    ASSERT_NE(intro, nullptr);
    // The stage and the factory share one Video object, so both materials play the same video and
    // not a copy each.
    EXPECT_EQ(materials->FindVideo(InternName("intro")), intro);
    EXPECT_EQ(screen->stages[0].GetFrameCount(), 3);
    int width = 0, height = 0;
    screen->GetStageTextureSize(0, width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // The video's texture is a created texture of the texture factory.
    Texture* texture = intro->GetTextureObject();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(factory->FindTexture(texture->name), texture);
    materials->ApplyMaterial(screen, device.get(), nullptr);
    EXPECT_EQ(recorder->StageTexture(0), texture->fullCopy.get());
    // No separate call advances the video: binding the material moved it to frame 1.
    EXPECT_EQ(intro->GetCurrentFrame(), 1) << "drawing plays the video";
    EXPECT_STREQ(materials->GetVideoName(InternName("screen")).c_str(), "intro");
    EXPECT_FALSE(materials->IsVideoFinished(InternName("screen")));

    // Stopping the material named like the video closes it; no stage keeps it.
    Material* named = materials->LocateMaterial("intro");
    ASSERT_EQ(named->stages[1].GetVideo(), intro);
    // The video's texture is counted among the factory's textures, so the difference of one shows
    // that closing the video released it.
    const size_t before = factory->GetTextureCount();
    EXPECT_TRUE(materials->StopVideo(InternName("intro")));
    EXPECT_EQ(factory->GetTextureCount(), before - 1) << "its texture was released";
    EXPECT_EQ(screen->stages[0].GetVideo(), nullptr);
    EXPECT_EQ(named->stages[1].GetVideo(), nullptr);
    // A material whose video has been closed counts as finished, whereas the name of a material
    // that does not exist gives false, as MaterialRulesTest.cpp checks.
    EXPECT_TRUE(materials->IsVideoFinished(InternName("screen")));
    EXPECT_TRUE(materials->GetVideoName(InternName("screen")).IsNull());
    EXPECT_FALSE(materials->StopVideo(InternName("nothing")));
}

TEST_F(MaterialTexturesTest, TextureLoadsAndReleasesAreTimedWhileProfiling) {
    WriteDds("crate.dds", 64);
    WriteDds("barrel.dds", 64);
    uint64_t cycles = 0;
    PerformanceMonitor::Links links;
    links.core = core.get();
    // Each reading is 100 cycles after the one before, so a timed load has a duration above zero
    // whatever the speed of the machine.
    links.counter = [&cycles] { return cycles += 100; };
    PerformanceMonitor monitor(folder.Path(), links);
    core->SetMonitor(&monitor);
    // This load happens before Enable() and must leave no sample. A second texture is used
    // afterwards because crate is already loaded.
    ASSERT_TRUE(factory->LoadTexture(InternName("crate")));
    EXPECT_EQ(monitor.GetCounterCount(perfcounter::kTextureLoad), 0) << "not profiling";
    monitor.Enable();
    ASSERT_TRUE(factory->LoadTexture(InternName("barrel")));
    EXPECT_EQ(monitor.GetCounterCount(perfcounter::kTextureLoad), 1) << "one sample a load";
    EXPECT_GT(monitor.GetCounterTotal(perfcounter::kTextureLoad), 0.0f);
    ASSERT_TRUE(factory->UnloadTexture(InternName("barrel"), false));
    EXPECT_EQ(monitor.GetCounterCount(perfcounter::kTextureRelease), 1);
    // The monitor is a local and is destroyed before the fixture's destructor runs, so the core
    // has to let go of it here.
    core->SetMonitor(nullptr);
}

TEST_F(MaterialTexturesTest, ATextureTransformIsSharedByMaterialsOfOneTexture) {
    WriteDds("crate.dds", 64);
    // crate_lit is a second material on the same texture; the texture's name, not the material's,
    // decides which setup is shared.
    Record("materials", "crate_lit", "mat_begin crate_lit\nmat_texture1 crate\nmat_end\n");
    Make();
    Material* crate = materials->LocateMaterial("crate");
    Material* lit = materials->LocateMaterial("crate_lit");
    ASSERT_EQ(lit->stages[0].texture, crate->stages[0].texture);
    // The offsets 0.5 and 0.25 are in the first two entries of the third row; the rest is an
    // identity.
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0.25f, 1, 0, 0, 0, 0, 1};
    crate->SetStageTextureTransform(0, matrix);
    lit->SetStageTextureTransform(0, matrix);
    ASSERT_NE(crate->stages[0].setup, nullptr);
    EXPECT_EQ(crate->stages[0].setup->name, InternName("cs0_crate"));
    // The second call with the same stage and texture returns the setup made by the first, so the
    // two materials share one object.
    EXPECT_EQ(lit->stages[0].setup, crate->stages[0].setup);
}

TEST_F(MaterialTexturesTest, The8001stMaterialIsNotQueuedAndCarriesNoMark) {
    Make();
    PrefetchQueue queue(factory.get());
    queue.SetMaterialPriming(materials.get());
    // Held here rather than in the factory's map: only the marks matter.
    std::vector<std::unique_ptr<Material>> made;
    // Indexes 0 to 7999 fill the queue. The last one, 8000, is turned away and must stay unmarked,
    // since a marked material outside the queue would never have its mark cleared by a flush.
    for (int i = 0; i < 8001; ++i) {
        // The materials may all have the same name because they are never looked up, and the
        // queued mark belongs to each object.
        made.push_back(std::make_unique<Material>(*materials, InternName("queued")));
        queue.AddMaterial(made.back().get());
    }
    EXPECT_EQ(queue.GetMaterialCount(), 8000u);
    EXPECT_NE(made[7999]->flags & matflag::kQueued, 0u);
    EXPECT_EQ(made[8000]->flags & matflag::kQueued, 0u);
    // The vector is destroyed before the queue, so flushing here also leaves the queue without
    // pointers to materials that are gone.
    queue.Flush();
    EXPECT_EQ(queue.GetMaterialCount(), 0u);
    EXPECT_EQ(made[0]->flags & matflag::kQueued, 0u);
}

}  // namespace
}  // namespace engine3d::test
