/*
 * Tests how first-person arms, weapon, animations and effects behave once they are built on a
 * running engine, reading most results back from the engine's own objects. The base fixture writes
 * small meshes and clips to a temporary folder, registers animation packages for them, and makes
 * the models with a callback that names the weapon's mesh from a string the tests can change. A
 * test builds for a weapon or for none, calls the models, then follows the handles they return to
 * the sequences and effects behind them. A second fixture adds effect scripts and a weapon's
 * effect package on top. Frame time and animation steps are set by hand, so the moment of an event
 * can be worked out from the clip lengths.
 */
#include "knclient/game/view/EngineFirstPersonModels.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_engine/FacadeFixture.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effectpackages/EffectControl.h"
#include "game_engine/effectpackages/EffectPackage.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/world/Engine3dWorld.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/ObjectTestFixture.h"

namespace {

using engine3d::E3DHandle;
using engine3d::MeshSequence;

// The whole engine on a recording device with arms and a rifle written by
// our mesh writer and their animations by our animation writer.
class EngineFirstPersonModelsTest : public engine3d::test::FacadeFixture {
protected:
    EngineFirstPersonModelsTest() {
        MeshFile arms = Rigid("fp_bare_hands");
        // The weapon tests need this bone: the weapon hangs on the hand, and the pose test counts
        // the hand's height into the muzzle's.
        arms.skeletons[0].bones.push_back(Bone("Bip01_R_Hand", 1, 1));
        WriteModel(arms);
        WriteModel(Rigid("fp_rifle"));
        // Weapons with muzzle bones half a unit ahead (+x) of the spine.
        WriteModel(Muzzled("fp_launcher", {"Barrel_Tip", "EF_MuzzleA", "MuzzleA"}));
        // The pistol carries just the last of the fallback names, so finding its muzzle proves
        // that the search goes on past the weapon's own name and past ef_muzzlea.
        WriteModel(Muzzled("fp_pistol", {"muzzlea"}));
    }
    // Builds a rigid mesh with extra bones in the order given. They all sit at the same place, so
    // tests that must tell them apart compare bone indices, not positions.
    static MeshFile Muzzled(const std::string& name, const std::vector<std::string>& muzzles) {
        MeshFile file = Rigid(name);
        for (const std::string& muzzle : muzzles) {
            MeshFileBone bone = Bone(muzzle, 1);
            // Replaces the whole offset, leaving the bone level with its parent and half a unit
            // along x.
            bone.position = {0.5f, 0, 0};
            file.skeletons[0].bones.push_back(bone);
        }
        return file;
    }
    // The order matters: the links must be filled in before the factory is made from them, and the
    // pack must be on disk before it is opened. The models come last, on an engine that already
    // has its animation packages.
    void SetUp() override {
        FacadeFixture::SetUp();
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        std::vector<animwriter::PackAnimation> clips;
        // The lengths are chosen for the checks. Events come halfway, so a 0.4 second clip raises
        // its event at 0.2 and the 0.5 second equip would at 0.25; both fall between the 0.1 and
        // 0.3 second marks the event tests stop at. The odd lengths of reload and fire1 make a
        // wrong clip show up in the length checks.
        for (const auto& [name, seconds] :
             std::vector<std::pair<std::string, float>>{{"idle", 2.0f},
                                                        {"reload", 1.5f},
                                                        {"fire1", 0.25f},
                                                        {"equip", 0.5f},
                                                        {"fire1_start", 0.4f},
                                                        {"fire2_start", 0.4f},
                                                        {"fire3_start", 0.4f},
                                                        {"fire1_end", 0.4f},
                                                        {"holster", 0.4f},
                                                        {"flipswitch", 0.4f}}) {
            clips.push_back(Clip(name, seconds));
        }
        animwriter::WriteAnimationPack(folder.Join("anims.ubr"), clips);
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("anims"), 0);
        // Splits the clips among three packages so that a lookup shows which packages a model
        // answers for: the arms use the first two, the weapon the one named after its mesh.
        for (const auto& [package, entries] :
             std::vector<std::pair<const char*, std::vector<const char*>>>{
                 {"fp_bare_hands", {"idle", "reload"}},
                 {"fp_generic_weapon", {"equip", "holster", "flipswitch"}},
                 {"fp_rifle",
                  {"fire1", "fire1_start", "fire2_start", "fire3_start", "fire1_end"}}}) {
            Package(package, entries);
        }
        // Past the animation rate limit's start-up window.
        engine->GetRenderCore().SetFrameTime(1.0f);
        // The callback reads weaponModel when it is called, not when it is made, so a test can
        // pick another mesh by assigning the string before BuildModels.
        models = std::make_unique<EngineFirstPersonModels>(
            *engine, [this](const Weapon&) { return InternName(weaponModel.c_str()); });
    }
    // The models keep a reference to the engine, so they go first. The engine must go here too:
    // the animation factory is a member of this class and would otherwise be destroyed before the
    // inherited engine that still uses its clips.
    void TearDown() override {
        models.reset();
        // The engine's instances hold clips of the animation cache.
        engine.reset();
    }

