// Turrets follow the gunner's aim: a step per frame at the mount's tracking
// speed, held inside the arcs of fire (except while deploying), the
// elevation on its own axis, and one notice to the observers in a frame in
// which a turret turned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

constexpr uint32_t kTurretMoved = 190;

std::vector<gametest::ObjectRecord> TurretRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // 90 degrees a second; 45 degrees to either side (90 to the left once
    // deployed), 30 up, 45 down.
    records.push_back({"gun_car",
                       {{"type", "vehicle"},
                        {"canvehiclebedeployed", "true"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponpoint1_trackingspeed", "90"},
                        {"weaponpoint1_leftaof", "45 90"},
                        {"weaponpoint1_rightaof", "45"},
                        {"weaponpoint1_upaof", "30"},
                        {"weaponpoint1_downaof", "45"}}});
    // A gun whose upward arc closes at a stand (top speed 36 km/h) and
    // that raises at 1 m a second.
    records.push_back({"slope_gun",
                       {{"type", "vehicle"},
                        {"maxforward", "36"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponpoint1_trackingspeed", "360"},
                        {"weaponpoint1_upaof", "30"},
                        {"weaponpoint1_downaof", "45"},
                        {"weaponpoint1_upaofisspeeddependent", "true"},
                        {"weaponpoint1_canelevate", "true"},
                        {"weaponpoint1_elevationmin", "0"},
                        {"weaponpoint1_elevationrate", "1"}}});
    // A gun that runs hot: a unit of heat sheds each 40 ms, down to 10
    // while its vehicle has power, else to 0; never above 100.
    records.push_back({"hot_cannon",
                       {{"type", "weapon"},
                        {"meshsequence", "crate_mesh"},
                        {"weaponattachbonenames", "Bip01"},
                        {"heat_min", "0"},
                        {"heat_powered_min", "10"},
                        {"heat_max", "100"},
                        {"heat_cooldown_time", "40"}}});
    // A turret that turns its gunner with it (half a turn a second) and a
    // gun platform that raises him: he waits for either to come home.
    records.push_back({"swivel_car",
                       {{"type", "vehicle"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponpoint1_trackingspeed", "180"},
                        {"weaponpoint1_rotateavatarwithpoint", "true"}}});
    records.push_back({"lift_car",
                       {{"type", "vehicle"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponpoint1_canelevate", "true"},
                        {"weaponpoint1_elevationmin", "0"},
                        {"weaponpoint1_elevationrate", "1"}}});
    return records;
}

class TurnCounter : public GameObjectObserver {
public:
    void NotifyObjectChanged(GameObjectMessage* message) override {
        if (message->mCode == kTurretMoved) {
            ++count;
        }
    }
    int count = 0;
};

class ClientVehicleTurretsTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleTurretsTest() : MapObjectFixture(TurretRecords()) {}

    // A car with the cannon on its mount and the player at the gun.
    ClientVehicle* MakeManned(uint16_t guid, const char* type = "gun_car",
                              const char* gunType = "cannon") {
        GameObject* shared = Make(type, guid);
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        auto* vehicle = dynamic_cast<ClientVehicle*>(Client(shared));
        GameObject* cannon = Make(gunType, static_cast<uint16_t>(guid + 1));
        vehicle->GetVehicle()->AddChild(cannon, 1);
        EXPECT_EQ(vehicle->GetVehicle()->GetWeaponMountPoint(1)->GetWeapon(), cannon);
        gunner = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 2)));
        gunner->SetActive(true);
        game->SetPlayerObject(gunner, 0, 0);
        vehicle->GetVehicle()->AddChild(gunner, 0);
        return vehicle;
    }
    static const std::array<int32_t, 3>& Angles(ClientVehicle& vehicle) {
        return vehicle.GetVehicle()->GetWeaponMountPoint(1)->GetAimAngles();
    }

    Avatar* gunner = nullptr;
};

