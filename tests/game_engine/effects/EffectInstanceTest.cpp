/*
 * Checks what Effector::Instantiate puts into an Effect: a stream of 32-bit words, opcodes with
 * their operands, plus fields such as lifespan and alpha. Compiling a script already makes a trial
 * run that measures the stream and resolves the names of child effects. The Stream helper then
 * fills the fixture's one Effect and returns a copy of its words, with floats kept as bit patterns
 * that AsFloat turns back. CountingFactory overrides the decal calls, so a test can tell a trial
 * run from a real creation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../EngineScriptFixture.h"
#include "core/math/CRandom.h"
#include "core/math/RandomFraction.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/EffectOpcodes.h"
#include "game_engine/effects/EffectSeams.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {
namespace {

// Material look-ups that answer a distinct marker per name.
class Materials : public MaterialBinder {
public:
    Material* LocateMaterial(StringRef name) override {
        // The first look-up of a name adds its entry. Map nodes don't move when others are added,
        // so the address stays a valid identity for the name.
        return reinterpret_cast<Material*>(&markers[name]);
    }
    std::map<StringRef, int> markers;
};

class AnyDecal : public DecalPackageLocator {
public:
    DecalPackage* LocateDecalPackage(StringRef) override {
        return reinterpret_cast<DecalPackage*>(&marker);
    }
    int marker = 0;
};

// The factory with the world's decal calls counted.
class CountingFactory : public EffectFactory {
public:
    using EffectFactory::EffectFactory;
    bool TraceDecalRay(const Vector3d& from, const Vector3d& to, RayTraceRequest& hit) override {
        ++traces;
        traceFrom = from;
        traceTo = to;
        hit.hitCount = traceHits ? 1 : 0;
        return traceHits;
    }
    void CreateDecal(DecalPackage*, const RayTraceRequest&, const Vector3d&,
                     const int32_t (&)[3]) override {
        ++decals;
    }
    int traces = 0, decals = 0;
    bool traceHits = true;
    Vector3d traceFrom, traceTo;
};

float AsFloat(uint32_t w) {
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

class EffectInstanceTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    EffectInstanceTest() : factory(Links()) { RandomFractionGenerator() = CRandom(1); }
    EffectFactoryLinks Links() {
        EffectFactoryLinks links;
        links.materials = &materials;
        links.compile.decals = &decals;
        return links;
    }
    Effector& Compile(const std::string& name, const std::string& lines) {
        Script("ef_begin " + name + "\n" + lines + "\nef_end");
        return *factory.FindEffector(InternName(name.c_str()));
    }
    // The stream of a fresh instance.
    std::vector<uint32_t> Stream(Effector& e, uint32_t flags = EffectCreation::kNoDecal) {
        EffectCreation creation;
        creation.flags = flags;
        e.Instantiate(effect, creation, factory);
        return effect.stream;
    }

    Materials materials;
    AnyDecal decals;
    CountingFactory factory;
    Effect effect;
};

TEST_F(EffectInstanceTest, ColourRampGroupsCloseWithTheirTotal) {
    Effector& loop = Compile("loop",
                             "ef_color ff0000\nef_color_ramp_loop\nef_color_ramp1 ff 1\n"
                             "ef_color_ramp2 ff00 2\nef_color_ramp_fixup");
    const std::vector<uint32_t> looping = Stream(loop);
    const std::vector<uint32_t> expected = {kEfColor,    0xFF0000,          kEfColorRampLoop,
                                            0 /*total*/, kEfColorRamp1,     0xFF,
                                            0 /*1 s*/,   kEfColorRamp1 + 1, 0xFF00,
                                            0 /*2 s*/,   kEfColorRampClose, 0xFF0000,
                                            0 /*2 s*/,   kEfColorRampFixup, kEfEnd};
    ASSERT_EQ(looping.size(), expected.size());
    // The total includes the closing ramp, which leads back to the starting colour and takes as
    // long as the last ramp: 1 + 2 + 2 = 5 seconds.
    EXPECT_EQ(AsFloat(looping[3]), 5.0f);
    EXPECT_EQ(AsFloat(looping[6]), 1.0f);
    EXPECT_EQ(AsFloat(looping[9]), 2.0f);
    EXPECT_EQ(looping[10], uint32_t(kEfColorRampClose));
    EXPECT_EQ(looping[11], 0xFF0000u);
    EXPECT_EQ(AsFloat(looping[12]), 2.0f);
    EXPECT_EQ(looping.back(), uint32_t(kEfEnd));
    // The trial run's size in bytes must match the real stream, because the size class is derived
    // from it: 15 words are 60 bytes.
    EXPECT_EQ(loop.streamSize, looping.size() * 4);

    Effector& pingPong = Compile("pingpong",
                                 "ef_color_ramp_ping_pong\nef_color_ramp1 ff 1\n"
                                 "ef_color_ramp2 ff00 2\nef_color_ramp_fixup");
    const std::vector<uint32_t> bouncing = Stream(pingPong);
    // A ping-pong group gets no closing ramp, so its total is just 1 + 2 = 3 seconds.
    ASSERT_EQ(bouncing.size(), 10u);
    EXPECT_EQ(bouncing[0], uint32_t(kEfColorRampPingPong));
    EXPECT_EQ(AsFloat(bouncing[1]), 3.0f);
    EXPECT_EQ(bouncing[8], uint32_t(kEfColorRampFixup));
}

