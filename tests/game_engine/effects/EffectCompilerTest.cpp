/*
 * Checks the path from effect script text to the byte code and flags of an Effector. The fixture
 * wraps script lines between ef_begin and ef_end, runs them through the script parser and looks
 * the finished Effector up by name in the factory. CodeReader walks the code in the order the
 * lines wrote it, so a test must read or skip each operand before it can check the next opcode.
 * Further tests cover look-up by mode, reloading from the database, ef_execute and the built-in
 * script; the last one samples random parameters without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../EngineScriptFixture.h"
#include "core/math/CRandom.h"
#include "core/math/RandomFraction.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/EffectOpcodes.h"
#include "game_engine/effects/EffectSeams.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {
namespace {

class FakeLight : public LightRecord {
public:
    void GetDeviceLight(platform::device::Light&) const override {}
    bool GetFogSettings(uint32_t&, float&, float&, float&) const override { return false; }
};

// Finds one shared light under two names and answers null for others, which makes the compiler
// drop the line that asked.
class Lights : public LightLocator {
public:
    LightRecord* LocateLight(StringRef name) override {
        return name == InternName("lamp") || name == InternName("asmr_power") ? &light : nullptr;
    }
    FakeLight light;
};

class Decals : public DecalPackageLocator {
public:
    DecalPackage* LocateDecalPackage(StringRef name) override {
        return name == InternName("scorch") ? reinterpret_cast<DecalPackage*>(&marker) : nullptr;
    }
    int marker = 0;
};

// Reads an effector's records back.
struct CodeReader {
    const std::vector<uint8_t>& code;
    size_t at = 0;
    // at() throws past the end, so a record shorter than expected fails the test instead of
    // reading stray memory.
    uint8_t Byte() { return code.at(at++); }
    // Joins four bytes, lowest first, so the record needs no alignment: 34 12 00 00 reads as
    // 0x1234.
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            w |= uint32_t(code.at(at++)) << (8 * i);
        }
        return w;
    }
    float Float() {
        const uint32_t w = Word();
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    // Records hold the raw 36-byte image of a ScalarParameter at whatever offset the bytes before
    // it leave, so it is copied out with memcpy.
    ScalarParameter Parameter() {
        ScalarParameter p;
        std::memcpy(&p, &code.at(at), sizeof p);
        at += sizeof p;
        return p;
    }
};

class EffectCompilerTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    EffectCompilerTest() : factory(Links()) {}
    EffectFactoryLinks Links() {
        EffectFactoryLinks links;
        links.compile.lights = &lights;
        links.compile.decals = &decals;
        return links;
    }
    // Compiles "ef_begin name", the lines, "ef_end".
    Effector& Compile(const std::string& name, const std::string& lines) {
        Script("ef_begin " + name + "\n" + lines + "\nef_end");
        Effector* e = factory.FindEffector(InternName(name.c_str()));
        EXPECT_NE(e, nullptr);
        return *e;
    }

    Lights lights;
    Decals decals;
    // Declared after lights and decals because it is built with pointers to them, and so it is
    // also destroyed before them.
    EffectFactory factory;
};

// The texts are read as hex. A missing colour is taken from two places back, or from the first if
// there is none: one text gives 1 1 1 1, three give 1 2 3 and then 2 again. A fifth text is
// ignored, and a text that isn't hex gives 0.
TEST_F(EffectCompilerTest, ColourTextsFillFourColours) {
    struct Case {
        const char* texts;
        uint32_t colours[4];
    } cases[] = {
        {"A0FFFFFF ff0000", {0xA0FFFFFF, 0x00FF0000, 0xA0FFFFFF, 0x00FF0000}},
        {"1", {1, 1, 1, 1}},
        {"1 2 3", {1, 2, 3, 2}},
        {"1 2 3 4 5", {1, 2, 3, 4}},
        {"zz", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Effector& e = Compile("colours", std::string("ef_color ") + c.texts);
        ASSERT_EQ(e.length, 18) << c.texts;
        CodeReader r{e.code};
        EXPECT_EQ(r.Byte(), kEfColor);
        for (uint32_t expected : c.colours) {
            EXPECT_EQ(r.Word(), expected) << c.texts;
        }
        EXPECT_EQ(r.Byte(), kEfEnd);
    }
}

TEST_F(EffectCompilerTest, SettingsAndRecordsOfSingleLines) {
    // The near distance 2000 is held to 1024, and the far distance 0.5, which lies below it, is
    // moved to one unit beyond: 1025.
    Effector& fade = Compile("fade", "ef_fade_distance 2000 0.5");
    EXPECT_EQ(fade.fadeNear, 1024.0f);
    EXPECT_EQ(fade.fadeFar, 1025.0f);
    EXPECT_EQ(fade.fadeFarSquared, 1025.0f * 1025.0f);
    EXPECT_TRUE(fade.Has(Effector::HasFadeDistance));
    EXPECT_EQ(fade.length, 1);  // no record, only the end

    // The point count is held between 4 and 255, so 2 becomes 4 and 300 becomes 255. The last word
    // of the record is 0 when no plane is named and 4 for PlaneZ.
    Effector& trails = Compile("trails", "ef_point_trail 2 1 2\nef_point_trail 300 1 2 PlaneZ");
    CodeReader t{trails.code};
    EXPECT_EQ(t.Byte(), kEfPointTrail);
    EXPECT_EQ(t.Word(), 4u);
    t.Parameter();
    t.Parameter();
    EXPECT_EQ(t.Word(), 0u);
    EXPECT_EQ(t.Byte(), kEfPointTrail);
    EXPECT_EQ(t.Word(), 255u);
    t.Parameter();
    t.Parameter();
    EXPECT_EQ(t.Word(), 4u);

    // A single number is the third component, and the first two are filled with 0. The record
    // still holds three parameters: 1 + 3 * 36 bytes, and 1 more for the end, make 110.
    Effector& gravity = Compile("gravity", "ef_gravity -9.8");
    CodeReader g{gravity.code};
    EXPECT_EQ(g.Byte(), kEfGravity);
    EXPECT_EQ(g.Parameter().value, 0.0f);
    EXPECT_EQ(g.Parameter().value, 0.0f);
    EXPECT_FLOAT_EQ(g.Parameter().value, -9.8f);
    EXPECT_EQ(gravity.length, 110);

    // Wrong word counts and unknown targets, lights and decals drop the line.
    Effector& dropped = Compile("dropped",
                                "ef_angle 1 2\nef_light nolamp 1\nef_decal nodecal\n"
                                "ef_effect_on door 1 1 street\nef_forcevector 1 2\n"
                                "ef_point_stream a b");
    EXPECT_EQ(dropped.length, 1);
    EXPECT_FALSE(dropped.Has(Effector::HasDecal | Effector::DrivesObject));

    Effector& kept = Compile("kept",
                             "ef_decal scorch\nef_set_swap_package pkg 1 null room\n"
                             "ef_remove_swap_package 2 null building");
    EXPECT_TRUE(kept.Has(Effector::HasDecal | Effector::DrivesObject));
    EXPECT_NE(kept.decalPackage, nullptr);
    CodeReader k{kept.code};
    // The ef_decal line writes no record; its result is the flag and decalPackage, so the code
    // begins with the swap line.
    EXPECT_EQ(k.Byte(), kEfSetSwapPackage);
    EXPECT_EQ(kept.GetReference(k.Word())->name, InternName("pkg"));
    EXPECT_EQ(k.Parameter().value, 1.0f);
    // The word null in the script becomes kNullReference, not a reference with that name. The word
    // after it is the target: 10 for room, 11 for building.
    EXPECT_EQ(k.Word(), Effector::kNullReference);
    EXPECT_EQ(k.Word(), 10u);
    EXPECT_EQ(k.Byte(), kEfRemoveSwapPackage);
    // A remove line names no package, yet its record keeps the layout of the set record, with a
    // reference named null in the package's place.
    EXPECT_EQ(kept.GetReference(k.Word())->name, InternName("null"));
    EXPECT_EQ(k.Parameter().value, 2.0f);
    EXPECT_EQ(k.Word(), Effector::kNullReference);
    EXPECT_EQ(k.Word(), 11u);
}

// The same line compiles in three ways depending on the script's name: to nothing, to an ordinary
// light record with 0.1, or to an attached-light record with 0.
TEST_F(EffectCompilerTest, AttachedLightsFollowTheScriptName) {
    Effector& none = Compile("chaingun_muzzle_flash", "ef_attached_light lamp");
    EXPECT_EQ(none.length, 1);

    Effector& plain = Compile("detonate_apc", "ef_attached_light lamp");
    CodeReader p{plain.code};
    EXPECT_EQ(p.Byte(), kEfLight);
    EXPECT_EQ(plain.GetReference(p.Word())->object, &lights.light);
    EXPECT_FLOAT_EQ(p.Parameter().value, 0.1f);

    Effector& attached = Compile("campfire", "ef_attached_light lamp\nef_light lamp 0.5");
    CodeReader a{attached.code};
    EXPECT_EQ(a.Byte(), kEfAttachedLight);
    a.Word();
    EXPECT_EQ(a.Parameter().value, 0.0f);
    EXPECT_EQ(a.Byte(), kEfLight);
    a.Word();
    EXPECT_EQ(a.Parameter().value, 0.5f);
    EXPECT_EQ(a.Byte(), kEfEnd);
}

// Compiling a name again refills the same Effector, so pointers to it stay valid. What the first
// definition left has to go: the mesh name, the code and the lifespan, whose absence makes the
// effector infinite.
TEST_F(EffectCompilerTest, SecondBeginReplacesTheDefinition) {
    Effector& first = Compile("again", "ef_mesh rock\nef_angle 1\nef_lifespan 2");
    EXPECT_EQ(first.revision, 0);
    EXPECT_EQ(first.meshNames.size(), 1u);
    Effector& second = Compile("again", "ef_centered");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.revision, 1);
    EXPECT_TRUE(second.meshNames.empty());
    EXPECT_TRUE(second.Has(Effector::Infinite));
    EXPECT_FALSE(second.Has(Effector::HasLifespan));
    ASSERT_EQ(second.length, 2);
    EXPECT_EQ(second.code[0], kEfCentered);
}

TEST_F(EffectCompilerTest, CodeStopsBeforeItsLimitAndAlwaysEnds) {
    // 41-byte colour-ramp records: 99 fit in 4,095 bytes, the 100th does not.
    std::string lines;
    for (int i = 0; i < 100; ++i) {
        lines += "ef_color_ramp1 ff 1\n";
    }
    lines +=
        "ef_centered\nef_centered\nef_centered\nef_centered\nef_centered\nef_centered\n"
        "ef_centered\nef_centered\nef_centered\nef_centered\nef_centered\nef_centered\n"
        "ef_centered\nef_centered\nef_centered\nef_centered\nef_centered\nef_centered\n"
        "ef_centered\nef_centered\nef_centered\nef_centered\nef_centered\nef_centered\n"
        "ef_centered\nef_centered\nef_centered\nef_centered\nef_centered\nef_centered\n"
        "ef_centered\nef_centered\nef_centered\nef_centered\nef_centered\nef_centered\n";
    // The 100th ramp would need 4,059 + 41 = 4,100 bytes and is dropped, but compiling goes on and
    // the one-byte records after it still fit. The last byte stays reserved for the end opcode.
    Effector& e = Compile("full", lines);
    // 99 ramps (4,059 bytes) and the 36 flag bytes reach exactly 4,095.
    EXPECT_EQ(e.length, 4096);
    EXPECT_EQ(e.code.size(), 4096u);
    EXPECT_EQ(e.code.back(), kEfEnd);
    EXPECT_EQ(e.code[41 * 98], kEfColorRamp1);
    EXPECT_EQ(e.code[41 * 99], kEfCentered);
}

TEST_F(EffectCompilerTest, NinthLayerIsDropped) {
    std::string lines;
    for (int i = 0; i < 9; ++i) {
        lines += "ef_layer null\n";
    }
    Effector& e = Compile("layers", lines);
    EXPECT_EQ(e.length, 9);
    const auto log = EngineLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("layers has more than 8 layers"), std::string::npos);
}

TEST_F(EffectCompilerTest, SoundScriptsDropTheirEmitCount) {
    // The count comes before the sound, when nothing yet tells that the script plays one, so it
    // has to be withdrawn afterwards. The message shows both numbers of 3:1.
    Effector& e = Compile("boom", "ef_emit_count 3:1\nef_audio boom.wav");
    EXPECT_FALSE(e.Has(Effector::HasEmitCount));
    const auto log = EngineLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(
        log[0],
        "Effector::ProcessCommand: Warning!!! EFFECT: boom has an EmitCount of 3.000:1.000!!");
}

// Some flags outrank others: spin-up gives the high tier even with a collision, and a collision
// gives the low tier even with a lifespan. A lifespan alone is medium, one-shot lifts it to high,
// and an emit count brings that back to medium.
TEST_F(EffectCompilerTest, TierFromTheFlags) {
    struct Case {
        const char* lines;
        int32_t tier;
    } cases[] = {
        {"ef_centered", Effector::EffectsHigh},
        {"ef_collision", Effector::EffectsLow},
        {"ef_lifespan 1", Effector::EffectsMedium},
        {"ef_collision\nef_lifespan 1", Effector::EffectsLow},
        {"ef_lifespan 1\nef_one_shot", Effector::EffectsHigh},
        {"ef_lifespan 1\nef_one_shot\nef_emit_count 2", Effector::EffectsMedium},
        {"ef_collision\nef_spin_up 1", Effector::EffectsHigh},
    };
    for (const Case& c : cases) {
        // The same name is recompiled for each case, so a flag left over from the case before
        // would show as a wrong tier.
        EXPECT_EQ(Compile("tier", c.lines).tier, c.tier) << c.lines;
    }
}

// The upper limits of classes 0 to 4 are 16 bytes short of a power of two: 64 - 16 = 48, 128 - 16
// = 112, and so on up to 1024 - 16 = 1008.
TEST_F(EffectCompilerTest, StreamSizeGivesTheSizeClass) {
    const std::pair<uint32_t, int32_t> cases[] = {{0, 0},    {48, 0},  {49, 1},  {112, 1},
                                                  {240, 2},  {241, 3}, {496, 3}, {1008, 4},
                                                  {1009, 5}, {2048, 5}};
    for (const auto& [size, sizeClass] : cases) {
        // Set before compiling because the measure runs as part of it. The capture copies size by
        // an initialiser since a C++17 lambda can't capture a structured binding directly.
        factory.SetStreamMeasure([size = size](Effector&) { return size; });
        Effector& e = Compile("sized", "ef_centered");
        EXPECT_EQ(e.streamSize, size);
        EXPECT_EQ(e.sizeClass, sizeClass) << size;
    }
}

TEST_F(EffectCompilerTest, LocateFiltersByModeAndLoadsFromTheDatabase) {
    Record("effects", "spark", "ef_begin spark\nef_lifespan 1\nef_end\n");
    Record("effects", "smoke", "ef_begin smoke\nef_centered\nef_end\n");
    const StringRef spark = InternName("spark"), smoke = InternName("smoke");
    EXPECT_EQ(factory.LocateEffector(InternName("nothing"), EffectFactory::AnyEffector, nullptr),
              nullptr);
    // smoke has no lifespan and so counts as infinite: both finite modes refuse it, though the
    // database holds it.
    EXPECT_EQ(factory.LocateEffector(smoke, EffectFactory::FiniteOnly, nullptr), nullptr);
    EXPECT_EQ(factory.LocateEffector(smoke, EffectFactory::FiniteInView, nullptr), nullptr);
    EXPECT_NE(factory.LocateEffector(smoke, EffectFactory::InfiniteOnly, nullptr), nullptr);
    EXPECT_EQ(factory.LocateEffector(spark, EffectFactory::InfiniteOnly, nullptr), nullptr);
    Effector* found = factory.LocateEffector(spark, EffectFactory::FiniteInView, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->Has(Effector::Prefetched));
    EXPECT_EQ(found->GetHandle().record->tag, HandleTag::Effector);

    // A reload recompiles from the database and counts a revision.
    found->flags |= Effector::Disabled;
    factory.ReloadEffectors();
    EXPECT_EQ(found->revision, 1);
    EXPECT_FALSE(found->Has(Effector::Disabled | Effector::Prefetched));
    EXPECT_TRUE(found->Has(Effector::HasLifespan));

    // A script the database doesn't hold keeps its definition.
    factory.CompileBuiltInScript();
    Effector* builtIn = factory.FindEffector(InternName("asmr_power"));
    const std::vector<uint8_t> code = builtIn->code;
    factory.ReloadEffectors();
    EXPECT_EQ(builtIn->code, code);
    EXPECT_EQ(builtIn->revision, 0);
    // The definition stays, but its references must be looked up again, because the reload may
    // have changed the effectors they name.
    EXPECT_TRUE(builtIn->Has(Effector::NeedsResolve));
}

TEST_F(EffectCompilerTest, ExecuteCreatesAtThePosition) {
    Record("effects", "flash", "ef_begin flash\nef_one_shot\nef_end\n");
    std::vector<Vector3d> created;
    factory.SetExecuteHandler([&](Effector& e, const Vector3d& at) {
        EXPECT_EQ(e.name, InternName("flash"));
        created.push_back(at);
    });
    Script("ef_execute flash 1 2 3\nef_execute flash 1 2\nef_execute nothing 1 2 3");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].y, 2.0f);
}

// Typed at the console, the line makes one effect at the point, unturned and
// unattached.
TEST_F(EffectCompilerTest, ExecuteWithoutAHandlerMakesOneEffectAtThePoint) {
    Record("effects", "flash", "ef_begin flash\nef_one_shot\nef_lifespan 2\nef_end\n");
    Script("ef_execute flash 1 2 3\nef_execute flash 1 2\nef_execute nothing 1 2 3");
    uint32_t live = 0;
    for (int t = 0; t < 3; ++t) {
        live += factory.GetTierList(t).GetUsedCount();
    }
    ASSERT_EQ(live, 1u);
    const auto* node = factory.GetTierList(Effector::EffectsHigh).GetUsedHead();
    ASSERT_NE(node, nullptr);
    const Effect& made = *node->effect;
    EXPECT_EQ(made.name, InternName("flash"));
    EXPECT_EQ(made.position.x, 1.0f);
    EXPECT_EQ(made.position.y, 2.0f);
    EXPECT_EQ(made.position.z, 3.0f);
    // The OR of the three angles is 0 only if all of them are 0.
    EXPECT_EQ(made.orientation[0] | made.orientation[1] | made.orientation[2], 0);
    EXPECT_EQ(made.attachObject, nullptr);
    EXPECT_EQ(made.parentSerial, 0u);
}

// The built-in lines run with the factory as the parser's only owner, even
// when another owner held the parser, and leave it without one.
TEST_F(EffectCompilerTest, BuiltInScriptRunsAsTheFactorysOwnLines) {
    class Other : public CommandParserInterface {
    public:
        void HandleToken(int, int, const char* const*) override {}
    } other;
    parser.SetScriptOwner(&other);
    factory.CompileBuiltInScript();
    EXPECT_EQ(parser.GetScriptOwner(), nullptr);
    Effector* e = factory.FindEffector(InternName("asmr_power"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fadeFar, 41.0f);
    EXPECT_EQ(factory.GetCompiling(), nullptr);
}

TEST_F(EffectCompilerTest, BuiltInScriptCompiles) {
    factory.CompileBuiltInScript();
    Effector* e = factory.FindEffector(InternName("asmr_power"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fadeNear, 40.0f);
    EXPECT_EQ(e->fadeFar, 41.0f);
    ASSERT_EQ(e->childEffectorNames.size(), 1u);
    EXPECT_EQ(e->childEffectorNames[0], InternName("ef_asmr_pwrdist_sparks"));
    ASSERT_EQ(e->meshNames.size(), 1u);
    CodeReader r{e->code};
    EXPECT_EQ(r.Byte(), kEfAlwaysEmit);
    EXPECT_EQ(r.Byte(), kEfAttachedLight);
    r.Word();
    r.Parameter();
    EXPECT_EQ(r.Byte(), kEfEmitter);
    r.Word();
    const ScalarParameter interval = r.Parameter();
    EXPECT_FLOAT_EQ(interval.value, 0.25f);
    EXPECT_EQ(interval.maximum, 100.0f);
    EXPECT_EQ(r.Byte(), kEfColor);
    EXPECT_EQ(r.Word(), 0xA0FFFFFFu);
    r.at += 12;
    EXPECT_EQ(r.Byte(), kEfMesh);
    EXPECT_EQ(r.Byte(), 1);
    r.Word();
    EXPECT_EQ(r.Byte(), kEfInitialScale);
    EXPECT_FLOAT_EQ(r.Parameter().value, 0.6f);
    r.Parameter();
    EXPECT_EQ(r.Parameter().minimum, -32.0f);
    EXPECT_EQ(r.Byte(), kEfLayer);
    EXPECT_EQ(r.Byte(), kEfEnd);
    // The reader must land exactly on the end, which shows that no byte was left unread between or
    // after the records.
    EXPECT_EQ(r.at, e->code.size());
}

TEST(EffectRandom, SampleMomentsOfGaussianAndUniformParameters) {
    // The generator is reached through a shared accessor, so a fixed seed is set here to make the
    // samples repeat.
    RandomFractionGenerator() = CRandom(1);
    ScalarParameter gaussian, uniform;
    // 5:1 is a mean of 5 with a deviation of 1; !1:2 is uniform with centre 1 and full width 2, so
    // it runs from 0 to 2.
    gaussian.Parse("5:1");
    uniform.Parse("!1:2");
    constexpr int kSamples = 100000;
    double sum = 0, squares = 0, uniformSum = 0;
    float low = 10, high = -10;
    for (int i = 0; i < kSamples; ++i) {
        const double g = gaussian.Sample();
        sum += g;
        squares += g * g;
        const float u = uniform.Sample();
        uniformSum += u;
        low = std::min(low, u);
        high = std::max(high, u);
    }
    const double mean = sum / kSamples;
    EXPECT_NEAR(mean, 5.0, 0.02);
    EXPECT_NEAR(std::sqrt(squares / kSamples - mean * mean), 1.0, 0.02);
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 2.0f);
    EXPECT_NEAR(uniformSum / kSamples, 1.0, 0.01);
}

}  // namespace
}  // namespace engine3d
