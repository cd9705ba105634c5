// On the clock tick the turret's angles turn its bones: the rover's turret
// pitches on its spine and turns on its head, an independent turret keeps
// its heading in the world, an auto-targeting vehicle's aim reaches the
// mounts there, and a raising mount slides its bone up.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

namespace {

using engine3d::E3DHandle;

std::vector<gametest::ObjectRecord> TurretBoneRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // The rover's turret as an independent one, and a mount without
    // turning bones that hangs its gun from the spine and raises the head.
    records.push_back({"free_rover",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponpoint1_isindependentturret", "true"},
                        {"weaponpoint1_pitchbone", "Bip01_Spine"},
                        {"weaponpoint1_yawbone", "Bip01_Head"},
                        {"weaponpoint1_AttachBones", "Bip01_Head"}}});
    records.push_back({"lift_rover",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponpoint1_AttachBones", "Bip01_Spine"},
                        {"weaponpoint1_canelevate", "true"},
                        {"weaponpoint1_elevatebone", "Bip01_Head"}}});
    // The rover's gun hanging from its turning head, the type turning that
    // mount a quarter turn further; and one hanging from its pitching spine.
    records.push_back({"offset_rover",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponorient1", "90"},
                        {"weaponpoint1_pitchbone", "Bip01_Spine"},
                        {"weaponpoint1_yawbone", "Bip01_Head"},
                        {"weaponpoint1_AttachBones", "Bip01_Head"}}});
    records.push_back({"spine_offset_rover",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponorient1", "90"},
                        {"weaponpoint1_pitchbone", "Bip01_Spine"},
                        {"weaponpoint1_yawbone", "Bip01_Head"},
                        {"weaponpoint1_AttachBones", "Bip01_Spine"}}});
    // A lobbing gun: its fire mode asks for the ballistic aid, its shells
    // leave at 10 m/s.
    records.push_back({"mortar",
                       {{"type", "weapon"},
                        {"meshsequence", "crate_mesh"},
                        {"weaponattachbonenames", "Bip01"},
                        {"clientfiremode0_use_ballistic_targeting", "true"}}});
    records.push_back({"mortar_shells", {{"type", "ammunition"}, {"projectile", "mortar_shell"}}});
    records.push_back(
        {"mortar_shell", {{"type", "projectile"}, {"initial_velocity", "10"}, {"lifespan", "10"}}});
    return records;
}

class TurnHeard : public GameObjectObserver {
public:
    void NotifyObjectChanged(GameObjectMessage* message) override {
        if (message->mCode == 190) {
            ++count;
        }
    }
    int count = 0;
};

class ClientVehicleTurretBonesTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehicleTurretBonesTest() : ClientVehicleFixture(TurretBoneRecords()) {}

    // The vehicle with the cannon on its one mount (slot 1) and a soldier
    // at the gun.
    ClientVehicle* MakeManned(const char* type, uint16_t guid, int32_t heading = 0) {
        ClientVehicle* vehicle = MakeVehicle(type, guid);
        GameObject* cannon = Make("cannon", static_cast<uint16_t>(guid + 1));
        gunner = MakeSoldier(static_cast<uint16_t>(guid + 2));
        if (vehicle == nullptr || cannon == nullptr || gunner == nullptr) {
            return nullptr;
        }
        vehicle->GetGameObject()->SetOrientation(0, 0, heading);
        vehicle->GetVehicle()->AddChild(cannon, 1);
        EXPECT_EQ(Mount(*vehicle)->GetWeapon(), cannon);
        // The player's own gunner leads the turret by his view.
        game->SetPlayerObject(gunner, 0, 0);
        vehicle->GetVehicle()->AddChild(gunner, 0);
        EXPECT_EQ(Mount(*vehicle)->GetFirstOccupant(), gunner);
        return vehicle;
    }
    static VehicleWeaponMountPoint* Mount(ClientVehicle& vehicle) {
        return vehicle.GetVehicle()->GetWeaponMountPoint(1);
    }
    Vector3d BonePos(ClientVehicle& vehicle, int32_t bone) {
        Vector3d at;
        EXPECT_TRUE(Engine().GetBonePos(vehicle.GetMeshSequence(0), bone, at));
        return at;
    }
    int32_t BoneYaw(ClientVehicle& vehicle, int32_t bone) {
        int32_t angles[3] = {0, 0, 0};
        EXPECT_TRUE(Engine().GetBoneRot(vehicle.GetMeshSequence(0), bone, angles));
        return angles[2] & 16383;
    }

    Avatar* gunner = nullptr;
};

