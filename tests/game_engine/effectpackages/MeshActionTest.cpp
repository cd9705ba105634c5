/*
 * Drives mesh actions from outside: each test places a model as a MeshItem, lets a MeshState
 * create its action, then feeds time, keys or script events in and reads back opacity, flags,
 * animation controls, effects or handles. What a model can do is decided by the scripts run
 * beforehand, so a test that needs an effect or swap package runs its text before it places or
 * locates the model. Time is not real: a test sets the length of the next frame and then calls
 * Update, and the steps add up. The fixture shares one engine, one animation pack and growing
 * lists of items and states within a test, with the newest state as the implied target.
 */
#include "game_engine/mesh/MeshAction.h"

#include <gtest/gtest.h>
#include "game_engine/PrefetchQueue.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../animation/AnimationTestSupport.h"
#include "../sequence/SequenceFixture.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/sequence/MeshSequenceBase.h"

namespace engine3d {
namespace {

// A whole engine on the recording device: models from our mesh writer, clips
// from our animation writer, and package scripts run through the engine's
// own parser.
class MeshActionTest : public test::SequenceFixture {
protected:
    MeshActionTest() {
        // The manned turret comes with a second model of the same name plus "_destroyed"; the
        // turret test finds it by that name.
        for (const char* model : {"door", "hatch", "manned_turret", "manned_turret_destroyed"}) {
            WriteModel(Rigid(model));
        }
        // A lamp whose skeleton of its own name lists effect points; the
        // second one is flagged and left alone.
        MeshFile lamp = Rigid("lamp");
        lamp.skeletons[0].name = "lamp";
        // These bones follow the three that the rigid skeleton already has, so ef_glow_500 gets
        // index 3. Its height of 2 comes back later as the z of the effect placed there.
        lamp.skeletons[0].bones.push_back(Bone("ef_glow_500", 0, 2));
        lamp.skeletons[0].bones.push_back(Bone("ef_glow_501", 0, 3));
        lamp.skeletons[0].bones.back().flags = 1;
        WriteModel(lamp);
        // The hatch's edit script puts a door inside it.
        content.Write("Models/hatch.lst", "pe_edit door 1 2 0 0 0 0 0\n");
        Start();
        animationLinks.files = &animationFiles;
        animationLinks.contentRoot = animationFolder.Path();
        animationLinks.writableFolder = animationFolder.Path();
        std::vector<animwriter::PackAnimation> clips;
        // The lengths matter to the tests: open and close last one second, idle lasts two. A step
        // sequence that sums past one second therefore finishes an opening or a closing.
        for (const auto& [name, seconds] :
             std::vector<std::pair<std::string, float>>{{"open", 1}, {"close", 1}, {"idle", 2}}) {
            clips.push_back(Clip(name, seconds));
        }
        // The pack has to be on disk before OpenPack below looks for it by the name "anims".
        animwriter::WriteAnimationPack(animationFolder.Join("anims.ubr"), clips);
        animations = std::make_unique<AnimationFactory>(animationLinks);
        animations->OpenPack(InternName("anims"), 0);
        // Three kinds of model come out of this. The door has open, close and idle clips; the
        // hatch and the turret have a package with nothing in it, which still gives them a
        // sequence; the lamp has no package, so its action has no sequence at all.
        Run("ap_begin door\n"
            "ap_add open open false 0 play_once\n"
            "ap_add close close false 0 play_once\n"
            "ap_add idle idle false 0 play_once\n"
            "ap_end\n"
            "ap_begin hatch\nap_end\n"
            "ap_begin manned_turret\nap_end\n"
            "ef_begin glow\nef_end\n");
        Clock(1.0f);
    }
    // The order matters. A state holds a raw pointer to its item, so states go before items. The
    // engine belongs to the base class and would otherwise be destroyed after this class's
    // members, the animation factory among them, so it is reset here by hand.
    ~MeshActionTest() override {
        states.clear();
        items.clear();
        // The engine's instances hold clips of the animation cache.
        engine.reset();
    }

