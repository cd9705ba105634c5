// Barriers: their kinds, the defender force field that follows its owner
// building, and the animated bay doors that carry barriers on their bones.
#include <memory>
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/objects/buildings/ClientAnimatedBarrier.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/StaticModelRecord.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "packwriter/PackWriter.h"

using mapobjtest::MapObjectFixture;

namespace {

// Builds barrier and bay door objects from a small table of object types, drives them from the
// shared side with setters and messages, and reads back what the client side made of it. The plain
// fixture covers kinds, force field and bay doors. Two derived fixtures add what it lacks: one
// writes a real animation clip and its package, the other a physics script with two boxes. Bay
// doors only get their barriers once the map counts as loaded, so those tests make the pad and the
// doors first and report the load afterwards.
class BarriersTest : public MapObjectFixture {
protected:
    // The rows are chosen for the tests' numbers: bay_doors asks for 3 barriers over lists of two,
    // its angles are one positive and one negative, and timed_pad differs from the plain pad only
    // by its open time of 2.0. Changing a value here changes expectations further down.
    BarriersTest()
        : MapObjectFixture({
              {"barrier",
               {{"type", "barrier"},
                {"soundkey_activate", "ff_on.wav 0.9 40"},
                {"soundkey_deactivate", "ff_off.wav 0.9 40"}}},
              {"tech_plant", {{"type", "building"}}},
              {"vehicle_creation_pad", {{"type", "vehicle_creation_pad"}}},
              {"timed_pad",
               {{"type", "vehicle_creation_pad"}, {"desired_anim_open_duration", "2.0"}}},
              {"bay_doors",
               {{"type", "animated_barrier"},
                {"animattachbonename", "Bip01"},
                {"num_barriers", "3"},
                {"barrier_names", "avatar_barrier vehicle_bay"},
                {"barrier_bone_names_pos", "Bip01_Spine Bip01_Head"},
                {"barrier_bone_names_rot", "Bip01_Spine Bip01_Head"},
                {"barrier_angles", "90 -45"}}},
          }) {}