    // A clip of the spine bone stretched to the seconds.
    static animwriter::PackAnimation Clip(const std::string& name, float seconds) {
        animwriter::PackAnimation a = engine3d::test::OneBone(name, 0, "Bip01_Spine");
        a.duration = seconds;
        // Key times must grow with the duration, or the motion would not fill the clip. A key at
        // 0.5 in a clip of 0.4 seconds moves to 0.2.
        for (float& time : a.tracks[0].positionKeys->times) {
            time *= seconds;
        }
        return a;
    }
    // A package whose entries play their same-named clips once, raising
    // their event halfway through.
    void Package(const char* name, const std::vector<const char*>& entries) {
        engine3d::AnimationPackageFactory& packages = *engine->GetAnimationPackageFactory();
        const char* begin[] = {"ap_begin", name};
        // The factory is fed as if by its script parser: a token number, the count of words and
        // the words themselves. The command word counts too, hence 2, 7 and 1 in the three calls.
        packages.HandleToken(0, 2, begin);
        for (const char* entry : entries) {
            // The entry's name appears twice, once as the name to play it by and once as the clip
            // it plays. The last word places the event as a fraction of the clip, so it scales
            // with the clip's length.
            const char* add[] = {"ap_add", entry, entry, "false", "0", "play_once", "0.5"};
            packages.HandleToken(1, 7, add);
        }
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
    }
    // Gives the engine object behind a model, or null if that model is not built. The pointer is
    // borrowed: a later BuildModels releases the object, so fetch it again after a rebuild.
    MeshSequence* Sequence(FirstPersonModels::Model model) {
        const E3DHandle h = models->GetSequence(model);
        return h.IsNull() ? nullptr : static_cast<MeshSequence*>(h.record->object);
    }

    // Declaration order counts here: the file access is built on the folder, and members are
    // destroyed in reverse, so the folder outlives everything that reads from it.
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
    std::unique_ptr<EngineFirstPersonModels> models;
    // The held weapon's first-person model.
    std::string weaponModel = "fp_rifle";
};

// Covers the view without a weapon: the arms are built alone, and calls aimed at the weapon are
// answered with false or ignored.
TEST_F(EngineFirstPersonModelsTest, BareArmsAreOneFullResolutionInstanceWithTheirAnimations) {
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kArms));
    // False is the normal answer. BuildModels returns true when heavy armour has made the weapon's
    // mesh the arms, as a later test shows.
    EXPECT_FALSE(models->BuildModels(nullptr, false));
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(arms->GetName(), InternName("fp_bare_hands"));
    EXPECT_TRUE(arms->HasFlag(MeshSequence::kFullResolution));
    // One system for the bare hands' own package and one for the generic weapon package, which is
    // why both idle and equip are found below while fire1 is not.
    EXPECT_EQ(arms->GetAnimationSystemCount(), 2u);
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kWeapon));

    // Both packages answer; the weapon's does not exist.
    EXPECT_TRUE(models->HasAnimation(FirstPersonModels::kArms, "idle"));
    EXPECT_TRUE(models->HasAnimation(FirstPersonModels::kArms, "equip"));
    EXPECT_FALSE(models->HasAnimation(FirstPersonModels::kArms, "fire1"));
    EXPECT_FALSE(models->HasAnimation(FirstPersonModels::kWeapon, "fire1"));
    EXPECT_FLOAT_EQ(models->GetAnimationLength(FirstPersonModels::kArms, "reload"), 1.5f);
    // An unknown animation has length zero and cannot be played, so a caller can tell a gap in the
    // package without a separate lookup.
    EXPECT_EQ(models->GetAnimationLength(FirstPersonModels::kArms, "reload3"), 0.0f);
    EXPECT_TRUE(models->PlayAnimation(FirstPersonModels::kArms, "reload", 1.0f, false));
    EXPECT_FALSE(models->PlayAnimation(FirstPersonModels::kArms, "reload3", 1.0f, false));
    EXPECT_FALSE(models->PlayAnimation(FirstPersonModels::kWeapon, "fire1", 1.0f, false));

    // A weaponless view calls weapon operations freely: nothing happens.
    models->SetAlpha(FirstPersonModels::kWeapon, 10);
    models->Draw(FirstPersonModels::kWeapon, 0.1f, Vector3d());

    bool hidden = false;
    // The flag must be clear before the draw, or the check after it would prove nothing.
    EXPECT_FALSE(arms->WasDrawnRecently(hidden));
    models->Draw(FirstPersonModels::kArms, 0.1f, Vector3d());
    EXPECT_TRUE(arms->WasDrawnRecently(hidden));
}

// Follows a weapon's model from building to release: its parent, its own animations, its drawing
// through the arms, and its end when the view is rebuilt with no weapon.
TEST_F(EngineFirstPersonModelsTest, AWeaponHangsOnTheRightHandAndRebuildsReleaseTheOldModels) {
    Weapon weapon(nullptr, 7);
    EXPECT_FALSE(models->BuildModels(&weapon, false));
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    MeshSequence* rifle = Sequence(FirstPersonModels::kWeapon);
    ASSERT_NE(arms, nullptr);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->GetName(), InternName("fp_rifle"));
    EXPECT_EQ(rifle->GetParent(), arms);
    EXPECT_TRUE(models->PlayAnimation(FirstPersonModels::kWeapon, "fire1", 2.0f, false));
    // The length is the clip's own 0.25 seconds, even though the animation was just played with
    // 2.0 as its third argument.
    EXPECT_FLOAT_EQ(models->GetAnimationLength(FirstPersonModels::kWeapon, "fire1"), 0.25f);

    // Drawing the arms draws the weapon hanging on them.
    bool hidden = false;
    models->Draw(FirstPersonModels::kArms, 0.1f, Vector3d());
    models->Draw(FirstPersonModels::kWeapon, 0.1f, Vector3d());
    EXPECT_TRUE(rifle->WasDrawnRecently(hidden));

    // Copies of the handles are kept because the models forget them on the rebuild; they are what
    // the release checks below are made with.
    const E3DHandle oldArms = models->GetSequence(FirstPersonModels::kArms);
    const E3DHandle oldRifle = models->GetSequence(FirstPersonModels::kWeapon);
    EXPECT_FALSE(models->BuildModels(nullptr, false));
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kWeapon));
    // The old instances go at the frame's end; then the engine refuses them.
    (void)engine->EndScene();
    // A false result shows that the rebuild had already given the instances up. The frame has to
    // end first, since the release is deferred until then.
    EXPECT_FALSE(engine->ReleaseMeshSequence(oldRifle));
    EXPECT_FALSE(engine->ReleaseMeshSequence(oldArms));
}