    // Builds a clip with a single track on Bip01_Spine and two position keys: (0, 0, 1) at time 0
    // and (0, 0, 2) at the clip's end.
    static animwriter::PackAnimation Clip(const std::string& name, float seconds) {
        animwriter::PackAnimation a;
        a.name = name;
        a.duration = seconds;
        animwriter::PackTrack t;
        t.name = "Bip01_Spine";
        t.positionKeys =
            animwriter::MakeKeys(animwriter::kPosition, {0, seconds}, {0, 0, 1, 0, 0, 2});
        a.tracks.push_back(t);
        return a;
    }
    static void Run(const std::string& text) { CommandParser::GetGlobal()->ExecuteText(text); }
    // Sets the length of a frame, not a point in time: Clock(0.5f) and then Clock(0.75f), each
    // followed by an Update, move an action on by 1.25 seconds in total.
    void Clock(float seconds) { engine->GetRenderCore().SetFrameTime(seconds); }

    // A placed item of the model with its state (the state makes the action).
    MeshAction* Place(const char* model, const Vector3d& at = Vector3d()) {
        auto item = std::make_unique<MeshItem>();
        const int32_t angles[3] = {0, 0, 0};
        item->CreateRuntime(InternName(model), int32_t(items.size()), 0, 0, at, angles, false,
                            &engine->GetMeshFactory()->GetLinks());
        auto state = std::make_unique<MeshState>();
        state->Attach(item.get(), nullptr);
        items.push_back(std::move(item));
        states.push_back(std::move(state));
        return static_cast<MeshAction*>(states.back()->GetAction());
    }
    // Follows the latest Place, so placing another model in the middle of a test redirects every
    // later call made through it.
    MeshState& LastState() { return *states.back(); }
    // Needs an action that has a sequence; for the lamp the current sequence is null and this
    // would dereference it.
    int32_t Opacity(const MeshAction& action) { return action.GetCurrentSequence()->GetAlpha(); }

