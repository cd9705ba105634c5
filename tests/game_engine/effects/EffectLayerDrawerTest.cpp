/*
 * Checks what EffectLayerDrawer queues for an effect layer: sprites, ribbons, beams, trails or
 * meshes, chosen by the layer's flags. The fixture owns one Effect and the values a layer record
 * points at, so a test can set flags, draw and read the deferred queues, resetting the queue
 * cursors between cases. The wall answers the drawer's rays, and a callback counts the reported
 * hits. The last two tests drive the drawer through an EffectFactory, from script text to an
 * updated effect, and check when queued work is drawn.
 */
#include "game_engine/effects/EffectLayerDrawer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../MaterialTestSupport.h"
#include "EffectTestClock.h"
#include "game_engine/effects/E3D_EffectRaytraceCallback.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectEngineHooks.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/PointTrail.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/SpriteBatches.h"
#include "game_engine/world/RayTraceFactory.h"

namespace engine3d {
namespace {

using L = EffectLayerRecord;
using Q = DeferredRenderQueues;

// A wall across the z axis: every ray crossing the plane hits it.
class Wall : public RayTraceWorld {
public:
    float z = 6.0f;
    void RayTrace(RayTraceTask& task, uint32_t) override {
        const Vector3d a = task.start, b = task.end;
        // The product is negative only when the ends lie on opposite sides of the plane; an end on
        // the plane itself is no hit. A ray from z 2 to z 12 meets z 6 at the factor 4 / 10, and
        // its squared distance is 16.
        if ((a.z - z) * (b.z - z) < 0) {
            const Vector3d hit = a + (b - a) * ((z - a.z) / (b.z - a.z));
            task.RecordHit(hit, (hit - a).Dot(hit - a));
        }
    }
};

class CountingWeapon : public E3D_EffectRaytraceCallback {
public:
    int hits = 0;
    Vector3d last;
    bool OnEffectRaytraceHit(RayTraceTask& hit) override {
        ++hits;
        last = hit.hitPoint;
        return true;
    }
};

class EffectLayerDrawerTest : public test::MaterialFixture, public ::testing::Test {
protected:
    // The drawer is declared after clock, meshes and rays because Links hands it their addresses.
    // core comes from the base class and is already used before Make runs.
    EffectLayerDrawerTest() : meshes(core.get()), rays(4, 4, 4, 1, 1, 1), drawer(Links()) {
        Make();
        rays.SetWorld(&wall);
        effect.worldPosition = effect.position = {0, 0, 10};
        effect.previousPosition = effect.position;
    }
    ~EffectLayerDrawerTest() override {
        for (auto& slot : effect.layers) {
            // Trails that a test put into the effect are freed here, and the slot is cleared so
            // that the Effect's own destruction finds no stale pointer.
            DeletePointTrail(slot.trail);
            slot.trail = nullptr;
        }
        // The base would release this after the members of this class are gone; doing it here
        // keeps them alive until then.
        materials.reset();
    }
    EffectDrawLinks Links() {
        EffectDrawLinks links;
        links.core = core.get();
        links.meshes = &meshes;
        links.rays = &rays;
        links.clock = &clock;
        return links;
    }
    Q& queues() { return core->GetDeferredQueues(); }
    Material* Mat(const char* name) { return materials->LocateMaterial(InternName(name)); }
    // A material layer with the given flags over values of this fixture.
    EffectLayerRecord Layer(uint32_t flags) {
        EffectLayerRecord layer;
        layer.flags = L::LayerMaterial | flags;
        layer.material = Mat("spark");
        // The record points at the fixture's members, so a value may still change up to the draw.
        // All the pointers are set, and the flags choose which ones count.
        layer.size = &size;
        layer.width = &width;
        layer.angle = &angle;
        layer.pointPair = pair1;
        layer.pointPair2 = pair2;
        layer.orientation = orientation;
        layer.frameTime = 0.1f;
        return layer;
    }
    void Draw(EffectLayerRecord layer) { drawer.DrawLayer(effect, layer); }