// The three-bone mesh: Bip01 0 at the origin, Bip01_Spine 1 one unit up,
// Bip01_Head 2 one more; the rover pitches on the spine, turns on the head.
constexpr int32_t kSpine = 1;
constexpr int32_t kHead = 2;

TEST_F(ClientVehicleTurretBonesTest, TheTickTurnsThePitchAndYawBonesToTheMountsAngles) {
    const struct {
        const char* what;
        std::array<int32_t, 3> aim;
        Vector3d head;  // where the pitch leaves the head bone
        int32_t yaw;    // the head's heading
    } rows[] = {
        {"at rest", {0, 0, 0}, Vector3d(0.0f, 0.0f, 2.0f), 0},
        // A quarter turn down about the spine lays the head forward.
        {"pitched a quarter turn", {0, 4096, 0}, Vector3d(1.0f, 0.0f, 1.0f), 0},
        {"turned left", {0, 0, 4096}, Vector3d(0.0f, 0.0f, 2.0f), 4096},
        {"turned right", {0, 0, 15000}, Vector3d(0.0f, 0.0f, 2.0f), 15000},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        ClientVehicle* rover = MakeManned("rover", guid);
        guid = static_cast<uint16_t>(guid + 3);
        ASSERT_NE(rover, nullptr) << row.what;
        Mount(*rover)->SetAimAngles(row.aim[0], row.aim[1], row.aim[2]);
        rover->OnClockTick();
        const Vector3d head = BonePos(*rover, kHead);
        EXPECT_NEAR(head.x, row.head.x, 1e-3f) << row.what;
        EXPECT_NEAR(head.y, row.head.y, 1e-3f) << row.what;
        EXPECT_NEAR(head.z, row.head.z, 1e-3f) << row.what;
        EXPECT_NEAR(BoneYaw(*rover, kHead), row.yaw, 2) << row.what;
    }
}

TEST_F(ClientVehicleTurretBonesTest, TheTypesMountAngleTurnsTheBoneTheGunHangsFrom) {
    // Hanging from the yaw bone: the type's 90 degrees are added to the aim.
    ClientVehicle* rover = MakeManned("offset_rover", 600);
    ASSERT_NE(rover, nullptr);
    ASSERT_EQ(rover->GetVehicle()->GetVehicleProperties()->GetWeaponOrientation(0), 4096);
    Mount(*rover)->SetAimAngles(0, 0, 1000);
    rover->OnClockTick();
    EXPECT_NEAR(BoneYaw(*rover, kHead), 1000 + 4096, 2);

    // Hanging from the pitch bone: the spine turns by the type's angle
    // (the head rides on it) and the head's own turn comes on top.
    ClientVehicle* spine = MakeManned("spine_offset_rover", 610);
    ASSERT_NE(spine, nullptr);
    Mount(*spine)->SetAimAngles(0, 0, 1000);
    spine->OnClockTick();
    EXPECT_NEAR(BoneYaw(*spine, kSpine), 4096, 2);
    EXPECT_NEAR(BoneYaw(*spine, kHead), 1000 + 4096, 2);

    // A type without the angle turns the head by the aim alone.
    ClientVehicle* plain = MakeManned("rover", 620);
    ASSERT_NE(plain, nullptr);
    Mount(*plain)->SetAimAngles(0, 0, 1000);
    plain->OnClockTick();
    EXPECT_NEAR(BoneYaw(*plain, kHead), 1000, 2);
}

