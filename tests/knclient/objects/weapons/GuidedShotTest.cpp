// The player's guided shot from the session's firing to the steered
// projectile: the soldier takes control of it, the mouse and the stick steer
// it, his view flies with it, and its detonation gives the view back.
#include <gtest/gtest.h>

#include <cmath>

#include "WeaponTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knobjects/shared/weapons/Projectile.h"

namespace {

using weapontest::Gun;

// A stick whose guided-missile axes stand where the test puts them.
class GuidedShotStick : public JoystickReading {
public:
    Axis GetFunctionAxis(Mode mode, Function function) const override {
        Axis axis;
        if (mode == kModeGuidedMissile &&
            (function == kFunctionYaw || function == kFunctionPitch)) {
            axis.present = true;
            axis.value = function == kFunctionYaw ? yaw : pitch;
        }
        return axis;
    }
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// Heading and pitch of a direction in 16,384 units a turn, unrounded.
double GuidedShotHeading(const Vector3d& v) {
    return std::atan2(v.y, v.x) * 16384.0 / (2.0 * 3.14159265358979323846);
}
double GuidedShotPitch(const Vector3d& v) {
    return -std::asin(v.z / v.Length()) * 16384.0 / (2.0 * 3.14159265358979323846);
}

class GuidedShotTest : public weapontest::WeaponFixture {
protected:
    GuidedShotTest()
        : WeaponFixture({Gun("launcher", {{"firemode0_ammo_types", "missiles"}}),
                         {"missiles", {{"type", "ammunition"}, {"projectile", "missile"}}},
                         {"missile",
                          {{"type", "projectile"},
                           {"hasgravity", "false"},
                           {"initial_velocity", "10"},
                           {"lifespan", "10"},
                           {"player_guided", "true"},
                           {"player_guided_player_view", "true"},
                           {"player_guided_turn_rate_yaw", "100"},
                           {"player_guided_turn_rate_pitch", "100"}}}}) {
        game->SetClientObjects(&link);
        player = Soldier(90, true);
        launcher = MakeWeapon("launcher", 91, player);
        if (launcher != nullptr) {
            Load(*launcher, "missiles", 92);
        }
    }
    ~GuidedShotTest() override { game->SetClientObjects(&clientObjects); }

    // The session fires the player's launcher; the shot he then guides.
    Projectile* Fire() {
        game->Fire().OnLocalWeaponFired(*launcher->GetWeapon(), 1.0f, false);
        GameObject* guided = player->GetGuidedObject();
        EXPECT_NE(guided, nullptr);
        return guided != nullptr && guided->IsKindOf(ObjectClassId::Projectile)
                   ? static_cast<Projectile*>(guided)
                   : nullptr;
    }
    static ClientProjectile& ShotOf(Projectile& projectile) {
        return dynamic_cast<ClientProjectile&>(*Client(&projectile));
    }

    ClientObjectLink link;
    Avatar* player = nullptr;
    ClientWeapon* launcher = nullptr;
};

TEST_F(GuidedShotTest, TheSoldierTakesControlOfTheShotHeFiresAndTheViewFliesWithIt) {
    ASSERT_NE(launcher, nullptr);
    Projectile* projectile = Fire();
    ASSERT_NE(projectile, nullptr);
    ClientProjectile& shot = ShotOf(*projectile);
    // His own shot: steered by him, no fly-by.
    EXPECT_TRUE(shot.IsSlave());
    EXPECT_TRUE(shot.IsSteered());
    EXPECT_FALSE(shot.WantsFlyBy());
    EXPECT_TRUE(launcher->GetWeapon()->HasGuidedProjectile());
    // The view is the shot's.
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    EXPECT_TRUE(dynamic_cast<ClientAvatar&>(*Client(player)).Motion().GetWorldPose(eye, angles));
    EXPECT_EQ(eye, projectile->GetPosition());
    // The launcher's next step stops the firing: a held trigger launches no
    // second shot.
    ASSERT_TRUE(launcher->TestWeaponFlag(ClientWeapon::kStopFiringRequested));
    (void)launcher->Update(0.0f);
    EXPECT_FALSE(launcher->TestWeaponFlag(ClientWeapon::kStopFiringRequested));
    EXPECT_FALSE(launcher->GetWeapon()->IsFiring());
}

TEST_F(GuidedShotTest, TheMouseAndTheStickTurnTheShotAtItsTypesRate) {
    ASSERT_NE(launcher, nullptr);
    GuidedShotStick stick;
    EXPECT_FALSE(link.SoldierOf(*player).SteerSeatByJoystick(stick)) << "no shot, no seat";
    Projectile* projectile = Fire();
    ASSERT_NE(projectile, nullptr);
    ClientProjectile& shot = ShotOf(*projectile);
    // Leftwards: half a second at the full rate (50 units) and a fiftieth
    // of the movement (20 units), from the truncated heading.
    double heading = std::trunc(GuidedShotHeading(projectile->GetVelocity()));
    ASSERT_TRUE(link.SoldierOf(*player).SteerSeatByMouse(-1000, 0));
    (void)shot.Update(0.5f);
    EXPECT_NEAR(GuidedShotHeading(projectile->GetVelocity()), heading + 70.0, 0.5);
    EXPECT_NEAR(projectile->GetVelocity().Length(), 10.0f, 1e-3f);
    // The stick pulled fully back turns it down at the full rate; the
    // shot's own heading stays.
    heading = GuidedShotHeading(projectile->GetVelocity());
    const double pitch = std::trunc(GuidedShotPitch(projectile->GetVelocity()));
    stick.pitch = 1.0f;
    ASSERT_TRUE(link.SoldierOf(*player).SteerSeatByJoystick(stick));
    (void)shot.Update(0.5f);
    EXPECT_NEAR(GuidedShotPitch(projectile->GetVelocity()), pitch + 50.0, 0.5);
    EXPECT_NEAR(GuidedShotHeading(projectile->GetVelocity()), heading, 1.0);
}

TEST_F(GuidedShotTest, TheShotsDetonationGivesTheSoldierHisViewBack) {
    ASSERT_NE(launcher, nullptr);
    Projectile* projectile = Fire();
    ASSERT_NE(projectile, nullptr);
    projectile->Detonate(nullptr, 0, nullptr, false, 0);
    EXPECT_EQ(player->GetGuidedObject(), nullptr);
    EXPECT_FALSE(launcher->GetWeapon()->HasGuidedProjectile());
    // The mouse is the soldier's again: he looks with it.
    auto& soldier = dynamic_cast<ClientAvatar&>(*Client(player));
    EXPECT_TRUE(link.SoldierOf(*player).SteerSeatByMouse(-1000, 0));
    EXPECT_TRUE(soldier.TestClientStateBit(ClientAvatar::kControlMouseLook));
}

}  // namespace