TEST_F(EngineFirstPersonModelsTest, HeavyArmorMakesTheWeaponTheArms) {
    Weapon weapon(nullptr, 7);
    // True tells the caller that the weapon's mesh stands in the arms' place. The weapon slot then
    // stays empty, so there are not two copies of the rifle.
    EXPECT_TRUE(models->BuildModels(&weapon, true));
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(arms->GetName(), InternName("fp_rifle"));
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kWeapon));

    // A weapon without a first-person model gives plain bare arms.
    EngineFirstPersonModels unnamed(*engine);
    // Made without a name callback, these models have no mesh for any weapon. Under heavy armour
    // nothing can stand in for the arms, so neither model exists and the answer is false; without
    // it, the bare hands are still built.
    EXPECT_FALSE(unnamed.BuildModels(&weapon, true));
    EXPECT_FALSE(unnamed.HasModel(FirstPersonModels::kArms));
    EXPECT_FALSE(unnamed.BuildModels(&weapon, false));
    EXPECT_TRUE(unnamed.HasModel(FirstPersonModels::kArms));
    EXPECT_FALSE(unnamed.HasModel(FirstPersonModels::kWeapon));
}

TEST_F(EngineFirstPersonModelsTest, TintAndPassesReachBothInstances) {
    Weapon weapon(nullptr, 7);
    (void)models->BuildModels(&weapon, false);
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    MeshSequence* rifle = Sequence(FirstPersonModels::kWeapon);
    ASSERT_NE(rifle, nullptr);
    // Reads the flag from the engine's material record. An instance that has no record yet counts
    // as not blocked, which keeps the helper from following a null pointer.
    const auto secondPassBlocked = [](MeshSequence* s) {
        const engine3d::CustomMaterial* record = s->GetCustomMaterial(false);
        return record != nullptr &&
               (record->uvFlags & engine3d::CustomMaterial::kNoSecondPass) != 0;
    };
    // The training zone's state lets the tint pass draw; state 0 blocks it.
    for (FirstPersonModels::Model model : {FirstPersonModels::kArms, FirstPersonModels::kWeapon}) {
        // State 1 is set before state 0, so the flag must be seen clear and then set: a call that
        // did nothing could not pass both checks.
        models->SetFirstPassState(model, 1);
        EXPECT_FALSE(secondPassBlocked(Sequence(model))) << model;
        models->SetFirstPassState(model, 0);
        EXPECT_TRUE(secondPassBlocked(Sequence(model))) << model;
    }
    models->SetAlpha(FirstPersonModels::kArms, 25);
    EXPECT_EQ(arms->GetAlpha(), 25);
    models->SetAlpha(FirstPersonModels::kArms, 255);
    EXPECT_EQ(arms->GetAlpha(), 255);
}

// Hears the engine's animation events as the view would.
class RecordingSink : public engine3d::E3D_AnimationCallback {
public:
    void AnimationDone(int slot) override { done.push_back(slot); }
    // Keeps the slot and drops the float, since the tests ask which event came and how often.
    void AnimationEvent(int slot, float) override { events.push_back(slot); }
    std::vector<int> done;
    std::vector<int> events;
};

// Plays each animation up to and past its midpoint and checks which slot, if any, reaches the
// sink. The same clip can be bound on one model and silent on the other, as fire1_start and
// fire1_end show.
TEST_F(EngineFirstPersonModelsTest, TheBoundAnimationsReportTheViewsSlotsHalfwayThrough) {
    Weapon weapon(nullptr, 7);
    RecordingSink sink;
    models->SetAnimationSink(&sink);
    (void)models->BuildModels(&weapon, false);
    ASSERT_TRUE(models->HasModel(FirstPersonModels::kWeapon));
    struct Case {
        FirstPersonModels::Model model;
        const char* animation;
        int slot;  // -1: no event
    } cases[] = {
        {FirstPersonModels::kWeapon, "fire1_start", 11},
        {FirstPersonModels::kWeapon, "fire2_start", 14},
        {FirstPersonModels::kWeapon, "fire3_start", 17},
        {FirstPersonModels::kArms, "holster", 20},
        {FirstPersonModels::kArms, "flipswitch", 23},
        {FirstPersonModels::kArms, "fire1_end", 30},
        // Each model binds only its own slots; the rest raise nothing.
        {FirstPersonModels::kWeapon, "fire1_end", -1},
        {FirstPersonModels::kArms, "fire1_start", -1},
        {FirstPersonModels::kArms, "equip", -1},
    };
    for (const Case& c : cases) {
        // A fresh second for the trigger limit, nothing left playing.
        engine->GetRenderCore().SetFrameTime(1.0f);
        // Both models are stopped, not just the one under test, so that a clip left from the case
        // before cannot raise its event during this one.
        models->StopAnimations(FirstPersonModels::kArms);
        models->StopAnimations(FirstPersonModels::kWeapon);
        sink.events.clear();
        ASSERT_TRUE(models->PlayAnimation(c.model, c.animation, 1.0f, false)) << c.animation;
        // At 0.1 seconds a 0.4 second clip is still short of its midpoint at 0.2, so nothing may
        // have been raised yet.
        models->AdvanceAnimations(c.model, 0.1f);
        EXPECT_TRUE(sink.events.empty()) << c.animation;
        // The steps add up to 0.3 seconds, past the midpoint but short of the end. Comparing whole
        // lists also catches an event raised twice. For equip the midpoint is 0.25, so its silence
        // here means that it is not bound, not that it is early.
        models->AdvanceAnimations(c.model, 0.2f);
        EXPECT_EQ(sink.events, c.slot < 0 ? std::vector<int>{} : std::vector<int>{c.slot})
            << c.animation;
    }

    // Without a sink the events go nowhere.
    models->SetAnimationSink(nullptr);
    // The models are not rebuilt after the sink is taken away, so this also shows that the change
    // reaches animations already bound.
    sink.events.clear();
    engine->GetRenderCore().SetFrameTime(1.0f);
    models->StopAnimations(FirstPersonModels::kWeapon);
    ASSERT_TRUE(models->PlayAnimation(FirstPersonModels::kWeapon, "fire1_start", 1.0f, false));
    // A single step of 0.3 seconds passes the same midpoint that raised slot 11 above.
    models->AdvanceAnimations(FirstPersonModels::kWeapon, 0.3f);
    EXPECT_TRUE(sink.events.empty());
}

