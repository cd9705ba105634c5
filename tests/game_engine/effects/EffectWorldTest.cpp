#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../EngineScriptFixture.h"
#include "RecordingAudio.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3d.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/EffectSeams.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/resources/DynamicLightFactory.h"
#include "game_engine/world/FastPhysics.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

constexpr int32_t kLevel[3] = {0, 0, 0};

// Counts the decals placed and keeps the last hit and position.
class DecalRecordingFactory : public EffectFactory {
public:
    using EffectFactory::EffectFactory;
    // Does not call the base class, so no decal is built. The package pointer goes unused because
    // OneDecalPackage hands out an address that is not a real package.
    void CreateDecal(DecalPackage*, const RayTraceRequest& hit, const Vector3d& position,
                     const int32_t (&)[3]) override {
        ++decals;
        lastHit = hit;
        lastPosition = position;
    }
    int decals = 0;
    RayTraceRequest lastHit;
    Vector3d lastPosition;
};

class OneDecalPackage : public DecalPackageLocator {
public:
    DecalPackage* LocateDecalPackage(StringRef) override {
        // Every name finds a package. The address only has to be non-null and must not be read
        // through, as it points at an int.
        return reinterpret_cast<DecalPackage*>(&marker);
    }
    int marker = 0;
};

// Effects over a world of one floor at height 5, with the world's tracer
// and the effect factory's own physics group.
class EffectWorldTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    EffectWorldTest() {
        // The quad spans -20 to 20 in x and y. Tests place effects inside it to hit the floor and
        // outside it, such as at x = 60, to miss.
        floor.AddQuad({-20, -20, 5}, {20, -20, 5}, {20, 20, 5}, {-20, 20, 5});
        universe.SetWorld("map01", nullptr, &floor, nullptr, nullptr);
        rayTraces.SetWorld(&universe);
        EffectFactoryLinks links;
        links.universe = &universe;
        links.rayTraces = &rayTraces;
        links.compile.decals = &packages;
        factory = std::make_unique<DecalRecordingFactory>(links);
    }
    // Wraps the lines in ef_begin and ef_end, hands the script over and creates the effect at
    // once, unattached and without a hit record. Using a name again, as the decal test does with
    // "scorch", submits its script again.
    Effect* Make(const std::string& name, const std::string& lines, const Vector3d& at) {
        Script("ef_begin " + name + "\n" + lines + "\nef_end");
        return factory->CreateEffect(factory->FindEffector(InternName(name.c_str())), at, kLevel,
                                     nullptr, 0, nullptr, false, 0);
    }

    // The factory is declared last and so destroyed first, while the world, tracer and packages
    // its links point to still exist.
    TriangleSet floor;
    Universe universe{{}};
    RayTraceFactory rayTraces{16, 16, 16, 4, 4, 4};
    OneDecalPackage packages;
    std::unique_ptr<DecalRecordingFactory> factory;
};

TEST_F(EffectWorldTest, ACollidingEffectFallsOntoTheFloorAndDiesAtRest) {
    Effect* shell =
        Make("shell", "ef_lifespan 30\nef_collision\nef_bounce_death\nef_layer", Vector3d(1, 2, 6));
    ASSERT_NE(shell, nullptr);
    FastPhysicsObject* body = shell->physicsBody;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(shell->physicsGroup, factory->GetPhysicsGroup());
    // The script sets no radius, so this is the default one.
    EXPECT_FLOAT_EQ(body->GetRadius(), 0.05f);

    factory->Update(Vector3d(), 0.05f);
    // The first layer placed the body where the effect starts.
    EXPECT_NEAR(body->GetPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->GetPosition().y, 2.0f, 1e-4f);
    EXPECT_LE(body->GetPosition().z, 6.0f);
    float lowest = body->GetPosition().z;
    int frames = 0;
    // At most 400 frames of 0.05 s make 20 s, well short of the 30 s lifespan. If the body leaves
    // the group inside the loop, it is the bounce death that ended the effect and not its age.
    for (; frames < 400 && factory->GetPhysicsMemberCount() == 1; ++frames) {
        // The body can be gone while the effect pointer is still readable, so the last lowest
        // height is kept in that case.
        lowest = std::min(
            lowest, shell->physicsBody != nullptr ? shell->physicsBody->GetPosition().z : lowest);
        factory->Update(Vector3d(), 0.05f);
    }
    EXPECT_LT(frames, 400) << "the shell never came to rest";
    EXPECT_GT(lowest, 5.0f);  // it lay on the floor, never under it
    // The position is the centre of the body: resting on the floor it lies about one radius up, at
    // 5 + 0.05 = 5.05.
    EXPECT_LT(lowest, 5.2f);
    EXPECT_EQ(factory->GetPhysicsMemberCount(), 0);
    // The member count drops first. The group's body count is checked only after one more update.
    factory->Update(Vector3d(), 0.05f);
    EXPECT_EQ(factory->GetPhysicsGroup()->GetBodyCount(), 0);
}

