// The vehicle's clock tick (the steering wheel's bone) and the notifications
// that reach it through the manager's code-wide lists: the player's entry
// (code 0), the completed objects (code 18) and the force-field effect.
#include <gtest/gtest.h>

#include "ClientVehicleTestSupport.h"
#include "core/math/Angle.h"
#include "knclient/game/links/GameSoundWorld.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {

using engine3d::E3DHandle;
using vehicletest::ClientVehicleFixture;

class ClientVehicleClockTest : public ClientVehicleFixture {};

TEST_F(ClientVehicleClockTest, TheSteeringWheelTurnsByTheShareOfTheLargestAngleTowardsItsSide) {
    const int32_t left[3] = {0, 0, 1365};
    const int32_t right[3] = {100, 0, -1365};
    const struct {
        int32_t angle, max;
        std::array<int32_t, 3> rotation;
    } rows[] = {
        {0, 1365, {0, 0, 0}},          {1365, 1365, {100, 0, -1365}},  // full right
        {-1365, 1365, {0, 0, 1365}},                                   // full left
        {-683, 1365, {0, 0, 683}},                                     // half
        {1, 1365, {0, 0, -1}},          // 1 is the first angle to the right
        {2730, 1365, {200, 0, -2730}},  // past the largest angle: not clamped
        {500, 0, {0, 0, 0}},            // no range to measure against
        {500, -1365, {36, 0, -500}},    // a negative record reads as its size; 36.6 truncated
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ClientVehicle::SteeringWheelRotation(row.angle, row.max, left, right),
                  row.rotation)
            << row.angle << " of " << row.max;
    }
}

TEST_F(ClientVehicleClockTest, TheTickTurnsTheSteeringWheelBoneOfMeshZero) {
    // The rover's turret pitches on the same bone: its own wheel_rover has
    // no turret.
    ClientVehicle* rover = MakeVehicle("wheel_rover", 71);
    ASSERT_NE(rover, nullptr);
    ASSERT_EQ(rover->GetSteeringWheelBone(), 1);
    const E3DHandle mesh = rover->GetMeshSequence(0);
    int32_t before[3] = {0, 0, 0};
    ASSERT_TRUE(Engine().GetBoneRot(mesh, 1, before));

    rover->SetSteeringAngle(1365);  // the largest angle at a stand (30 degrees)
    rover->OnLateClock(0);
    int32_t after[3] = {0, 0, 0};
    ASSERT_TRUE(Engine().GetBoneRot(mesh, 1, after));
    // The engine keeps the turn as a quaternion: one unit of rounding.
    EXPECT_NEAR(MaskHeading(after[2] - before[2]), MaskHeading(-1365), 1)
        << "the record's right turn";

    // A destroyed vehicle's wheel stays where it was.
    rover->SetSteeringAngle(0);
    rover->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, true);
    rover->OnClockTick();
    int32_t wreck[3] = {0, 0, 0};
    ASSERT_TRUE(Engine().GetBoneRot(mesh, 1, wreck));
    EXPECT_EQ(wreck[2], after[2]);
}

TEST_F(ClientVehicleClockTest, ThePlayersEntryRefreshesTheActiveItemsOnceAndEndsTheSubscription) {
    ClientVehicle* buggy = MakeVehicle("buggy", 72);
    ASSERT_NE(buggy, nullptr);
    GameObjectManager* objects = buggy->GetGameObject()->GetManager();
    ASSERT_NE(objects, nullptr);
    ASSERT_TRUE(objects->AddCodeObserver(buggy, Game_PlayerAvatarChanged));
    objects->BroadcastCode(Game_PlayerAvatarChanged);
    EXPECT_EQ(hud.activeItemRefreshes, 1);
    objects->BroadcastCode(Game_PlayerAvatarChanged);
    EXPECT_EQ(hud.activeItemRefreshes, 1) << "the vehicle left the code's list";
}

TEST_F(ClientVehicleClockTest, OnlyAVehicleWithALinkWaitsForTheCompletedObjects) {
    ClientVehicle* linked = MakeVehicle("buggy", 73);
    ClientVehicle* plain = MakeVehicle("buggy", 74);
    ASSERT_TRUE(linked && plain);
    const auto waits = [](const ClientVehicle& vehicle) {
        int count = 0;
        for (const GameObjectSubscription& s : vehicle.GetSubscriptions()) {
            count += s.object == nullptr && s.code == Game_MapLoaded ? 1 : 0;
        }
        return count;
    };
    // The link is read when the vehicle is initialised.
    linked->GetGameObject()->SetLinkedObject(plain->GetGameObject());
    ASSERT_TRUE(linked->Initialize());
    EXPECT_EQ(waits(*linked), 1);
    EXPECT_EQ(waits(*plain), 0);
    // On arrival the vehicle leaves the list.
    linked->GetGameObject()->GetManager()->BroadcastCode(Game_MapLoaded);
    EXPECT_EQ(waits(*linked), 0);
}