// What the view reads of a held laze weapon that has no laze point: its
// fire start marks the client weapon.
class LazeClientObjects : public ClientObjectHost, public WeaponPort, public ObjectPort {
public:
    // One object plays every port, so whatever the view does to any game object ends up in the
    // same record.
    WeaponPort& WeaponOf(GameObject&) override { return *this; }
    ObjectPort& ObjectOf(GameObject&) override { return *this; }
    bool DescribeFirstPersonWeapon(GameObject&, FirstPersonWeapon& out) override {
        out.laze = true;
        return true;
    }
    // Records just the flags being turned on; clearing them leaves no trace, so the list counts
    // fire starts.
    void SetClientFlags(uint32_t mask, bool on) override {
        if (on) {
            marked.push_back(mask);
        }
    }
    std::vector<uint32_t> marked;
};

// Runs the whole path of an event: the view is told of an avatar, finds the weapon it holds and
// builds the models, and the engine's event comes back through the view to mark the client weapon.
// It then checks that the path is cut when the view is destroyed.
TEST_F(EngineFirstPersonModelsTest, TheViewHearsItsWeaponsFireStartFromTheEngine) {
    // Declared before the object manager so that it outlives it; the manager is given a pointer to
    // it below.
    objtest::ScriptedEngine thunk;
    objtest::TestObjectManager objects;
    objects.Initialize();
    objects.SetEngine(&thunk);
    objects.AddRecords(
        {{"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}}, {"rifle", {{"type", "weapon"}}}});
    LazeClientObjects client;
    auto* player = static_cast<Avatar*>(objects.Create("avatar", 10));
    ASSERT_NE(player, nullptr);
    player->SetActive(true);
    auto* rifle = static_cast<Weapon*>(objects.Create("rifle", 11));
    ASSERT_NE(rifle, nullptr);
    // The message below names just the avatar, so the view has to reach the rifle through it. That
    // is why the rifle is both added as a child and set as the held object.
    player->AddChild(rifle, 0);
    player->SetHeldObject(rifle);
    {
        // The inner block ends the view's life while the models live on, which is what the second
        // half of the test depends on.
        KorvaneFirstPerson view(*models, nullptr);
        view.Initialize(&objects, &client);
        GameObjectMessage chosen(Game_PlayerAvatarChanged, player);
        view.NotifyObjectChanged(&chosen);
        ASSERT_TRUE(models->HasModel(FirstPersonModels::kWeapon));

        ASSERT_TRUE(view.PlayAnimation(KorvaneFirstPerson::kFire1Start, 0.0f, false));
        models->AdvanceAnimations(FirstPersonModels::kWeapon, 0.1f);
        EXPECT_TRUE(client.marked.empty());
        models->AdvanceAnimations(FirstPersonModels::kWeapon, 0.2f);
        // Exactly one mark with the value 4, made once the 0.2 second midpoint of the 0.4 second
        // clip has passed.
        EXPECT_EQ(client.marked, std::vector<uint32_t>{1u << 2});
    }
    // The view let go of the models when it went; built again, their
    // events reach nobody.
    EXPECT_FALSE(models->HasModel(FirstPersonModels::kWeapon));
    (void)models->BuildModels(rifle, false);
    engine->GetRenderCore().SetFrameTime(1.0f);
    ASSERT_TRUE(models->PlayAnimation(FirstPersonModels::kWeapon, "fire1_start", 1.0f, false));
    models->AdvanceAnimations(FirstPersonModels::kWeapon, 0.3f);
    // Still the one mark from before: the rebuilt weapon passed its midpoint again, but the view
    // that would have heard it is gone.
    EXPECT_EQ(client.marked.size(), 1u);
    objects.Reset();
    objects.ProcessFrame();
    objects.SetEngine(nullptr);
}

// The search goes from the weapon's own muzzle name to ef_muzzlea, then to muzzlea, and ends at
// the root bone, index 0. For the launcher without a name of its own, ef_muzzlea must win although
// the mesh has a muzzlea too. Names match whatever their case, as the launcher's bones are written
// in mixed case.
TEST_F(EngineFirstPersonModelsTest, TheMuzzleIsTheWeaponsOwnBoneElseTheUsualNames) {
    Weapon weapon(nullptr, 7);
    struct Case {
        const char* model;
        const char* own;       // the weapon's muzzle name (null: none)
        const char* expected;  // null: the root
    } cases[] = {
        {"fp_launcher", "barrel_tip", "barrel_tip"},   {"fp_launcher", nullptr, "ef_muzzlea"},
        {"fp_launcher", "no_such_bone", "ef_muzzlea"}, {"fp_pistol", "barrel_tip", "muzzlea"},
        {"fp_rifle", "barrel_tip", nullptr},
    };
    for (const Case& c : cases) {
        // Must be set before BuildModels, which asks the callback for the mesh.
        weaponModel = c.model;
        const StringRef own = c.own != nullptr ? InternName(c.own) : StringRef();
        // The name is captured by value because the callback stays in the models after this pass
        // of the loop, when the local variable is gone.
        models->SetMuzzleName([own](const Weapon&) { return own; });
        (void)models->BuildModels(&weapon, false);
        const E3DHandle sequence = models->GetSequence(FirstPersonModels::kWeapon);
        ASSERT_FALSE(sequence.IsNull()) << c.model;
        int32_t expected = 0;
        if (c.expected != nullptr) {
            ASSERT_TRUE(engine->HasBone(sequence, c.expected)) << c.expected;
            expected = engine->GetBoneIndex(sequence, c.expected);
            // Makes sure that the expected bone is not the root; otherwise a search that gave up
            // and fell back to 0 would look like a match.
            EXPECT_NE(expected, 0) << c.expected;
        }
        EXPECT_EQ(models->GetMuzzleBone(), expected) << c.model << " " << (c.own ? c.own : "-");
    }

    // Bare arms and the heavy suit's arms have no weapon model: no muzzle.
    Vector3d at;
    std::array<int32_t, 3> angles{};
    for (bool heavy : {false, true}) {
        (void)models->BuildModels(heavy ? &weapon : nullptr, heavy);
        ASSERT_TRUE(models->HasModel(FirstPersonModels::kArms)) << heavy;
        // Not the same as 0: -1 means that there is no weapon model at all, while 0 means a weapon
        // model without a named muzzle.
        EXPECT_EQ(models->GetMuzzleBone(), -1) << heavy;
        EXPECT_FALSE(models->GetMuzzlePose(at, angles)) << heavy;
    }
}

// Places just the arms and reads the muzzle, so the weapon has to be carried along by the bone it
// hangs on. For arms at (10, 20, 30) the muzzle lies 0.5 ahead in x and 2 + 1 up in z, at (10.5,
// 20, 33).
TEST_F(EngineFirstPersonModelsTest, TheMuzzlePoseFollowsTheArms) {
    Weapon weapon(nullptr, 7);
    weaponModel = "fp_pistol";
    (void)models->BuildModels(&weapon, false);
    // The muzzle: half a unit ahead of the pistol's spine, one unit above
    // its root, which hangs on the hand two units above the arms' root.
    struct Case {
        Vector3d position;
        // Angles are whole numbers with 0x1000, or 4096, for a quarter turn, so a full circle is
        // 16384. In the last case the half unit ahead turns from x onto y, giving (10, 20.5, 33).
        std::array<int32_t, 3> angles;
        Vector3d muzzle;
    } cases[] = {
        {{10, 20, 30}, {0, 0, 0}, {10.5f, 20, 33}},
        {{13, 20, 30}, {0, 0, 0}, {13.5f, 20, 33}},
        // A quarter turn about the vertical swings the muzzle round.
        {{10, 20, 30}, {0, 0, 0x1000}, {10, 20.5f, 33}},
    };
    for (const Case& c : cases) {
        models->PlaceArms(c.position, c.angles, Vector3d());
        Vector3d at;
        std::array<int32_t, 3> angles{};
        ASSERT_TRUE(models->GetMuzzlePose(at, angles));
        EXPECT_NEAR(at.x, c.muzzle.x, 1e-4f) << c.position.x << " " << c.angles[2];
        EXPECT_NEAR(at.y, c.muzzle.y, 1e-4f) << c.position.x << " " << c.angles[2];
        EXPECT_NEAR(at.z, c.muzzle.z, 1e-4f) << c.position.x << " " << c.angles[2];
        // The muzzle bones add no turn of their own, so the pose's angles are those given to the
        // arms.
        EXPECT_EQ(angles, c.angles);
    }
}

// The weapon's effect package and the view's own effects on the same engine:
// effect scripts and the rifle's package written in the engine's own lines.
class EngineFirstPersonEffectsTest : public EngineFirstPersonModelsTest {
protected:
    void SetUp() override {
        EngineFirstPersonModelsTest::SetUp();
        // The glow has no lifespan and the flash has one, which gives the tests a lasting and a
        // finite active effect. The package has a coloured variant for two empires and none for
        // empire 0, so that the fallback to the plain key can be tested.
        ASSERT_TRUE(
            engine->ExecuteCommands("ef_begin glow\nef_end\n"
                                    "ef_begin flash\nef_lifespan 1\nef_end\n"
                                    "efp_begin fp_rifle\n"
                                    "efp_effect active glow\n"
                                    "efp_effect active_ol glow\n"
                                    "efp_effect active_zu flash\n"
                                    "efp_effect fire1 flash\n"
                                    "efp_effect chargeup glow bip01_head\n"
                                    "efp_effect beam glow\n"
                                    "efp_end\n"));
    }
    // Builds the rifle of the empire.
    void BuildRifle(int32_t empire, bool heavyArmor = false) {
        // The empire is set before the build because it decides which of the package's active
        // effects the models use.
        weapon.SetEmpire(empire);
        (void)models->BuildModels(&weapon, heavyArmor);
        // A fatal check in a helper ends the helper and not the test that called it, so the test
        // goes on after a failure here.
        ASSERT_FALSE(models->GetEffectPackage().IsNull());
    }
    // Finds a key's control in the package now carried. The package must exist and hold the key:
    // neither the handle nor the index is checked.
    engine3d::EffectControl& Control(const char* key) {
        auto* package =
            static_cast<engine3d::EffectPackage*>(models->GetEffectPackage().record->object);
        return package->GetControl(
            size_t(engine->GetEffectIndex(package->GetHandle(), InternName(key))));
    }
    // Follows a handle with no null check, so tests assert that it is not null first. They also
    // use it on effects just released, whose objects can still be read while they fade or wait to
    // end.
    static engine3d::Effect& Of(E3DHandle h) {
        return *static_cast<engine3d::Effect*>(h.record->object);
    }
    // True if at least one of the given bits is set, not necessarily all of them.
    static bool Has(E3DHandle h, uint32_t modeBits) { return (Of(h).modeFlags & modeBits) != 0; }

    Weapon weapon{nullptr, 7};
};

// Checks where the package is attached and which active effect is picked. Empire 1 finds
// active_ol; empire 0 has no variant in the package and falls back to active; 3 is neutral and
// uses active as well. With heavy armour the arms are the rifle, so the package rides on them.
TEST_F(EngineFirstPersonEffectsTest, ThePackageRidesOnTheModelThatShowsTheWeapon) {
    struct Case {
        const char* name;
        int32_t empire;
        bool heavyArmor;
        const char* active;
    };
    const Case cases[] = {
        {"a neutral rifle", 3, false, "active"},
        {"an empire-coloured rifle", 1, false, "active_ol"},
        {"a rifle without its empire's colour", 0, false, "active"},
        {"heavy arms", 1, true, "active_ol"},
    };
    for (const Case& c : cases) {
        BuildRifle(c.empire, c.heavyArmor);
        const E3DHandle package = models->GetEffectPackage();
        const auto shows = c.heavyArmor ? FirstPersonModels::kArms : FirstPersonModels::kWeapon;
        EXPECT_EQ(engine->GetEffectPackageMeshSequence(package).record,
                  models->GetSequence(shows).record)
            << c.name;
        EXPECT_EQ(models->GetActiveEffectIndex(),
                  engine->GetEffectIndex(package, InternName(c.active)))
            << c.name;
        EXPECT_TRUE(models->HasEffect(FirstPersonModels::kActiveEffect)) << c.name;
    }
    // Bare arms carry no package; the rifle's went with its model.
    const E3DHandle old = models->GetEffectPackage();
    (void)models->BuildModels(nullptr, false);
    EXPECT_TRUE(models->GetEffectPackage().IsNull());
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kActiveEffect));
    // The package is refused at once, with no frame ended in between, unlike the mesh instances,
    // which last until the scene ends.
    EXPECT_FALSE(engine->ReleaseEffectPackage(old));
    // A view without a package ignores the package's calls.
    models->TriggerEffect(InternName("fire1"));
    models->FadeEffect(InternName("active"), true, 0.5f);
    models->ShowEffect(FirstPersonModels::kActiveEffect, true);
    models->CreateEffect(FirstPersonModels::kChargeEffect, InternName("chargeup"), 0, 0);
    // Without a package there is nothing to look the key up in, so the slot stays empty.
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kChargeEffect));
}