TEST_F(EffectInstanceTest, ValueRecordsAndFields) {
    Effector& sized = Compile("sized",
                              "ef_clamp_ok\nef_size 2:0<1:3>\nef_angle 90\nef_spin_up 4\n"
                              "ef_random_alpha 300\nef_fadeoutend 1\nef_lifespan 2\n"
                              "ef_startdelay 0.5\nef_audio_priority 6\n"
                              "ef_point_trail_decay_time 50\nef_audio_volume 9.6");
    const std::vector<uint32_t> s = Stream(sized);
    const std::vector<uint32_t> opcodes = {s[0], s[2], s[6], s[8], s[10], s[12]};
    EXPECT_EQ(opcodes, (std::vector<uint32_t>{kEfSize, 113, kEfAngle, kEfSpinUp, kEfRandomAlpha,
                                              kEfFadeOutEnd}));
    EXPECT_EQ(AsFloat(s[1]), 2.0f);
    EXPECT_EQ(AsFloat(s[3]), 1.0f);
    EXPECT_EQ(AsFloat(s[4]), 3.0f);
    EXPECT_EQ(AsFloat(s[5]), 0.0f);
    // One degree is 45.511112 units, so 90 degrees are 4096 and a full turn is 16384.
    EXPECT_FLOAT_EQ(AsFloat(s[7]), 90 * 45.511112f);
    // A spin-up of 4 is stored as its reciprocal, 0.25. An alpha of 300 is held to 255 and sits in
    // the top byte.
    EXPECT_EQ(AsFloat(s[9]), 0.25f);
    EXPECT_EQ(s[11], 0xFF000000u);
    EXPECT_EQ(effect.lifespan, 2.0f);
    EXPECT_EQ(effect.startDelay, 0.5f);
    EXPECT_TRUE(effect.HasState(EffectState::Delayed));
    EXPECT_FALSE(effect.HasState(EffectState::EffectInfinite));
    // Limits apply to the fields too: priority 6 becomes 4, the decay time 50 becomes 10, and the
    // volume 9.6 is rounded to 10.
    EXPECT_EQ(effect.audioFlags & 7u, 4u);
    EXPECT_EQ(effect.trailDecayTime, 10.0f);
    EXPECT_EQ(effect.audioVolume, 10);
    EXPECT_TRUE(effect.HasMode(EffectMode::EffectClampOk));

    // An infinite script keeps no fade-out end.
    const std::vector<uint32_t> infinite = Stream(Compile("forever", "ef_fadeoutend 1"));
    EXPECT_EQ(infinite, std::vector<uint32_t>{kEfEnd});
    EXPECT_TRUE(effect.HasState(EffectState::EffectInfinite));
}

TEST_F(EffectInstanceTest, ListedMaterialsArePickedEvenly) {
    Effector& e = Compile("three", "ef_material a b c");
    const StringRef names[3] = {InternName("a"), InternName("b"), InternName("c")};
    std::map<void*, int> picks;
    constexpr int kInstances = 3000;
    for (int i = 0; i < kInstances; ++i) {
        const std::vector<uint32_t> s = Stream(e);
        ASSERT_EQ(s.size(), 3u);
        picks[e.GetReference(s[1])->object]++;
    }
    ASSERT_EQ(picks.size(), 3u);
    for (const StringRef& name : names) {
        // An even pick gives 1000 per name with a deviation of sqrt(3000 * 1/3 * 2/3), about 26,
        // so 100 allows nearly four deviations.
        EXPECT_NEAR(picks[&materials.markers[name]], kInstances / 3, 100) << name.c_str();
    }
}