TEST_F(ClientVehicleTurretsTest, ATurretStepsTowardTheGunnersAimInsideItsArcs) {
    const struct {
        const char* name;
        int32_t pitch, yaw;
        float dt;
        int32_t deployState;
        std::array<int32_t, 3> expected;
    } rows[] = {
        // 4096 units a second for 0.1 s: 409.6 truncated.
        {"one frame's step", 0, 1000, 0.1f, 0, {0, 0, 409}},
        {"reaches a near aim", 0, 300, 0.1f, 0, {0, 0, 300}},
        {"stops at the left arc", 0, 2248, 1.0f, 0, {0, 0, 2048}},
        {"no arcs while deploying", 0, 2248, 1.0f, 1, {0, 0, 2248}},
        {"the deployed arc is wider", 0, 2248, 1.0f, 3, {0, 0, 2248}},
        {"and holds too", 0, 5000, 2.0f, 3, {0, 0, 4096}},
        {"the right arc has one entry for both", 0, 12000, 1.0f, 3, {0, 0, 16384 - 2048}},
        // 16000 is 384 to the right, inside the right arc.
        {"just right of ahead", 0, 16000, 1.0f, 0, {0, 0, 16000}},
        {"far right stops at the arc", 0, 12000, 1.0f, 0, {0, 0, 16384 - 2048}},
        {"elevation held by the down arc", 3000, 0, 1.0f, 0, {0, 2048, 0}},
        {"elevation held by the up arc", -3000, 0, 1.0f, 0, {0, -1365, 0}},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeManned(guid);
        guid = static_cast<uint16_t>(guid + 3);
        ASSERT_NE(vehicle, nullptr) << row.name;
        vehicle->GetVehicle()->SetDeployState(row.deployState);
        gunner->SetViewOrientation(0, row.pitch, row.yaw);
        vehicle->UpdateTurrets(row.dt);
        EXPECT_EQ(Angles(*vehicle), row.expected) << row.name;
    }
}