// Separates two ways of making an effect appear: fading changes the control's shown bit and the
// effect's state, while showing and hiding toggles a request flag on the effect. Neither stands
// for the other, so both are checked.
TEST_F(EngineFirstPersonEffectsTest, PackageEffectsAreTriggeredFadedShownAndHidden) {
    BuildRifle(1);
    // The glow never runs out, so the package keeps one standing instance of it, hidden until
    // asked for.
    engine3d::Effect* active = Control("active_ol").GetPersistent();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->HasState(engine3d::EffectState::Hidden));

    // "active" names the empire's effect; the plain one stays as it was.
    models->FadeEffect(InternName("active"), true, 0.5f);
    EXPECT_TRUE(Control("active_ol").Has(engine3d::EffectControl::kShown));
    EXPECT_TRUE(active->HasState(engine3d::EffectState::FadingIn));
    EXPECT_FALSE(Control("active").Has(engine3d::EffectControl::kShown));
    models->ShowEffect(FirstPersonModels::kActiveEffect, false);
    EXPECT_NE(active->modeFlags & engine3d::EffectMode::HiddenByRequest, 0u);
    models->ShowEffect(FirstPersonModels::kActiveEffect, true);
    EXPECT_EQ(active->modeFlags & engine3d::EffectMode::HiddenByRequest, 0u);
    models->FadeEffect(InternName("active"), false, 0.5f);
    // The control counts as not shown as soon as the fade begins, while the effect itself is still
    // fading out.
    EXPECT_FALSE(Control("active_ol").Has(engine3d::EffectControl::kShown));
    EXPECT_TRUE(active->HasState(engine3d::EffectState::FadingOut));

    // Other names go to the package by key.
    models->TriggerEffect(InternName("fire1"));
    EXPECT_TRUE(Control("fire1").Has(engine3d::EffectControl::kShown));
    models->FadeEffect(InternName("chargeup"), true, 0.4f);
    EXPECT_TRUE(Control("chargeup").Has(engine3d::EffectControl::kShown));
    models->FadeEffect(InternName("chargeup"), false, 0.4f);
    EXPECT_FALSE(Control("chargeup").Has(engine3d::EffectControl::kShown));
}