TEST_F(EffectInstanceTest, MeasuringResolvesChildrenAndPlacesNoDecal) {
    Record("effects", "child", "ef_begin child\nef_one_shot\nef_end\n");
    Effector& parent = Compile("parent",
                               "ef_decal scorch\nef_hit_effect child\n"
                               "ef_emitter child 0.5\nef_emitter missing 1");
    // Compiling the parent already resolved it and compiled the child from the database, but the
    // trial run must not touch the world, so no ray or decal is counted.
    EXPECT_FALSE(parent.Has(Effector::NeedsResolve));
    EXPECT_EQ(factory.traces, 0);
    EXPECT_EQ(factory.decals, 0);
    Effector* child = factory.FindEffector(InternName("child"));
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->Has(Effector::NeedsResolve));

    // The missing emitter's record is left out; the hit effect is kept.
    const std::vector<uint32_t> s = Stream(parent, 0);
    // Two words for the hit effect, twelve for the emitter that was found and one for the end; the
    // decal writes none.
    ASSERT_EQ(s.size(), 2u + 12u + 1u);
    EXPECT_EQ(s[0], uint32_t(kEfHitEffect));
    EXPECT_EQ(parent.GetReference(s[1])->object, child);
    EXPECT_EQ(s[2], uint32_t(kEfEmitter));
    EXPECT_EQ(AsFloat(s[13]), 0.5f);  // the first interval
    // A real creation traces around the position and places the decal.
    EXPECT_EQ(factory.traces, 1);
    EXPECT_EQ(factory.decals, 1);
    EXPECT_NEAR(factory.traceFrom.z - factory.traceTo.z, 4.0f, 1e-5f);

    // A ray that misses is counted but places nothing. With a hit handed in, no ray is cast: the
    // traces stay at 2 while the decals rise to 2.
    factory.traceHits = false;
    Stream(parent, 0);
    EXPECT_EQ(factory.decals, 1);
    RayTraceRequest given;
    given.hitCount = 1;
    EffectCreation creation;
    creation.hit = &given;
    parent.Instantiate(effect, creation, factory);
    EXPECT_EQ(factory.traces, 2);
    EXPECT_EQ(factory.decals, 2);
}

TEST_F(EffectInstanceTest, CreationSettingsAndRefusals) {
    Effector& e = Compile("placed",
                          "ef_never_cull\nef_fade_distance 10 20\nef_offset_orientation 1 2 3\n"
                          "ef_point_pair 1 1 1");
    // kExplicitPoint makes the instance take this value in place of the 1 compiled from
    // ef_point_pair.
    e.explicitPoint[0] = 7;
    EffectCreation creation;
    creation.flags =
        EffectCreation::kExplicitPoint | EffectCreation::kPackaged | EffectCreation::kNoDecal;
    creation.position = Vector3d(1, 2, 3);
    creation.orientation[2] = 100;
    creation.parentSerial = 41;
    e.Instantiate(effect, creation, factory);
    EXPECT_TRUE(effect.HasState(EffectState::Packaged | EffectState::Oriented));
    EXPECT_TRUE(effect.HasMode(EffectMode::EffectNeverCull));
    EXPECT_TRUE(effect.HasMode(EffectMode::DistanceFade));
    EXPECT_EQ(effect.fadeFar, 20.0f);
    // The script's offset is added to the creation's angles: 0 + 1 = 1 and 100 + 3 = 103.
    EXPECT_EQ(effect.orientation[0], 1);
    EXPECT_EQ(effect.orientation[2], 103);
    EXPECT_EQ(effect.parentSerial, 41u);
    EXPECT_EQ(AsFloat(effect.stream[1]), 7.0f);  // the explicit point
    const uint32_t serial = effect.serial;

    // A disabled effector leaves the instance as it was.
    e.flags |= Effector::Disabled;
    e.Instantiate(effect, creation, factory);
    EXPECT_EQ(effect.serial, serial);

    // A stream that outgrows its pool class is refused past its capacity.
    Effect small;
    // Eight bytes hold two words, while the script needs four: three flags and the end. Writing
    // stops at the limit and the overflow is remembered.
    small.SetStreamCapacity(8);
    Compile("long", "ef_centered\nef_centered\nef_centered").Instantiate(small, {}, factory);
    EXPECT_TRUE(small.Overflowed());
    EXPECT_EQ(small.stream.size(), 2u);
}

TEST_F(EffectInstanceTest, ResetKeepsTheStreamStorage) {
    Effector& e = Compile("kept", "ef_centered");
    // The capacity is rounded down to whole words, 242 to 240 bytes. Reset empties the stream but
    // must keep its allocation, so the next instance writes to the same address.
    effect.SetStreamCapacity(242);
    e.Instantiate(effect, {}, factory);
    const uint32_t* storage = effect.stream.data();
    effect.alpha = 3;
    effect.Reset(&e);
    EXPECT_EQ(effect.alpha, 255);
    EXPECT_TRUE(effect.stream.empty());
    EXPECT_EQ(effect.GetStreamCapacity(), 240u);
    e.Instantiate(effect, {}, factory);
    EXPECT_EQ(effect.stream.data(), storage);
    EXPECT_EQ(effect.GetHandle().record->tag, HandleTag::Effect);
}

TEST(EffectInstanceDeathTest, AnUnknownOpcodeIsFatal) {
    // The threadsafe style starts the test program anew for the child process rather than going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A lambda, because the commas inside braces would split the macro's argument.
    const auto instantiate = [] {
        EffectFactory factory;
        Effector bad(InternName("bad"));
        // The closing-ramp opcode is one that Instantiate writes into streams itself; as compiled
        // code it is unknown and has to be refused.
        bad.code = {kEfColorRampClose, kEfEnd};
        Effect effect;
        bad.Instantiate(effect, {}, factory);
    };
    EXPECT_DEATH(instantiate(), "Bad Effect OPCODE");
}

}  // namespace
}  // namespace engine3d
