/*
 * Runs effects through their whole life: script text becomes an effector, the factory creates
 * effects from it, Update ages and plays them, and termination or killing returns them. GoogleTest
 * builds a new fixture for each test, so tier lists, pools and queued sounds start fresh. A
 * refused creation shows as a null from Create, and LiveCount reads the outcome from the tier
 * lists. Many changes only mark an effect or queue work and take hold in a later Update, so the
 * order of creation, change, Update and check is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../EngineScriptFixture.h"
#include "RecordingAudio.h"
#include "game_engine/Engine3d.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/EffectSeams.h"
#include "game_engine/sequence/EffectInterface.h"

namespace engine3d {
namespace {

// Stands in for the decal lookup by answering any name with the same non-null pointer, which lets
// scripts that name a decal compile without real packages.
class ScorchDecals : public DecalPackageLocator {
public:
    DecalPackage* LocateDecalPackage(StringRef) override {
        // The address is only a token: an int lies behind it, so nothing may read through the
        // pointer. CreateDecal below keeps to this by ignoring its package argument.
        return reinterpret_cast<DecalPackage*>(&marker);
    }
    int marker = 0;
};

// Replaces the two steps that would need a world, the ray and the decal itself, so that a test can
// count how often the factory asks for a decal.
class DecalCountingFactory : public EffectFactory {
public:
    using EffectFactory::EffectFactory;
    bool TraceDecalRay(const Vector3d&, const Vector3d&, RayTraceRequest& hit) override {
        // Both the count and the true result report a hit; the other fields of the request stay as
        // the caller left them.
        hit.hitCount = 1;
        return true;
    }
    void CreateDecal(DecalPackage*, const RayTraceRequest&, const Vector3d&,
                     const int32_t (&)[3]) override {
        ++decals;
    }
    int decals = 0;
};

constexpr int32_t kNoTurn[3] = {0, 0, 0};

class EffectLifecycleTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    // Links takes the addresses of decals and audio while factory is being initialised, which
    // works because members are built in declaration order and those two come first.
    EffectLifecycleTest() : factory(Links()) {}
    EffectFactoryLinks Links() {
        EffectFactoryLinks links;
        links.compile.decals = &decals;
        links.audio = &audio;
        return links;
    }
    // Wraps the lines in a complete effect block and then finds the result by name. The callers
    // use the pointer unchecked, so the script has to compile.
    Effector* Compile(const std::string& name, const std::string& lines) {
        Script("ef_begin " + name + "\n" + lines + "\nef_end");
        return factory.FindEffector(InternName(name.c_str()));
    }
    // Creates an unattached effect with no rotation and no parent; the final 0 is the place where
    // a parent's serial goes.
    Effect* Create(Effector* e, const Vector3d& at = Vector3d()) {
        return factory.CreateEffect(e, at, kNoTurn, nullptr, 0, nullptr, false, 0);
    }
    // Sums all three tiers because effects spill over: 600 effects of a single high-tier effector
    // fill 200 places in each.
    uint32_t LiveCount() const {
        return factory.GetTierList(0).GetUsedCount() + factory.GetTierList(1).GetUsedCount() +
               factory.GetTierList(2).GetUsedCount();
    }
    // Ages every live effect.
    void AgeAll(float seconds) {
        // Writes the ages straight into the used lists. Unlike Update this runs no frame, so
        // nothing ends and a failed steal scan stays remembered.
        for (int t = 0; t < 3; ++t) {
            for (auto* n = factory.GetTierList(t).GetUsedHead(); n != nullptr; n = n->next) {
                n->effect->age = seconds;
            }
        }
    }

    // Keep these two above factory: it holds pointers to them, so they must be built before it and
    // destroyed after it.
    ScorchDecals decals;
    test::RecordingAudio audio;
    DecalCountingFactory factory;
};

TEST_F(EffectLifecycleTest, FullTiersStealOldFiniteEffectsAndFailOncePerFrame) {
    Effector* high = Compile("high", "ef_one_shot");
    ASSERT_EQ(high->tier, Effector::EffectsHigh);
    for (int i = 0; i < 600; ++i) {
        ASSERT_NE(Create(high), nullptr) << i;
    }
    EXPECT_EQ(LiveCount(), 600u);
    EXPECT_EQ(Create(high), nullptr);  // everything younger than 0.04 s
    AgeAll(1.0f);
    EXPECT_EQ(Create(high), nullptr);  // this frame's scan failed already
    // Zero seconds start a new frame without adding age, which permits another scan for effects to
    // steal.
    factory.Update(Vector3d(), 0.0f);
    Effect* stolen = Create(high);
    ASSERT_NE(stolen, nullptr);
    // The total stays at 600 because the new effect takes the place of the stolen one, and its age
    // starts again from 0.
    EXPECT_EQ(LiveCount(), 600u);
    EXPECT_EQ(stolen->age, 0.0f);

    // Infinite effects are never stolen.
    Effector* forever = Compile("forever", "ef_centered");
    factory.KillAllEffects();
    // The pointers in high and forever were found before this reload and are used after it, so the
    // test relies on both effectors staying in place.
    factory.ReloadEffectors();
    for (int i = 0; i < 600; ++i) {
        ASSERT_NE(Create(forever), nullptr);
    }
    EXPECT_EQ(factory.GetStatistics().freeInfinite, 600);
    AgeAll(1.0f);
    factory.Update(Vector3d(), 0.0f);
    // The frame is new and every effect is 1 s old, so age and the failed scan are ruled out: the
    // refusal comes from the victims being infinite.
    EXPECT_EQ(Create(high), nullptr);
}

TEST_F(EffectLifecycleTest, EmitCountStopsWhereTheDefaultTiersAreFull) {
    Effector* burst = Compile("burst", "ef_emit_count 3000\nef_decal scorch\nef_one_shot");
    Effect* first = Create(burst);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LiveCount(), 600u);  // 200 per tier
    // One decal for the whole burst, not one for each of the 600 effects.
    EXPECT_EQ(factory.decals, 1);
    EXPECT_EQ(factory.GetTierList(0).GetUsedHead()->effect != first, true);
}

TEST_F(EffectLifecycleTest, OneThousandTwentyFourAfterTheLimitsAreRaised) {
    factory.SetEffectLimits(1024, 1024, 1024);
    factory.SetEffectLimits(1, 1, 1);  // only the first call counts
    EXPECT_EQ(factory.GetTierList(2).GetCapacity(), 1024u);
    EXPECT_EQ(factory.GetQuality(), 0);
    Effector* burst = Compile("burst", "ef_emit_count 3000\nef_decal scorch\nef_one_shot");
    Effect* first = Create(burst);
    ASSERT_NE(first, nullptr);
    // Three tiers of 1024 have room for all 3000 requested, so this stop is not caused by full
    // tiers.
    EXPECT_EQ(LiveCount(), 1024u);
    EXPECT_EQ(factory.decals, 1);
    EXPECT_EQ(factory.GetPools().GetBuiltBlocks(burst->sizeClass), 4);

    // Twenty rounds are run so that a creation that merely alternates or depends on chance would
    // show up in either expectation.
    Effector* never = Compile("never", "ef_one_shot\nef_every_other 0");
    Effector* always = Compile("always", "ef_one_shot\nef_every_other 1");
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Create(never), nullptr);
        EXPECT_NE(Create(always), nullptr);
    }
    Effector* none = Compile("none", "ef_emit_count 0\nef_one_shot");
    EXPECT_EQ(Create(none), nullptr);
}

TEST_F(EffectLifecycleTest, StreamSizeChoosesThePool) {
    // 25 two-word value records and the end: 204 bytes, served by the
    // 242-byte class.
    std::string lines = "ef_one_shot\n";
    // Each pass adds 8 bytes to the stream: 25 × 8 = 200, and the 4-byte end makes 204. The
    // ef_one_shot line adds nothing.
    for (int i = 0; i < 25; ++i) {
        lines += "ef_explicit_framerate 1\n";
    }
    Effector* mid = Compile("mid", lines);
    EXPECT_EQ(mid->streamSize, 204u);
    EXPECT_EQ(mid->sizeClass, 2);
    Effect* e = Create(mid);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(factory.GetPools().GetBuiltBlocks(2), 1);
    EXPECT_FALSE(e->Overflowed());

    // A stream beyond every pool: refused with one log line, nothing fatal.
    std::string huge = "ef_one_shot\n";
    for (int i = 0; i < 300; ++i) {
        huge += "ef_centered\n";
    }
    Effector* big = Compile("big", huge);
    EXPECT_EQ(big->sizeClass, 5);
    // Reading the log also empties it, so this call discards the compile output and leaves only
    // what Create writes.
    EngineLogLines();
    EXPECT_EQ(Create(big), nullptr);
    const auto log = EngineLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("big needs a stream of"), std::string::npos);
}

TEST_F(EffectLifecycleTest, ForceDomesAndFadeDistanceCull) {
    ForceDome domes[1];
    domes[0].active = 1;
    domes[0].radius = 10;
    // Filled in by hand, so it must stay the square of radius: 10 × 10 = 100.
    domes[0].radiusSquared = 100;
    factory.SetForceDomes(domes, 1);
    // The selected point lies inside the dome of radius 10, so an effect at 50 is refused and one
    // at 5 is allowed. With ef_never_cull the effect at 50 is created anyway.
    factory.SelectDome(Vector3d(1, 0, 0));
    Effector* spark = Compile("spark", "ef_one_shot");
    Effector* kept = Compile("kept", "ef_one_shot\nef_never_cull");
    EXPECT_EQ(Create(spark, Vector3d(50, 0, 0)), nullptr);
    EXPECT_NE(Create(spark, Vector3d(5, 0, 0)), nullptr);
    EXPECT_NE(Create(kept, Vector3d(50, 0, 0)), nullptr);
    // Outside every dome, the inside of one is blocked.
    factory.SelectDome(Vector3d(100, 0, 0));
    EXPECT_EQ(Create(spark, Vector3d(5, 0, 0)), nullptr);
    EXPECT_NE(Create(spark, Vector3d(50, 0, 0)), nullptr);
    // The array is a local and the factory outlives it. Removing the domes also keeps them from
    // influencing the fade distance checks below.
    factory.SetForceDomes(nullptr, 0);

    Effector* near = Compile("near", "ef_one_shot\nef_fade_distance 10 20");
    // Update supplies the viewpoint that the distance is measured from. With an outer limit of 20,
    // an effect at 19 is created and one at 21 is refused.
    factory.Update(Vector3d(0, 0, 0), 0);
    EXPECT_NE(Create(near, Vector3d(19, 0, 0)), nullptr);
    EXPECT_EQ(Create(near, Vector3d(21, 0, 0)), nullptr);
}

TEST_F(EffectLifecycleTest, FadesEndAndHideTheirChildren) {
    Effector* smoke = Compile("smoke", "ef_centered\nef_terminate_children");
    Effect* parent = Create(smoke);
    ASSERT_NE(parent, nullptr);
    Effect* child = factory.CreateEffect(Compile("child", "ef_centered"), Vector3d(), kNoTurn,
                                         nullptr, 0, nullptr, false, parent->serial);
    ASSERT_NE(child, nullptr);
    // Taken while the child is alive, because its record is inspected after the child has been
    // removed.
    const E3DHandle handle = child->GetHandle();

    // Hiding reaches the child at once, with no Update in between.
    parent->SetHiddenByRequest(true);
    EXPECT_TRUE(child->HasMode(EffectMode::HiddenByRequest));
    child->FadeIn(0);
    EXPECT_EQ(child->alpha, 255);

    // A fade of zero seconds finishes inside the call: the parent is hidden and terminated, and
    // its child is terminated too. Both stay in their lists until the next Update.
    parent->FadeOut(0, true);
    EXPECT_TRUE(parent->HasState(EffectState::Terminate | EffectState::Hidden));
    EXPECT_TRUE(child->HasState(EffectState::Terminate));
    factory.Update(Vector3d(), 0.1f);
    EXPECT_EQ(LiveCount(), 0u);
    EXPECT_EQ(handle.record->object, nullptr);  // the handle reads as empty
    EXPECT_EQ(factory.GetStatistics().freeInfinite, 0);

    Effect* slow = Create(smoke);
    slow->FadeOut(2.0f, true);
    EXPECT_TRUE(slow->HasState(EffectState::FadingOut));
    EXPECT_TRUE(slow->HasMode(EffectMode::TerminateAfterFade));
    // Full alpha spread over the fade time: 255 / 2 s = 127.5 per second.
    EXPECT_FLOAT_EQ(slow->fadeRate, 127.5f);
}

TEST_F(EffectLifecycleTest, SpooledPositionsPlayOnePerFrame) {
    struct Draws : EffectFrameHooks {
        void DrawLayer(Effect&, EffectLayerRecord&) override { ++count; }
        int count = 0;
    } draws;
    factory.SetFrameHooks(&draws);
    Effect* e = Create(Compile("trail", "ef_centered\nef_layer"));
    ASSERT_NE(e, nullptr);
    for (int i = 1; i <= 3; ++i) {
        // Queues x = 1, 2 and 3 without moving the effect, which is still at 0 after the first
        // Update.
        e->SetPosSpool(Vector3d(float(i), 0, 0), Vector3d(0, 0, 1));
    }
    factory.Update(Vector3d(), 0.03f);
    EXPECT_EQ(draws.count, 0);  // waiting 0.05 s
    EXPECT_EQ(e->position.x, 0.0f);
    factory.Update(Vector3d(), 0.03f);
    EXPECT_EQ(draws.count, 1);
    EXPECT_EQ(e->position.x, 1.0f);
    factory.Update(Vector3d(), 0.03f);
    EXPECT_EQ(e->position.x, 2.0f);
    // The step from x = 1 to x = 2, taken per frame; it is not divided by the 0.03 s that passed.
    EXPECT_EQ(e->velocity.x, 1.0f);
    // Overrides what is still queued: the next Update lands on 9 rather than on the waiting 3 and
    // drops the spool, and the one after removes the effect.
    e->TerminateDeSpool(Vector3d(9, 0, 0), Vector3d(0, 0, 1));
    factory.Update(Vector3d(), 0.03f);
    EXPECT_EQ(e->position.x, 9.0f);
    EXPECT_EQ(e->spool, nullptr);
    factory.Update(Vector3d(), 0.03f);
    EXPECT_EQ(LiveCount(), 0u);
    // The hooks object is a local, so it is unhooked before it goes out of scope ahead of the
    // factory.
    factory.SetFrameHooks(nullptr);
}

TEST_F(EffectLifecycleTest, SoundsPhysicsAndDumps) {
    EffectSoundRequest near;
    near.name = InternName("near");
    near.distance = 10;
    near.position = Vector3d(9.99f, 0, 0);
    EffectSoundRequest edge = near;
    edge.name = InternName("edge");
    edge.position = Vector3d(10, 0, 0);
    EffectSoundRequest flat = near;
    flat.name = InternName("flat");
    flat.threeD = 0;
    flat.position = Vector3d(500, 0, 0);
    factory.QueueSound(near);
    factory.QueueSound(edge);
    factory.QueueSound(flat);
    factory.Update(Vector3d(), 0.0f);
    // With the listener at the origin and a distance of 10, a sound at 9.99 plays and one at
    // exactly 10 does not. The sound with threeD at 0 ignores distance and plays even from 500.
    EXPECT_EQ(audio.played, (std::vector<std::string>{"3d near", "2d flat"}));
    factory.Update(Vector3d(), 0.0f);
    // The second Update plays nothing more, so the first one emptied the queue.
    EXPECT_EQ(audio.played.size(), 2u);

    factory.SetEffectLimits(100, 100, 100);
    factory.ReloadEffectors();
    Effector* debris = Compile("debris", "ef_one_shot\nef_collision");
    for (int i = 0; i < 65; ++i) {
        Effect* e = Create(debris);
        ASSERT_NE(e, nullptr);
        // Physics membership is capped at 64. The 65th effect is still created, only without a
        // group.
        EXPECT_EQ(e->physicsGroup != nullptr, i < 64) << i;
    }
    EXPECT_EQ(factory.GetPhysicsMemberCount(), 64);
    factory.KillAllEffects();
    EXPECT_EQ(factory.GetPhysicsMemberCount(), 0);

    EngineLogLines();
    factory.Update(Vector3d(), 6.0f);
    factory.Dump("first");
    const auto first = EngineLogLines();
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], "EffectFactory::Dump: " + std::string(113, '='));
    EXPECT_NE(first[1].find(": first : Packaged Count: 0"), std::string::npos);
    EXPECT_EQ(first[3], "EffectFactory::Dump: EffectsLow : Used: 0 Free: 100");
    // Only 4 s pass between the two dumps, against 6 s before the first, and the second writes
    // nothing: dumps are limited by elapsed time.
    factory.Update(Vector3d(), 4.0f);
    factory.Dump("second");
    EXPECT_TRUE(EngineLogLines().empty());
}

// A model's effect slots, keyed by the effects' serials.
class SlotObject : public EffectInterface {
public:
    SlotObject() { bone.SetIdentity(); }
    // Only bone 3 exists; any other index gives null.
    const Matrix* GetBoneMatrix(int32_t index) override { return index == 3 ? &bone : nullptr; }
    StringRef GetName() const override { return InternName("model"); }
    bool AttachEffect(int32_t key) override {
        // Refusing the key is how a full object tells the factory to leave the effect unattached.
        if (keys.size() >= capacity) {
            return false;
        }
        keys.push_back(key);
        return true;
    }
    bool DetachEffect(int32_t key) override {
        const auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
            return false;
        }
        keys.erase(at);
        return true;
    }
    Matrix bone;
    std::vector<int32_t> keys;
    size_t capacity = 1;
};

TEST_F(EffectLifecycleTest, AttachedEffectsFollowTheirBoneAndLeaveTheirSlot) {
    SlotObject model;
    // Row 3 of the matrix holds the translation, and column 0 is x.
    model.bone.m[3][0] = 100;  // the bone sits 100 along x
    Effector* glow = Compile("glow", "ef_layer");
    Effect* first =
        factory.CreateEffect(glow, Vector3d(1, 0, 0), kNoTurn, &model, 3, nullptr, false, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->attachObject, &model);
    ASSERT_EQ(model.keys.size(), 1u);
    EXPECT_EQ(model.keys[0], int32_t(first->serial));
    // The object's slots are full: the next effect runs unattached.
    Effect* second =
        factory.CreateEffect(glow, Vector3d(1, 0, 0), kNoTurn, &model, 3, nullptr, false, 0);
    EXPECT_EQ(second->attachObject, nullptr);

    factory.Update(Vector3d(), 0.1f);
    // The creation offset is added to the bone: 100 + 1 = 101. The unattached effect keeps its own
    // x of 1.
    EXPECT_FLOAT_EQ(first->worldPosition.x, 101.0f);
    EXPECT_FLOAT_EQ(second->worldPosition.x, 1.0f);
    first->Terminate();
    factory.Update(Vector3d(), 0.1f);
    // The key leaves the model once the terminated effect is updated. After this no effect refers
    // to model, a local that goes out of scope before the factory.
    EXPECT_TRUE(model.keys.empty());
}

}  // namespace
}  // namespace engine3d