TEST_F(ClientVehicleTurretsTest, TheGunnersMouseTurnsHisGunAtItsMountsRateWithinHisSeat) {
    ClientVehicle* vehicle = MakeManned(160);
    ASSERT_NE(vehicle, nullptr);
    auto* soldier = dynamic_cast<ClientAvatar*>(Client(gunner));
    ASSERT_NE(soldier, nullptr);
    soldier->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    soldier->DropNetworkBehavior();
    auto* behavior = dynamic_cast<LocalPlayerBehavior*>(soldier->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    // The seat's mount object is its turret: 90 degrees a second, and it
    // limits the mouse.
    const LocalPlayerServices::SeatTurn turn =
        LocalPlayerBehavior::Services().GetSeatTurn(*vehicle, *soldier);
    EXPECT_EQ(turn.records, 1);
    EXPECT_TRUE(turn.hasMount);
    EXPECT_EQ(turn.rate, 4096);
    EXPECT_TRUE(turn.clamp);
    // 300 to the right is 999 units of mouse; the mount lets 409 through in
    // 0.1 s, and the gun follows its gunner's view.
    // While he waits for the seat to be ready the mouse is not his.
    ASSERT_TRUE(soldier->TestClientStateBit(ClientAvatar::kBitMountReadiness));
    soldier->Controls().HandleAxisInput(300, 0.0f);
    EXPECT_EQ(behavior->GetMouseYawInput(), 0.0f);
    soldier->SetClientStateBit(ClientAvatar::kBitMountReadiness, false);
    soldier->Controls().HandleAxisInput(300, 0.0f);
    (void)behavior->Update(0.1f);
    EXPECT_EQ(gunner->GetViewOrientation()[2], -409);
    vehicle->UpdateTurrets(0.1f);
    EXPECT_EQ(Angles(*vehicle)[2], 16384 - 409);
    int32_t yaw = 0;
    int32_t pitch = 0;
    vehicle->GetSeatAimFractions(*soldier, yaw, pitch);
    EXPECT_EQ(yaw, -409) << "against the seat's right reference pose of 90 degrees";
    // Held to the right, the view stops at the seat's right look limit (90
    // degrees) and the gun at its arc (45 degrees).
    for (int frame = 0; frame < 12; ++frame) {
        soldier->Controls().HandleAxisInput(300, 0.0f);
        (void)behavior->Update(0.1f);
        vehicle->UpdateTurrets(0.1f);
    }
    EXPECT_EQ(gunner->GetViewOrientation()[2], -4096);
    EXPECT_EQ(Angles(*vehicle)[2], 16384 - 2048);
    // A seat the turret does not belong to adds nothing of a mount.
    soldier->GetAvatar()->SetParent(nullptr, 0);
    EXPECT_EQ(LocalPlayerBehavior::Services().GetSeatTurn(*vehicle, *soldier).records, 0);
}

TEST_F(ClientVehicleTurretsTest, ObserversHearOfATurnOnlyInFramesWhereATurretTurned) {
    ClientVehicle* vehicle = MakeManned(40);
    ASSERT_NE(vehicle, nullptr);
    TurnCounter counter;
    ASSERT_TRUE(vehicle->GetGameObject()->GetManager()->AddCodeObserver(&counter, kTurretMoved));
    gunner->SetViewOrientation(0, 0, 500);
    // The frame's behaviour steps the turrets.
    vehicle->DropNetworkBehavior();
    (void)vehicle->Update(0.1f);
    EXPECT_EQ(Angles(*vehicle)[2], 409);
    EXPECT_EQ(counter.count, 1);
    vehicle->UpdateTurrets(0.1f);
    EXPECT_EQ(Angles(*vehicle)[2], 500);
    EXPECT_EQ(counter.count, 2);
    // On target: no turn, no notice.
    vehicle->UpdateTurrets(0.1f);
    EXPECT_EQ(counter.count, 2);
    // An empty seat brings the gun back ahead.
    vehicle->GetVehicle()->RemoveChild(gunner);
    vehicle->UpdateTurrets(1.0f);
    EXPECT_EQ(Angles(*vehicle)[2], 0);
    EXPECT_EQ(counter.count, 3);
}

TEST_F(ClientVehicleTurretsTest, ASpeedDependentArcClosesAtAStandAndARaisingGunNeedsItsGunner) {
    ClientVehicle* vehicle = MakeManned(40, "slope_gun");
    ASSERT_NE(vehicle, nullptr);
    vehicle->DropNetworkBehavior();
    gunner->SetViewOrientation(0, 0, 0);
    // At a stand the upward limit has slid down to the downward one (2048).
    vehicle->UpdateTurrets(1.0f);
    EXPECT_EQ(Angles(*vehicle)[1], 2048);
    // At full speed the gun may level out again.
    vehicle->GetGameObject()->SetVelocity(Vector3d(10.0f, 0.0f, 0.0f));
    vehicle->UpdateTurrets(1.0f);
    EXPECT_EQ(Angles(*vehicle)[1], 0);

    auto* mount = ClientVehicleWeaponMountPoint::Of(vehicle->GetVehicle()->GetWeaponMountPoint(1));
    ASSERT_NE(mount, nullptr);
    mount->elevationTarget = 2.0f;
    vehicle->UpdateTurrets(0.5f);
    EXPECT_FLOAT_EQ(mount->elevationHeight, 0.5f);
    // A busy gunner does not raise it.
    gunner->AssignFlag(GameObject::kFlagBusy, true);
    vehicle->UpdateTurrets(0.5f);
    EXPECT_FLOAT_EQ(mount->elevationHeight, 0.5f);
    gunner->AssignFlag(GameObject::kFlagBusy, false);
    vehicle->UpdateTurrets(2.0f);
    EXPECT_FLOAT_EQ(mount->elevationHeight, 2.0f);
    // Without a gunner it goes back down to its minimum.
    vehicle->GetVehicle()->RemoveChild(gunner);
    vehicle->UpdateTurrets(0.5f);
    EXPECT_FLOAT_EQ(mount->elevationTarget, 0.0f);
    EXPECT_FLOAT_EQ(mount->elevationHeight, 1.5f);
}

TEST_F(ClientVehicleTurretsTest, ASpeedDependentGunTellsItsWeaponWhereInItsArcItAims) {
    ClientVehicle* vehicle = MakeManned(60, "slope_gun");
    ASSERT_NE(vehicle, nullptr);
    vehicle->DropNetworkBehavior();
    gunner->SetViewOrientation(0, 0, 0);
    auto* gun = dynamic_cast<ClientWeapon*>(
        ClientGameObject::Of(vehicle->GetVehicle()->GetWeaponMountPoint(1)->GetWeapon()));
    ASSERT_NE(gun, nullptr);
    // At a stand the arc is the one value 2048: the whole of it.
    vehicle->UpdateTurrets(1.0f);
    EXPECT_FLOAT_EQ(gun->GetBallisticTargetDistance(), 1.0f);
    // At full speed the arc runs from 1365 up to 2048 down; level is that
    // share of the way from its lower end.
    vehicle->GetGameObject()->SetVelocity(Vector3d(10.0f, 0.0f, 0.0f));
    vehicle->UpdateTurrets(1.0f);
    ASSERT_EQ(Angles(*vehicle)[1], 0);
    EXPECT_NEAR(gun->GetBallisticTargetDistance(), 1.0f - 2048.0f / (2048.0f + 1365.0f), 1e-5f);
}

TEST_F(ClientVehicleTurretsTest, AMountedGunCoolsEachFrameTowardItsFloor) {
    const struct {
        const char* name;
        const char* gunType;
        float heat;
        bool powered;
        float dt;
        float expected;
    } rows[] = {
        // 1000 ms at 40 ms a unit: 25 units.
        {"sheds heat at its cooldown time", "hot_cannon", 50.0f, false, 1.0f, 25.0f},
        {"not below its minimum", "hot_cannon", 20.0f, false, 1.0f, 0.0f},
        {"not below its powered floor while powered", "hot_cannon", 20.0f, true, 1.0f, 10.0f},
        {"a cold powered gun warms to its floor", "hot_cannon", 0.0f, true, 0.0f, 10.0f},
        {"never above its maximum", "hot_cannon", 500.0f, false, 0.0f, 100.0f},
        // No heat values: a gun that never heats.
        {"a gun without heat keeps none", "cannon", 50.0f, true, 1.0f, 0.0f},
    };
    uint16_t guid = 300;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeManned(guid, "gun_car", row.gunType);
        guid = static_cast<uint16_t>(guid + 3);
        ASSERT_NE(vehicle, nullptr) << row.name;
        if (!row.powered) {
            vehicle->GetVehicle()->SetPowerState(Vehicle::kPowerStateOff);
        }
        auto* gun =
            dynamic_cast<Weapon*>(vehicle->GetVehicle()->GetWeaponMountPoint(1)->GetWeapon());
        ASSERT_NE(gun, nullptr) << row.name;
        gun->SetHeat(row.heat);
        // The turret step cools its guns.
        vehicle->UpdateTurrets(row.dt);
        EXPECT_FLOAT_EQ(gun->GetHeat(), row.expected) << row.name;
    }
}