TEST_F(ClientVehicleTurretBonesTest, ThePlayersLobbingGunAboardKnowsItsLaunchAndLanding) {
    // Flat ground 20 m below; the world is given back at the end.
    engine3d::TriangleSet ground;
    ground.AddQuad({-500, -500, -20}, {500, -500, -20}, {500, 500, -20}, {-500, 500, -20});
    Engine().GetUniverse().SetWorld("flat", nullptr, &ground, nullptr, nullptr);
    struct WorldBack {
        engine3d::Engine3d& engine;
        ~WorldBack() { engine.GetUniverse().SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr); }
    } back{Engine()};

    ClientVehicle* rover = MakeVehicle("rover", 700);
    GameObject* mortar = Make("mortar", 701);
    GameObject* shells = Make("mortar_shells", 702);
    gunner = MakeSoldier(703);
    ASSERT_TRUE(rover && mortar && shells && gunner);
    rover->GetVehicle()->AddChild(mortar, 1);
    mortar->AddChild(shells, 0);
    shells->SetQuantity(30);
    game->SetPlayerObject(gunner, 0, 0);
    rover->GetVehicle()->AddChild(gunner, 0);
    auto* seated = dynamic_cast<ClientAvatar*>(Client(gunner));
    auto* gun = dynamic_cast<ClientWeapon*>(Client(mortar));
    ASSERT_TRUE(seated && gun);
    ASSERT_EQ(seated->GetBallisticWeapon(), gun) << "the seat's one gun, flagged";

    rover->UpdateTurrets(0.0f);
    Vector3d muzzle;
    Vector3d axis;
    ASSERT_TRUE(gun->GetMuzzleTransform(muzzle, axis, -1));
    const Vector3d launch = gun->GetBallisticAimVector();
    EXPECT_NEAR(std::sqrt(launch.Dot(launch)), 10.0f, 1e-3f) << "the shell's speed";
    EXPECT_NEAR(launch.Dot(axis), 10.0f, 1e-3f) << "along the muzzle";
    EXPECT_NEAR(gun->GetBallisticAimPoint().z, -20.0f, 1e-3f) << "the arc lands on the ground";
    // Nobody here drives the rover: the gun is steered by the server's
    // state, so it keeps its full-power landing and the (downward) pitch
    // to it as its highest aim.
    int32_t pitch = 0;
    ASSERT_TRUE(gun->GetBallisticElevationLimit(pitch));
    EXPECT_NEAR(gun->GetBallisticFarPoint().z, -20.0f, 1e-3f);
    const Vector3d far = gun->GetBallisticFarPoint() - muzzle;
    const double expected = std::atan2(double(far.z), std::hypot(double(far.x), double(far.y)));
    EXPECT_NEAR(((pitch + 8192) & 16383) - 8192, expected * 16384.0 / (2.0 * M_PI), 1.0);

    // Driven from here, it has no such limit.
    ClientVehicle* driven = MakeVehicle("rover", 720);
    GameObject* own = Make("mortar", 721);
    GameObject* box = Make("mortar_shells", 722);
    ASSERT_TRUE(driven && own && box);
    driven->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    driven->GetVehicle()->AddChild(own, 1);
    own->AddChild(box, 0);
    box->SetQuantity(30);
    Avatar* driver = MakeSoldier(723);
    ASSERT_NE(driver, nullptr);
    game->SetPlayerObject(driver, 0, 0);
    driven->GetVehicle()->AddChild(driver, 0);
    auto* ownGun = dynamic_cast<ClientWeapon*>(Client(own));
    auto* ownSeated = dynamic_cast<ClientAvatar*>(Client(driver));
    ASSERT_TRUE(ownGun && ownSeated && ownSeated->GetBallisticWeapon() == ownGun);
    driven->UpdateTurrets(0.0f);
    EXPECT_NEAR(ownGun->GetBallisticAimPoint().z, -20.0f, 1e-3f);
    EXPECT_FALSE(ownGun->GetBallisticElevationLimit(pitch));

    // A cannon's fire mode does not ask for the aid: its gunner has none.
    ClientVehicle* plain = MakeManned("rover", 710);
    ASSERT_NE(plain, nullptr);
    auto* cannonGunner = dynamic_cast<ClientAvatar*>(Client(gunner));
    ASSERT_NE(cannonGunner, nullptr);
    EXPECT_EQ(cannonGunner->GetBallisticWeapon(), nullptr);
}