    // Declared ahead of the file access that is built on it. Members are destroyed in reverse
    // order, so the folder outlives its user.
    TempFolder animationFolder;
    test::FolderFiles animationFiles{animationFolder};
    AnimationFactoryLinks animationLinks;
    std::unique_ptr<AnimationFactory> animations;
    std::vector<std::unique_ptr<MeshItem>> items;
    std::vector<std::unique_ptr<MeshState>> states;
};

TEST_F(MeshActionTest, LoadingAModelQueuesItsSwapPackagesMaterials) {
    Run("efp_begin hatch\n"
        "efp_swap_begin broken\nefp_swap_material plain rusty\nefp_swap_end\n"
        "efp_swap_begin painted\nefp_swap_material hull green\nefp_swap_end\n");
    // Taken before the model is located, so that the comparison at the end covers what loading it
    // adds to the queue.
    const uint32_t before = engine->GetPrefetchQueue().GetMaterialCount();
    ASSERT_NE(engine->GetMeshFactory()->LocateMeshSystem(InternName("hatch")), nullptr);
    MaterialFactory& materials = engine->GetMaterialFactory();
    // The section's material has a replacement; the other rule names none
    // of its sections.
    EXPECT_NE(materials.LocateMaterial(InternName("rusty"))->flags & matflag::kQueued, 0u);
    EXPECT_EQ(materials.LocateMaterial(InternName("green"))->flags & matflag::kQueued, 0u);
    EXPECT_GT(engine->GetPrefetchQueue().GetMaterialCount(), before);
}

TEST_F(MeshActionTest, WithoutAnOpenAnimationOpeningFadesTheModelOutAndClosingBackIn) {
    MeshAction* action = Place("hatch");
    ASSERT_NE(action, nullptr);
    ASSERT_NE(action->GetCurrentSequence(), nullptr);
    // The hatch's animation package is empty, so neither flag is set and the action falls back to
    // fading.
    EXPECT_EQ(action->GetFlags() & (MeshAction::kHasOpen | MeshAction::kHasClose), 0u);
    EXPECT_TRUE(LastState().IsClosed());

    // The fade takes one second from 255 down to 0. After 0.5 s the opacity is 255 * 0.5 = 127.5;
    // after 1.25 s in total it is past the end and stays at 0.
    ASSERT_TRUE(LastState().Open(1));
    struct Step {
        float advance;
        int32_t opacity;
        bool closed;
    };
    // 127.5 rounds to the even 128.
    for (const Step& s : {Step{0.5f, 128, false}, Step{0.75f, 0, false}}) {
        Clock(s.advance);
        LastState().Update();
        EXPECT_EQ(Opacity(*action), s.opacity) << s.advance;
        EXPECT_EQ(LastState().IsClosed(), s.closed) << s.advance;
    }
    EXPECT_NE(action->GetFlags() & MeshActionLink::kOpen, 0u);

    ASSERT_TRUE(LastState().Close(1));
    // Closing runs the same fade upwards: 0.25 s gives 63.75, rounded to 64, 0.5 s gives 127.5,
    // rounded to 128, and 1.1 s is held at 255. The state counts as closed only once the fade has
    // finished, not as soon as Close is called.
    for (const Step& s : {Step{0.25f, 64, false}, Step{0.25f, 128, false}, Step{0.6f, 255, true}}) {
        Clock(s.advance);
        LastState().Update();
        EXPECT_EQ(Opacity(*action), s.opacity) << s.advance;
        EXPECT_EQ(LastState().IsClosed(), s.closed) << s.advance;
    }
}

TEST_F(MeshActionTest, WithOpenAndCloseAnimationsTheOpacityIsLeftAlone) {
    MeshAction* action = Place("door");
    ASSERT_NE(action, nullptr);
    EXPECT_NE(action->GetFlags() & MeshAction::kHasOpen, 0u);
    EXPECT_NE(action->GetFlags() & MeshAction::kHasClose, 0u);
    const int32_t before = Opacity(*action);
    LastState().Open(1);
    // Open only records the clip as pending; it is the next Update that acts on it.
    EXPECT_EQ(action->GetPendingAnimation(), InternName("open"));
    for (float t : {0.5f, 0.75f}) {
        Clock(t);
        LastState().Update();
        EXPECT_EQ(Opacity(*action), before);
    }
    LastState().Close(1);
    // Longer than the one-second close clip, so a single update is enough for the state to report
    // closed.
    Clock(1.5f);
    LastState().Update();
    EXPECT_EQ(Opacity(*action), before);
    EXPECT_TRUE(LastState().IsClosed());
}

TEST_F(MeshActionTest, APendingIdleStartsWhereItWouldBeByItsFirstUpdate) {
    struct Case {
        float waited;
        float start;
    };
    // The start time is the time waited, limited to the clip's two seconds: a wait of 3 starts at
    // 2, a wait of 1 starts at 1. Each pass places a new door, since only an action that has not
    // been updated yet still has its idle pending.
    for (const Case& c : {Case{3.0f, 2.0f}, Case{1.0f, 1.0f}}) {
        MeshAction* action = Place("door");
        ASSERT_NE(action->GetAnimationSystem(), nullptr);
        EXPECT_EQ(action->GetPendingAnimation(), InternName("idle"));
        Clock(c.waited);
        LastState().Update();
        const MeshControl* running = action->GetAnimationSystem()->GetOneShot();
        ASSERT_NE(running, nullptr) << c.waited;
        EXPECT_FLOAT_EQ(running->GetTime(), c.start) << c.waited;
    }
}

TEST_F(MeshActionTest, StoppingAPendingOpenCancelsItAndLeavesTheRunningIdle) {
    MeshAction* action = Place("door");
    Clock(0.5f);
    LastState().Update();
    // Kept to compare by address at the end: the same control must still be running, not a new one
    // playing the same clip.
    const MeshControl* idle = action->GetAnimationSystem()->GetOneShot();
    ASSERT_NE(idle, nullptr);
    LastState().Open(1);
    EXPECT_NE(action->GetFlags() & MeshAction::kPending, 0u);
    // The open clip has not started yet, so stopping it just clears the pending flag and still
    // reports success.
    EXPECT_TRUE(LastState().StopAnimation(InternName("open"), MeshState::kScopeSelf));
    EXPECT_EQ(action->GetFlags() & MeshAction::kPending, 0u);
    // This brings the idle to one of its two seconds, so it cannot have ended by itself before the
    // comparison.
    Clock(0.5f);
    LastState().Update();
    EXPECT_EQ(action->GetAnimationSystem()->GetOneShot(), idle);
    // A name the package lacks is never pending.
    EXPECT_FALSE(action->TriggerAnimation(InternName("wave")));
}

TEST_F(MeshActionTest, ScriptEventsTurnAndScaleTheRotation) {
    MeshAction* action = Place("hatch");
    struct Event {
        int32_t type;
        float a;
        bool result;
        float factor;
    };
    // The rows form one chain, each starting from the factor the row before left, with 1.0 at the
    // beginning. Results are held between 0 and 1: 0.8 + 0.3 gives 1.0 and 0.5 - 0.6 gives 0. An
    // event returns true only if it changed the factor, so spinning up at 1.0, spinning down at 0,
    // an amount of zero and the unhandled type 14 all return false.
    const Event events[] = {
        {kSpinDown, 0.2f, true, 0.8f},  {kSpinUp, 0.3f, true, 1.0f},
        {kSpinUp, 0.3f, false, 1.0f},   {kSpinDown, 0.5f, true, 0.5f},
        {kSpinDown, 0.6f, true, 0.0f},  {kSpinDown, 0.1f, false, 0.0f},
        {kSpinUp, 0.5f, true, 0.5f},    {kSpinUp, 0.0f, false, 0.5f},
        {kSpinDown, 0.0f, false, 0.5f}, {14, 1.0f, false, 0.5f},
    };
    for (const Event& e : events) {
        const float values[3] = {e.a, 0, 0};
        EXPECT_EQ(action->OnScriptEvent(e.type, StringRef(), values, 9, StringRef()), e.result)
            << e.type << " " << e.a;
        EXPECT_FLOAT_EQ(action->GetFactor(), e.factor) << e.type << " " << e.a;
    }
    int32_t angles[3];
    // Changing the factor alone makes no rotation; there is none to report until a kSpin event
    // supplies the angles.
    EXPECT_FALSE(action->GetRotation(angles));
    const float spin[3] = {100, 0, -3};
    EXPECT_TRUE(action->OnScriptEvent(kSpin, StringRef(), spin, 9, StringRef()));
    // The angles are scaled by the factor of 0.5 that the table left behind: 100 becomes 50 and -3
    // becomes -1.5.
    ASSERT_TRUE(action->GetRotation(angles));
    EXPECT_EQ(angles[0], 50);
    EXPECT_EQ(angles[2], -2);  // -1.5 rounds to the even -2
}

TEST_F(MeshActionTest, ScriptedOpacityWaitsForNoTransitionAndTheTintIsKept) {
    MeshAction* action = Place("hatch");
    // Values above the range are accepted and limited, so 300 is stored as 255.
    EXPECT_TRUE(LastState().SetAlpha(300, 0, 0, 0));
    EXPECT_EQ(Opacity(*action), 255);
    EXPECT_TRUE(LastState().SetAlpha(100, 0, 0, 0));
    EXPECT_EQ(Opacity(*action), 100);
    LastState().Open(1);
    // Refused from the moment Open is called, before any update has run, because the fade now
    // controls the opacity.
    EXPECT_FALSE(LastState().SetAlpha(50, 0, 0, 0));
    EXPECT_FALSE(Place("lamp")->SetAlpha(50, 0, 0, 0));  // no instance

    // The lamp placed just above is now the last state, so the tint goes to an action without a
    // sequence. It is kept in the action's own custom material and can be read back from there.
    EXPECT_TRUE(LastState().SetTfactor(0x80FF0000u));
    const CustomMaterial* tint = LastState().GetAction()->GetCustomMaterial();
    ASSERT_NE(tint, nullptr);
    ASSERT_NE(tint->color, nullptr);
    EXPECT_EQ(tint->color->textureFactor, 0x80FF0000u);
}

TEST_F(MeshActionTest, InstancesAreLitAsInteriorsExceptUnderground) {
    // The pass without the option has to come first, since the flag is not cleared until the loop
    // is over. A new hatch is placed in each pass because the lighting flag is checked on a newly
    // made instance.
    for (bool underground : {false, true}) {
        if (underground) {
            engine->GetOptions().SetFlags(e3dflag::kUnderground);
        }
        MeshAction* action = Place("hatch");
        EXPECT_EQ(action->GetCurrentSequence()->GetCustomMaterial(true)->flags &
                      CustomMaterial::kForceInterior,
                  underground ? 0u : CustomMaterial::kForceInterior);
        EXPECT_FLOAT_EQ(action->GetCurrentSequence()->GetAnimationDistance(), 160000.0f);
    }
    engine->GetOptions().ClearFlags(e3dflag::kUnderground);
}

TEST_F(MeshActionTest, AMannedTurretAlsoMakesItsDestroyedForm) {
    MeshAction* turret = Place("manned_turret");
    ASSERT_NE(turret->GetAlternateSequence(), nullptr);
    EXPECT_EQ(turret->GetAlternateSequence()->GetName(), InternName("manned_turret_destroyed"));
    // Asked for with true, the intact name yields the destroyed sequence.
    EXPECT_EQ(turret->GetSequence(InternName("manned_turret"), true),
              turret->GetAlternateSequence());
    EXPECT_EQ(Place("door")->GetAlternateSequence(), nullptr);
}

TEST_F(MeshActionTest, AnItemsPackageRidesOnItsInstanceAndGoesWithTheState) {
    // Must run before Place, as the checks below expect the new item to carry the package already.
    // The idle effect names a bone; the lamp effect names none.
    Run("efp_begin door\nefp_effect idle glow Bip01_Spine\nefp_effect lamp glow\n");
    EffectPackageFactory& packages = *engine->GetEffectPackageFactory();
    MeshAction* action = Place("door");
    EXPECT_NE(items.back()->flags & MeshItem::kEffectPackage, 0u);
    EffectPackage* package = action->GetEffectPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetSequence(), action->GetCurrentSequence());
    // Bip01_Spine is the second bone of the rigid skeleton, hence index 1.
    EXPECT_EQ(package->GetBoneIndex(0), 1);
    // The start keys show the idle effect; the lamp waits for its key.
    EXPECT_TRUE(package->GetControl(0).Has(EffectControl::kShown));
    EXPECT_FALSE(package->GetControl(1).Has(EffectControl::kShown));
    const std::vector<EffectPackage*>& riding = action->GetCurrentSequence()->GetEffectPackages();
    EXPECT_NE(std::find(riding.begin(), riding.end(), package), riding.end());