    ClientBarrier* MakeBarrier(uint16_t guid) {
        // A client object of another class comes back as null, so a wrong type row shows up here
        // and not as a bad pointer.
        return dynamic_cast<ClientBarrier*>(Client(Make("barrier", guid)));
    }
};

// The near misses count as much as the hits: x_monolith_barrier, with letters before the known
// name, must fall to 1, which is what a call with one argument gives when no row matches.
TEST_F(BarriersTest, TheFirstMatchingRowOfTheKindTableDecides) {
    struct Row {
        const char* name;
        int32_t kind;
    } rows[] = {
        {"warpgate_alt_2", 6},
        {"warpgate_small", 5},
        {"force_dome_amp", 11},
        {"force_dome_generator_top", 13},
        {"force_dome_generator_side", 12},
        {"MONOLITH_BARRIER", 15},
        {"x_monolith_barrier", 1},
        {"Expansion_Barrier_Force_Field", 9},
        {"VEHICLE_bay", 1},  // "contains" keeps the letters' case
        {"cloaking_shield_barrier", 18},
        {"my_wall", 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ClientBarrier::KindOfModelName(row.name), row.kind) << row.name;
    }
    // The second argument is the answer for a name without a row, so a caller can pass in a kind
    // and have it kept; the same name gave 1 above without it.
    EXPECT_EQ(ClientBarrier::KindOfModelName("my_wall", 7), 7) << "no row: unchanged";
}

TEST_F(BarriersTest, AnUnknownModelLeavesNoModelsAndMovesNothing) {
    ClientBarrier* barrier = MakeBarrier(90);
    ASSERT_NE(barrier, nullptr);
    barrier->SetUpBarrier(InternName("no_such_barrier_model"), -1.0f, nullptr);
    EXPECT_TRUE(barrier->GetStaticModels().empty());
    EXPECT_STREQ(barrier->GetPhysicsModelName().c_str(), "no_such_barrier_model");
    const int32_t angles[3] = {0, 0, 0};
    barrier->MoveModels(Vector3d(1, 2, 3), angles, true);
    // With no models, index 0 is already past the end and -1 lies before the start; both must be
    // ignored and not reach into the empty list.
    barrier->ResizeModel(1.0f, 1.0f, 1.0f, 0);
    barrier->ResizeModel(1.0f, 1.0f, 1.0f, -1);
    barrier->DestroyPhysics();
    // Destroying a second time must do nothing, as must destroying when no model was ever made.
    barrier->DestroyPhysics();
    EXPECT_TRUE(barrier->GetStaticModels().empty());
    EXPECT_TRUE(barrier->WantsPhysics());
    EXPECT_FALSE(barrier->HandlesContacts());
    EXPECT_TRUE(barrier->TestFlag(ClientObjectFlags::kClockRegistered));
}

TEST_F(BarriersTest, TheForceFieldFollowsItsOwnersEmpireAndStateBit) {
    WriteModel(Rigid("defender_forcefield_mesh"));
    DataBaseManager::GetInstance().AddPath("Models");
    // The effect of empire 1's colours only: the name carries the empire.
    ASSERT_TRUE(Engine().ExecuteCommands("ef_begin defender_ff_OL\nef_end\n"));
    ClientBarrier* barrier = MakeBarrier(91);
    ASSERT_NE(barrier, nullptr);
    auto* plant = dynamic_cast<Building*>(Make("tech_plant", 92));
    ASSERT_NE(plant, nullptr);
    barrier->SetUpBarrier(InternName(ClientBarrier::kForceFieldModel), -1.0f, nullptr);
    EXPECT_TRUE(barrier->HasMeshNames());
    barrier->SetOwner(plant);

    // A neutral owner never raises it, whatever its bit says.
    plant->SetEmpire(3);
    plant->SetBarrierRaised(true);
    EXPECT_FALSE(barrier->IsForceFieldOn());
    EXPECT_EQ(queue.GetSoundCount(), 0u);

    // The raised bit is still set from the neutral case, so the change of empire alone must switch
    // the field on: the barrier reacts to either half of the condition, not just to the bit.
    plant->SetEmpire(1);
    EXPECT_TRUE(barrier->IsForceFieldOn());
    EXPECT_EQ(barrier->GetGameObject()->GetEmpire(), 1) << "the barrier takes the empire";
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_STREQ(queue.GetSound(0).name.c_str(), "ff_on.wav");
    EXPECT_EQ(queue.GetSound(0).playFlags, 66u);
    EXPECT_EQ(barrier->GetMeshSequenceCount(), 1u);
    const engine3d::E3DHandle mesh = barrier->GetMeshSequence(0);
    const engine3d::E3DHandle effect = barrier->GetForceFieldEffect();
    ASSERT_FALSE(effect.IsNull()) << "defender_ff_OL";

    // Another state notice while on: no second sound, the same mesh, the
    // effect made again (the first one ended).
    plant->SendMessage(Building_Flag6Changed);
    EXPECT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_EQ(barrier->GetMeshSequence(0).record, mesh.record);
    const engine3d::E3DHandle again = barrier->GetForceFieldEffect();
    ASSERT_FALSE(again.IsNull());
    // A handle is a record and a generation together, so the two effects count as different if
    // either part differs. Comparing records alone would fail if the new effect took over the old
    // record.
    EXPECT_FALSE(again.record == effect.record && again.generation == effect.generation);
    // The old handle's record is read directly, which relies on the ended effect still being
    // there. The test runs no frame between the notice and this read.
    const auto* first = static_cast<const engine3d::Effect*>(effect.record->object);
    EXPECT_TRUE(first->HasState(engine3d::EffectState::Terminate)) << "the first one ends";
    EXPECT_FALSE(static_cast<const engine3d::Effect*>(again.record->object)
                     ->HasState(engine3d::EffectState::Terminate));

    plant->SetBarrierRaised(false);
    EXPECT_FALSE(barrier->IsForceFieldOn());
    ASSERT_EQ(queue.GetSoundCount(), 2u);
    EXPECT_STREQ(queue.GetSound(1).name.c_str(), "ff_off.wav");
    // Lowering the field takes away the mesh and the effect together; only the sound remains as a
    // trace of the change.
    EXPECT_EQ(barrier->GetMeshSequenceCount(), 0u);
    EXPECT_TRUE(barrier->GetForceFieldEffect().IsNull());
}

TEST_F(BarriersTest, TheOwnerGoingAwayEndsTheWatchAndKeepsTheField) {
    ClientBarrier* barrier = MakeBarrier(93);
    auto* plant = dynamic_cast<Building*>(Make("tech_plant", 94));
    ASSERT_NE(plant, nullptr);
    barrier->SetUpBarrier(InternName(ClientBarrier::kForceFieldModel), -1.0f, nullptr);
    barrier->SetOwner(plant);
    plant->SetEmpire(2);
    plant->SetBarrierRaised(true);
    ASSERT_TRUE(barrier->IsForceFieldOn());
    // Only the message is sent; the plant itself lives on. That lets the test change its bit
    // afterwards and prove that the barrier dropped its watch along with the owner pointer.
    plant->SendMessage(GameObject_Deleting);
    EXPECT_EQ(barrier->GetOwner(), nullptr);
    EXPECT_TRUE(barrier->IsForceFieldOn());
    plant->SetBarrierRaised(false);
    EXPECT_TRUE(barrier->IsForceFieldOn()) << "no longer watched";
}

TEST_F(BarriersTest, BarrierAnglesTurnTheHeadingTruncated) {
    struct Row {
        int32_t degrees;
        int32_t angle;
    } rows[] = {{90, 4096}, {-45, -2048}, {1, 45}, {-1, -45}, {360, 16384}};
    for (const Row& row : rows) {
        EXPECT_EQ(ClientAnimatedBarrier::DegreesToAngle(row.degrees), row.angle) << row.degrees;
    }
}

TEST_F(BarriersTest, BayDoorsLinkThePadAndMakeAsManyBarriersAsTheirListsHold) {
    objtest::LogCapture logs;
    Package("bay_doors");
    GameObject* pad = Make("vehicle_creation_pad", 95, Vector3d(10, 0, 0));
    ASSERT_NE(pad, nullptr);
    BindMeshState(96, "crate_mesh");
    GameObject* doors = Make("bay_doors", 96);
    auto* bay = dynamic_cast<ClientAnimatedBarrier*>(Client(doors));
    ASSERT_NE(bay, nullptr);
    ASSERT_FALSE(bay->GetAnimationSystem().IsNull());
    // Pad and doors must both exist by now, because the doors look for their pad on this call;
    // doors that find none end up without barriers.
    manager->OnMapLoaded();
    // num_barriers 3 over lists of two: two barriers, and one line says so.
    ASSERT_EQ(bay->GetBarriers().size(), 2u);
    EXPECT_EQ(logs.log->CountContaining("asks for 3 barriers but its lists hold 2"), 1);
    ASSERT_NE(bay->GetBarriers()[0], nullptr);
    EXPECT_STREQ(bay->GetBarriers()[0]->GetPhysicsModelName().c_str(), "avatar_barrier");
    EXPECT_EQ(bay->GetBarriers()[0]->GetBarrierKind(), 1);
    // Lower-case vehicle_bay gives kind 2, while VEHICLE_bay in the kind test gets 1.
    EXPECT_EQ(bay->GetBarriers()[1]->GetBarrierKind(), 2);
    EXPECT_EQ(bay->GetBarriers()[0]->GetGameObject()->GetOrientation()[2], 4096);
    // The heading keeps its sign: -45 degrees stays -2048 and is not wrapped to 14336.
    EXPECT_EQ(bay->GetBarriers()[1]->GetGameObject()->GetOrientation()[2], -2048);
    // The package has no "retract": the engine reports it done at once, which
    // ends the playing state and re-arms both animations.
    EXPECT_EQ(bay->GetPlayedMask(), 0u);
    EXPECT_FALSE(bay->IsPlaying());
    // The pad's open marks the expand played; only a retract re-arms it.
    pad->SendMessage(Door_Opened);
    // Bit 0 belongs to animation 0, the expand. It is set although no clip runs, so the mask
    // records that the animation was asked for, not that it is still playing.
    EXPECT_EQ(bay->GetPlayedMask(), 0x1u);
    EXPECT_FALSE(bay->IsPlaying());
    EXPECT_EQ(bay->GetCurrentAnimation(), -1);
    pad->SendMessage(Door_Opened);
    EXPECT_EQ(bay->GetPlayedMask(), 0x1u);
    pad->SendMessage(Door_Closed);
    EXPECT_EQ(bay->GetPlayedMask(), 0u);
    // Another object's open is not the pad's.
    doors->SendMessage(Door_Opened);
    EXPECT_EQ(bay->GetPlayedMask(), 0u);
}

// Bay doors whose package holds a real "expand" clip of 3 s from our
// animation writer, beside a pad that opens in 2 s.
class TimedBayDoorsTest : public BarriersTest {
protected:
    void SetUp() override {
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        animwriter::PackAnimation expand = engine3d::test::OneBone("expand", 0, "Bip01_Spine");
        expand.duration = 3.0f;
        // Setting the duration does not move the keys, so their times are stretched by the same
        // factor of 3 to keep the motion spread over the whole clip.
        for (float& time : expand.tracks[0].positionKeys->times) {
            time *= 3.0f;
        }
        animwriter::WriteAnimationPack(folder.Join("bay.ubr"), {expand});
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("bay"), 0);
        engine3d::AnimationPackageFactory& packages =
            *engine3d::test::SequenceFixture::engine->GetAnimationPackageFactory();
        // The script lines are handed over already split into words, in script order; the second
        // argument is the number of words in each array: 2, 7 and 1.
        const char* begin[] = {"ap_begin", "bay_doors"};
        packages.HandleToken(0, 2, begin);
        const char* add[] = {"ap_add", "expand", "expand", "false", "0", "play_once", "0.5"};
        packages.HandleToken(1, 7, add);
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
    }
    void TearDown() override {
        // The engine's instances hold clips of the animation cache.
        manager->Reset();
        // The animation factory is a member of this class and so is destroyed before the base
        // fixture's members. Whatever holds its clips has to let go here, while the factory still
        // exists.
        manager->ProcessFrame();
    }