TEST_F(ClientVehicleTurretBonesTest, TheGunnersAimReachesTheBonesThroughTheFrameAndTheTick) {
    ClientVehicle* rover = MakeManned("rover", 200);
    ASSERT_NE(rover, nullptr);
    gunner->SetViewOrientation(0, 0, 1000);
    // 45 degrees a second: the turret is there within the second.
    rover->UpdateTurrets(1.0f);
    EXPECT_EQ(Mount(*rover)->GetAimAngles(), (std::array<int32_t, 3>{0, 0, 1000}));
    EXPECT_EQ(BoneYaw(*rover, kHead), 0) << "the bones wait for the tick";
    rover->OnClockTick();
    EXPECT_NEAR(BoneYaw(*rover, kHead), 1000, 2);
}

TEST_F(ClientVehicleTurretBonesTest, AnIndependentTurretTakesTheBodysTurnBackOut) {
    // The vehicle faces a quarter turn left; its turret aims at the world's
    // 5000, so its bone turns 5000 - 4096 against the body.
    ClientVehicle* rover = MakeManned("free_rover", 300, 4096);
    ASSERT_NE(rover, nullptr);
    Mount(*rover)->SetAimAngles(0, 0, 5000);
    rover->OnClockTick();
    EXPECT_NEAR(((BoneYaw(*rover, kHead) - BoneYaw(*rover, 0)) & 16383), 5000 - 4096, 2);

    // Without a gunner the same mount turns with the body.
    ClientVehicle* empty = MakeVehicle("free_rover", 310);
    GameObject* cannon = Make("cannon", 311);
    ASSERT_TRUE(empty && cannon);
    empty->GetGameObject()->SetOrientation(0, 0, 4096);
    empty->GetVehicle()->AddChild(cannon, 1);
    Mount(*empty)->SetAimAngles(0, 0, 5000);
    empty->OnClockTick();
    EXPECT_NEAR(((BoneYaw(*empty, kHead) - BoneYaw(*empty, 0)) & 16383), 5000, 2);
}

TEST_F(ClientVehicleTurretBonesTest, AnAutoTargetingAimReachesTheMountsOnTheTickAndIsHeardOnce) {
    ClientVehicle* rover = MakeManned("rover", 400);
    GameObject* target = Make("crate", 410, Vector3d(20.0f, 0.0f, 0.0f));
    ASSERT_TRUE(rover && target);
    TurnHeard heard;
    ASSERT_TRUE(manager->AddCodeObserver(&heard, 190));
    Vehicle& shared = *rover->GetVehicle();
    ASSERT_NE(shared.StartAutoTargeting(410), nullptr);
    shared.SetAimAngles({0, 0, -2000});
    rover->OnClockTick();
    EXPECT_EQ(Mount(*rover)->GetAimAngles(), (std::array<int32_t, 3>{0, 0, 16384 - 2000}));
    EXPECT_NEAR(BoneYaw(*rover, kHead), 16384 - 2000, 2);
    EXPECT_EQ(heard.count, 1);
    rover->OnClockTick();
    EXPECT_EQ(heard.count, 1) << "an unchanged aim is not heard again";
    manager->RemoveCodeObserver(&heard, 190);
    shared.StopAutoTargeting();
}

TEST_F(ClientVehicleTurretBonesTest,
       AMountWithoutTurningBonesTurnsTheBoneItsGunHangsFromAndRaises) {
    ClientVehicle* lift = MakeManned("lift_rover", 500);
    ASSERT_NE(lift, nullptr);
    auto* mount = ClientVehicleWeaponMountPoint::Of(Mount(*lift));
    ASSERT_NE(mount, nullptr);
    ASSERT_EQ(mount->elevateBone, kHead);
    // The gun hangs from the spine: a quarter turn down lays the head
    // forward, and the head slides 0.5 up its own axis.
    Mount(*lift)->SetAimAngles(0, 4096, 0);
    mount->elevationHeight = 0.5f;
    lift->OnClockTick();
    const Vector3d head = BonePos(*lift, kHead);
    EXPECT_NEAR(head.x, 1.5f, 1e-3f);
    EXPECT_NEAR(head.z, 1.0f, 1e-3f);
}

}  // namespace