TEST_F(EffectWorldTest, AForceVectorLaunchesTheBodyAndGravityPullsItBack) {
    Effect* spark = Make("spark",
                         "ef_lifespan 30\nef_collision\nef_force 4\nef_forcevector 0 0 1\n"
                         "ef_gravity 0 0 -20\nef_layer",
                         Vector3d(0, 0, 8));
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(spark->physicsBody, nullptr);
    // A frame of zero length runs the script's layer without moving anything, so the launch
    // velocity can be compared exactly: force 4 along (0, 0, 1) gives 4 in z.
    factory->Update(Vector3d(), 0.0f);
    EXPECT_FLOAT_EQ(spark->physicsBody->GetVelocity().z, 4.0f);
    EXPECT_FLOAT_EQ(spark->physicsBody->GetAcceleration().z, -20.0f);
    factory->Update(Vector3d(), 0.1f);
    // With speed 4 and gravity -20 the body peaks after 0.2 s. At 0.1 s it is near 8 + 0.4 - 0.1 =
    // 8.3.
    EXPECT_GT(spark->physicsBody->GetPosition().z, 8.0f);
    for (int i = 0; i < 5; ++i) {
        factory->Update(Vector3d(), 0.1f);
    }
    // At 0.6 s the body is near 8 + 2.4 - 3.6 = 6.8: below its start, yet still above the floor at
    // 5, so no bounce disturbs the result.
    EXPECT_LT(spark->physicsBody->GetPosition().z, 8.0f);
}

// An unattached effect's offset moves its body with it, also when the offset
// comes after the layer that placed the body.
TEST_F(EffectWorldTest, TheOffsetOfAnUnattachedEffectMovesItsBody) {
    Effect* chip = Make("chip", "ef_lifespan 30\nef_collision\nef_layer\nef_offset_pos 3 0 0",
                        Vector3d(1, 2, 8));
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(chip->physicsBody, nullptr);
    factory->Update(Vector3d(), 0.0f);
    // Start x 1 plus offset 3 gives 4, for the effect and its body alike. Zero-length frames keep
    // gravity out of it, so z stays 8.
    EXPECT_FLOAT_EQ(chip->position.x, 4.0f);
    EXPECT_FLOAT_EQ(chip->physicsBody->GetPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(chip->physicsBody->GetPosition().z, 8.0f);
    // The next frame takes the body's place: the offset holds.
    factory->Update(Vector3d(), 0.0f);
    EXPECT_FLOAT_EQ(chip->worldPosition.x, 4.0f);
}

TEST_F(EffectWorldTest, TheDecalRayHitsTheFloorUnderTheEffect) {
    RayTraceRequest hit;
    // The ray runs from z = 7 down to z = 3 and crosses the floor at z = 5.
    ASSERT_TRUE(factory->TraceDecalRay(Vector3d(3, 4, 7), Vector3d(3, 4, 3), hit));
    EXPECT_NEAR(hit.hitPoint.z, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.hitPoint.x, 3.0f, 1e-4f);
    // The normal may point up or down, so only its size along z is checked.
    EXPECT_NEAR(std::fabs(hit.planeNormal.z), 1.0f, 1e-5f);
    // The hit point satisfies the plane equation, normal . point + planeD = 0. For an upward
    // normal planeD is about -5.
    EXPECT_NEAR(hit.planeNormal.Dot(hit.hitPoint) + hit.planeD, 0.0f, 1e-4f);
    EXPECT_GE(hit.hitCount, 1);
    EXPECT_FALSE(factory->TraceDecalRay(Vector3d(50, 50, 7), Vector3d(50, 50, 3), hit));

    // Created without a hit record, a scorch traces down through its
    // position and places its decal where the ray met the floor.
    Effect* scorch = Make("scorch", "ef_decal scorch\nef_layer", Vector3d(0, 0, 5.5f));
    ASSERT_NE(scorch, nullptr);
    // No Update has run yet: the decal is placed while the effect is being created.
    ASSERT_EQ(factory->decals, 1);
    EXPECT_NEAR(factory->lastHit.hitPoint.z, 5.0f, 1e-4f);
    // The factory receives the effect's own position, 5.5, next to the hit at 5.0. The two must
    // not be mixed up.
    EXPECT_FLOAT_EQ(factory->lastPosition.z, 5.5f);
    // Over nothing, no decal.
    Make("scorch", "ef_decal scorch\nef_layer", Vector3d(60, 0, 5.5f));
    EXPECT_EQ(factory->decals, 1);
}

class QuietApp : public E3D_RenderApp {
public:
    bool Startup(int) override { return true; }
    void Shutdown() override {}
    bool Frame() override { return true; }
    void OnDeviceRestored() override {}
};

// The engine's own effect factory: its lights go to the dynamic-light
// factory and its wave packages to the audio services.
class EngineEffectsTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    // Tests record their scripts before calling this, because the files are served and the engine
    // initialized here. The render app and audio services are set before Initialize.
    void Start() {
        Serve();
        engine = std::make_unique<Engine3d>(files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8},
                                            nullptr, EngineFolders{writable.Path(), folder.Path()});
        engine->SetRenderApp(&app);
        engine->SetAudioServices(&audio);
        ASSERT_TRUE(engine->Initialize());
    }
    void TearDown() override {
        // The engine is null when a test ends before Start has built it.
        if (engine != nullptr) {
            engine->Shutdown();
        }
    }
    Effect* Create(const char* name, const Vector3d& at) {
        EffectFactory& effects = *engine->GetEffectFactory();
        return effects.CreateEffect(effects.FindEffector(InternName(name)), at, kLevel, nullptr, 0,
                                    nullptr, false, 0);
    }

    // The engine comes last so that it is destroyed before the files, app and audio it was given.
    TempFolder writable;
    AssetFileServices files;
    QuietApp app;
    test::RecordingAudio audio;
    std::unique_ptr<Engine3d> engine;
};

