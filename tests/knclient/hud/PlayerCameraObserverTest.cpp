// The client UI module's observer of the player: it follows the player
// avatar the game chooses, and the camera follows that avatar's seat, its
// state and its end.
#include <gtest/gtest.h>

#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

namespace {

class PlayerCameraObserverTest : public ::testing::Test, protected hudtest::HUDParts {
protected:
    PlayerCameraObserverTest() : HUDParts(true, true) {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), gametest::DrivenJeepRecord()});
        sessions->objects = &objects;
        // The module's frame takes up the sessions' object manager.
        ui->GetPlayerObserver().FollowPlayerObject();
    }
    Vehicle* MakeJeep(uint16_t guid) {
        auto* jeep = dynamic_cast<Vehicle*>(objects.Create("jeep", guid));
        EXPECT_NE(jeep, nullptr);
        if (jeep != nullptr) {
            jeep->SetActive(true);
        }
        return jeep;
    }
    static void SeatDriver(Vehicle* jeep, Avatar* avatar) {
        VehicleAvatarMountPoint* point = jeep->FindMountPointByName("driver");
        ASSERT_NE(point, nullptr);
        jeep->AddChild(avatar, static_cast<uint32_t>(point->mSlotIndex));
        ASSERT_EQ(avatar->GetParent(), jeep);
    }
    int32_t Watching(GameObject* avatar, uint32_t code) const {
        return Subscriptions(ui->GetPlayerObserver(), avatar, code);
    }
    static constexpr uint32_t kAvatarCodes[] = {
        GameObject_ParentChanged, GameObject_Destroyed, Avatar_ChargingModuleChanged,
        Avatar_ImprintingChanged, Avatar_ImplantStateChanged};
};

// A new player avatar is watched alone and seen in first person; a player
// that arrives dead, or dies, is seen by the death camera.
TEST_F(PlayerCameraObserverTest, TheObserverMovesToEachNewAvatarAndPicksItsCamera) {
    Avatar* first = MakePlayer(40);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ui->GetObservedAvatar(), first);
    for (const uint32_t code : kAvatarCodes) {
        EXPECT_EQ(Watching(first, code), 1) << code;
    }
    ASSERT_FALSE(sessions->cameraModes.empty());
    EXPECT_EQ(sessions->cameraModes.back(), 1);
    ui->SetThirdPersonView(true);
    EXPECT_TRUE(sessions->thirdPerson);

    // Another avatar: the old one is let go, the request is dropped.
    Avatar* second = MakePlayer(41);
    ASSERT_NE(second, nullptr);
    for (const uint32_t code : kAvatarCodes) {
        EXPECT_EQ(Watching(first, code), 0) << code;
        EXPECT_EQ(Watching(second, code), 1) << code;
    }
    EXPECT_FALSE(ui->IsThirdPersonRequested());
    EXPECT_EQ(sessions->cameraModes.back(), 1);

    // The player dies: the death camera.
    second->SetHealth(0.0f);
    EXPECT_EQ(sessions->cameraModes.back(), 3);
    // Another avatar's end is not the player's.
    Avatar* other = MakeActiveAvatar(42);
    const size_t modes = sessions->cameraModes.size();
    other->SetHealth(0.0f);
    EXPECT_EQ(sessions->cameraModes.size(), modes);
    // A player that arrives dead keeps the death camera.
    game->SetPlayerObject(other, 0, 0);
    EXPECT_EQ(sessions->cameraModes.back(), 3);
    // No player: nothing is watched.
    game->SetPlayerObject(nullptr, 0, 0);
    EXPECT_EQ(ui->GetObservedAvatar(), nullptr);
    EXPECT_EQ(Watching(other, GameObject_ParentChanged), 0);
}

// A vehicle whose type forbids the external view forces first person
// although third person was asked for; leaving it brings the request back.
TEST_F(PlayerCameraObserverTest, AVehicleWithoutAnExternalViewForcesFirstPersonUntilLeft) {
    Avatar* player = MakePlayer(43);
    Vehicle* jeep = MakeJeep(44);
    ASSERT_TRUE(player && jeep);
    ui->SetThirdPersonView(true);
    ASSERT_TRUE(sessions->thirdPerson);

    sessions->externalView = false;
    SeatDriver(jeep, player);
    EXPECT_FALSE(sessions->thirdPerson);
    EXPECT_TRUE(ui->IsThirdPersonLocked());
    EXPECT_FALSE(ui->IsThirdPersonAllowed());
    EXPECT_TRUE(ui->IsThirdPersonRequested());

    jeep->RemoveChild(player);
    EXPECT_TRUE(sessions->thirdPerson);
    EXPECT_FALSE(ui->IsThirdPersonLocked());
    EXPECT_TRUE(ui->IsThirdPersonAllowed());

    // A vehicle that allows it keeps the view.
    sessions->externalView = true;
    SeatDriver(jeep, player);
    EXPECT_TRUE(sessions->thirdPerson);
    EXPECT_FALSE(ui->IsThirdPersonLocked());
}

// Charging a module or imprinting puts the camera outside at 5 m and takes
// the view toggle away; the end of it restores the distances and the view
// the player asked for.
TEST_F(PlayerCameraObserverTest, ChargingOrImprintingHoldsTheCameraOutsideAtFiveMetres) {
    Avatar* player = MakePlayer(45);
    ASSERT_NE(player, nullptr);
    const struct {
        const char* what;
        void (Avatar::*set)(bool);
    } rows[] = {{"imprinting", &Avatar::SetImprinting},
                {"charging a module", &Avatar::SetChargingModule}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        (player->*row.set)(true);
        EXPECT_TRUE(sessions->thirdPerson);
        EXPECT_FLOAT_EQ(sessions->distance, 5.0f);
        EXPECT_FALSE(ui->IsThirdPersonAllowed());
        (player->*row.set)(false);
        EXPECT_FALSE(sessions->thirdPerson);
        EXPECT_LT(sessions->distance, 0.0f) << "the distances were not restored";
        EXPECT_TRUE(ui->IsThirdPersonAllowed());
    }
}

}  // namespace