    // Keys reach the package through the state.
    EXPECT_TRUE(LastState().FadeInKey(InternName("lamp"), 0, MeshState::kScopeSelf));
    EXPECT_TRUE(package->GetControl(1).Has(EffectControl::kShown));
    // A key that matches no effect in the package reports false.
    EXPECT_FALSE(LastState().FadeInKey(InternName("nothing"), 0, MeshState::kScopeSelf));

    // Drawn through the action and the sequence in one frame: one update.
    LastState().Update();
    action->GetCurrentSequence()->Render();
    EXPECT_EQ(packages.GetUpdateList().size(), 2u);
    Effect* idle = package->GetControl(0).GetPersistent();
    // The update list has two entries by now, yet the effect may age by one frame time only, not
    // by two. The age is read before UpdateEffects so that the growth can be measured.
    const float age = idle->age;
    engine->UpdateEffects(Vector3d());
    EXPECT_FLOAT_EQ(idle->age, age + engine->GetRenderCore().GetFrameTime());

    const size_t live = packages.GetLiveCount();
    // Destroying the state takes its action and the action's package along, while the item stays
    // in its list. The action and package pointers above must not be used after this.
    states.pop_back();
    EXPECT_EQ(packages.GetLiveCount(), live - 1);
}

TEST_F(MeshActionTest, EffectPointsOfTheItemsSkeletonStartShown) {
    MeshAction* action = Place("lamp");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(items.back()->flags & (MeshItem::kAttachments | MeshItem::kEffectPoints),
              MeshItem::kAttachments | MeshItem::kEffectPoints);
    // The lamp has no animation package and so no instance; its effect points hang on the action
    // instead.
    EXPECT_EQ(action->GetCurrentSequence(), nullptr);
    EffectPackage* points = action->GetAttachmentEffects();
    ASSERT_NE(points, nullptr);
    EXPECT_NE(action->GetFlags() & MeshAction::kAttachmentEffects, 0u);
    // Two bones were added to the lamp, but the one with its flags set to 1 is skipped, which
    // leaves only ef_glow_500. The number at the end of the bone's name becomes the embedded
    // index.
    ASSERT_EQ(points->GetControlCount(), 1u);
    const EffectControl& glow = points->GetControl(0);
    EXPECT_EQ(glow.embeddedIndex, 500);
    EXPECT_FLOAT_EQ(glow.position.z, 2);
    ASSERT_NE(glow.GetPersistent(), nullptr);
    EXPECT_FALSE(glow.GetPersistent()->HasState(EffectState::Hidden));
}

TEST_F(MeshActionTest, WithoutAnInstanceTheItemsPackageIsPlacedAtItsBones) {
    Run("efp_begin lamp\nefp_effect bulb glow ef_glow_500\nefp_effect base glow nobone\n");
    MeshAction* action = Place("lamp", Vector3d(10, 0, 0));
    EffectPackage* package = action->GetEffectPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetSequence(), nullptr);
    EXPECT_FLOAT_EQ(package->position.x, 10);
    struct Expect {
        int32_t bone;
        float x, z;
    };
    // With no sequence to ride on, each effect is placed at the item's position plus its bone's
    // offset: (10, 0, 0) and (0, 0, 2) give x 10 and z 2. The name "nobone" is not found, so that
    // effect gets bone -1 and sits at the item's own position, z 0.
    const Expect expected[] = {{3, 10, 2}, {-1, 10, 0}};
    for (size_t i = 0; i < 2; ++i) {
        const EffectControl& c = package->GetControl(i);
        EXPECT_EQ(c.bone, expected[i].bone) << i;
        EXPECT_FLOAT_EQ(c.position.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(c.position.z, expected[i].z) << i;
        EXPECT_TRUE(c.Has(EffectControl::kPlaced)) << i;
        ASSERT_NE(c.GetPersistent(), nullptr) << i;
        EXPECT_FLOAT_EQ(c.GetPersistent()->position.x, 10) << i;
    }
}

TEST_F(MeshActionTest, AModelWithAnEffectPackageTakesSwapPackagesThroughTheFacade) {
    Run("efp_begin hatch\n"
        "efp_swap_begin broken\nefp_swap_material plain rusty\nefp_swap_end\n");
    MeshSystem* system = engine->GetMeshFactory()->LocateMeshSystem(InternName("hatch"));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->flags & msf::MSF_EFFECT_PACKAGE, 0u);
    ASSERT_NE(system->materialOverrides, nullptr);
    // The swap set belongs to the mesh system, so the call takes the model's handle and not that
    // of a placed item. It returns 1 when the package was applied and 0 when the model has no set.
    EXPECT_EQ(
        engine->SetSwapPackage(E3DHandle::Of(system->handle), InternName("broken"), StringRef()),
        1);
    ASSERT_EQ(system->materialOverrides->Swaps().size(), 1u);
    // A model without a package has no set to change.
    MeshSystem* door = engine->GetMeshFactory()->LocateMeshSystem(InternName("door"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->materialOverrides, nullptr);
    EXPECT_EQ(
        engine->SetSwapPackage(E3DHandle::Of(door->handle), InternName("broken"), StringRef()), 0);
}

TEST_F(MeshActionTest, AnItemsEffectKeyDefinesOrRefillsItsSwapPackage) {
    Run("efp_begin door\nefp_effect idle glow\n");
    Place("door");
    MeshItem& item = *items.back();
    // The swap package made below is stored in this effect package, which is why the door is given
    // one first.
    ASSERT_NE(item.effectPackage, nullptr);
    EXPECT_FALSE(item.HasEffectKey(InternName("damage")));
    // The first use of a key creates a swap package of that name with one rule, here plain to
    // burnt.
    ASSERT_TRUE(item.PlayEffectKey(InternName("damage"), InternName("plain"), InternName("burnt")));
    EXPECT_TRUE(item.HasEffectKey(InternName("damage")));
    // Using the key again empties the package before filling it: the rule for "plain" is gone and
    // only other to rust remains, hence the single rule below.
    ASSERT_TRUE(item.PlayEffectKey(InternName("damage"), InternName("other"), InternName("rust")));
    const SwapPackage* swap = item.effectPackage->FindSwapPackage(InternName("damage"));
    ASSERT_NE(swap, nullptr);
    ASSERT_EQ(swap->GetRules().size(), 1u);
    EXPECT_EQ(swap->GetRules().begin()->second->material, InternName("rust"));
    // The item's mesh has no material "other".
    EXPECT_FALSE(item.HasEffectKey(InternName("damage")));
}

TEST_F(MeshActionTest, AnEffectsSpinTurnsTheMeshThatCarriesIt) {
    Run("ef_begin spinner\nef_spin 90 0 0\nef_end\n"
        "efp_begin hatch\nefp_effect idle spinner\n");
    MeshAction* action = Place("hatch");
    ASSERT_NE(action->GetEffectPackage(), nullptr);
    EXPECT_NE(action->GetCurrentSequence()->GetBase()->meshSystem->flags & msf::MSF_EFFECT_PACKAGE,
              0u);
    int32_t angles[3] = {0, 0, 0};
    // Stops at the first frame that reports a rotation. The limit of three makes a spin that never
    // arrives fail the assertion below instead of looping forever. Both updates are needed in a
    // pass: the state's for the mesh and the engine's for the effect that sends the spin.
    for (int frame = 0; frame < 3 && !action->GetRotation(angles); ++frame) {
        Clock(1.0f);
        LastState().Update();
        engine->UpdateEffects(Vector3d());
    }
    ASSERT_TRUE(action->GetRotation(angles));
    EXPECT_GT(angles[0], 0);
}

TEST_F(MeshActionTest, AReleasedPackageHandleReadsAsEmpty) {
    Run("efp_begin tank\nefp_effect gun glow Bip01_Head\n");
    MeshSequence* sequence = Make("door");
    ASSERT_NE(sequence, nullptr);
    // The package is created straight on a sequence, without an item or an action. Bip01_Head is
    // the third bone of the door's skeleton, so its index below is 2.
    const E3DHandle handle = engine->CreateEffectPackage(sequence->GetHandle(), InternName("tank"));
    ASSERT_FALSE(handle.IsNull());
    EXPECT_EQ(engine->GetEffectIndex(handle, InternName("gun")), 0);
    EXPECT_EQ(engine->GetBoneIndex(handle, 0), 2);
    EXPECT_TRUE(engine->IsInfinite(handle, 0));
    EXPECT_EQ(engine->GetEffectPackageMeshSequence(handle).record, sequence->GetHandle().record);
    // No package named "none" was defined, so the result is a null handle.
    EXPECT_TRUE(engine->CreateEffectPackage(E3DHandle(), InternName("none")).IsNull());

    // The sequence goes first: the package lives on without it.
    ASSERT_TRUE(engine->ReleaseMeshSequence(sequence->GetHandle()));
    factory->EndFrame();
    EXPECT_TRUE(engine->GetEffectPackageMeshSequence(handle).IsNull());
    // Its kept instance went with the sequence.
    EXPECT_FALSE(engine->TriggerEffect(handle, InternName("gun")));
    // The lookup by name needs only the package's own list of effects, so it still works after the
    // sequence has gone.
    EXPECT_EQ(engine->GetEffectIndex(handle, InternName("gun")), 0);

    ASSERT_TRUE(engine->ReleaseEffectPackage(handle));
    // From here on the handle is stale: lookups return -1 and releasing it again returns false.
    EXPECT_EQ(engine->GetEffectIndex(handle, InternName("gun")), -1);
    EXPECT_FALSE(engine->ReleaseEffectPackage(handle));
    const std::vector<std::string> lines = LogLines();
    // Two calls were made on the released handle, the index lookup and the second release, and
    // each leaves one such line in the log.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("EffectPackage Pointer Has Empty Contents") !=
                                       std::string::npos;
                            }),
              2);
}