TEST_F(EngineEffectsTest, LightsStartAndFollowTheirEffectUntilItEnds) {
    Record("light3d", "flash", "lc_begin flash\nlc_type point\nlc_range 10\nlc_end\n");
    Record("effects", "glow",
           "ef_begin glow\nef_lifespan 1\nef_light flash 0.5\nef_attached_light flash\n"
           "ef_layer\nef_end\n");
    Start();
    DynamicLightFactory& lights = engine->GetDynamicLightFactory();
    Effect* glow = Create("glow", Vector3d(1, 2, 3));
    ASSERT_NE(glow, nullptr);
    engine->GetEffectFactory()->Update(Vector3d(), 0.1f);
    // Only the ef_light with its 0.5 duration counts as a timed light. The attached one is reached
    // through the effect itself.
    EXPECT_EQ(lights.GetActiveTimedCount(), 1);
    ASSERT_TRUE(glow->HasState(EffectState::HasDynamicLight));
    // Kept in a local so the light can still be examined after the effect has let go of it.
    auto* follower = static_cast<DynamicLight*>(glow->dynamicLight);
    ASSERT_NE(follower, nullptr);
    // Moved (the layer drawing keeps the world position), the light follows.
    glow->worldPosition = Vector3d(4, 5, 6);
    engine->GetEffectFactory()->Update(Vector3d(), 0.1f);
    EXPECT_FLOAT_EQ(follower->frame.GetTranslation().x, 4.0f);
    EXPECT_FLOAT_EQ(follower->frame.GetTranslation().z, 6.0f);
    // Ten more frames bring the total to 1.2 s, past the lifespan of 1.
    for (int i = 0; i < 10; ++i) {
        engine->GetEffectFactory()->Update(Vector3d(), 0.1f);
    }
    // The effect ended and gave its light back to the pool.
    EXPECT_FALSE(glow->HasState(EffectState::HasDynamicLight));
    EXPECT_EQ(follower->self, nullptr);
}

// Switching the effects render layer off holds every running effect where it
// is: it neither ages nor ends until the layer is on again.
TEST_F(EngineEffectsTest, TheEffectsLayerSwitchedOffHoldsTheEffectsStill) {
    Record("effects", "puff", "ef_begin puff\nef_lifespan 0.25\nef_layer\nef_end\n");
    Start();
    Effect* puff = Create("puff", Vector3d(1, 2, 3));
    ASSERT_NE(puff, nullptr);
    EffectFactory& effects = *engine->GetEffectFactory();
    engine->DisableRenderLayer(renderlayer::kEffects);
    // Five frames of 0.1 s are twice the lifespan of 0.25, so an effect that still aged would be
    // gone by now.
    for (int i = 0; i < 5; ++i) {
        effects.Update(Vector3d(), 0.1f);
    }
    EXPECT_EQ(puff->age, 0.0f);
    // The script names no tier, and the effect is counted in the medium list.
    EXPECT_EQ(effects.GetTierList(Effector::EffectsMedium).GetUsedCount(), 1u);
    engine->EnableRenderLayer(renderlayer::kEffects);
    effects.Update(Vector3d(), 0.1f);
    EXPECT_FLOAT_EQ(puff->age, 0.1f);
    // Together with the frame above this makes 0.5 s of running time, enough to end the effect.
    for (int i = 0; i < 4; ++i) {
        effects.Update(Vector3d(), 0.1f);
    }
    EXPECT_EQ(effects.GetTierList(Effector::EffectsMedium).GetUsedCount(), 0u);
}

TEST_F(EngineEffectsTest, AWavePackagePlaysOneOfItsFilesAtTheEffect) {
    Record("waves", "boom", "wav_begin boom\nwav_file boom_a.wav\nwav_end\n");
    Record("effects", "bang",
           "ef_begin bang\nef_lifespan 1\nef_audio_distance 100\nef_wave_package boom\n"
           "ef_layer\nef_end\n");
    Start();
    ASSERT_NE(Create("bang", Vector3d(1, 0, 0)), nullptr);
    engine->GetEffectFactory()->Update(Vector3d(), 0.1f);
    // With a single file in the package the pick is certain. Comparing the whole list also shows
    // that it played once, through the 3D call, and that nothing else was heard.
    EXPECT_EQ(audio.played, (std::vector<std::string>{"3d boom_a.wav"}));
}

}  // namespace
}  // namespace engine3d