TEST_F(EngineFirstPersonEffectsTest, AFiniteActiveEffectIsNotStartedByEachFramesShow) {
    BuildRifle(2);
    ASSERT_EQ(models->GetActiveEffectIndex(),
              engine->GetEffectIndex(models->GetEffectPackage(), InternName("active_zu")));
    // Counts the effects in use over the engine's three tiers, so an effect started in any of them
    // is noticed.
    const auto running = [&] {
        uint32_t count = 0;
        for (int tier = 0; tier < 3; ++tier) {
            count += engine->GetEffectFactory()->GetTierList(tier).GetUsedCount();
        }
        return count;
    };
    // Taken after the build, so that what the package itself holds does not count as a started
    // effect.
    const uint32_t before = running();
    for (int frame = 0; frame < 3; ++frame) {
        // Showing and hiding repeats here as it would frame by frame. If showing started the
        // flash, a new one would be left running on each pass.
        models->ShowEffect(FirstPersonModels::kActiveEffect, true);
        models->ShowEffect(FirstPersonModels::kActiveEffect, false);
    }
    EXPECT_EQ(running(), before);
    // Triggered on purpose, it runs.
    models->TriggerEffect(InternName("active_zu"));
    // One more than before shows that the effect can run, so the unchanged count above is not down
    // to a broken script.
    EXPECT_EQ(running(), before + 1);
}

