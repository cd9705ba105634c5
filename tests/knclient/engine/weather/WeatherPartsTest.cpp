/*
 * Checks the building blocks of the weather one at a time: key curves, sphere meshes, particle
 * sets, storms, clouds, lightning and the sky's time-of-day formulas. The curve, mesh and most
 * particle tests need no device and compare numbers directly. The others run over a recording
 * device, whose log of draw calls stands in for pixels. Storm tests drive a storm through
 * SetIntensityNow, StartTransition or StartFade plus Update, and read the result from the storm
 * and from the time-of-day modifier it writes to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "knclient/engine/PlanarMapper.h"
#include "knclient/engine/weather/CloudLayer.h"
#include "knclient/engine/weather/KeyCurve.h"
#include "knclient/engine/weather/ParticleSet.h"
#include "knclient/engine/weather/SkyLayerSet.h"
#include "knclient/engine/weather/SphereModeler.h"
#include "knclient/engine/weather/Storm.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/engine/weather/WeatherLightning.h"
#include "knclient/engine/weather/WeatherTestSupport.h"

namespace {

using namespace weathertest;

// --- Key curves -----------------------------------------------------------

TEST(KeyCurveTest, LinearKeysRampAndClamp) {
    KeyCurve curve;
    curve.Allocate(2);
    ASSERT_TRUE(curve.AddKey(0, 0.0f, true));
    ASSERT_TRUE(curve.AddKey(500, 1.0f, true));
    // Allocate fixes the number of keys; a curve does not grow, so the third key is refused and
    // the last value stays 1.0 for times past 500.
    EXPECT_FALSE(curve.AddKey(600, 2.0f, true)) << "no slot left";
    EXPECT_FLOAT_EQ(curve.Evaluate(250), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-10), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(900), 1.0f);
}

TEST(KeyCurveTest, KeysSharingATimeGiveTheLaterValue) {
    KeyCurve curve;
    curve.Allocate(2);
    ASSERT_TRUE(curve.AddKey(0, 0.25f, true));
    // Equal times are allowed and make a step, while a time before the previous key is refused, as
    // the second curve shows.
    ASSERT_TRUE(curve.AddKey(0, 0.75f, false));
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0.75f);
    KeyCurve earlier;
    earlier.Allocate(2);
    ASSERT_TRUE(earlier.AddKey(10, 0.0f, true));
    EXPECT_FALSE(earlier.AddKey(5, 1.0f, true)) << "a key earlier than the one before";
}

TEST(KeyCurveTest, TensionContinuityBiasPassesThroughItsKeys) {
    KeyCurve curve;
    curve.Allocate(3);
    ASSERT_TRUE(curve.AddKey(0, 0.0f, false));
    ASSERT_TRUE(curve.AddKey(100, 1.0f, false));
    ASSERT_TRUE(curve.AddKey(200, 0.0f, false));
    EXPECT_NEAR(curve.Evaluate(100), 1.0f, 1e-6);
    EXPECT_NEAR(curve.Evaluate(0), 0.0f, 1e-6);
    // Halfway between the keys 0 and 1 a straight line would give 0.5; the spline may bend away
    // from that, so only a lower bound is checked.
    EXPECT_GT(curve.Evaluate(50), 0.4f);
}

// --- Sphere modelers ------------------------------------------------------

TEST(SphereModelerTest, GeodesicCountsOfTheDomeAndTheFullSolid) {
    struct Case {
        bool hemisphere;
        int frequency;
        uint16_t triangles, vertices;
    };
    // With the flag off the counts are 20 x f x f triangles and 10 x f x f + 2 vertices: frequency
    // 5 gives 500 and 252, frequency 1 gives the plain icosahedron's 20 and 12. With the flag set,
    // frequency 5 gives 1000 and 526.
    for (const Case c :
         {Case{false, 5, 500, 252}, Case{true, 5, 1000, 526}, Case{false, 1, 20, 12}}) {
        GeoSphereModelerParams p;
        p.radius = 200.0f;
        p.frequency = c.frequency;
        p.hemisphere = c.hemisphere;
        ModelerMesh mesh;
        ASSERT_TRUE(CGeoSphereModeler().Build(p, mesh));
        EXPECT_EQ(mesh.triangleCount, c.triangles) << c.hemisphere << " " << c.frequency;
        EXPECT_EQ(mesh.vertexCount, c.vertices) << c.hemisphere << " " << c.frequency;
        EXPECT_EQ(mesh.indexCount, c.triangles * 3);
        // An index at or past vertexCount would make a draw read outside the vertex buffer.
        for (uint16_t index : mesh.indices) {
            EXPECT_LT(index, mesh.vertexCount);
        }
    }
}

TEST(SphereModelerTest, EveryGeodesicVertexLiesOnTheSphere) {
    for (int base : {GeoSphereModelerParams::kTetrahedron, GeoSphereModelerParams::kIcosahedron}) {
        for (bool hemisphere : {false, true}) {
            GeoSphereModelerParams p;
            p.radius = 3.0f;
            p.frequency = 7;
            p.baseSolid = base;
            p.hemisphere = hemisphere;
            ModelerMesh mesh;
            ASSERT_TRUE(CGeoSphereModeler().Build(p, mesh));
            for (const ModelerVertex& v : mesh.vertices) {
                // Subdividing a flat face puts new points inside the sphere, so they must be
                // pushed out to the radius; both base solids and both shapes are measured, with
                // room for float rounding.
                EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 3.0f, 1e-4)
                    << base << " " << hemisphere;
            }
        }
    }
}

TEST(SphereModelerTest, OctahedronAndOversizedCountsFailBeforeWriting) {
    GeoSphereModelerParams octahedron;
    // This base solid is refused by Build, unlike the tetrahedron and the icosahedron.
    octahedron.baseSolid = GeoSphereModelerParams::kOctahedron;
    ModelerMesh mesh;
    EXPECT_FALSE(CGeoSphereModeler().Build(octahedron, mesh));
    GeoSphereModelerParams dense;
    dense.frequency = 100;  // 200,000 triangles
    EXPECT_FALSE(CGeoSphereModeler().Build(dense, mesh));
    // The same mesh goes through the failing builds, so empty vertices show that the size is
    // checked before anything is written.
    EXPECT_TRUE(mesh.vertices.empty());
    SphereModelerParams full;
    // 2 x 200 x 99 triangles times 3 indices is 118,800, more than a 16-bit count can hold; the
    // capped dome of the next test needs 61,200 and is accepted.
    full.segments = 200;  // 118,800 indices
    EXPECT_FALSE(CSphereModeler().Build(full, mesh));
    EXPECT_TRUE(mesh.vertices.empty());
}

TEST(SphereModelerTest, SegmentsAreClampedAndCountsFollow) {
    SphereModelerParams p;
    // Far above the limit: the value is clamped to 200 and not refused, and the expected counts
    // follow from 200.
    p.segments = 1000;
    p.hemisphere = true;
    p.cap = true;
    ModelerMesh mesh;
    ASSERT_TRUE(CSphereModeler().Build(p, mesh));
    // 200 segments: 51 rings, 2 x 200 x 51 triangles.
    EXPECT_EQ(mesh.triangleCount, 20400);
    // 51 rings of 200 vertices plus 2 more: 10,202.
    EXPECT_EQ(mesh.vertexCount, 200 * 51 + 2);
    // The lower end is clamped as well: 0 is raised to 1, so no count or division works with zero
    // segments.
    p.segments = 0;
    p.hemisphere = false;
    EXPECT_TRUE(CSphereModeler().Build(p, mesh)) << "one segment builds";
}

TEST(SphereModelerTest, HazeBandGetsPlanarCoordinates) {
    CPlanarMapper mapper;
    mapper.Init(2, 2, 0, 0);
    SphereModelerParams p;
    p.radius = 200;
    p.segments = 64;
    p.hemisphere = true;
    p.band = true;
    // Five rings of the dome from ring 11 on; with 64 segments and two triangles to a quad that
    // makes 640 triangles.
    p.bandStart = 11;
    p.bandCount = 5;
    p.applyMapper = true;
    p.mapper = &mapper;
    ModelerMesh mesh;
    ASSERT_TRUE(CSphereModeler().Build(p, mesh));
    EXPECT_EQ(mesh.triangleCount, 2 * 64 * 5);
    float maxU = 0;
    for (uint16_t index : mesh.indices) {
        // Goes through the indices and not the vertex array, so only vertices that the band really
        // draws count towards the largest u. It must reach the mapper's tiling of 2.
        maxU = std::max(maxU, mesh.vertices[index].u);
    }
    EXPECT_NEAR(maxU, 2.0f, 1e-3);
}

// --- Particle sets --------------------------------------------------------

TEST(ParticleSetTest, DensityOutsideZeroToOneIsIgnored) {
    ParticleEmitter emitter;
    ASSERT_TRUE(emitter.Create(12000, ParticleEmitter::kRain, true, false));
    ParticleSet& set = *emitter.GetSet();
    // Half of 12,000 particles is 6,000. The calls with 1.5 and -0.1 below must leave that count
    // alone and not clamp it to full or to none.
    set.SetDensity(0.5f);
    EXPECT_EQ(set.GetActiveCount(), 6000);
    set.SetDensity(1.5f);
    EXPECT_EQ(set.GetActiveCount(), 6000);
    set.SetDensity(-0.1f);
    EXPECT_EQ(set.GetActiveCount(), 6000);
    set.SetDensity(0.0f);
    EXPECT_EQ(set.GetActiveCount(), 0);
    // Copied as a value, since Process works on the very array that PosZ points to.
    const float before = set.PosZ()[0];
    EXPECT_TRUE(set.Process(0.5f));
    EXPECT_EQ(set.PosZ()[0], before) << "density 0 processes nothing";
}

TEST(ParticleSetTest, OnlyRainSnowAndSandAreMade) {
    // Numbers that are no supported kind: Create returns false and leaves no set behind, so a
    // caller has to test the result before using GetSet.
    for (int kind : {2, 3, 5, -1}) {
        ParticleEmitter emitter;
        EXPECT_FALSE(emitter.Create(16, kind, true, false)) << kind;
        EXPECT_EQ(emitter.GetSet(), nullptr) << kind;
    }
    ParticleEmitter sand;
    // The third argument asks for the four-wide path, the fourth makes the set local to its
    // emitter.
    ASSERT_TRUE(sand.Create(16, ParticleEmitter::kSand, false, true));
    EXPECT_TRUE(sand.GetSet()->IsLocal());
}

TEST(ParticleSetTest, ScalarAndFourWidePathsHoldTheSameBits) {
    if (!ParticleEmitter::HasSSE()) {
        GTEST_SKIP() << "no SSE on this processor";
    }
    // 12,000 divides by four; 1,001 leaves one particle over, so the four-wide path must also get
    // the remainder right.
    for (int count : {12000, 1001}) {
        ParticleEmitter wide, scalar;
        ASSERT_TRUE(wide.Create(count, ParticleEmitter::kRain, true, false));
        ASSERT_TRUE(scalar.Create(count, ParticleEmitter::kRain, false, false));
        ASSERT_TRUE(wide.GetSet()->UsesSSE());
        ASSERT_FALSE(scalar.GetSet()->UsesSSE());
        const ParticleGround ground = [](float x, float, float& h) {
            h = x > 5.0f ? 4.0f : -10.0f;
            return true;
        };
        for (ParticleEmitter* e : {&wide, &scalar}) {
            e->SetPosition({100, 200, 3});
            e->GetSet()->SetGround(ground);
            // Both sets need the same seed, and the same position and ground before it, or their
            // random rolls would differ and the comparison would say nothing about the arithmetic.
            e->GetSet()->SetRandom(1234);
            e->GetSet()->SetParticleDefaults();
        }
        for (int step = 0; step < 100; ++step) {
            wide.Update(0.0333f);
            scalar.Update(0.0333f);
        }
        const ParticleSet& a = *wide.GetSet();
        const ParticleSet& b = *scalar.GetSet();
        // The comparison is on raw bytes, without tolerance: a different order of float operations
        // in one path, changing just the last bit, fails the test after 100 steps.
        const size_t bytes = size_t(count) * sizeof(float);
        EXPECT_EQ(std::memcmp(a.PosX(), b.PosX(), bytes), 0) << count;
        EXPECT_EQ(std::memcmp(a.PosY(), b.PosY(), bytes), 0) << count;
        EXPECT_EQ(std::memcmp(a.PosZ(), b.PosZ(), bytes), 0) << count;
        EXPECT_EQ(std::memcmp(a.VelZ(), b.VelZ(), bytes), 0) << count;
        EXPECT_EQ(std::memcmp(a.Life(), b.Life(), bytes), 0) << count;
        EXPECT_EQ(std::memcmp(a.Alive(), b.Alive(), size_t(count)), 0) << count;
    }
}

TEST(ParticleSetTest, ASpawnUnderTheGroundStaysDeadThatStep) {
    ParticleEmitter emitter;
    ASSERT_TRUE(emitter.Create(8, ParticleEmitter::kSnow, false, false));
    ParticleSet& set = *emitter.GetSet();
    bool high = true;
    // The lambda holds high by reference, so flipping the flag later moves the ground without
    // setting a new probe.
    set.SetGround([&](float, float, float& h) {
        h = high ? 1000.0f : -1000.0f;
        return true;
    });
    set.Process(0.01f);  // every life starts at 0: all are reset
    for (int i = 0; i < 8; ++i) {
        // Ground at 1000 lies above the spawn points, so the particle stays dead with life 0. That
        // zero life is what makes the next step try it again.
        EXPECT_EQ(set.Alive()[i], 0) << i;
        EXPECT_EQ(set.Life()[i], 0.0f) << i;
    }
    high = false;
    set.Process(0.01f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(set.Alive()[i], 1) << "rolled again on the next step " << i;
        EXPECT_GE(set.Life()[i], 5.0f);
    }
}

TEST(ParticleSetTest, IndicesAreBuiltOncePerQuad) {
    RecordedDevice d;
    ParticleEmitter emitter;
    ASSERT_TRUE(emitter.Create(16, ParticleEmitter::kRain, true, false));
    ASSERT_EQ(emitter.GetSet()->RestoreDeviceObjects(*d.device), 0);
    dev::IndexBuffer* indices = emitter.GetSet()->GetIndexBuffer();
    ASSERT_NE(indices, nullptr);
    uint8_t* bytes = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, &bytes, dev::lock::kReadOnly), dev::result::kOk);
    const auto* words = reinterpret_cast<const uint16_t*>(bytes);
    // The third quad: its indices start at 2 x 6 = 12 and its vertices at 2 x 4 = 8, so the
    // pattern 0, 2, 1, 2, 0, 3 becomes 8, 10, 9, 10, 8, 11.
    const uint16_t expected[6] = {8, 10, 9, 10, 8, 11};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(words[12 + i], expected[i]) << i;
    }
    (void)indices->Unlock();
}

TEST(ParticleSetTest, RainBehindTheCameraIsNotDrawn) {
    RecordedDevice d;
    ParticleEmitter emitter;
    ASSERT_TRUE(emitter.Create(400, ParticleEmitter::kRain, true, false));
    ParticleSet& set = *emitter.GetSet();
    // Particles start with no life, so one step is needed to spawn them before there is something
    // to draw.
    set.Process(0.01f);
    ASSERT_EQ(set.RestoreDeviceObjects(*d.device), 0);
    set.Draw(*d.device, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, false);
    const uint32_t ahead = set.GetDrawnQuads();
    // The same place turned half round: forward and right both change sign, up stays. The
    // particles do not move between the two draws, so a drop counted twice would push the sum past
    // 400.
    set.Draw(*d.device, {0, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, false);
    const uint32_t behind = set.GetDrawnQuads();
    EXPECT_GT(ahead, 100u);
    EXPECT_GT(behind, 100u);
    EXPECT_LE(ahead + behind, 400u) << "each drop is in front of one of the two cameras";
}

// --- Storms ---------------------------------------------------------------

class StormTest : public ::testing::Test {
protected:
    RecordedDevice d;
    engine3d::TimeOfDayModifier modifier;
    // Built from d and modifier, so it has to be declared after them: members are initialised in
    // order of declaration.
    WeatherServices services = ServicesOn(d.device.get(), &modifier);
};

TEST_F(StormTest, MissingTextureFailsInitialisation) {
    // The last argument names the texture that fails to load. The sand storm, with services that
    // have no such name, initialises.
    RainStorm storm(ServicesOn(d.device.get(), &modifier, "rain_64x64.dds"));
    EXPECT_FALSE(storm.Initialize());
    SandStorm sand(services);
    EXPECT_TRUE(sand.Initialize());
}

TEST_F(StormTest, TransitionTowardsOffEndsOff) {
    RainStorm storm(services);
    ASSERT_TRUE(storm.Initialize());
    storm.SetIntensityNow(0.8f);
    // From 0.8 down to 0.5 in one second. The first argument says the storm is going off, so it
    // ends in kOff even though the target intensity is not 0.
    storm.StartTransition(true, 1.0f, 0.5f);
    EXPECT_EQ(storm.GetState(), Storm::kFalling);
    // Eleven steps of 0.1 s, one more than the second needs, so that rounding in the sum cannot
    // leave the transition just short of its end.
    for (int i = 0; i < 11; ++i) {
        storm.Update(0.1f, true);
    }
    EXPECT_EQ(storm.GetState(), Storm::kOff);
    EXPECT_NEAR(storm.GetIntensity(), 0.5f, 1e-5);
}

TEST_F(StormTest, FadeFreezesTheTransition) {
    SnowStorm storm(services);
    ASSERT_TRUE(storm.Initialize());
    // A rise from 0 to 1 over 5 s: one second later the intensity is 0.2.
    storm.StartTransition(false, 5.0f, 1.0f);
    storm.Update(1.0f, true);
    const float frozen = storm.GetIntensity();
    EXPECT_NEAR(frozen, 0.2f, 1e-5);
    storm.StartFade(0.5f, 0.0f);
    for (int i = 0; i < 5; ++i) {
        storm.Update(0.1f, true);
        // Exact equality is meant: during the fade only the visibility moves, and the intensity is
        // not touched at all.
        EXPECT_EQ(storm.GetIntensity(), frozen);
    }
    EXPECT_NEAR(storm.GetVisibility(), 0.0f, 1e-5);
    storm.Update(0.1f, true);  // the fade ends
    storm.Update(0.1f, true);
    EXPECT_GT(storm.GetIntensity(), frozen) << "the transition goes on";
}

TEST_F(StormTest, FullRainWritesGreyLightAndCloseFog) {
    RainStorm storm(services);
    ASSERT_TRUE(storm.Initialize());
    storm.SetIntensityNow(1.0f);
    EXPECT_EQ(storm.GetState(), Storm::kOn);
    for (const auto* group :
         {&modifier.diffuse, &modifier.specular, &modifier.ambient, &modifier.fogColour}) {
        EXPECT_NEAR(group->v[0], 0.6667f, 1e-4);
        EXPECT_NEAR(group->v[2], 0.6667f, 1e-4);
        EXPECT_EQ(group->v[3], 1.0f);
        EXPECT_EQ(group->op, 2);
    }
    EXPECT_EQ(modifier.yon.v, 400.0f);
    EXPECT_EQ(modifier.yon.op, 1);
    EXPECT_EQ(modifier.fogStart.v, 0.0f);
    EXPECT_EQ(modifier.fogEnd.v, 0.48f);
    // Intensity 1 puts the rain's full particle count to work.
    EXPECT_EQ(storm.GetEmitter()->GetSet()->GetActiveCount(), 12000);
    // The same intensity again changes nothing, not even the override.
    modifier.yon.v = 1.0f;
    storm.SetIntensityNow(1.0f);
    EXPECT_EQ(modifier.yon.v, 1.0f);
    storm.SetIntensityNow(0.0f);
    EXPECT_EQ(storm.GetState(), Storm::kOff);
    EXPECT_EQ(modifier.diffuse.op, 0) << "neutral";
    EXPECT_EQ(modifier.yon.op, 0);
}

TEST_F(StormTest, SandStormTintsWithItsOwnColours) {
    SandStorm storm(services);
    ASSERT_TRUE(storm.Initialize());
    storm.SetIntensityNow(0.5f);
    EXPECT_NEAR(modifier.diffuse.v[0], 0.549f, 1e-5);
    EXPECT_EQ(modifier.diffuse.op, 1);
    EXPECT_EQ(modifier.ambient.op, 2);
    // Half of the one-second rise from 0.5 to 1 gives 0.75. The diffuse operation goes from 1 to 2
    // on the way, so the tint depends on the intensity in steps.
    storm.StartTransition(false, 1.0f, 1.0f);
    storm.Update(0.5f, true);
    EXPECT_NEAR(modifier.fogColour.v[0], 0.427f, 1e-5);
    EXPECT_EQ(modifier.fogColour.op, 1);
    EXPECT_EQ(modifier.diffuse.op, 2);
}

// --- Clouds and lightning ---------------------------------------------------

class CloudTest : public StormTest {};

TEST_F(CloudTest, CellsBecomeMapUnits) {
    CloudLayer clouds(services);
    ASSERT_EQ(clouds.Load(*d.device), 0);
    clouds.SetCells({StormCell{0.5f, 0.25f, 255, 51}});
    const auto& cells = clouds.GetDome()->GetCells();
    ASSERT_EQ(cells.size(), 1u);
    // x is 0.5 x 8192 = 4096, while y runs the other way: (1 - 0.25) x 8192 = 6144. A radius byte
    // of 51, a fifth of 255, gives 700, and an intensity byte of 255 gives 1.
    EXPECT_FLOAT_EQ(cells[0].x, 4096.0f);
    EXPECT_FLOAT_EQ(cells[0].y, 6144.0f);
    EXPECT_NEAR(cells[0].radius, 700.0f, 1e-3);
    EXPECT_FLOAT_EQ(cells[0].intensity, 1.0f);
}

TEST_F(CloudTest, NoCellsNoDraw) {
    CloudLayer clouds(services);
    ASSERT_EQ(clouds.Load(*d.device), 0);
    // Forgets what Load did on the device, so only the draws count.
    d.recorder->ClearLog();
    clouds.Draw({0, 0, 0});
    EXPECT_EQ(d.recorder->Count("DrawIndexedPrimitive"), 0u);
    clouds.SetCells({StormCell{0.5f, 0.5f, 255, 100}});
    clouds.Draw({4096, 4096, 0});
    EXPECT_EQ(d.recorder->Count("DrawIndexedPrimitive"), 3u) << "full, partly and haze";
}

TEST_F(CloudTest, CoverageIsRecomputedAfterAMoveOfMoreThanTwentyAlongAnAxis) {
    CloudLayer clouds(services);
    ASSERT_EQ(clouds.Load(*d.device), 0);
    clouds.SetCells({StormCell{0.5f, 0.5f, 255, 100}});
    CloudDome& dome = *clouds.GetDome();
    clouds.Draw({4096, 4096, 0});
    EXPECT_EQ(dome.GetCoverageCount(), 1);
    // 17.7 on either axis is a distance of 25, yet no axis passes 20, so the coverage is kept.
    clouds.Draw({4096 + 17.7f, 4096 + 17.7f, 0});
    EXPECT_EQ(dome.GetCoverageCount(), 1) << "a diagonal move of 25";
    // Seen from the previous draw this is only 3.3 and 17.7 away. It is 21 from where the coverage
    // was last computed, so the move is measured from there and slow drift adds up.
    clouds.Draw({4096 + 21.0f, 4096, 0});
    EXPECT_EQ(dome.GetCoverageCount(), 2);
    // The dome vertex over the cell's centre is opaque.
    EXPECT_EQ(dome.GetDomeMesh().vertices[0].colour >> 24, 255u);
}

TEST_F(CloudTest, AThirdStrikeWhileBothBoltsBurnDoesNothing) {
    WeatherLightning lightning(services);
    ASSERT_EQ(lightning.Load(*d.device), 0);
    // The first strike takes bolt 0, the second bolt 1.
    lightning.Strike(1.0f, {1, 0, 0}, 1.0f);
    lightning.Strike(1.0f, {0, 1, 0}, 1.0f);
    EXPECT_TRUE(lightning.GetBolts()[0].active);
    EXPECT_TRUE(lightning.GetBolts()[1].active);
    lightning.Update(0.5f);
    EXPECT_TRUE(lightning.GetFlash().active);
    const float elapsed = lightning.GetFlash().elapsed;
    // With no free bolt the strike is dropped whole: it neither moves a burning bolt nor restarts
    // the flash.
    lightning.Strike(1.0f, {0, 0, 1}, 1.0f);
    EXPECT_EQ(lightning.GetBolts()[1].centre, Vector3d(0, 1, 0));
    EXPECT_EQ(lightning.GetFlash().elapsed, elapsed) << "no new flash";
    // 0.8 s since the strikes: past a bolt's 0.75 s, still within the flash's 1 s. The next 0.25 s
    // make 1.05 s and end the flash too.
    lightning.Update(0.3f);
    EXPECT_FALSE(lightning.GetBolts()[0].active) << "a bolt burns 0.75 s";
    EXPECT_TRUE(lightning.GetFlash().active) << "the flash lasts 1 s";
    lightning.Update(0.25f);
    EXPECT_FALSE(lightning.GetFlash().active);
}

TEST(SkyLayerTest, SunDimsOnlyLateInTheDay) {
    EXPECT_EQ(SkyLayerSet::SunAlpha(43200.0f), 255);
    // The argument is in seconds of the day: 70200 is 19:30, where the sun is at half alpha. At
    // 18:00 it is still full, and one second before midnight it is nearly back at 254.
    EXPECT_EQ(SkyLayerSet::SunAlpha(70200.0f), 128);
    EXPECT_EQ(SkyLayerSet::SunAlpha(64800.0f), 255);
    EXPECT_EQ(SkyLayerSet::SunAlpha(86399.0f), 254);
    // 19:00 plus five hours is a whole day, which wraps to 0. A full turn is 16384, so midnight
    // gives 18000 / 86400 of it, cut to 3413.
    EXPECT_EQ(SkyLayerSet::DayAngle(68400.0f), 0) << "one turn a day, five hours ahead";
    EXPECT_EQ(SkyLayerSet::DayAngle(0.0f), int32_t(18000.0 / 86400.0 * 16384.0));
}

}  // namespace
