/*
 * Drives effects through the engine facade and checks both the return values and the state behind
 * the handles. Scripts are compiled first, effects are created from them by name, and the tests
 * then look into the Effect object or the EffectFactory to see what a call really changed. Empty
 * handles and handles of the wrong kind must give a fixed result. Other tests cover shield
 * spheres, packages, addenda and the timing of the update, and some calls go through the
 * alternative names in the aliases namespace.
 */
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d::test {
namespace {

class EffectFacadeTest : public FacadeFixture {
protected:
    // Compiles an effect script through the engine's own lines.
    void Script(const std::string& name, const std::string& lines) {
        // A failed ASSERT leaves this helper, not the test that called it, so the caller carries
        // on without the script.
        ASSERT_TRUE(
            engine->ExecuteCommands(("ef_begin " + name + "\n" + lines + "\nef_end").c_str()));
    }
    // Compiles the script and starts it at z 20. Callers check the handle before they use Of,
    // since a refused creation returns an empty one.
    E3DHandle Spark() {
        Script("spark", "ef_centered");
        const Vector3d at{0, 0, 20};
        return engine->CreateEffect(InternName("spark"), &at, nullptr, {}, 0,
                                    EffectFactory::AnyEffector);
    }
    // Nothing is checked here: the handle must not be null, its record must belong to an effect,
    // and that effect must still exist.
    static Effect& Of(E3DHandle h) { return *static_cast<Effect*>(h.record->object); }
};

TEST_F(EffectFacadeTest, RefusedHandlesGiveTheirValuesAndLog) {
    const size_t before = LogLines().size();
    Vector3d p;
    EXPECT_FALSE(engine->TerminateEffect({}));
    EXPECT_FALSE(engine->GetEffectPosition({}, p));
    EXPECT_TRUE(engine->GetReprogrammedEffect({}).IsNull());
    engine->SetGlobalAlpha({}, 10);
    // Each refused call adds one line, in call order, with the name of the method that was called.
    EXPECT_EQ(LinesSince(before),
              (std::vector<std::string>{
                  "Validate::Get: Null Effect Pointer Passed to TerminateEffect",
                  "Validate::Get: Null Effect Pointer Passed to GetEffectPosition",
                  "Validate::Get: Null Effect Pointer Passed to GetReprogrammedEffect",
                  "Validate::Get: Null Effect Pointer Passed to SetGlobalAlpha"}));
    // A material handle is no instance: the creation is refused.
    Script("spark", "ef_centered");
    EXPECT_TRUE(
        engine->CreateEffect(InternName("spark"), nullptr, nullptr, PlainHandle(), 0, 0).IsNull());
    const int32_t turn[3] = {0, 0, 0};
    EXPECT_TRUE(engine->ExecuteEffector({}, p, turn, {}, 0).IsNull());
}

TEST_F(EffectFacadeTest, GlobalAlphaOf255ClearsTheBit) {
    const E3DHandle h = Spark();
    ASSERT_FALSE(h.IsNull());
    engine->SetGlobalAlpha(h, 100);
    EXPECT_NE(Of(h).modeFlags & EffectMode::GlobalAlpha, 0u);
    // At 255 the mode bit goes, yet the value is still stored in alpha.
    engine->SetGlobalAlpha(h, 255);
    EXPECT_EQ(Of(h).modeFlags & EffectMode::GlobalAlpha, 0u);
    EXPECT_EQ(Of(h).alpha, 255);
    EXPECT_TRUE(engine->SetModulateColor(h, 0x80808080u));
    EXPECT_NE(Of(h).stateFlags & EffectState::ModulateColor, 0u);
    EXPECT_TRUE(engine->HideEffect(h));
    EXPECT_NE(Of(h).modeFlags & EffectMode::HiddenByRequest, 0u);
    EXPECT_TRUE(engine->ShowEffect(h));
    EXPECT_EQ(Of(h).modeFlags & EffectMode::HiddenByRequest, 0u);
    EXPECT_TRUE(engine->SetEffectRaytraceCollisionZoneFlags(h, 0x20));
    // 0x10002F is the 0x20 passed in together with 0x10000F, so the field holds more than the
    // caller's argument.
    EXPECT_EQ(Of(h).rayCollisionFlags, 0x10002Fu);
}

TEST_F(EffectFacadeTest, SpoolRingOverwritesItsFirstPositionAt257) {
    const E3DHandle h = Spark();
    ASSERT_FALSE(h.IsNull());
    // The ring has 256 slots. Write 257 lands in slot 0 over the first position, slot 1 still
    // holds the second, and the next write would go to slot 1.
    for (int i = 1; i <= 257; ++i) {
        ASSERT_TRUE(engine->SetEffectPosSpool(h, {float(i), 0, 0}, {0, 0, 1}));
    }
    const EffectSpool& spool = *Of(h).spool;
    EXPECT_EQ(spool.positions[0].x, 257.0f);
    EXPECT_EQ(spool.positions[1].x, 2.0f);
    EXPECT_EQ(spool.writeIndex, 1);
    EXPECT_EQ(spool.direction.z, 1.0f);
}

TEST_F(EffectFacadeTest, RepeatedPositionKeepsTheLastMovement) {
    const E3DHandle h = Spark();
    ASSERT_FALSE(h.IsNull());
    const Vector3d start = Of(h).worldPosition;
    ASSERT_TRUE(engine->SetEffectPosition(h, {start.x + 3, start.y, start.z}));
    EXPECT_EQ(Of(h).velocity.x, 3.0f);
    ASSERT_TRUE(engine->SetEffectPosition(h, {start.x + 3, start.y, start.z}));
    // Velocity is the step from the previous position. This call moves by nothing, which taken
    // literally would give 0, but the effect keeps its last real step of 3.
    EXPECT_EQ(Of(h).velocity.x, 3.0f);
    Vector3d now;
    ASSERT_TRUE(engine->GetEffectPosition(h, now));
    EXPECT_EQ(now.x, start.x + 3);
    // A terminated and released effect's handle reads empty.
    EXPECT_TRUE(engine->TerminateEffect(h));
    // This releases the terminated effect, so Of(h) must not be used from here on;
    // GetEffectPosition notices and returns false.
    engine->GetEffectFactory()->KillAllEffects();
    EXPECT_FALSE(engine->GetEffectPosition(h, now));
}

TEST_F(EffectFacadeTest, EffectorsRunAtAPosition) {
    Script("flare", "ef_one_shot");
    const E3DHandle flare = aliases::CreateEffector(*engine, InternName("flare"));
    ASSERT_FALSE(flare.IsNull());
    // An effector carries its own tag; running it below returns a separate handle tagged as an
    // effect.
    EXPECT_EQ(flare.record->tag, HandleTag::Effector);
    const int32_t turn[3] = {0, 0, 0};
    const E3DHandle made = engine->ExecuteEffector(flare, {0, 0, 10}, turn, {}, 0);
    ASSERT_FALSE(made.IsNull());
    EXPECT_EQ(made.record->tag, HandleTag::Effect);
    EXPECT_TRUE(engine->LocateEffector(InternName("no_such_effect")).IsNull());
}

TEST_F(EffectFacadeTest, OnlyTheFirstPoolConfigurationCounts) {
    EffectFactory& effects = *engine->GetEffectFactory();
    engine->ConfigureEffectPools(300, 150, 50);
    // The first call has fixed the pools, so this one is ignored. The sizes are given from tier 2
    // down: 300 goes to tier 2 and 50 to tier 0.
    aliases::SetEffectLimits(*engine, 1, 1, 1);
    EXPECT_EQ(effects.GetTierList(2).GetCapacity(), 300u);
    EXPECT_EQ(effects.GetTierList(0).GetCapacity(), 50u);
    EXPECT_EQ(effects.GetQuality(), 1) << "the second size is at least 100";
    EXPECT_EQ(aliases::GetTimeScale(*engine), 1.0f);
}

TEST_F(EffectFacadeTest, ShieldSphereTableHoldsSixteenKeys) {
    EffectFactory& effects = *engine->GetEffectFactory();
    // Sphere k is centred at x = 100 × k with radius 10, so no two overlap and a point lies in one
    // of them at most.
    for (uint32_t key = 1; key <= 16; ++key) {
        ASSERT_TRUE(engine->AddShieldSphere({float(key) * 100, 0, 0}, 10, key, 1)) << key;
    }
    // Had this replaced key 3, its radius of 1000 would block the origin, which is checked below.
    // Key 17 is then refused because all sixteen places are taken; it fits later, once key 3 is
    // removed.
    EXPECT_TRUE(engine->AddShieldSphere({0, 0, 0}, 1000, 3, 1)) << "a known key changes nothing";
    EXPECT_FALSE(engine->AddShieldSphere({0, 0, 0}, 10, 17, 1));
    // The old entry of key 3 still holds: a point in its sphere is inside.
    EXPECT_TRUE(effects.IsBlockedByDome({300, 5, 0}));
    EXPECT_FALSE(effects.IsBlockedByDome({0, 0, 0}));
    EXPECT_FALSE(engine->RemoveShieldSphere(99));
    EXPECT_TRUE(engine->RemoveShieldSphere(3));
    EXPECT_FALSE(effects.IsBlockedByDome({300, 5, 0}));
    EXPECT_TRUE(engine->AddShieldSphere({0, 0, 0}, 10, 17, 1));
    EXPECT_FALSE(engine->SetShieldSphereActive(3, 0));
    EXPECT_TRUE(engine->SetShieldSphereActive(17, 0));
    EXPECT_FALSE(effects.IsBlockedByDome({0, 0, 0})) << "inactive";
    // The other name of the row switches it back on, and off again.
    EXPECT_TRUE(aliases::SetShieldSphereEnabled(*engine, 17, true));
    EXPECT_TRUE(effects.IsBlockedByDome({0, 0, 0}));
    EXPECT_FALSE(aliases::SetShieldSphereEnabled(*engine, 3, true)) << "a removed key";
    EXPECT_TRUE(aliases::SetShieldSphereEnabled(*engine, 17, false));
    EXPECT_FALSE(effects.IsBlockedByDome({0, 0, 0}));
    // This point is the centre of key 4. With the eye in that sphere, points inside it such as
    // {405, 0, 0} are no longer blocked, but those in key 5's sphere are.
    EXPECT_TRUE(engine->LocateShieldSphere({400, 0, 0}));
    EXPECT_FALSE(effects.IsBlockedByDome({405, 0, 0}));
    EXPECT_TRUE(effects.IsBlockedByDome({500, 0, 0})) << "outside the sphere around the eye";
}

TEST_F(EffectFacadeTest, PackageRowsCheckTheirHandle) {
    EXPECT_EQ(engine->GetEffectIndex({}, InternName("beacon")), -1);
    // The value for a refused handle differs by call: FadeOutKey answers true and FadeInKey false.
    // Both an empty handle and one of another kind get these answers.
    EXPECT_TRUE(engine->FadeOutKey({}, InternName("lights"), 1));
    EXPECT_FALSE(engine->FadeInKey({}, InternName("lights"), 1));
    EXPECT_TRUE(engine->CreateEffectPackage({}, InternName("tower"), 0).IsNull())
        << "no such package";
    // Another kind of handle is refused.
    EXPECT_EQ(engine->GetEffectIndex(PlainHandle(), InternName("beacon")), -1);
    EXPECT_TRUE(engine->FadeOutKey(PlainHandle(), InternName("lights"), 1));
    EXPECT_FALSE(engine->TriggerEffect(PlainHandle(), InternName("beacon")));
}

// Effects running in the three tier lists.
uint32_t LiveEffects(const EffectFactory& factory) {
    // Shows that an effect runs even where its creation returned no handle.
    uint32_t n = 0;
    for (int tier = 0; tier < 3; ++tier) {
        n += factory.GetTierList(tier).GetUsedCount();
    }
    return n;
}

class EffectModeTest : public EffectFacadeTest {
protected:
    void SetUp() override {
        // The model is written before the base SetUp, and the scripts are compiled after it,
        // through the engine; keep that order.
        WriteModel(Rigid("walker"));
        EffectFacadeTest::SetUp();
        Script("spark", "ef_centered\nef_lifespan 1");  // finite
        Script("glow", "ef_centered");                  // infinite
    }
};

TEST_F(EffectModeTest, TheFlagsChooseWhichScriptsStartAndAnInstanceKeepsOnlyInfiniteOnes) {
    MeshSequence* walker = Make("walker");
    ASSERT_NE(walker, nullptr);
    const Vector3d ahead{0, 0, 20}, behind{0, 0, -20};
    // started is checked against the live count and handle against the returned value, because an
    // effect can start while its handle is withheld.
    struct Case {
        const char* script;
        uint32_t flags;
        Vector3d at;
        bool attached;
        bool started;
        bool handle;
    };
    // The flags are four choices and not independent bits: 0 takes finite effects in view, 1
    // finite ones anywhere, 2 infinite ones and 3 both kinds. So 2 turns a finite script away
    // although 3 accepts it.
    const Case cases[] = {
        {"spark", 0, ahead, false, true, true},     // finite, in view
        {"spark", 0, behind, false, false, false},  // finite, out of view
        {"glow", 0, ahead, false, false, false},    // infinite refused
        {"spark", 1, behind, false, true, true},    // finite anywhere
        {"glow", 1, ahead, false, false, false},
        {"spark", 2, ahead, false, false, false},  // infinite only
        {"glow", 2, behind, false, true, true},
        {"spark", 3, behind, false, true, true},  // any
        {"glow", 3, behind, false, true, true},
        // On an instance the finite effect runs without giving a handle,
        // which would outlive it; the infinite one stays until terminated.
        {"spark", 3, {}, true, true, false},
        {"glow", 3, {}, true, true, true},
        {"spark", 2, {}, true, false, false},
    };
    EffectFactory& factory = *engine->GetEffectFactory();
    for (const Case& c : cases) {
        // Effects started by earlier rows keep running, so each row compares with its own count
        // and not with zero.
        const uint32_t before = LiveEffects(factory);
        const E3DHandle h =
            engine->CreateEffect(InternName(c.script), &c.at, nullptr,
                                 c.attached ? walker->GetHandle() : E3DHandle{}, 0, c.flags);
        const std::string row = std::string(c.script) + " flags " + std::to_string(c.flags) +
                                (c.attached ? " attached" : "");
        EXPECT_EQ(LiveEffects(factory), before + (c.started ? 1 : 0)) << row;
        EXPECT_EQ(!h.IsNull(), c.handle) << row;
    }
}

TEST_F(EffectFacadeTest, AddendaRowsAndTheirAliases) {
    // Two points of three floats each, so points[5] below is the last coordinate of the second.
    const float outline[6] = {0, 0, 0, 1, 2, 3};
    EXPECT_TRUE(aliases::CacheOutline(*engine, InternName("tower"), 2, outline, 7.5f));
    int32_t count = 0;
    float value = 0;
    const float* points = engine->GetAddendumPoints(InternName("tower"), count, value);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(value, 7.5f);
    EXPECT_EQ(points[5], 3.0f);
    EXPECT_EQ(engine->GetAddendumPoints(InternName("hut"), count, value), nullptr);
    StringRef alias;
    EXPECT_FALSE(aliases::FindMeshSubstitute(*engine, InternName("hut"), alias));
    EXPECT_FALSE(aliases::FindObjectZOffset(*engine, InternName("hut"), 1, value));
}

TEST_F(EffectFacadeTest, TheEffectUpdateIsTimedWhileProfiling) {
    uint64_t cycles = 0;
    PerformanceMonitor::Links links;
    links.core = &engine->GetRenderCore();
    // Each reading is 100 above the last, so a timed span is greater than zero at any real speed.
    // cycles is captured by reference and must outlive the monitor, which its earlier declaration
    // ensures.
    links.counter = [&cycles] { return cycles += 100; };
    PerformanceMonitor monitor(writable.Path(), links);
    engine->GetRenderCore().SetMonitor(&monitor);
    EXPECT_TRUE(engine->UpdateEffects({0, 0, 0}, 0.1f));
    EXPECT_EQ(monitor.GetCounterCount(perfcounter::kEffects), 0) << "not profiling";
    monitor.Enable();
    EXPECT_TRUE(engine->UpdateEffects({0, 0, 0}, 0.1f));
    // One sample for the packages' update and one for the effects'.
    EXPECT_EQ(monitor.GetCounterCount(perfcounter::kEffects), 2);
    EXPECT_GT(monitor.GetCounterTotal(perfcounter::kEffects), 0.0f);
    // monitor is a local, so the core gets the engine's own one back before it goes out of scope;
    // otherwise the core would keep a dangling pointer.
    engine->GetRenderCore().SetMonitor(&engine->GetPerformanceMonitor());
}

}  // namespace
}  // namespace engine3d::test