// Follows the effects the view owns itself, in their charge, beam and head slots. The handle is
// copied before a release because the slot empties at once, while the effect it held may live on.
TEST_F(EngineFirstPersonEffectsTest, OwnEffectsAreMadePlacedShownAndReleased) {
    BuildRifle(0);
    MeshSequence* rifle = Sequence(FirstPersonModels::kWeapon);

    // The charge-up glow sits at its bone of the rifle.
    models->CreateEffect(FirstPersonModels::kChargeEffect, InternName("chargeup"), 0, 0);
    const E3DHandle charge = models->GetEffect(FirstPersonModels::kChargeEffect);
    ASSERT_FALSE(charge.IsNull());
    EXPECT_TRUE(models->HasEffect(FirstPersonModels::kChargeEffect));
    // The cast takes the address of the sequence's effect interface, the type the effect is
    // attached through.
    EXPECT_EQ(Of(charge).attachObject, static_cast<engine3d::EffectInterface*>(rifle));
    // The bone comes from the package script, where the chargeup line names bip01_head after the
    // effect.
    EXPECT_EQ(Of(charge).attachIndex, rifle->GetBoneIndex(InternName("Bip01_Head")));
    models->ShowEffect(FirstPersonModels::kChargeEffect, false);
    EXPECT_TRUE(Has(charge, engine3d::EffectMode::HiddenByRequest));
    models->ShowEffect(FirstPersonModels::kChargeEffect, true);
    EXPECT_FALSE(Has(charge, engine3d::EffectMode::HiddenByRequest));
    // With a fade time the slot is free right away, but the effect goes on fading and ends itself
    // afterwards through the flag checked below.
    models->ReleaseEffect(FirstPersonModels::kChargeEffect, 0.4f);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kChargeEffect));
    EXPECT_TRUE(Of(charge).HasState(engine3d::EffectState::FadingOut));
    EXPECT_TRUE(Has(charge, engine3d::EffectMode::TerminateAfterFade));

    // The beam traces for what it hits, never its owner; its end is the dot.
    const uint32_t collision = KorvaneFirstPerson::BeamCollisionFlags(0, false);
    models->CreateEffect(FirstPersonModels::kBeamEffect, InternName("beam"), 42, collision);
    const E3DHandle beam = models->GetEffect(FirstPersonModels::kBeamEffect);
    ASSERT_FALSE(beam.IsNull());
    EXPECT_TRUE(Has(beam, engine3d::EffectMode::RayCollide));
    EXPECT_EQ(Of(beam).rayCollisionValue, 42);
    // The effect's flags join a fixed set with those asked for by the caller, so the caller's bits
    // add to the set and do not replace it.
    EXPECT_EQ(Of(beam).rayCollisionFlags, 0x10000Fu | collision);
    // Placing depends on the slot: for the beam the position becomes its end point, while the head
    // effect below is moved there itself.
    models->PlaceEffect(FirstPersonModels::kBeamEffect, Vector3d(5, 6, 7), {0, 0, 0});
    EXPECT_TRUE(Has(beam, engine3d::EffectMode::HasEndPoint));
    EXPECT_FLOAT_EQ(Of(beam).requestedEnd.y, 6.0f);
    // A laze beam traces nothing; it replaces the beam there was.
    models->CreateEffect(FirstPersonModels::kBeamEffect, InternName("beam"), 0, 0);
    const E3DHandle laze = models->GetEffect(FirstPersonModels::kBeamEffect);
    ASSERT_FALSE(laze.IsNull());
    // The old beam still holds its record while it waits to end, so the new one must have a record
    // of its own.
    EXPECT_NE(laze.record, beam.record);
    EXPECT_TRUE(Of(beam).HasState(engine3d::EffectState::Terminate));
    // An owner of 0 and no collision flags turn tracing off altogether.
    EXPECT_FALSE(Has(laze, engine3d::EffectMode::RayCollide));

    // The avatar's head effect is no package's; each frame places it.
    models->CreateEffect(FirstPersonModels::kHeadEffect, InternName("glow"), 42, 0);
    // Here the name is that of the effect script, not a key in the rifle's package, which has no
    // key called glow.
    const E3DHandle head = models->GetEffect(FirstPersonModels::kHeadEffect);
    ASSERT_FALSE(head.IsNull());
    EXPECT_EQ(Of(head).attachObject, nullptr);
    models->PlaceEffect(FirstPersonModels::kHeadEffect, Vector3d(1, 2, 3), {0, 0, 4096});
    EXPECT_FLOAT_EQ(Of(head).position.z, 3.0f);

    // A key the package lacks makes nothing.
    models->CreateEffect(FirstPersonModels::kChargeEffect, InternName("absent"), 0, 0);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kChargeEffect));

    // A rebuild ends what hung on the old model; the head effect stays.
    (void)models->BuildModels(nullptr, false);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kBeamEffect));
    // The slot was emptied by the rebuild, so the saved handle is the way to see that the beam was
    // ended and not merely forgotten.
    EXPECT_TRUE(Of(laze).HasState(engine3d::EffectState::Terminate));
    EXPECT_TRUE(models->HasEffect(FirstPersonModels::kHeadEffect));
    models->ReleaseEffect(FirstPersonModels::kHeadEffect, 0.0f);
    EXPECT_FALSE(models->HasEffect(FirstPersonModels::kHeadEffect));
    // With a fade time of 0 the effect is ended at once, where the charge effect with 0.4 seconds
    // faded first.
    EXPECT_TRUE(Of(head).HasState(engine3d::EffectState::Terminate));
}