    test::TestEffectClock clock;
    MeshRender meshes;
    Wall wall;
    RayTraceFactory rays;
    EffectLayerDrawer drawer;
    Effect effect;
    float size = 2, width = 1, angle = 100.6f;
    float pair1[3] = {0, 0, 0}, pair2[3] = {0, 0, 10};
    float orientation[3] = {0, 0, 0};
};

TEST_F(EffectLayerDrawerTest, ColourOverridesAndTheEffectAlphaReachTheQueuedColour) {
    // Channels are multiplied and divided by 128, dropping the fraction, so 0x80 changes nothing
    // and 0xFF nearly doubles: 0x40 * 255 / 128 = 0x7F.
    EXPECT_EQ(EffectLayerDrawer::ModulateColour(0x80402010u, 0x80808080u), 0x80402010u);
    EXPECT_EQ(EffectLayerDrawer::ModulateColour(0x80402010u, 0xFFFFFFFFu), 0xFF7F3F1Fu);
    struct Case {
        uint32_t state, mode, override;
        int32_t alpha;
        uint32_t expected;
    };
    for (const Case c : {Case{EffectState::ModulateColor, 0, 0x80808080u, 255, 0x80402010u},
                         Case{EffectState::ModulateColor, 0, 0xFFFFFFFFu, 255, 0xFF7F3F1Fu},
                         Case{EffectState::RawColor, 0, 0x11223344u, 255, 0x11223344u},
                         Case{0, EffectMode::GlobalAlpha, 0, 128, 0x40402010u},
                         Case{0, 0, 0, 128, 0x80402010u}}) {  // the alpha applies only when fading
        // GlobalAlpha scales the layer's own alpha, 0x80 by 128 to 0x40, and leaves the other
        // channels alone; RawColor replaces the colour outright.
        effect.stateFlags = c.state;
        effect.modeFlags = c.mode;
        effect.colourOverride = c.override;
        effect.alpha = c.alpha;
        EffectLayerRecord layer = Layer(L::LayerSize);
        layer.colour = 0x80402010u;
        Draw(layer);
        ASSERT_EQ(queues().GetCount(Q::kSprites), 1);
        EXPECT_EQ(queues().GetSprite(0).colour, c.expected) << std::hex << c.expected;
        queues().ResetCursors();
    }
}

TEST_F(EffectLayerDrawerTest, SizeAndWidthMakeASpriteAWorldRibbonOrAStreak) {
    Draw(Layer(L::LayerSize | L::LayerWidth | L::LayerAngle | L::LayerCentered));
    ASSERT_EQ(queues().GetCount(Q::kSprites), 1);
    const SpriteQueueEntry& sprite = queues().GetSprite(0);
    EXPECT_EQ(sprite.size, 1.0f);  // the width
    EXPECT_EQ(sprite.heightFactor, 2.0f);
    EXPECT_EQ(sprite.angle, 101);
    EXPECT_TRUE(sprite.centred);
    EXPECT_EQ(sprite.position, Vector3d(0, 0, 10));

    Draw(Layer(L::LayerSize | L::LayerAlignWorld));
    ASSERT_EQ(queues().GetCount(Q::kLateRibbons), 1);
    // The ribbon is centred on the position: it starts at half the size, 1, on the negative x
    // side, in coordinates relative to offset.
    EXPECT_EQ(queues().GetLateRibbon(0).p0, Vector3d(-1, 0, 0));
    EXPECT_EQ(queues().GetLateRibbon(0).width, 2.0f);  // only a size: both the size
    EXPECT_EQ(queues().GetLateRibbon(0).offset, Vector3d(0, 0, 10));

    EffectLayerRecord streak = Layer(L::LayerSize | L::LayerWidth | L::LayerDirection);
    // The direction is brought to unit length, so the 5 has no effect and the streak runs back by
    // the size: 10 - 2 = 8.
    streak.direction = {0, 0, 5};
    Draw(streak);
    // A zero vector can't be brought to unit length; (1, 1, 1) is used unscaled, which takes 2 off
    // each coordinate.
    streak.direction = {};
    Draw(streak);
    ASSERT_EQ(queues().GetCount(Q::kTwoPointBeams), 2);
    EXPECT_EQ(queues().GetTwoPointBeam(0).p1, Vector3d(0, 0, 8));  // back along by the size
    EXPECT_EQ(queues().GetTwoPointBeam(0).width, 1.0f);
    EXPECT_EQ(queues().GetTwoPointBeam(1).p1, Vector3d(-2, -2, 8));  // a zero direction: (1, 1, 1)
}

TEST_F(EffectLayerDrawerTest, FadingHeadOnDependsOnTheViewCosineOfTheAxis) {
    // With c the view cosine, the three cases fit k = 486 - 512 * |c|. A negative k draws nothing,
    // 486 leaves the alpha whole, and 230 scales it by k / 256: 255 * 230 / 256 = 229.
    struct Case {
        float turn;  // about y, radians: the layer's x axis gets z = -sin(turn)
        bool drawn;
        uint32_t alpha;
    };
    // |c| = 1 (k = -26), c = 0 (k = 486), |c| = 0.5 (k = 230).
    for (const Case c : {Case{-1.5707964f, false, 0}, Case{0.0f, true, 0xFF},
                         Case{0.5235988f, true, 0xFFu * 230 / 256}}) {
        orientation[1] = c.turn;
        Draw(Layer(L::LayerSize | L::LayerFadeHeadOn | L::LayerOrientation));
        ASSERT_EQ(queues().GetCount(Q::kSprites), c.drawn ? 1 : 0) << c.turn;
        if (c.drawn) {
            EXPECT_EQ(queues().GetSprite(0).colour >> 24, c.alpha) << c.turn;
        }
        queues().ResetCursors();
    }
}

TEST_F(EffectLayerDrawerTest, ABeamThatTracesRaysStopsAtTheWallAndReportsEachFrame) {
    CountingWeapon weapon;
    E3D_EffectRaytraceCallback* callback = &weapon;
    effect.SetRaytrace(true, 7, callback);
    // Moved in front of the wall: from z 2 the beam would reach z 12, and the wall at 6 cuts it.
    effect.worldPosition = effect.position = {0, 0, 2};
    for (int frame = 0; frame < 2; ++frame) {
        // Set again for each frame so that each draw traces anew; two frames have to report two
        // hits.
        effect.modeFlags |= EffectMode::PositionStale;
        Draw(Layer(L::LayerWidth | L::LayerPointPair | L::LayerPointPair2));
        queues().FlushLateQueue();
    }
    EXPECT_EQ(weapon.hits, 2);
    EXPECT_EQ(weapon.last, Vector3d(0, 0, 6));
    ASSERT_EQ(queues().GetCount(Q::kBeams), 2);
    const BeamQueueEntry& beam = queues().GetBeam(1);
    EXPECT_EQ(beam.p0, Vector3d(0, 0, 2));
    EXPECT_EQ(beam.p1, Vector3d(0, 0, 6));
    // The ends are already in world space after the trace, so the entry carries no matrix.
    EXPECT_FALSE(beam.hasMatrix);
    EXPECT_TRUE(effect.HasMode(EffectMode::SegmentHit | EffectMode::SegmentVisible));
    EXPECT_EQ(effect.segmentEnd, Vector3d(0, 0, 6));

    // Without ray collision the beam keeps its local ends around the position.
    effect.SetRaytrace(false, 0, nullptr);
    Draw(Layer(L::LayerWidth | L::LayerPointPair | L::LayerPointPair2 | L::LayerAlignWorld));
    ASSERT_EQ(queues().GetCount(Q::kLateRibbons), 1);
    EXPECT_EQ(queues().GetLateRibbon(0).p1, Vector3d(0, 0, 10));
    EXPECT_EQ(queues().GetLateRibbon(0).offset, Vector3d(0, 0, 2));
    EXPECT_EQ(weapon.hits, 2);
}

// The eye is at the origin looking along z. A segment with both ends outside is still kept when no
// one plane has both beyond it, such as -50 to 50 in x, because a wrong rejection would make a
// visible beam vanish.
TEST_F(EffectLayerDrawerTest, TheViewTestRejectsOnlySegmentsBeyondOnePlane) {
    struct Case {
        Vector3d a, b;
        bool inView;
    };
    for (const Case& c : {Case{{0, 0, 5}, {0, 0, 20}, true},
                          Case{{0, 0, -20}, {0, 0, -5}, false},     // behind the eye
                          Case{{-50, 0, 10}, {50, 0, 10}, true},    // across the view
                          Case{{-50, 0, 10}, {-40, 0, 20}, false},  // left of it
                          Case{{0, 0, 2000}, {0, 0, 3000}, false},  // beyond the far plane
                          Case{{0, 0, -5}, {0, 0, 2000}, true}}) {
        EXPECT_EQ(drawer.IsSegmentInView(c.a, c.b), c.inView) << c.a.x << " " << c.a.z;
    }
    effect.modeFlags = EffectMode::HasEndPoint | EffectMode::SegmentVisible;
    // The requested end replaces the end passed in. From z -10 to 50 the segment would cross the
    // view, but to -30 it stays behind the eye and is culled.
    effect.requestedEnd = {0, 0, -30};
    EXPECT_FALSE(drawer.SegmentCollideWorld(effect, {0, 0, -10}, {0, 0, 50}));
    EXPECT_TRUE(effect.HasMode(EffectMode::SegmentCulled));
    EXPECT_FALSE(effect.HasMode(EffectMode::SegmentVisible));
    EXPECT_TRUE(drawer.SegmentCollideWorld(effect, {0, 0, 10}, {0, 0, 50}));
    EXPECT_EQ(effect.segmentEnd, Vector3d(0, 0, -30));  // the requested end
    EXPECT_FALSE(effect.HasMode(EffectMode::SegmentCulled));
}

TEST_F(EffectLayerDrawerTest, TrailLayersFeedTheirTrailAndQueueIt) {
    PointTrail* trail = drawer.CreatePointTrail(8, 1.0f, 1.0f, 0);
    ASSERT_NE(trail, nullptr);
    // A trail in the slot turns the layer into a trail layer: the width feeds the trail and no
    // sprite is queued. The fixture's destructor frees it.
    effect.layers[0].trail = trail;
    EffectLayerRecord layer = Layer(L::LayerWidth);
    layer.colour = 0x80FFFFFFu;
    for (float z : {10.0f, 11.0f, 12.0f}) {
        effect.position = {0, 0, z};
        effect.modeFlags |= EffectMode::PositionStale;
        Draw(layer);
    }
    EXPECT_EQ(trail->count, 3);
    EXPECT_EQ(trail->widthScale, 1.0f);
    EXPECT_EQ(trail->colour, 0x80FFFFFFu);
    ASSERT_EQ(queues().GetCount(Q::kTrails), 3);
    EXPECT_EQ(queues().GetTrail(0).trail, trail);
    EXPECT_EQ(queues().GetCount(Q::kSprites), 0);

    // The trail commands set the drawing values; a stream record gives the
    // shape (kind, five floats, a byte, three floats, a byte; 35 bytes).
    drawer.SetPointTrailValue(trail, 86, -0.5f);
    drawer.SetPointTrailValue(trail, 87, 2.0f);
    drawer.SetPointTrailValue(trail, 88, 0.25f);
    EXPECT_EQ(trail->widthGrowth, -0.5f);
    EXPECT_EQ(trail->vFactor, 2.0f);
    EXPECT_EQ(trail->vAdvance, 0.25f);
    // Packed without padding: the kind at 0, floats from 1, a byte at 21, floats from 22 and a
    // byte at 34. The floats are unaligned, hence memcpy, and byte 35 just fills the ninth word.
    uint8_t bytes[36] = {1};
    const float first[5] = {2, 3, 1, 0.1f, 1}, second[3] = {1, 0.2f, 0.2f};
    std::memcpy(bytes + 1, first, sizeof first);
    bytes[21] = 3;
    std::memcpy(bytes + 22, second, sizeof second);
    bytes[34] = 2;
    uint32_t words[9];
    std::memcpy(words, bytes, sizeof words);
    drawer.SetPointTrailStream(trail, words);
    auto* flicker = dynamic_cast<GhostBusters*>(trail->algorithm.get());
    ASSERT_NE(flicker, nullptr);
    EXPECT_EQ(flicker->fadeIn, 2.0f);
    EXPECT_EQ(flicker->fadeOut, 3.0f);
    EXPECT_EQ(flicker->octavesA, 3);
    EXPECT_EQ(flicker->stepB, 0.2f);
    EXPECT_EQ(flicker->octavesB, 2);

    // A stream runs from the position to the requested end.
    effect.modeFlags |= EffectMode::HasEndPoint | EffectMode::PositionStale;
    effect.requestedEnd = {0, 0, 18};
    effect.position = {0, 0, 10};
    Draw(layer);
    // With an end point, one draw fills all 8 points along the line from z 10 to 18 instead of
    // adding a single point.
    EXPECT_EQ(trail->count, 8);
    EXPECT_EQ(trail->PointBack(0).z, 10.0f);
    EXPECT_TRUE(effect.HasMode(EffectMode::SegmentVisible));
}

TEST_F(EffectLayerDrawerTest, MeshLayersTakeARingTransformAndAnOverrideOnlyWhenTinted) {
    MeshSystem mesh(InternName("fx_mesh"));
    EffectLayerRecord layer;
    layer.flags = L::LayerMesh | L::LayerScale;
    layer.mesh = &mesh;
    float scale[3] = {2, 3, 4};
    layer.scale = scale;
    // Takes a slot from each ring to mark where it stands; the draws that follow use the slots
    // after it.
    Matrix* before = meshes.TakeTransform();
    CustomMaterial* o0 = meshes.TakeOverride();
    Draw(layer);  // white: no override
    CustomMaterial* o1 = meshes.TakeOverride();
    layer.colour = 0x80FF0000u;
    Draw(layer);
    CustomMaterial* o2 = meshes.TakeOverride();
    // The white draw took no override, so o0 and o1 are neighbours and their distance is one slot.
    // The tinted draw took one, hence two slots from o1 to o2, with the tint's between them.
    const auto step = reinterpret_cast<char*>(o1) - reinterpret_cast<char*>(o0);
    EXPECT_EQ(reinterpret_cast<char*>(o2) - reinterpret_cast<char*>(o1), 2 * step);
    auto* tint = reinterpret_cast<CustomMaterial*>(reinterpret_cast<char*>(o1) + step);
    EXPECT_EQ(tint->color->textureFactor, 0x80FF0000u);
    EXPECT_NE(tint->flags & rsflag::kTextureFactor, 0u);
    EXPECT_NE(tint->flags & rsflag::kAlphaBlend, 0u);
    const Matrix& drawn = before[1];
    EXPECT_EQ(drawn.GetTranslation(), Vector3d(0, 0, 10));
    EXPECT_EQ(drawn.m[0][0], 2.0f);
    EXPECT_EQ(drawn.m[1][1], 3.0f);
    EXPECT_EQ(drawn.m[2][2], 4.0f);
}

TEST_F(EffectLayerDrawerTest, ABeamOutsideTheViewEndsTheEffectsWalkForTheFrame) {
    EffectFactoryLinks links;
    links.materials = materials.get();
    EffectFactory factory(links);
    // The factory calls the drawer for its layers, and trails the drawer makes have to be freed by
    // the matching function.
    factory.SetFrameHooks(&drawer);
    factory.SetTrailFreer(DeletePointTrail);
    const int32_t still[3] = {0, 0, 0};
    // The effect sits at z 10 in both passes, so its sprite is in view. With -40 the beam runs
    // from z -30 to -25, behind the eye, and culling it must also stop the sprite layer after it;
    // with 0 it runs from 10 to 15 and both are queued.
    for (const char* z : {"-40", "0"}) {
        const std::string name = std::string("beam") + (z[0] == '-' ? "_behind" : "_ahead");
        parser.ExecuteText("ef_begin " + name + "\nef_lifespan 10\nef_raytrace\n" +
                           "ef_material beam\nef_point_pair 0 0 " + z + "\nef_point_pair2 0 0 " +
                           std::to_string(std::atoi(z) + 5) +
                           "\nef_point_width 1\nef_layer\nef_material spark\nef_size 1\n"
                           "ef_layer\nef_end\n");
        ASSERT_NE(factory.CreateEffect(factory.FindEffector(InternName(name.c_str())),
                                       Vector3d(0, 0, 10), still, nullptr, 0, nullptr, false, 0),
                  nullptr);
        queues().ResetCursors();
        factory.Update(Vector3d(), 0.1f);
        const bool ahead = z[0] != '-';
        EXPECT_EQ(queues().GetCount(Q::kBeams), ahead ? 1 : 0) << name;
        EXPECT_EQ(queues().GetCount(Q::kSprites), ahead ? 1 : 0) << name;
        factory.KillAllEffects();
    }
}

// The factory's frame update, an immediate run and the interpreter's flush
// each draw what the effects queued before they return, under the effects'
// own state; the immediate run also draws the mesh queues.
TEST_F(EffectLayerDrawerTest, EffectsDrawWhatTheyQueuedBeforeTheFactoryReturns) {
    // These live on the stack while the queues outlive the test body, so the pipelines are
    // unhooked at the end.
    SpritePipeline sprites(*core);
    ScreenPipeline screens(*core);
    queues().SetPipelines(&sprites, &screens);
    EffectFactoryLinks links;
    links.materials = materials.get();
    links.core = core.get();
    EffectFactory factory(links);
    factory.GetEngineHooks().SetDrawer(&drawer);
    factory.SetTrailFreer(DeletePointTrail);
    parser.ExecuteText(
        "ef_begin glow\nef_lifespan 10\nef_material spark\nef_size 4\n"
        "ef_layer\nef_end\n");
    const int32_t still[3] = {0, 0, 0};
    enum class Way { kUpdate, kImmediate, kHook };
    for (const Way way : {Way::kUpdate, Way::kImmediate, Way::kHook}) {
        SCOPED_TRACE(int(way));
        Effect* effect =
            factory.CreateEffect(factory.FindEffector(InternName("glow")), Vector3d(0, 0, 10),
                                 still, nullptr, 0, nullptr, false, 0);
        ASSERT_NE(effect, nullptr);
        queues().ResetCursors();
        // The state stack must be as deep afterwards as before. Mesh flushes are compared as a
        // difference because the counter runs on from pass to pass.
        const int depth = core->GetStackDepth();
        const int meshFlushes = meshList.flushes;
        recorder->ClearLog();
        switch (way) {
            case Way::kUpdate:
                factory.Update(Vector3d(), 0.1f);
                break;
            case Way::kImmediate:
                factory.ExecuteRenderImmediate(*effect, 0.1f);
                break;
            case Way::kHook:
                // Updating the effect itself leaves its sprite in the queue; it takes the flush to
                // draw it.
                ASSERT_TRUE(effect->Update(Vector3d(), 0.1f));
                ASSERT_EQ(queues().GetCount(Q::kSprites), 1);
                factory.GetEngineHooks().FlushDeferred();
                break;
        }
        EXPECT_EQ(queues().GetCount(Q::kSprites), 0);
        EXPECT_FALSE(recorder->CallsOf("DrawIndexedPrimitiveUP").empty());
        EXPECT_EQ(core->GetStackDepth(), depth);
        EXPECT_EQ(meshList.flushes - meshFlushes, way == Way::kImmediate ? 1 : 0);
        factory.KillAllEffects();
        // glow isn't in the database, so the reload keeps its definition and the next pass can
        // find it by name.
        factory.ReloadEffectors();
    }
    queues().SetPipelines(nullptr, nullptr);
}

}  // namespace
}  // namespace engine3d
