// The seat's weapons under the fire key, as the player's key pass hands the
// keys to the vehicle he sits in: an aircraft's gun that needs its parent's
// permission fires only inside its pitch, yaw-rate and height limits; a gun
// without that need fires at any attitude; nothing fires without the key or
// while the soldier is busy.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../weapons/WeaponTestSupport.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

constexpr int32_t kFireAction = 7;

class SeatFireKeys : public DriveKeys {
public:
    bool IsActionActive(int32_t action) const override { return now.count(action) != 0; }
    bool WasActionActive(int32_t action) const override { return before.count(action) != 0; }
    std::set<int32_t> now;
    std::set<int32_t> before;
};

weapontest::Keys GunshipKeys() {
    return {{"type", "flightvehicle"},
            {"maxhealth", "1000"},
            {"mass", "1000"},
            {"flightmaxspeed", "180"},
            {"maxyawspeed", "60"},
            {"mountpoint1_name", "pilot"},
            {"mountpoint1_isdriver", "true"},
            {"mountpoint1_weaponmountpointindexes", "1"},
            {"weaponpoint1_AttachBones", "Bip01"}};
}

weapontest::Keys ArcKeys(const char* height) {
    return {{"clientfiremode0_requires_parent_permission_to_fire", "true"},
            {"clientfiremode0_parent_pitch_restriction", "15"},
            {"clientfiremode0_parent_yaw_restriction", "15"},
            {"clientfiremode0_parent_height_restriction", height}};
}

class AircraftSeatFireTest : public weapontest::WeaponFixture {
protected:
    AircraftSeatFireTest()
        : WeaponFixture({
              // Limits of 15 degrees either way, and a rack that also needs
              // 30 m above the ground (without ground below, the height
              // above it is 0).
              weapontest::Gun("arc_gun", ArcKeys("0")),
              weapontest::Gun("bomb_rack", ArcKeys("30")),
              weapontest::Gun("nose_gun", {}),
              {"gunship", GunshipKeys()},
          }) {
        game->SetStateBit(SessionFace::kBitOffline, true);
    }
    ~AircraftSeatFireTest() override { game->SetStateBit(SessionFace::kBitOffline, false); }

    // The player in the pilot's seat of a gunship carrying the gun.
    ClientFlightVehicle* Gunship(const char* gun, uint16_t guid) {
        Avatar* pilot = Soldier(guid, true);
        auto* vehicle = static_cast<Vehicle*>(Make("gunship", static_cast<uint16_t>(guid + 1)));
        EXPECT_NE(vehicle, nullptr);
        if (pilot == nullptr || vehicle == nullptr) {
            return nullptr;
        }
        vehicle->SetActive(true);
        vehicle->SetHealth(vehicle->GetMaxHealth());
        weapon = static_cast<Weapon*>(Make(gun, static_cast<uint16_t>(guid + 2)));
        EXPECT_NE(weapon, nullptr);
        vehicle->AddChild(weapon, 1);
        vehicle->AddChild(pilot, 0);
        EXPECT_EQ(pilot->GetParent(), vehicle);
        soldier = Client(pilot);
        return dynamic_cast<ClientFlightVehicle*>(Client(vehicle));
    }

    Weapon* weapon = nullptr;
    ClientGameObject* soldier = nullptr;
};

TEST_F(AircraftSeatFireTest, APermissionGunFiresOnlyInsideItsAttitudeAndHeightLimits) {
    const struct {
        const char* what;
        const char* gun;
        int32_t pitch;
        float height;
        float steering;
        bool fire;
        bool fires;
    } rows[] = {
        {"level", "arc_gun", 0, 40.0f, 0.0f, true, true},
        {"nose up past the limit", "arc_gun", 700, 40.0f, 0.0f, true, false},
        {"nose down past the limit", "arc_gun", 16384 - 700, 40.0f, 0.0f, true, false},
        {"just inside the pitch", "arc_gun", 680, 40.0f, 0.0f, true, true},
        // Not flown from here (no local behaviour): its steering is the turn.
        {"steered faster than the limit", "arc_gun", 0, 40.0f, 0.5f, true, false},
        {"below the rack's minimum height", "bomb_rack", 0, 20.0f, 0.0f, true, false},
        {"a gun without limits, nose up", "nose_gun", 700, 5.0f, 0.5f, true, true},
        {"no fire key", "arc_gun", 0, 40.0f, 0.0f, false, false},
    };
    uint16_t guid = 20;
    for (const auto& row : rows) {
        ClientFlightVehicle* gunship = Gunship(row.gun, guid);
        guid = static_cast<uint16_t>(guid + 3);
        ASSERT_NE(gunship, nullptr) << row.what;
        GameObject& shared = *gunship->GetGameObject();
        shared.SetPosition(Vector3d(100.0f, 100.0f, row.height));
        shared.SetOrientation(0, row.pitch, 0);
        gunship->SetSteerInput(row.steering);
        SeatFireKeys keys;
        if (row.fire) {
            keys.now.insert(kFireAction);
        }
        gunship->UpdateSeatWeaponFire(keys, *soldier);
        EXPECT_EQ(weapon->IsFiring(), row.fires) << row.what;
        // Letting go of the key stops the gun again.
        gunship->UpdateSeatWeaponFire(SeatFireKeys(), *soldier);
        EXPECT_FALSE(weapon->IsFiring()) << row.what;
    }
}

TEST_F(AircraftSeatFireTest, ABusySoldierDoesNotFireAndAFiringGunStops) {
    ClientFlightVehicle* gunship = Gunship("nose_gun", 20);
    ASSERT_NE(gunship, nullptr);
    gunship->GetGameObject()->SetPosition(Vector3d(100.0f, 100.0f, 40.0f));
    SeatFireKeys keys;
    keys.now.insert(kFireAction);
    gunship->UpdateSeatWeaponFire(keys, *soldier);
    ASSERT_TRUE(weapon->IsFiring());
    soldier->GetGameObject()->AssignFlag(GameObject::kFlagBusy, true);
    keys.before.insert(kFireAction);
    gunship->UpdateSeatWeaponFire(keys, *soldier);
    EXPECT_FALSE(weapon->IsFiring());
}

}  // namespace