TEST_F(EngineFirstPersonEffectsTest, TheTreadScrollsTheLightIsTakenAndTheCycleIsPosed) {
    BuildRifle(0);
    MeshSequence* arms = Sequence(FirstPersonModels::kArms);
    MeshSequence* rifle = Sequence(FirstPersonModels::kWeapon);

    // Looks up the tread's material in the rifle's list of scrolling materials and gives its
    // speed. If it is not listed the result is -1, which cannot be mistaken for a tread standing
    // still at 0.
    const auto treadSpeed = [&] {
        engine3d::CustomUV* uv = rifle->GetCustomMaterial(true)->GetUV();
        const engine3d::Material* tread =
            engine->GetMaterialFactory().LocateMaterial(InternName("vehiclegentread_3"));
        for (int32_t i = 0; i < uv->scrollCount; ++i) {
            if (uv->scrollMaterial[i] == tread) {
                return uv->vSpeed[i];
            }
        }
        return -1.0f;
    };
    models->SetScrollSpeed(10.0f);
    EXPECT_FLOAT_EQ(treadSpeed(), 10.0f);
    models->SetScrollSpeed(0.0f);
    // The tread must still be in the list with speed 0; had it been dropped, the helper would give
    // -1.
    EXPECT_FLOAT_EQ(treadSpeed(), 0.0f);

    // Without portals the camera is outdoors: both models are told, and the
    // weather is asked for its light at the camera.
    std::vector<Vector3d> asked;
    models->SetOutdoorLight([&](const Vector3d& at, std::array<float, 3>& colour) {
        asked.push_back(at);
        colour = {0.5f, 0.5f, 0.5f};
        return true;
    });
    // Both models are forced indoors first, so that being told they are outdoors is a change the
    // checks below can see.
    for (FirstPersonModels::Model model : {FirstPersonModels::kArms, FirstPersonModels::kWeapon}) {
        ASSERT_TRUE(engine->SetOutside(models->GetSequence(model), false));
    }
    const auto interior = [](MeshSequence* s) {
        return (s->GetCustomMaterial(true)->flags & engine3d::CustomMaterial::kForceInterior) != 0;
    };
    ASSERT_TRUE(interior(arms));
    // Taken before the first query, so that the later counts show what the camera's own membership
    // adds.
    const size_t memberships = engine->GetWorldState().memberships.size();
    models->LightAt(Vector3d(10, 20, 30));
    EXPECT_FALSE(interior(arms));
    EXPECT_FALSE(interior(rifle));
    // One question serves both models; a second entry would mean that the weather was asked for
    // each of them.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FLOAT_EQ(asked[0].y, 20.0f);
    // One membership follows the camera, made on the first query and made
    // again after it was let go.
    models->LightAt(Vector3d(10, 20, 31));
    // The second query moves the membership it already has. Were a new one made each time, the
    // world's list would grow with every frame.
    EXPECT_EQ(engine->GetWorldState().memberships.size(), memberships + 1);
    models->ReleasePortal();
    EXPECT_EQ(engine->GetWorldState().memberships.size(), memberships);
    models->LightAt(Vector3d(10, 20, 30));
    EXPECT_EQ(engine->GetWorldState().memberships.size(), memberships + 1);

    // The cycling part stands frozen at the time asked for.
    models->SetAnimationFrame(FirstPersonModels::kWeapon, InternName("fire1"), 0.125f);
    // Counts the rifle's active animations that are held at a fixed time instead of running.
    const auto frozen = [&] {
        int32_t count = 0;
        for (int32_t i = 0; i < rifle->GetActiveCount(); ++i) {
            count += rifle->GetActive(i)->Has(engine3d::MeshControl::kFrozen) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(frozen(), 1);
    // Posed each frame, it stands for that frame only: poses never pile up.
    for (int frame = 0; frame < 3; ++frame) {
        // Advancing drops the pose set before, and the next call sets it anew, so the count must
        // stay at 1. Without that, three frames would leave several frozen poses on the rifle.
        models->AdvanceAnimations(FirstPersonModels::kWeapon, 0.02f);
        models->SetAnimationFrame(FirstPersonModels::kWeapon, InternName("fire1"), 0.25f);
        EXPECT_EQ(frozen(), 1) << frame;
    }
    // The arms have no such animation: nothing is posed.
    models->SetAnimationFrame(FirstPersonModels::kArms, InternName("fire1"), 0.25f);
    EXPECT_EQ(frozen(), 1);
}

}  // namespace