TEST_F(ClientVehicleClockTest, TheForceFieldEffectRunsWhileTheFieldHoldsAndEndsInTheNextFrame) {
    ASSERT_TRUE(Engine().ExecuteCommands("ef_begin ff_test_fx\nef_end\n"));
    ClientVehicle* shielded = MakeVehicle("shielded", 75, Vector3d(5, 6, 7));
    ClientVehicle* buggy = MakeVehicle("buggy", 76);
    ASSERT_TRUE(shielded && buggy);
    // Without the vehicle's own field state nothing shows.
    shielded->GetGameObject()->SetFlag11(true);
    EXPECT_FALSE(shielded->GetVehicleFlags().Test(ClientVehicle::kForceFieldEffectShown));
    EXPECT_TRUE(shielded->GetForceFieldEffect().IsNull());
    shielded->GetGameObject()->SetFlag11(false);

    shielded->GetVehicleFlags().Set(ClientVehicle::kForceFieldState19);
    shielded->GetGameObject()->SetFlag11(true);
    EXPECT_TRUE(shielded->GetVehicleFlags().Test(ClientVehicle::kForceFieldEffectShown));
    const E3DHandle effect = shielded->GetForceFieldEffect();
    ASSERT_TRUE(effect.IsLive());
    (void)shielded->Update(0.016f);
    EXPECT_EQ(shielded->GetForceFieldEffect().record, effect.record) << "kept while shown";

    // A type naming no effect shows the state alone.
    buggy->GetVehicleFlags().Set(ClientVehicle::kForceFieldState19);
    buggy->GetGameObject()->SetFlag11(true);
    EXPECT_TRUE(buggy->GetVehicleFlags().Test(ClientVehicle::kForceFieldEffectShown));
    EXPECT_TRUE(buggy->GetForceFieldEffect().IsNull());

    // The field goes: the effect stays while its hold time (bit 20) runs,
    // then the frame ends it.
    shielded->GetVehicleFlags().Set(ClientVehicle::kForceFieldState20);
    shielded->GetGameObject()->SetFlag11(false);
    EXPECT_FALSE(shielded->GetVehicleFlags().Test(ClientVehicle::kForceFieldEffectShown));
    (void)shielded->Update(0.016f);
    EXPECT_TRUE(effect.IsLive());
    shielded->GetVehicleFlags().Clear(ClientVehicle::kForceFieldState20);
    (void)shielded->Update(0.016f);
    EXPECT_TRUE(shielded->GetForceFieldEffect().IsNull());
}

TEST_F(ClientVehicleClockTest, TheSoundWorldFindsTheClientVehiclesNearTheListener) {
    ClientVehicle* near = MakeVehicle("buggy", 77, Vector3d(100, 0, 0));
    ClientVehicle* far = MakeVehicle("buggy", 78, Vector3d(400, 0, 0));
    Avatar* walker = MakeSoldier(29, Vector3d(10, 0, 0));
    ASSERT_TRUE(near && far && walker);
    GameSoundWorld world(*game);
    std::vector<EngineSoundVehicle*> found = {nullptr};
    world.FindVehicles(Vector3d(), 300.0f, found);
    ASSERT_EQ(found.size(), 1u) << "the old list is replaced; soldiers and far vehicles left out";
    EXPECT_EQ(found[0], static_cast<EngineSoundVehicle*>(near));
    EXPECT_EQ(found[0]->GetSharedObject(), near->GetGameObject());
    Vector3d centre;
    near->GetCenter(centre);
    EXPECT_EQ(found[0]->GetCenter(), centre);
    // A type naming no engine sound has no engine to run.
    EXPECT_EQ(found[0]->GetEngineSound(), nullptr);
    EXPECT_FALSE(found[0]->IsEngineRunning());
    EXPECT_TRUE(found[0]->IsAudible());
    near->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, true);
    EXPECT_FALSE(found[0]->IsAudible()) << "a wreck is silent";
}

}  // namespace