    // Members are destroyed in reverse order, so the factory goes first and the folder, which the
    // file access refers to, goes last. Keep this order.
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(TimedBayDoorsTest, TheExpandPlaysAtItsDurationOverThePadsOpenTime) {
    GameObject* pad = Make("timed_pad", 98, Vector3d(10, 0, 0));
    ASSERT_NE(pad, nullptr);
    BindMeshState(99, "crate_mesh");
    auto* bay = dynamic_cast<ClientAnimatedBarrier*>(Client(Make("bay_doors", 99)));
    ASSERT_NE(bay, nullptr);
    manager->OnMapLoaded();
    pad->SendMessage(Door_Opened);
    ASSERT_TRUE(bay->IsPlaying());
    EXPECT_EQ(bay->GetCurrentAnimation(), 0);
    const auto* system =
        static_cast<engine3d::AnimationSystem*>(bay->GetAnimationSystem().record->object);
    ASSERT_NE(system->GetOneShot(), nullptr);
    // A clip of 3 s over an open time of 2 s plays at 3 / 2 = 1.5 times its speed, so doors and
    // pad finish together.
    EXPECT_FLOAT_EQ(system->GetOneShot()->GetSpeed(), 1.5f);
}

TEST_F(BarriersTest, BayDoorsWithoutAPadBuildNothing) {
    Package("bay_doors");
    BindMeshState(97, "crate_mesh");
    auto* bay = dynamic_cast<ClientAnimatedBarrier*>(Client(Make("bay_doors", 97)));
    ASSERT_NE(bay, nullptr);
    manager->OnMapLoaded();
    EXPECT_TRUE(bay->GetBarriers().empty());
    EXPECT_EQ(bay->GetPlayedMask(), 0u);
}

// The barrier scripts of the physics factory, read from a pack of our own
// writer beside the content.
class BarrierPhysicsTest : public BarriersTest {
protected:
    void SetUp() override {
        // The last three numbers of each box are its offset from the barrier: the wall stands 2
        // up, the post 3 along x and 2 up.
        const std::string text =
            "phys_model avatar_barrier\n"
            "phys_box wall 0 8 0.5 4 0 0 2\n"
            "phys_box post 0 1 1 4 3 0 2\n"
            "phys_end_info\n";
        ASSERT_NE(OpenPhysicsModels(text), nullptr);
        manager->GetServices().physics = PhysicsFactory_C::Instance();
    }
    void TearDown() override {
        // The pointer is cleared before the factory is destroyed, so that the manager is never
        // left holding a dead one.
        manager->GetServices().physics = nullptr;
        PhysicsFactory_C::DestroyInstance();
    }
    static Vector3d Translation(const StaticModelRecord* record) {
        return {record->transform[12], record->transform[13], record->transform[14]};
    }
};

TEST_F(BarrierPhysicsTest, ABarrierMakesItsFixedModelsWhereItStandsAndMovesThem) {
    GameObject* object = Make("barrier", 99, Vector3d(5, 0, 0));
    auto* barrier = dynamic_cast<ClientBarrier*>(Client(object));
    ASSERT_NE(barrier, nullptr);
    barrier->SetUpBarrier(InternName("avatar_barrier"), -1.0f, nullptr);
    ASSERT_EQ(barrier->GetStaticModels().size(), 2u);
    EXPECT_NEAR(Translation(barrier->GetStaticModels()[0]).x, 5.0f, 1e-4f);
    EXPECT_NEAR(Translation(barrier->GetStaticModels()[0]).z, 2.0f, 1e-4f);
    // The post's offset is added to the barrier's place: 5 + 3 = 8.
    EXPECT_NEAR(Translation(barrier->GetStaticModels()[1]).x, 8.0f, 1e-4f);
    const int32_t angles[3] = {0, 0, 0};
    barrier->MoveModels(Vector3d(20, 10, 0), angles, true);
    EXPECT_NEAR(Translation(barrier->GetStaticModels()[0]).x, 20.0f, 1e-4f);
    EXPECT_NEAR(Translation(barrier->GetStaticModels()[0]).y, 10.0f, 1e-4f);
    barrier->DestroyPhysics();
    EXPECT_TRUE(barrier->GetStaticModels().empty());
    // Nothing left to move or resize.
    barrier->MoveModels(Vector3d(), angles, true);
    barrier->ResizeModel(1.0f, 1.0f, 1.0f, 0);
}

using BarriersDeathTest = BarriersTest;

TEST_F(BarriersDeathTest, AnAnimationIndexPastTheMaskIsFatal) {
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, so the setup above the fatal call is executed there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BindMeshState(98, "crate_mesh");
    auto* bay = dynamic_cast<ClientAnimatedBarrier*>(Client(Make("bay_doors", 98)));
    ASSERT_NE(bay, nullptr);
    // The pattern is looked for in what the dying process writes to its error output, so a crash
    // for another reason does not pass.
    EXPECT_DEATH((void)bay->PlayAnimationOnce(3, 0.0f, 1.0f), "bitset");
}

}  // namespace