// A building placed in the world keeps the state of an animated model its
// edit script puts inside it, and the state an instance of that model; at
// the end the engine takes the placement's state down while the instances
// are still there to let go of.
TEST_F(MeshActionTest, AnAnimatedItemInAPlacedBuildingLetsGoOfItsInstanceWhenTheEngineEnds) {
    // Counted before anything is placed, so the check further down sees only the instances that
    // the building adds.
    const size_t before = factory->GetLiveCount();
    const E3DHandle tree = engine->CreateQuadTree(-100.0f, -100.0f, 100.0f, 100.0f, 4);
    const int32_t angles[3] = {0, 0, 0};
    ASSERT_TRUE(engine->AddQuadTree(tree, InternName("hatch"), 1, Vector3d(5.0f, 5.0f, 0.0f),
                                    Vector3d(1.0f, 1.0f, 1.0f), angles));
    // The edit script has to be loaded before it can be applied; applying it puts the door inside
    // the placed hatch.
    ASSERT_TRUE(engine->PortalEditorLoad(InternName("hatch")));
    ASSERT_TRUE(engine->PortalEditorApply());
    // This local list of handles hides the fixture's member of the same name, which stays empty in
    // this test.
    std::vector<E3DHandle> states;
    ASSERT_TRUE(engine->GetMeshStates(tree, states));
    // The door inside and the hatch itself: its animation package animates
    // the exterior.
    ASSERT_EQ(factory->GetLiveCount(), before + 2);
    // Ends the engine inside the test, with the placement still in its tree. The reset in the
    // fixture's destructor then finds nothing left to do.
    engine.reset();
}

}  // namespace
}  // namespace engine3d
