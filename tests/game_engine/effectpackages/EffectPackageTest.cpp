/*
 * Checks effect packages from script parsing to the per-frame update of their effects. Scripts
 * fill package records, and CreatePackage turns a record into a live package with one control per
 * effect line. A control keeps a persistent instance of an endless effect, while a finite effect
 * is started anew on each trigger. Shown effects age only in frames for which their package was
 * queued: QueueForUpdate decides by distance from the eye whether to take it, and Update steps the
 * queued ones and empties the queue. Embedded events take another way in and add controls to a
 * package as they arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineScriptFixture.h"
#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {
namespace {

// The effect and package databases as loose scripts, a real effect factory
// and a render core for the eye the distance fade measures from.
class EffectPackageTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    // The eye sits at the origin, so a package's distance is simply the length of its position.
    // Only spark has a lifespan and is therefore finite; glow, smoke and beam are endless and get
    // kept instances.
    EffectPackageTest() {
        core.SetCamera(0, 0, 0, 1, 0, 0, 0, 0, 1);
        Record("effects", "glow", "ef_begin glow\nef_end\n");
        Record("effects", "smoke", "ef_begin smoke\nef_end\n");
        Record("effects", "spark", "ef_begin spark\nef_lifespan 5\nef_end\n");
        Record("effects", "beam", "ef_begin beam\nef_end\n");
        gRenderFrameCount = 100;
    }
    // The frame count is a global, so it is put back for whichever test runs next.
    ~EffectPackageTest() override { gRenderFrameCount = 0; }

    // Gives null when neither a script nor the database defines the name.
    EffectPackage* Create(const std::string& name) {
        return packages.CreatePackage(nullptr, InternName(name.c_str()), nullptr);
    }
    // Finite effects running in the effect factory's tiers.
    uint32_t Running() const {
        // Kept instances do not show up in this sum: it is 0 for a package that merely holds a
        // hidden one.
        return effects.GetTierList(0).GetUsedCount() + effects.GetTierList(1).GetUsedCount() +
               effects.GetTierList(2).GetUsedCount();
    }
    // One frame of package updates.
    void Frame(float dt = 0.1f) {
        // The count goes up after the update, so the next call runs as a new frame.
        packages.Update(Vector3d(), dt);
        ++gRenderFrameCount;
    }

    RenderCore core;
    EffectFactory effects;
    // Declared last because it holds pointers to the two members above. It is built after them and
    // destroyed before them.
    EffectPackageFactory packages{&effects, &core};
};

TEST_F(EffectPackageTest, EffectLinesTakeTheirBoneOnlyFromFourWords) {
    Script(
        "efp_begin tank\n"
        "efp_effect gun glow muzzle\n"
        "efp_effect gun glow muzzle extra\n"
        "efp_effect exhaust smoke\n"
        "efp_effect broken\n"
        "efp_end\n");
    const EffectPackageRecord* record = packages.LocatePackage(InternName("tank"));
    ASSERT_NE(record, nullptr);
    // The line with just a key is dropped; the other three are kept, even though two share the key
    // gun.
    ASSERT_EQ(record->effects.size(), 3u);
    EXPECT_EQ(record->effects[0].bone, InternName("muzzle"));
    // Five words are not four: the extra word costs the line its bone instead of being ignored.
    EXPECT_EQ(record->effects[1].bone, InternName("nobone"));
    EXPECT_EQ(record->effects[2].bone, InternName("nobone"));
    EXPECT_EQ(record->effects[2].effect, InternName("smoke"));
}

TEST_F(EffectPackageTest, DistanceFadeTakesTheSmallerNearAndNeedsAFarBeyondOne) {
    struct Case {
        const char* line;
        bool enabled;
        float near, far;
    };
    // In the first row 50 and 20 come out as near 20 and far 20. In the third the far value is 1,
    // which is not beyond 1, so there is no fade.
    const Case cases[] = {
        {"efp_lod 50 20", true, 20, 20},
        {"efp_lod 10 30", true, 10, 30},
        {"efp_lod 0.5 1", false, 0, 0},
        {"efp_lod 10", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Every row begins the same package again, which clears the fade. Without that, the last
        // two rows would still carry the 10 and 30 of the second.
        Script(std::string("efp_begin faded\n") + c.line + "\n");
        const EffectPackageRecord* record = packages.LocatePackage(InternName("faded"));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->lodEnabled, c.enabled) << c.line;
        if (c.enabled) {
            EXPECT_FLOAT_EQ(record->lodNear, c.near) << c.line;
            EXPECT_FLOAT_EQ(record->lodFar, c.far) << c.line;
        }
    }
}

TEST_F(EffectPackageTest, SwapPackagesKeepTheirFirstDefinitionAndFlagTheirRules) {
    Script(
        "efp_swap_material orphan nowhere\n"
        "efp_begin jeep\n"
        "efp_swap_begin damaged\n"
        "efp_swap_material body burnt\n"
        "efp_hidden glass\n"
        "efp_swap_lighting body dim\n"
        "efp_swap_material hull+trim rusty\n"
        "efp_swap_end\n"
        "efp_swap_material body ignored\n"
        "efp_swap_begin damaged\n"
        "efp_swap_material body other\n"
        "efp_swap_end\n");
    // The swap line before any package, the one between the two swap blocks and the whole second
    // damaged block must leave no trace. Three rules remain, and body keeps burnt.
    const SwapPackage* swap = packages.FindSwapPackage(InternName("jeep"), InternName("damaged"));
    ASSERT_NE(swap, nullptr);
    const auto& rules = swap->GetRules();
    ASSERT_EQ(rules.size(), 3u);
    const SwapRule& body = *rules.at(InternName("body"));
    EXPECT_EQ(body.material, InternName("burnt"));
    EXPECT_EQ(body.lighting, InternName("dim"));
    // Two lines for the same name merge into one rule that carries both flags.
    EXPECT_EQ(body.flags, SwapRule::kMaterial | SwapRule::kLighting);
    EXPECT_EQ(rules.at(InternName("glass"))->flags, SwapRule::kHidden);
    // A plus sign within the name sets kPlus, and the name itself stays whole as the key.
    EXPECT_EQ(rules.at(InternName("hull+trim"))->flags, SwapRule::kMaterial | SwapRule::kPlus);

    // The mesh code's view: the rules as swap, other and hide entries.
    const auto* entries =
        packages.GetSwapSource().FindSwapPackage(InternName("jeep"), InternName("damaged"));
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->size(), 3u);
    EXPECT_EQ(packages.GetSwapSource().FindSwapPackage(InternName("jeep"), InternName("clean")),
              nullptr);

    std::vector<const StringRef*> replacements;
    // Collects pointers to the replacement names held in the rules, so they are good only while
    // the record keeps those rules.
    packages.LocatePackage(InternName("jeep"))
        ->GatherSwapMaterials(InternName("body"), replacements);
    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_EQ(*replacements[0], InternName("burnt"));
}

TEST_F(EffectPackageTest, DefinitionsComeFromTheDatabaseAndABeginStartsThemAfresh) {
    Record("epackage", "truck",
           "efp_begin truck\nefp_effect lamp glow\nefp_lod 5 10\nefp_swap_begin a\nefp_end\n");
    // No script ran here: the lookup itself reads the definition from the database.
    EffectPackageRecord* record = packages.LocatePackage(InternName("truck"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->effects.size(), 1u);
    EXPECT_EQ(packages.LocatePackage(InternName("nothing")), nullptr);
    EXPECT_EQ(Create("nothing"), nullptr);

    Script("efp_begin truck\nefp_effect lamp2 glow\n");
    // The record is refilled in place, so pointers to it stay good. Its effects, fade and swaps
    // are emptied first, and what the new script leaves out is gone.
    EXPECT_EQ(packages.LocatePackage(InternName("truck")), record);
    ASSERT_EQ(record->effects.size(), 1u);
    EXPECT_EQ(record->effects[0].key, InternName("lamp2"));
    EXPECT_FALSE(record->lodEnabled);
    EXPECT_TRUE(record->GetSwaps().empty());
}

TEST_F(EffectPackageTest, IdsCountDownAndAreNeverGivenTwice) {
    Script("efp_begin empty\n");
    EffectPackage* a = Create("empty");
    EffectPackage* b = Create("empty");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetId(), -1);
    EXPECT_EQ(b->GetId(), -2);
    packages.ReleasePackage(b);
    // The released -2 is not handed out again; the count goes on to -3. An old id can therefore
    // not lead to a newer package.
    EXPECT_EQ(Create("empty")->GetId(), -3);
    EXPECT_EQ(packages.GetLiveCount(), 2u);
    EXPECT_EQ(packages.Find(-2), nullptr);
}

TEST_F(EffectPackageTest, TriggerTogglesAKeptEffectAndFiresAFiniteOneAnew) {
    Script(
        "efp_begin lights\n"
        "efp_effect beacon glow\n"
        "efp_effect flash spark\n"
        "efp_effect dud nosuch\n");
    EffectPackage* p = Create("lights");
    ASSERT_NE(p, nullptr);
    // The instance is made together with the package and waits hidden until it is triggered.
    Effect* kept = p->GetControl(0).GetPersistent();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->HasState(EffectState::Hidden | EffectState::Packaged));
    // The instance carries the key of its line, beacon, not the effect name glow.
    EXPECT_EQ(kept->name, InternName("beacon"));
    EXPECT_TRUE(p->IsInfinite(0));
    EXPECT_FALSE(p->IsInfinite(1));

    EXPECT_TRUE(p->TriggerEffect(InternName("beacon")));  // hidden: fades in
    EXPECT_FALSE(kept->HasState(EffectState::Hidden));
    EXPECT_TRUE(p->GetControl(0).Has(EffectControl::kShown));
    // The result tells whether the effect is now on, so false here is a successful switch-off. For
    // a missing key or effect, false means that nothing happened.
    EXPECT_FALSE(p->TriggerEffect(InternName("beacon")));  // shown: fades out over 0.5 s
    EXPECT_TRUE(kept->HasState(EffectState::FadingOut));
    // The rate is alpha per second: 255 over half a second is 510.
    EXPECT_FLOAT_EQ(kept->fadeRate, 255.0f / 0.5f);
    EXPECT_FALSE(p->GetControl(0).Has(EffectControl::kShown));

    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(p->TriggerEffect(InternName("flash")));
    EXPECT_TRUE(p->TriggerEffect(InternName("flash")));
    // Each trigger starts another spark; the first one is not toggled off.
    EXPECT_EQ(Running(), 2u);

    EXPECT_FALSE(p->TriggerEffect(InternName("dud")));
    EXPECT_FALSE(p->TriggerEffect(InternName("absent")));
}

TEST_F(EffectPackageTest, KeysFindTheFirstControlAndFadeThemAll) {
    Script(
        "efp_begin twin\n"
        "efp_effect engine glow\n"
        "efp_effect engine smoke\n");
    EffectPackage* p = Create("twin");
    // Two controls share this key. The index lookup stops at the first, while the key fades below
    // reach both.
    EXPECT_EQ(p->GetEffectIndex(InternName("engine")), 0);
    EXPECT_EQ(p->GetEffectIndex(InternName("wing")), -1);
    EXPECT_TRUE(p->FadeInKey(InternName("engine"), 0));
    EXPECT_TRUE(p->FadeOutKey(InternName("engine"), 2.0f));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(p->GetControl(i).GetPersistent()->HasState(EffectState::FadingOut)) << i;
    }
    EXPECT_FALSE(p->FadeOutKey(InternName("wing"), 1.0f));
    // Indices past the controls answer their failure values.
    EXPECT_EQ(p->GetActualEffectName(1), InternName("smoke"));
    EXPECT_TRUE(p->GetActualEffectName(2).IsNull());
    EXPECT_EQ(p->GetBoneIndex(7), -1);
    EXPECT_FALSE(p->IsInfinite(2));
    // Nothing to compare here: the calls just have to ignore an index with no control.
    p->FadeIn(9, 1.0f);
    p->Hide(9);
}

TEST_F(EffectPackageTest, APackageQueuedTwiceUpdatesOnceAndAReleasedOneIsSkipped) {
    Script("efp_begin lamp\nefp_effect light glow\n");
    EffectPackage* kept = Create("lamp");
    EffectPackage* gone = Create("lamp");
    kept->FadeInAll(0);
    gone->FadeInAll(0);
    Effect* shown = kept->GetControl(0).GetPersistent();
    packages.QueueForUpdate(kept);
    packages.QueueForUpdate(gone);
    packages.QueueForUpdate(kept);
    packages.ReleasePackage(gone);
    // Releasing blanks the slot rather than removing it, so the other entries keep their places
    // and the update skips the null.
    EXPECT_EQ(packages.GetUpdateList()[1], nullptr);
    Frame(0.25f);
    // Stepped once despite being queued twice; a second step would give 0.5.
    EXPECT_FLOAT_EQ(shown->age, 0.25f);
    EXPECT_TRUE(packages.GetUpdateList().empty());
    // Not queued: not stepped.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(shown->age, 0.25f);
}

// Switching the effects render layer off holds a package's shown effects
// still; the queue is emptied all the same.
TEST_F(EffectPackageTest, TheEffectsLayerSwitchedOffHoldsThePackagesStill) {
    PerformanceMonitor monitor(folder.Path(), {});
    core.SetMonitor(&monitor);
    // Declared after the monitor and so destroyed before it. The core outlives the monitor, and
    // this clears its pointer even when an ASSERT leaves the test early.
    struct Unlink {
        RenderCore& core;
        ~Unlink() { core.SetMonitor(nullptr); }
    } unlink{core};
    Script("efp_begin lamp\nefp_effect light glow\n");
    EffectPackage* lamp = Create("lamp");
    ASSERT_NE(lamp, nullptr);
    lamp->FadeInAll(0);
    Effect* shown = lamp->GetControl(0).GetPersistent();
    ASSERT_NE(shown, nullptr);
    monitor.DisableLayer(renderlayer::kEffects);
    packages.QueueForUpdate(lamp);
    Frame(0.25f);
    EXPECT_EQ(shown->age, 0.0f);
    EXPECT_TRUE(packages.GetUpdateList().empty());
    monitor.EnableLayer(renderlayer::kEffects);
    packages.QueueForUpdate(lamp);
    Frame(0.25f);
    // The held frame is not made up for: the age is 0.25, not 0.5.
    EXPECT_FLOAT_EQ(shown->age, 0.25f);
}

TEST_F(EffectPackageTest, TheDistanceFadeShowsFadesAndStopsByDistance) {
    struct Case {
        const char* lod;
        float distance;
        bool queued;
        int32_t alpha;
    };
    // Alpha falls in a straight line from near to far: at 20 it is 255 * (30 - 20) / (30 - 10) =
    // 127.5, rounded to 128, and at 29 it is 12.75, rounded to 13. With near equal to far there is
    // no slope: the package is shown below 20 and not queued from 20 on, with its alpha left at
    // 255.
    const Case cases[] = {
        {"efp_lod 10 30", 5, true, 255},   {"efp_lod 10 30", 20, true, 128},
        {"efp_lod 10 30", 29, true, 13},   {"efp_lod 10 30", 30, false, 0},
        {"efp_lod 20 20", 19, true, 255},  {"efp_lod 20 20", 20, false, 255},
        {"efp_lod 20 20", 25, false, 255},
    };
    for (const Case& c : cases) {
        Script(std::string("efp_begin far\n") + c.lod + "\n");
        EffectPackage* p = Create("far");
        // Must be set before queueing, because that is where the distance is judged.
        p->position = Vector3d(c.distance, 0, 0);
        packages.QueueForUpdate(p);
        const bool queued = !packages.GetUpdateList().empty();
        EXPECT_EQ(queued, c.queued) << c.lod << " at " << c.distance;
        // Leaves out the row at distance 30, where the package is not queued and its alpha does
        // not matter.
        if (c.queued || c.alpha != 0) {
            EXPECT_EQ(p->lodAlpha, c.alpha) << c.lod << " at " << c.distance;
        }
        Frame();
        packages.ReleasePackage(p);
    }
}

TEST_F(EffectPackageTest, ARecompiledScriptReplacesTheShownInstanceAtTheNextUpdate) {
    Script("efp_begin lamp\nefp_effect light glow\nefp_effect spare glow\n");
    EffectPackage* p = Create("lamp");
    p->FadeIn(0, 0);
    // Handles are copied by value, since the instances they name are about to be replaced.
    const E3DHandle before = p->GetControl(0).GetPersistent()->GetHandle();
    const E3DHandle hiddenBefore = p->GetControl(1).GetPersistent()->GetHandle();
    // Compiling glow again does not touch the package script, yet both of its controls use the
    // effect.
    Script("ef_begin glow\nef_end\n");
    packages.QueueForUpdate(p);
    Frame();
    const Effect* after = p->GetControl(0).GetPersistent();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->GetHandle().generation, before.generation);
    // The new instance takes over the state of the old one: the shown light stays shown and the
    // spare stays hidden.
    EXPECT_FALSE(after->HasState(EffectState::Hidden));
    EXPECT_TRUE(p->GetControl(1).GetPersistent()->HasState(EffectState::Hidden));
    EXPECT_NE(p->GetControl(1).GetPersistent()->GetHandle().generation, hiddenBefore.generation);
}

TEST_F(EffectPackageTest, AKeptInstanceTheEffectFactoryTookBackReadsAsNone) {
    Script("efp_begin lamp\nefp_effect light glow\n");
    EffectPackage* p = Create("lamp");
    ASSERT_NE(p->GetControl(0).GetPersistent(), nullptr);
    effects.KillAllEffects();
    // The control must notice that its instance is gone rather than hand out the old pointer.
    EXPECT_EQ(p->GetControl(0).GetPersistent(), nullptr);
    EXPECT_FALSE(p->TriggerEffect(InternName("light")));
    // An update with no instance left has to pass without touching one.
    packages.QueueForUpdate(p);
    Frame();
}

TEST_F(EffectPackageTest, EmbeddedEventNamesSplitIntoEffectNumberAndVariant) {
    struct Case {
        const char* event;
        bool ok;
        const char* effect;
        int32_t number, variant;
    };
    // The name is split from its end, so big_gun keeps its inner underscore. A last letter becomes
    // its place in the alphabet, b as 2 and q as 17, and 0 means no letter. A missing number reads
    // as 0, as in ef_lamp_x. The prefix matches in either case, but a different prefix fails.
    const Case cases[] = {
        {"ef_spark_501", true, "spark", 501, 0}, {"ef_beam_502_b", true, "beam", 502, 2},
        {"ef_fire_12_q", true, "fire", 12, 17},  {"ef_spark", true, "spark", 0, 0},
        {"EF_smoke_7", true, "smoke", 7, 0},     {"ef_big_gun_-3", true, "big_gun", -3, 0},
        {"ef_lamp_x", true, "lamp", 0, 24},      {"fx_spark_1", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        EmbeddedEventName parsed;
        ASSERT_EQ(ParseEmbeddedEventName(c.event, parsed), c.ok) << c.event;
        if (c.ok) {
            EXPECT_EQ(parsed.effect, InternName(c.effect)) << c.event;
            EXPECT_EQ(parsed.number, c.number) << c.event;
            EXPECT_EQ(parsed.variant, c.variant) << c.event;
        }
    }
}

TEST_F(EffectPackageTest, EmbeddedEventsPlacePointsAndPairs) {
    EffectPackage* p = packages.CreateEmbeddedPackage(nullptr);
    EXPECT_EQ(p->GetName(), InternName("embedded"));
    Matrix world;
    world.SetIdentity();
    // Shifts the world by 100 in x, so a local x of 1 must arrive as 101.
    world.SetTranslation(Vector3d(100, 0, 0));
    const Quaternion still;

    EXPECT_TRUE(
        p->TriggerEmbeddedEffect(InternName("ef_glow_500"), Vector3d(1, 2, 3), &still, &world));
    ASSERT_EQ(p->GetControlCount(), 1u);
    // Read again at the end of the test, so this control has to stay where it is while two more
    // are added.
    const EffectControl& point = p->GetControl(0);
    EXPECT_FLOAT_EQ(point.position.x, 101);
    EXPECT_TRUE(point.Has(EffectControl::kPlaced | EffectControl::kPersistentTried));
    ASSERT_NE(point.GetPersistent(), nullptr);
    EXPECT_TRUE(point.GetPersistent()->HasState(EffectState::Hidden));

    // A letter past b stores neither end.
    EXPECT_TRUE(p->TriggerEmbeddedEffect(InternName("ef_beam_12_q"), Vector3d(), &still, &world));
    EXPECT_FALSE(p->GetControl(1).Has(EffectControl::kStartPoint | EffectControl::kEndPoint |
                                      EffectControl::kPointPair));
    // The event still returns true and uses up a control, but with no ends there is nothing to
    // show.
    EXPECT_EQ(p->GetControl(1).GetPersistent(), nullptr);

    EXPECT_TRUE(
        p->TriggerEmbeddedEffect(InternName("ef_beam_13_a"), Vector3d(0, 0, 0), &still, &world));
    EXPECT_EQ(p->GetControlCount(), 3u);
    // The same effect and number, 13, find the control that the a event opened. The b event fills
    // in its end point, and the count stays at 3.
    EXPECT_TRUE(
        p->TriggerEmbeddedEffect(InternName("ef_beam_13_b"), Vector3d(3, 4, 0), &still, &world));
    ASSERT_EQ(p->GetControlCount(), 3u);
    const EffectControl& pair = p->GetControl(2);
    EXPECT_TRUE(pair.Has(EffectControl::kPointPair));
    EXPECT_FLOAT_EQ(pair.startPoint.x, 100);
    EXPECT_FLOAT_EQ(pair.endPoint.x, 103);
    // For a pair, position.x holds a length instead of a place: from (0, 0) to (3, 4) it is 5.
    EXPECT_FLOAT_EQ(pair.position.x, 5);  // the pair's length in the plane
    EXPECT_NE(pair.GetPersistent(), nullptr);

    // Unknown or finite effects and other names place nothing.
    EXPECT_FALSE(p->TriggerEmbeddedEffect(InternName("ef_spark_1"), Vector3d(), &still, &world));
    EXPECT_FALSE(p->TriggerEmbeddedEffect(InternName("ef_nosuch_1"), Vector3d(), &still, &world));
    EXPECT_FALSE(p->TriggerEmbeddedEffect(InternName("bone_1"), Vector3d(), &still, &world));
    // Refused events must not leave empty controls behind.
    EXPECT_EQ(p->GetControlCount(), 3u);

    p->FadeInAll(1.0f);
    EXPECT_FALSE(point.GetPersistent()->HasState(EffectState::Hidden));
}

TEST_F(EffectPackageTest, PlacingAKeptEffectMovesItAndSetsItsMotion) {
    Script("efp_begin lamp\nefp_effect light glow\n");
    EffectPackage* p = Create("lamp");
    Effect* e = p->GetControl(0).GetPersistent();
    const int32_t turn[3] = {0, 0, 4096};
    p->SetWorldPositionAndOrientation(0, Vector3d(4, 5, 6), turn);
    EXPECT_FLOAT_EQ(e->position.x, 4);
    // The velocity is the move itself: from z 0 to z 6 gives 6.
    EXPECT_FLOAT_EQ(e->velocity.z, 6);
    EXPECT_EQ(e->orientation[2], 4096);
    EXPECT_EQ(e->attachObject, nullptr);
    p->SetWorldPositionAndOrientation(0, Vector3d(4, 5, 6), turn);
    // Placing it again at the same spot would make the move 0, and that must not wipe out the
    // motion.
    EXPECT_FLOAT_EQ(e->velocity.z, 6);  // no move: the motion stays
    // The package has one control, so index 3 has to be ignored.
    p->SetWorldPositionAndOrientation(3, Vector3d(), turn);
}

}  // namespace
}  // namespace engine3d
