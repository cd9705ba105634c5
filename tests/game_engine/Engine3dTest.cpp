/*
 * Builds a whole engine from two temporary folders and checks what its constructor, start, frame
 * and shutdown leave behind. The fixture owns the folders and the asset database. A test writes
 * its content, calls Make, and then reads the engine's step log, its log file or the factories it
 * hands out. The engine, the trace factory and the universe are reached through static Instance
 * calls, so state from one engine must be gone before the next. Calls on the application and the
 * factories created at start need Initialize first. The last tests cover the plain mesh callback,
 * the file services and the engine log without an engine.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/diagnostics/Output.h"
#include "core/files/DataBaseManager.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/EngineLink.h"
#include "game_engine/MyThunk.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/resources/AddendumFactory.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/textures/TestPatternVideoServices.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/textures/Video.h"
#include "game_engine/world/FastPhysics.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/Universe.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "support/AssetTestFolder.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

// Returns the text up to the first newline, without it. A missing or empty file gives an empty
// string, so a comparison with expected text then fails rather than crashes.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Stands in for the application and counts the calls the engine makes on it. Startup and Frame
// raise their counter and answer true in one expression, so the engine sees success from the first
// call on.
class CountingApp : public E3D_RenderApp {
public:
    int startups = 0, frames = 0, shutdowns = 0;
    bool Startup(int) override { return ++startups > 0; }
    void Shutdown() override { ++shutdowns; }
    bool Frame() override { return ++frames > 0; }
    void OnDeviceRestored() override {}
};

class Engine3dTest : public ::testing::Test {
protected:
    // The body runs after the folder members are built, so content.Path() already exists here. The
    // destructor body likewise runs before those members go, which ends the database while its
    // folder is still there.
    Engine3dTest() { DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true; }
    ~Engine3dTest() override { DataBaseManager::DestroyInstance(); }

    // Creates the engine under test. A null uber means no combined meshes; a name makes the engine
    // set up records for them. Files meant to be read during construction must be written before
    // this call, and database paths are added after it, because it calls CreateInstance again.
    std::unique_ptr<Engine3d> Make(const char* uber) {
        // The content as it stands now.
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        // The first three sizes, 64, 256 and 256, come back as the free counts of the trace
        // factory in TheWorldIsBuiltWithTheSizingValues. The writable folder receives logs and
        // holds the options file; the content folder is the asset root.
        return std::make_unique<Engine3d>(files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8},
                                          uber, EngineFolders{writable.Path(), content.Path()});
    }
    std::string LogPath() const { return writable.Join("engine3d.txt"); }

    AssetTestFolder content;
    TempFolder writable;
    AssetFileServices files;
};

TEST_F(Engine3dTest, WithoutCombinedMeshesTheArenaIs209Megabytes) {
    auto engine = Make(nullptr);
    EXPECT_EQ(FirstLine(LogPath()), "Engine3d::Engine3d: MyMem(209 MB)");
    EXPECT_EQ(engine->GetMemory().ArenaSize(), Engine3d::kArenaWithoutUber);
    EXPECT_TRUE(engine->GetUberMeshes().empty());
    // With no combined meshes there is nothing to load, so both forms of the call answer false and
    // must not add a record.
    EXPECT_FALSE(engine->LoadUberMeshes(false));
    EXPECT_FALSE(engine->LoadUberMeshes(true));
    EXPECT_TRUE(engine->GetUberMeshes().empty());
    EXPECT_EQ(Engine3d::Instance(), engine.get());
    // The destructor has to clear the static instance, or later callers would reach a destroyed
    // engine.
    engine.reset();
    EXPECT_EQ(Engine3d::Instance(), nullptr);
}

// A name passed as uber gives six records at construction: the name itself at index 0, then patch1
// to patch5 at the index of the same number. The arena is 70 MB here against 209 MB without
// combined meshes.
TEST_F(Engine3dTest, CombinedMeshesMakeSixRecordsAndTheOptionsArena) {
    auto engine = Make("uber");
    EXPECT_EQ(FirstLine(LogPath()), "Engine3d::Engine3d: MyMem(70 MB)");
    const auto& meshes = engine->GetUberMeshes();
    ASSERT_EQ(meshes.size(), 6u);
    EXPECT_STREQ(meshes[0]->GetName().c_str(), "uber");
    EXPECT_STREQ(meshes[1]->GetName().c_str(), "./patch1/patch1");
    EXPECT_STREQ(meshes[5]->GetName().c_str(), "./patch5/patch5");
    (void)engine->LoadUberMeshes(true);
    // Loading with true appends a seventh record, the low vehicles, behind the six made at
    // construction. Indices 0 to 5 therefore keep their meaning, and record 3 shows one load call.
    ASSERT_EQ(engine->GetUberMeshes().size(), 7u);
    EXPECT_STREQ(engine->GetUberMeshes()[6]->GetName().c_str(), "./patch1/vehicles_low");
    EXPECT_EQ(engine->GetUberMeshes()[3]->GetLoadCalls(), 1);
    (void)engine->LoadUberMeshes(true);
    EXPECT_EQ(engine->GetUberMeshes().size(), 8u);  // a second call makes another
}

TEST_F(Engine3dTest, ConstructionOrder) {
    auto engine = Make("uber");
    // The whole step log is compared, so a step added, dropped or moved in the constructor fails
    // here. The six UberMesh entries match the six records of the test above; with a null name
    // they would not be expected.
    const std::vector<std::string> expected = {
        "CommandParser", "Engine3dGlobals",  "MyMem",       "EngineLog",         "MyThunk",
        "PrefetchQueue", "MeshRender",       "AngleTables", "RenderCore",        "TextureFactory",
        "GammaControl",  "AnimationFactory", "UberMesh",    "UberMesh",          "UberMesh",
        "UberMesh",      "UberMesh",         "UberMesh",    "PerformanceMonitor"};
    EXPECT_EQ(engine->GetStepLog(), expected);
    EXPECT_EQ(engine->GetFileLoader(), nullptr) << "new_texture is off by default";
}

TEST_F(Engine3dTest, ALinkReachesItsEngineUntilTheEngineGoes) {
    auto engine = Make(nullptr);
    Engine3d* made = engine.get();
    // Two links to one engine are held at once to show that its end reaches both, not just the
    // latest one made.
    const EngineLink first(made);
    const EngineLink second(made);
    EXPECT_EQ(first.Engine(), made);
    EXPECT_EQ(second.Engine(), made);

    engine.reset();
    EXPECT_EQ(first.Engine(), nullptr) << "the engine went";
    EXPECT_EQ(second.Engine(), nullptr);

    // A later engine, even at the same address, is not reached through an
    // old link; a new link reaches it.
    engine = Make(nullptr);
    // An old link must not compare addresses alone: the allocator may place the new engine where
    // the old one was, and the link would then come back to life.
    EXPECT_EQ(first.Engine(), nullptr);
    EXPECT_EQ(EngineLink(engine.get()).Engine(), engine.get());
    EXPECT_EQ(EngineLink().Engine(), nullptr);
    EXPECT_EQ(EngineLink(nullptr).Engine(), nullptr);
}

TEST_F(Engine3dTest, NewTextureOptionMakesTheFileLoader) {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Make reads it. The options file goes in the writable folder, unlike
    // engine3d.ini, which is read from the content.
    std::ofstream(writable.Join("engine3d_options.ini")) << "e3d_version 113\nnew_texture 1\n";
    auto engine = Make(nullptr);
    ASSERT_NE(engine->GetFileLoader(), nullptr);
    const auto& steps = engine->GetStepLog();
    // The loader is created right after MyThunk, at index 4, and so pushes PrefetchQueue from
    // index 5 to 6.
    EXPECT_EQ(steps[5], "FileLoader");
    EXPECT_EQ(steps[6], "PrefetchQueue");
}

TEST_F(Engine3dTest, FacadeReachesTexturesByNameAndHandle) {
    auto engine = Make(nullptr);
    MyThunk& thunk = *engine->GetThunk();
    // The thunk hands out handles, not texture pointers. The tag in the record tells the kind of
    // object, which lets a video call given a texture handle answer 0 instead of reading the wrong
    // type.
    const E3DHandle made = thunk.CreateDynamicTexture(27);
    ASSERT_FALSE(made.IsNull());
    EXPECT_EQ(made.record->tag, HandleTag::Texture);
    int32_t pitch = 0;
    EXPECT_EQ(thunk.LockTexture(made, pitch), nullptr) << "no device, no copy to lock";
    thunk.UnlockTexture(made);
    const E3DHandle located = thunk.LocateTexture(InternName("facade"));
    // Locating by name takes one reference. FindTexture is used for the check because it must not
    // change the count it reads.
    EXPECT_EQ(engine->GetTextureFactory().FindTexture(InternName("facade"))->referenceCount, 1);
    EXPECT_TRUE(thunk.ForgetTexture(InternName("facade")));
    EXPECT_EQ(thunk.LockTexture(located, pitch), nullptr) << "a stale handle is refused";
    EXPECT_EQ(thunk.GetVideoFrameCount(made), 0) << "a texture is no video";
    // A budget of 0 is not taken literally: the factory then reports 64 << 20, which is 67108864
    // bytes.
    thunk.SetTextureMemoryBudget(0);
    EXPECT_EQ(engine->GetTextureFactory().GetMemoryBudget(), 64 << 20);
}

TEST_F(Engine3dTest, EndSceneRunsTheTextureFrameAndThePrefetchQueue) {
    auto engine = Make(nullptr);
    TextureFactory& textures = engine->GetTextureFactory();
    // The counter is set by hand, so the 3 found in lastFrame afterwards can only have been moved
    // there by the texture factory's end of frame, which EndScene triggers.
    textures.thisFrame.fullCount = 3;
    (void)engine->EndScene();
    EXPECT_EQ(textures.lastFrame.fullCount, 3);
    EXPECT_EQ(engine->GetStepLog().back(), "TextureEndFrame");
    EXPECT_EQ(engine->GetPrefetchQueue().GetMaterialCount(), 0u);
}

TEST_F(Engine3dTest, RegisteredMaterialsArePrimedAtTheEndOfTheScene) {
    auto engine = Make(nullptr);
    Material* crate = engine->GetMaterialFactory().LocateMaterial(InternName("crate"));
    // The second registration must not queue the material again. The kQueued flag marks it as
    // waiting, so the count stays at 1; EndScene empties the queue and clears the flag, after
    // which the material can be queued anew.
    engine->GetRenderCore().RegisterMaterial(crate, 0);
    engine->GetRenderCore().RegisterMaterial(crate, 0);
    EXPECT_EQ(engine->GetPrefetchQueue().GetMaterialCount(), 1u);
    EXPECT_NE(crate->flags & matflag::kQueued, 0u);
    (void)engine->EndScene();
    EXPECT_EQ(engine->GetPrefetchQueue().GetMaterialCount(), 0u);
    EXPECT_EQ(crate->flags & matflag::kQueued, 0u);
    // The application's video decoder reaches the material factory's videos.
    TestPatternVideoServices video;
    // The address is compared, so the decoder itself has to arrive at the video factory, not a
    // copy of it.
    engine->SetVideoServices(&video);
    EXPECT_EQ(engine->GetMaterialFactory().GetVideoFactory().GetContext().services, &video);
}

TEST_F(Engine3dTest, AdvanceTimeAccumulates) {
    auto engine = Make(nullptr);
    engine->AdvanceTime(0.5f);
    engine->AdvanceTime(0.5f);
    // The delta is the last step alone, while the total is the sum: 0.5 + 0.5 = 1.0 seconds, or
    // 1000 milliseconds. The thunk's GetFrameTime returns that running total, not the delta.
    EXPECT_FLOAT_EQ(engine->GetFrameDelta(), 0.5f);
    EXPECT_FLOAT_EQ(engine->GetTotalTime(), 1.0f);
    EXPECT_EQ(engine->GetTotalMilliseconds(), 1000u);
    EXPECT_FLOAT_EQ(engine->GetThunk()->GetFrameTime(), 1.0f);
}

TEST_F(Engine3dTest, FrameAndStartNeedAnApplication) {
    auto engine = Make(nullptr);
    // Without an application both calls report failure, and Shutdown must still return normally.
    EXPECT_FALSE(engine->Initialize());
    EXPECT_FALSE(engine->RunFrame());
    engine->Shutdown();
    CountingApp app;
    engine->SetRenderApp(&app);
    EXPECT_TRUE(engine->Initialize());
    EXPECT_TRUE(engine->RunFrame());
    engine->Shutdown();
    EXPECT_EQ(app.startups, 1);
    EXPECT_EQ(app.frames, 1);
    // One shutdown is counted although Shutdown ran twice, because the first call came before the
    // application was set. The step log still ends with Startup, so running a frame and shutting
    // down add no step after it.
    EXPECT_EQ(app.shutdowns, 1);
    EXPECT_EQ(engine->GetStepLog().back(), "Startup");
}

// Follows the script files from disk into the factories. The alias leads from box to crate_a, the
// coarse line from crate_a to crate_lo, and the no_coarse line marks crate_lo itself. Asking the
// mesh factory for box must therefore yield crate_a with crate_lo attached.
TEST_F(Engine3dTest, InitializeReadsTheAddendaAndMakesTheMeshFactory) {
    content.Write("Models/addendum.lst", "alias box crate_a\n");
    MeshFile crate;
    crate.name = "crate_a";
    content.Write("Models/crate_a.msh", BuildMeshFile(crate));
    content.Write("Models/decals.lst", "decal_begin scorch\ndecal_material none\ndecal_end\n");
    content.Write("Models/shadows.lst",
                  "shadow_begin crate_a\nshadow_terrain\nshadow_end\ncoarse crate_a crate_lo\n"
                  "no_coarse crate_lo x\n");
    MeshFile low;
    low.name = "crate_lo";
    content.Write("Models/crate_lo.msh", BuildMeshFile(low));
    auto engine = Make(nullptr);
    // The path goes in after Make, which calls CreateInstance again, and before Initialize, which
    // looks for the lists under Models.
    DataBaseManager::GetInstance().AddPath("Models");
    // The mesh factory does not exist between construction and Initialize, so code running in that
    // span has to expect null.
    EXPECT_EQ(engine->GetMeshFactory(), nullptr);
    CountingApp app;
    engine->SetRenderApp(&app);
    ASSERT_TRUE(engine->Initialize());
    ASSERT_NE(engine->GetAddendumFactory(), nullptr);
    StringRef target;
    ASSERT_TRUE(engine->GetAddendumFactory()->LookupAlias(InternName("box"), target));
    EXPECT_STREQ(target.c_str(), "crate_a");
    // The alias is resolved inside the factory: the caller asks for box, and the system that comes
    // back carries the target's name.
    MeshSystem* box = engine->GetMeshFactory()->LocateMeshSystem(InternName("box"));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->name.c_str(), "crate_a");
    // The last ten steps belong to Initialize. ShadowFactory comes before MeshFactory, whose mesh
    // systems take their coarse versions from the maps in shadows.lst. Startup is last, so the
    // application finds the factories in place.
    const std::vector<std::string> tail(engine->GetStepLog().end() - 10,
                                        engine->GetStepLog().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"AddendumFactory", "EffectPackageFactory",
                                              "LODCurveFactory", "AnimationPackageFactory",
                                              "ShadowFactory", "MeshFactory", "MeshSequenceFactory",
                                              "EffectFactory", "DecalFactory", "Startup"}));
    // The decal and shadow scripts are read at start.
    ASSERT_NE(engine->GetDecalFactory(), nullptr);
    EXPECT_NE(engine->GetDecalFactory()->LocateDecalPackage(InternName("scorch")), nullptr);
    ASSERT_NE(engine->GetShadowFactory(), nullptr);
    EXPECT_NE(engine->GetShadowFactory()->FindPackage(InternName("crate_a")), nullptr);
    // Its name maps give mesh systems their coarse versions.
    ASSERT_NE(box->coarse, nullptr);
    EXPECT_STREQ(box->coarse->name.c_str(), "crate_lo");
    // Having a coarse version sets MSF_COARSE on the full model, while MSF_ALL_COARSE stays clear.
    // MSF_NO_COARSE belongs to the coarse model, from its own line in the script.
    EXPECT_NE(box->flags & msf::MSF_COARSE, 0u);
    EXPECT_EQ(box->flags & msf::MSF_ALL_COARSE, 0u);
    EXPECT_NE(box->coarse->flags & msf::MSF_NO_COARSE, 0u);
    // The effect factory starts with the built-in script compiled.
    ASSERT_NE(engine->GetEffectFactory(), nullptr);
    EXPECT_NE(engine->GetEffectFactory()->GetEffectors().count(InternName("asmr_power")), 0u);
    // The application is a local declared after the engine and so is destroyed first; Shutdown
    // calls into it while it still exists.
    engine->Shutdown();
}

TEST_F(Engine3dTest, AModelsBoundsEncloseItsCoarseVersion) {
    MeshFile tower;
    tower.name = "tower";
    // Six numbers, the minimum corner and then the maximum corner.
    tower.bounds = {0, 0, 0, 2, 2, 2};
    content.Write("Models/tower.msh", BuildMeshFile(tower));
    MeshFile low;
    low.name = "tower_lo";
    low.bounds = {-3, 1, 0, 1, 1, 40};
    content.Write("Models/tower_lo.msh", BuildMeshFile(low));
    content.Write("Models/shadows.lst", "coarse tower tower_lo\n");
    auto engine = Make(nullptr);
    DataBaseManager::GetInstance().AddPath("Models");
    CountingApp app;
    engine->SetRenderApp(&app);
    ASSERT_TRUE(engine->Initialize());
    MeshSystem* system = engine->GetMeshFactory()->LocateMeshSystem(InternName("tower"));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->coarse, nullptr);
    // The expected box is the union per axis. In x the minimum is min(0, -3) = -3 and the maximum
    // max(2, 1) = 2; in y they are 0 and 2; in z they are 0 and max(2, 40) = 40.
    const float min[3] = {-3, 0, 0}, max[3] = {2, 2, 40};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(system->bounds.min[i], min[i]) << i;
        EXPECT_FLOAT_EQ(system->bounds.max[i], max[i]) << i;
    }
    // Grown past the small-model limit, it is no longer small.
    EXPECT_EQ(system->flags & msf::MSF_SMALL, 0u);
    engine->Shutdown();
}

TEST_F(Engine3dTest, FrameRateFeedsTheLevelOfDetail) {
    auto engine = Make(nullptr);
    engine->SetFrameRate(12.5f);
    EXPECT_FLOAT_EQ(engine->GetFrameRate(), 12.5f);
    EXPECT_FLOAT_EQ(engine->GetMeshRender().GetFrameRate(), 12.5f);
}

TEST_F(Engine3dTest, PoolLimitsOfTheIniReachTheMemoryManager) {
    content.Write("engine3d.ini", "max_point_trail 10\n");
    auto engine = Make(nullptr);
    EXPECT_EQ(engine->GetOptions().limits.max_point_trail, 10);
    // With a limit of 10, ten allocations succeed and the eleventh returns null, which shows that
    // the pool neither grows nor keeps a built-in size.
    for (int i = 0; i < 10; ++i) {
        EXPECT_NE(engine->GetMemory().pools->AllocPointTrail(), nullptr) << i;
    }
    EXPECT_EQ(engine->GetMemory().pools->AllocPointTrail(), nullptr);
}

TEST_F(Engine3dTest, EndSceneThroughTheThunkAliasIsTheSame) {
    auto engine = Make(nullptr);
    // EndScene closes the scene it ends, so a new one is begun before the second route is tried.
    // Both routes then start from the same state.
    engine->GetRenderCore().BeginScene();
    const bool direct = engine->EndScene();
    engine->GetRenderCore().BeginScene();
    const bool alias = aliases::EndScene(*engine->GetThunk());
    EXPECT_EQ(direct, alias);
    EXPECT_TRUE(alias);
}

// Begin and End must pair up. Begin opens the second list and pushes one override carrying the
// given factor; End closes the list, pops the override so the depth is 0 again, and moves the
// frame id on by one.
TEST_F(Engine3dTest, TheTranslucentPassOpensTheSecondListUnderAnOverride) {
    auto engine = Make(nullptr);
    MyThunk& thunk = *engine->GetThunk();
    MeshRender& meshes = engine->GetMeshRender();
    RenderCore& core = engine->GetRenderCore();
    const int32_t frame = meshes.GetFrameId();
    thunk.BeginTranslucentPass(0x80FFFFFF);
    EXPECT_TRUE(meshes.IsSecondListEnabled());
    EXPECT_EQ(core.GetStackDepth(), 1);
    EXPECT_EQ(core.GetStackTop().textureFactor, 0x80FFFFFFu);
    thunk.EndTranslucentPass();
    EXPECT_FALSE(meshes.IsSecondListEnabled());
    EXPECT_EQ(core.GetStackDepth(), 0);
    EXPECT_EQ(meshes.GetFrameId(), frame + 1);

    thunk.SetRenderMode(8);
    EXPECT_EQ(thunk.GetRenderMode(), 8);
    // Mode 9 is refused without an error, and the mode set before it stays in force.
    thunk.SetRenderMode(9);
    EXPECT_EQ(thunk.GetRenderMode(), 8);
    engine->SetFrameRate(30);
    EXPECT_FLOAT_EQ(meshes.GetFrameRate(), 30.0f);
}

TEST_F(Engine3dTest, MonitorRunsInTheFrameAndTakesTheBarKey) {
    auto engine = Make(nullptr);
    // The result is ignored, since RunFrame answers false without an application. The monitor is
    // still expected to have its threshold of 60 afterwards.
    engine->RunFrame();
    EXPECT_FLOAT_EQ(engine->GetPerformanceMonitor().GetThreshold(), 60.0f);
    // The key enters through the render core and has to be passed on to the monitor, which
    // switches logging on and creates its file in the writable folder.
    engine->GetRenderCore().HandleKey('|');
    EXPECT_NE(engine->GetPerformanceMonitor().GetState() & PerformanceMonitorLink::kLoggingOn, 0u);
    EXPECT_TRUE(std::ifstream(writable.Join("kn_performance_data.txt")).good());
}

TEST_F(Engine3dTest, TheWorldIsBuiltWithTheSizingValues) {
    auto engine = Make(nullptr);
    RayTraceFactory& traces = engine->GetRayTraceFactory();
    EXPECT_EQ(RayTraceFactory::Instance(), &traces);
    EXPECT_EQ(traces.GetFreeCount(3), 64);
    EXPECT_EQ(traces.GetFreeCount(2), 256);
    EXPECT_EQ(traces.GetFreeCount(1), 256);
    EXPECT_EQ(Universe::Instance(), &engine->GetUniverse());
    // The zone is null until a world supplies one, so users of the physics object must allow for
    // that.
    EXPECT_EQ(engine->GetFastPhysics().GetCollisionZone(), nullptr);
    engine->GetUniverse().SetWorld("ugd01", nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(engine->GetOptions().IsFlagSet(e3dflag::kUnderground | e3dflag::kMapReceived));
    // Both static instances must be cleared along with the engine that owns the objects.
    engine.reset();
    EXPECT_EQ(RayTraceFactory::Instance(), nullptr);
    EXPECT_EQ(Universe::Instance(), nullptr);
}

TEST_F(Engine3dTest, AngleTables) {
    auto engine = Make(nullptr);
    EXPECT_FLOAT_EQ(engine->AngleRadians(1), Engine3d::kRadiansPerUnit);
    // At 4096 units the angle is a quarter turn, which makes a full turn 16384 units. The cosine
    // is compared with an absolute tolerance because rounding leaves a tiny residue, and
    // EXPECT_FLOAT_EQ allows just a few units in the last place, far too tight next to zero.
    EXPECT_NEAR(engine->AngleCos(4096), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(engine->AngleSin(4096), 1.0f);
}

TEST(E3DMeshCallbackTest, PlainCallbackCountsTriangles) {
    E3D_MeshCallback callback;
    EXPECT_EQ(callback.walkLimit, 2048);
    const Vector3d a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    for (int i = 0; i < 3; ++i) {
        callback.OnTriangle(nullptr, a, b, c);
    }
    // The sphere is not counted: three triangles and one sphere leave calls at 3.
    callback.OnSphere(a, 1.0f, 0, 0);
    EXPECT_EQ(callback.calls, 3);
}

TEST(AssetFileServicesTest, ForwardsToTheAssetDatabase) {
    AssetTestFolder content;
    content.Write("Models/thing.txt", "abc");
    DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
    DataBaseManager::GetInstance().AddPath("Models");
    AssetFileServices files;
    const auto bytes = files.LoadFile(InternName("thing.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    // The look-up ignores case. For a missing name, LoadFile gives an empty buffer and
    // ResolveFileName returns the name it was given, so neither reports an error of its own.
    EXPECT_TRUE(files.FileExists(InternName("THING.TXT")));
    EXPECT_FALSE(files.FileExists(InternName("other.txt")));
    EXPECT_TRUE(files.LoadFile(InternName("other.txt")).empty());
    EXPECT_EQ(files.ResolveFileName(InternName("other.txt")), "other.txt");
    StringRef pack;
    uint32_t size = 0;
    // The file lies loose in the folder, not inside a pack, so there is no pack name or size to
    // report.
    EXPECT_FALSE(files.LocatePackedFile(InternName("thing.txt"), pack, size));
    DataBaseManager::DestroyInstance();
}

// RaiseError ends the process, so EXPECT_EXIT runs it in a child and matches the child's error
// output. Two runs check the message and the source position separately. The DeathTest suffix
// makes the test library run this suite before the others.
TEST(AssetFileServicesDeathTest, RaiseErrorEndsWithCodeOne) {
    AssetFileServices files;
    EXPECT_EXIT(files.RaiseError("x", "f.cpp", 7), ::testing::ExitedWithCode(1), "FATAL ERROR: x");
    EXPECT_EXIT(files.RaiseError("x", "f.cpp", 7), ::testing::ExitedWithCode(1),
                "FILE: f.cpp Line 7");
}

}  // namespace
}  // namespace engine3d

namespace engine3d {
namespace {

TEST(Engine3dLogTest, TextIsCutAt8191Characters) {
    TempFolder folder;
    // Engine3dLog is a free function that is not given this object; opening the log is what
    // connects the two.
    EngineLogFile log;
    ASSERT_TRUE(log.Open(folder.Join("engine3d.txt")));
    const std::string big(9000, 'a');
    EXPECT_EQ(Engine3dLog("%s", big.c_str()), 8191);
    // The return value counts the characters of the formatted text including the newline: "x 5"
    // and the line end make 4.
    EXPECT_EQ(Engine3dLog("x %d\n", 5), 4);
    // Closing first makes sure the buffered text is on disk before it is read back.
    log.Close();
    std::ifstream in(folder.Join("engine3d.txt"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.size(), 8191u + 3u);  // the cut text runs into the next line
    EXPECT_EQ(line.substr(8191), "x 5");
}

}  // namespace
}  // namespace engine3d