TEST_F(ClientVehicleTurretsTest, AGunnerWaitsToLeaveUntilHisTurretIsHome) {
    ClientVehicle* vehicle = MakeManned(400, "swivel_car");
    ASSERT_NE(vehicle, nullptr);
    auto* soldier = dynamic_cast<ClientAvatar*>(Client(gunner));
    ASSERT_NE(soldier, nullptr);
    gunner->SetViewOrientation(0, 0, 4000);
    vehicle->UpdateTurrets(1.0f);
    ASSERT_EQ(Angles(*vehicle)[2], 4000);

    // He asks to leave: the turret must come home first.
    // (Seated by the world's word: no seat request of his own pending.)
    soldier->GetStateBits().Clear(ClientAvatar::kBitSeatRequest);
    soldier->GetStateBits().Clear(ClientAvatar::kBitInteraction);
    soldier->Controls().HandleObjectAction(33);
    EXPECT_EQ(vehicle->GetTurretAim().GetAligningOccupant(), soldier);
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitCargoDismountWanted));
    EXPECT_FALSE(gunner->TestFlag(GameObject::kFlagBusy));
    // His aim no longer leads: the turret swings back, half a turn a second.
    vehicle->UpdateTurrets(0.25f);
    EXPECT_EQ(Angles(*vehicle)[2], 4000 - 2048);
    EXPECT_EQ(vehicle->GetTurretAim().GetAligningOccupant(), soldier);
    vehicle->UpdateTurrets(0.25f);
    EXPECT_EQ(Angles(*vehicle)[2], 0);
    EXPECT_EQ(vehicle->GetTurretAim().GetAligningOccupant(), soldier);
    // Home: his dismount goes out and his view faces the vehicle's way.
    vehicle->UpdateTurrets(0.1f);
    EXPECT_EQ(vehicle->GetTurretAim().GetAligningOccupant(), nullptr);
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitCargoDismountWanted));
    EXPECT_TRUE(gunner->TestFlag(GameObject::kFlagBusy));
    EXPECT_EQ(gunner->GetViewOrientation(), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(ClientVehicleTurretsTest, AGunnerAtHomeOrRaisedLeavesAtOnceOrAfterTheLiftIsDown) {
    // Already home: nothing to wait for.
    ClientVehicle* swivel = MakeManned(420, "swivel_car");
    ASSERT_NE(swivel, nullptr);
    auto* first = dynamic_cast<ClientAvatar*>(Client(gunner));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(swivel->GetTurretAim().WaitForTurretBeforeDismount(*first));
    EXPECT_EQ(swivel->GetTurretAim().GetAligningOccupant(), nullptr);

    // A raised platform lowers first, and lets him out once down.
    ClientVehicle* lift = MakeManned(430, "lift_car");
    ASSERT_NE(lift, nullptr);
    auto* second = dynamic_cast<ClientAvatar*>(Client(gunner));
    auto* mount = ClientVehicleWeaponMountPoint::Of(lift->GetVehicle()->GetWeaponMountPoint(1));
    ASSERT_NE(mount, nullptr);
    mount->elevationHeight = 1.5f;
    ASSERT_TRUE(lift->GetTurretAim().WaitForTurretBeforeDismount(*second));
    EXPECT_EQ(lift->GetTurretAim().GetAligningOccupant(), second);
    lift->UpdateTurrets(1.0f);
    EXPECT_FLOAT_EQ(mount->elevationHeight, 0.5f);
    EXPECT_EQ(lift->GetTurretAim().GetAligningOccupant(), second);
    lift->UpdateTurrets(1.0f);
    EXPECT_FLOAT_EQ(mount->elevationHeight, 0.0f);
    EXPECT_EQ(lift->GetTurretAim().GetAligningOccupant(), nullptr);
    EXPECT_TRUE(gunner->TestFlag(GameObject::kFlagBusy));

    // One who leaves some other way is no longer waited for.
    ClientVehicle* other = MakeManned(440, "lift_car");
    ASSERT_NE(other, nullptr);
    ClientVehicleWeaponMountPoint::Of(other->GetVehicle()->GetWeaponMountPoint(1))
        ->elevationHeight = 1.0f;
    ASSERT_TRUE(other->GetTurretAim().WaitForTurretBeforeDismount(
        *dynamic_cast<ClientAvatar*>(Client(gunner))));
    other->GetVehicle()->RemoveChild(gunner);
    EXPECT_EQ(other->GetTurretAim().GetAligningOccupant(), nullptr);
    EXPECT_EQ(lift->GetTurretAim().GetAligningOccupant(), nullptr);
}

}  // namespace
