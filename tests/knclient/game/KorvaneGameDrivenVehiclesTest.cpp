// Vehicles this client drives until they rest or their time runs out.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

// The player avatar is 40 and the jeep 41. Driving is stepped by hand through Mounting, with the
// state reports landing in the host and the waking, pushing and freezing of bodies in the client
// objects.
class KorvaneGameDrivenVehiclesTest : public GameFixture {
protected:
    KorvaneGameDrivenVehiclesTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::JeepRecord(),
        });
        avatar = static_cast<Avatar*>(objects.Create("avatar", 40));
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        jeep = objects.Create("jeep", 41);
        jeep->SetPosition({1.0f, 2.0f, 3.0f});
    }
    Avatar* avatar = nullptr;
    GameObject* jeep = nullptr;
};

TEST_F(KorvaneGameDrivenVehiclesTest, AddingWakesAndPushesTheBodyAndReportsAtOnce) {
    // 0x5 has bits 0 and 2 set, which is why contacts 0 and 2 are reported as 1 and contact 1 as
    // 0.
    clientObjects.contactMask = 0x5;
    EXPECT_TRUE(game->Mounting().AddDrivenVehicle(jeep));
    EXPECT_TRUE(game->Mounting().IsDrivenVehicle(jeep));
    EXPECT_EQ(clientObjects.woken, std::vector<GameObject*>{jeep});
    ASSERT_EQ(clientObjects.forces.size(), 1u);
    EXPECT_EQ(clientObjects.forces[0], Vector3d(0.0f, 0.0f, -196.0f));
    // No update has been called, so this report comes from the adding itself, which runs the first
    // update.
    ASSERT_EQ(host.subStates.size(), 1u);
    const auto& report = host.subStates[0];
    EXPECT_EQ(report.player, 40);
    EXPECT_EQ(report.vehicle, 41u);
    EXPECT_EQ(report.z, 3.0f);
    EXPECT_EQ(report.finished, 0);
    EXPECT_EQ(report.contacts[0], 1);
    EXPECT_EQ(report.contacts[1], 0);
    EXPECT_EQ(report.contacts[2], 1);
    // The contact bytes were cleared by the report.
    EXPECT_EQ(clientObjects.contactMask, 0u);
    // Null is refused with false and adds nothing to the list.
    EXPECT_FALSE(game->Mounting().AddDrivenVehicle(nullptr));
}

TEST_F(KorvaneGameDrivenVehiclesTest, AddingAListedVehicleAgainRestartsItsTimer) {
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(jeep));
    game->Mounting().UpdateDrivenVehicles(0.25f);
    game->Mounting().UpdateDrivenVehicles(0.25f);
    // The timer starts at 10 and counts down by the time passed: 10 - 0.25 - 0.25 = 9.5.
    EXPECT_FLOAT_EQ(*game->Mounting().GetDriveTimer(jeep), 9.5f);
    // False means here that the vehicle was already listed. The call still has an effect, as the
    // timer goes back to 10.
    EXPECT_FALSE(game->Mounting().AddDrivenVehicle(jeep));
    EXPECT_FLOAT_EQ(*game->Mounting().GetDriveTimer(jeep), 10.0f);
    // Nothing more is done for it: no second push, no extra report.
    EXPECT_EQ(clientObjects.forces.size(), 1u);
    // One report from the first adding and one from each of the two updates; the second adding
    // sends none.
    EXPECT_EQ(host.subStates.size(), 3u);
}

TEST_F(KorvaneGameDrivenVehiclesTest, ABodyAtRestOnItsFirstUpdateIsSentOnceFinished) {
    // This has to be set before the vehicle is added, because adding already runs the first update
    // and finds the body at rest.
    clientObjects.atRest = true;
    // True says that the vehicle was taken on, not that it is still driven: by the time the call
    // returns it has been frozen and is off the list.
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(jeep));
    ASSERT_EQ(host.subStates.size(), 1u);
    EXPECT_EQ(host.subStates[0].finished, 1);
    EXPECT_EQ(clientObjects.frozen, std::vector<GameObject*>{jeep});
    EXPECT_FALSE(game->Mounting().IsDrivenVehicle(jeep));
    // The timer outlives the drive and tells how it ended: -1 after a finished drive, 0 after a
    // removal, and no value once the object is deleted.
    EXPECT_FLOAT_EQ(*game->Mounting().GetDriveTimer(jeep), -1.0f);
    game->Mounting().UpdateDrivenVehicles(0.25f);
    EXPECT_EQ(host.subStates.size(), 1u);
}

TEST_F(KorvaneGameDrivenVehiclesTest, TheDriveEndsWhenItsTenSecondsRunOut) {
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(jeep));
    // Forty steps of 0.25 make exactly 10 seconds. A quarter has no rounding error in binary, so
    // the drive ends on the 40th step and not one later.
    for (int i = 0; i < 40; ++i) {
        game->Mounting().UpdateDrivenVehicles(0.25f);
    }
    // 1 report at the start, 39 running, the 40th finished.
    ASSERT_EQ(host.subStates.size(), 41u);
    EXPECT_EQ(host.subStates[39].finished, 0);
    EXPECT_EQ(host.subStates[40].finished, 1);
    EXPECT_FALSE(game->Mounting().IsDrivenVehicle(jeep));
    game->Mounting().UpdateDrivenVehicles(0.25f);
    EXPECT_EQ(host.subStates.size(), 41u);
}

TEST_F(KorvaneGameDrivenVehiclesTest, RemovalAndDeletionTakeTheVehicleOffTheList) {
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(jeep));
    game->Mounting().RemoveDrivenVehicle(jeep);
    EXPECT_FALSE(game->Mounting().IsDrivenVehicle(jeep));
    EXPECT_FLOAT_EQ(*game->Mounting().GetDriveTimer(jeep), 0.0f);
    // Removal freezes the body just as coming to rest does.
    EXPECT_EQ(clientObjects.frozen, std::vector<GameObject*>{jeep});

    GameObject* other = objects.Create("jeep", 42);
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(other));
    objects.DestroyGameObject(other, true);
    // The deletion is carried through by the registry frame. After it the pointer serves only as a
    // key for looking up, and must not be followed.
    objects.ProcessFrame();
    EXPECT_FALSE(game->Mounting().IsDrivenVehicle(other));
    EXPECT_FALSE(game->Mounting().GetDriveTimer(other).has_value());
}

TEST_F(KorvaneGameDrivenVehiclesTest, WithoutAPlayerAvatarNothingIsReported) {
    game->SetPlayerObject(nullptr, 0, 0);
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(jeep));
    // False with no report sent, yet the vehicle stays listed: a missing player avatar does not
    // end the drive.
    EXPECT_FALSE(game->Mounting().UpdateDrivenVehicle(jeep, 0.25f));
    EXPECT_TRUE(host.subStates.empty());
    EXPECT_TRUE(game->Mounting().IsDrivenVehicle(jeep));
}

}  // namespace
