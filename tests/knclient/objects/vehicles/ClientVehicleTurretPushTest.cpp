// A deployed switchblade's turret gives way to what its collision part
// touches: the contacts of a frame turn it back toward home, it may not swing
// back toward the obstacle for a second, and its yaw joint follows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/physics/ModelPart.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

// The fixture's rigid mesh: Bip01 0, Bip01_Spine 1 one unit up, Bip01_Head
// 2 one more.
constexpr int32_t kPushSpine = 1;
constexpr int32_t kPushHead = 2;
// 90 degrees either way, 30 up and 10 down, in angle units.
constexpr int32_t kPushSideArc = 4096;

std::vector<gametest::ObjectRecord> TurretPushRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    const std::vector<std::pair<std::string, std::string>> blade = {
        {"type", "vehicle"},
        {"meshsequence", "tank_mesh"},
        {"canvehiclebedeployed", "true"},
        {"referencebonename_deploy", "Bip01_Spine"},
        {"mountpoint1_name", "gunner"},
        {"mountpoint1_isgunner", "true"},
        {"mountpoint1_weaponmountpointindexes", "1"},
        {"weaponpoint1_AttachBones", "Bip01_Head"},
        {"weaponpoint1_deployyawrotrproname", "turret_yaw"},
        {"weaponpoint1_leftaof", "90 90"},
        {"weaponpoint1_rightaof", "90 90"},
        {"weaponpoint1_upaof", "30 30"},
        {"weaponpoint1_downaof", "10 10"}};
    records.push_back({"switchblade", blade});
    // Another kind with the same turret keeps no turret parts.
    auto other = blade;
    records.push_back({"blade_rover", other});
    return records;
}

// A physics body with one joint, "turret_yaw", that keeps its angles.
class TurretPushJointPhysics : public vehicletest::RecordingPhysics {
public:
    ModelPart* FindPartByName(StringRef name) override {
        return name == InternName("turret_yaw") ? &joint : nullptr;
    }
    void GetPartOrientation(ModelPart*, int32_t out[3]) override {
        std::copy(angles.begin(), angles.end(), out);
    }
    void SetPartOrientation(ModelPart*, const int32_t in[3]) override {
        angles = {in[0], in[1], in[2]};
    }

    ModelPart joint;
    std::array<int32_t, 3> angles = {10, 20, 30};
};

// Counts the manager's code-190 notices of the vehicle.
class TurretPoseNotices : public GameObjectObserver {
public:
    void NotifyObjectChanged(GameObjectMessage* message) override {
        if (message->mCode == Vehicle_ClientStateChanged) {
            ++count;
        }
    }
    int count = 0;
};

class ClientVehicleTurretPushTest : public vehicletest::ClientVehicleFixture {
protected:
    ~ClientVehicleTurretPushTest() override { DestroyObjects(); }
    ClientVehicleTurretPushTest() : ClientVehicleFixture(TurretPushRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<vehicletest::ScriptedVehicle>);
    }
    // The vehicle with the cannon on its one mount (slot 1), deployed.
    vehicletest::ScriptedVehicle* MakeDeployed(const char* type, uint16_t guid) {
        auto* vehicle = dynamic_cast<vehicletest::ScriptedVehicle*>(MakeVehicle(type, guid));
        GameObject* cannon = Make("cannon", static_cast<uint16_t>(guid + 1));
        if (vehicle == nullptr || cannon == nullptr) {
            return nullptr;
        }
        vehicle->GetVehicle()->AddChild(cannon, 1);
        vehicle->GetVehicle()->SetDeployState(3);
        return vehicle;
    }
    static VehicleWeaponMountPoint* Mount(ClientVehicle& vehicle) {
        return vehicle.GetVehicle()->GetWeaponMountPoint(1);
    }
    static ClientVehicleWeaponMountPoint::ArcOverride Arcs(ClientVehicle& vehicle) {
        return ClientVehicleWeaponMountPoint::Of(Mount(vehicle))->arcOverride;
    }
    static int32_t Yaw(ClientVehicle& vehicle) { return Mount(vehicle)->GetAimAngles()[2]; }
    // One frame's end: the pending contact is worked off.
    static void EndFrame(ClientVehicle& vehicle) {
        vehicle.UpdateImpactTracking(0.016f);
        vehicle.EndContactFrame();
    }
    Vector3d BonePos(ClientVehicle& vehicle, int32_t bone) {
        Vector3d at;
        EXPECT_TRUE(Engine().GetBonePos(vehicle.GetMeshSequence(0), bone, at));
        return at;
    }
};

TEST_F(ClientVehicleTurretPushTest, DeployedTheTurretPartIsKnownAndFoldingUpEndsItsPush) {
    vehicletest::ScriptedVehicle* blade = MakeDeployed("switchblade", 100);
    vehicletest::ScriptedVehicle* rover = MakeDeployed("blade_rover", 110);
    ASSERT_TRUE(blade && rover);
    ASSERT_EQ(blade->GetTurretPush().GetTurretParts().size(), 1u);
    EXPECT_EQ(blade->GetTurretPush().GetTurretParts()[0].name, InternName("turret_yaw"));
    EXPECT_EQ(blade->GetTurretPush().GetTurretParts()[0].mount, 1);
    EXPECT_TRUE(rover->GetTurretPush().GetTurretParts().empty()) << "only the flail and the switchblade";
    // Deployed again the record is not doubled.
    blade->GetVehicle()->SetDeployState(1);
    EXPECT_TRUE(blade->GetTurretPush().GetTurretParts().empty());
    blade->GetVehicle()->SetDeployState(3);
    ASSERT_EQ(blade->GetTurretPush().GetTurretParts().size(), 1u);

    // A push under way ends with the records when the turret folds up.
    Mount(*blade)->SetAimAngles(0, 0, 1000);
    blade->OnDeployPartContact(InternName("turret_yaw"), BonePos(*blade, kPushHead));
    EndFrame(*blade);
    ASSERT_TRUE(Arcs(*blade).on);
    blade->GetVehicle()->SetDeployState(1);
    EXPECT_TRUE(blade->GetTurretPush().GetTurretParts().empty());
    EXPECT_FALSE(Arcs(*blade).on);
    Advance(1000);
    EXPECT_FALSE(Arcs(*blade).on);
}

TEST_F(ClientVehicleTurretPushTest, AContactTurnsTheTurretBackAndHoldsItsSwingOnThatSide) {
    vehicletest::ScriptedVehicle* blade = MakeDeployed("switchblade", 200);
    ASSERT_NE(blade, nullptr);
    TurretPushJointPhysics physics;
    blade->UsePhysics(&physics);
    TurretPoseNotices notices;
    manager->AddObjectObserver(&notices, blade->GetGameObject(), Vehicle_ClientStateChanged);
    // The turret bone stands off the reference bone: the reference lies
    // ahead of it, seen from above.
    ASSERT_TRUE(Engine().SetPos(blade->GetMeshSequence(0), kPushHead, Vector3d(0.0f, -2.0f, 1.0f)));
    const Vector3d turret = BonePos(*blade, kPushHead);
    const Vector3d ahead = BonePos(*blade, kPushSpine) - turret;
    ASSERT_GT(ahead.x * ahead.x + ahead.y * ahead.y, 0.5f);
    // Left of the way ahead (anticlockwise from it, seen from above).
    const Vector3d left(-ahead.y, ahead.x, 0.0f);
    const StringRef part = InternName("turret_yaw");

    // Nothing pending: a frame turns nothing.
    Mount(*blade)->SetAimAngles(0, 0, 1000);
    EndFrame(*blade);
    EXPECT_EQ(Yaw(*blade), 1000);
    EXPECT_EQ(notices.count, 0);
    // Another body, or a part while not deployed, counts nothing.
    blade->OnDeployPartContact(InternName("rock"), turret + left);
    EndFrame(*blade);
    EXPECT_EQ(Yaw(*blade), 1000);

    // Two contacts on the left in one frame: 90 units back, and its swing
    // to the left stops where it stands; the right keeps its arc.
    blade->OnDeployPartContact(part, turret + left + ahead * 0.5f);
    blade->OnDeployPartContact(part, turret + left);
    ASSERT_NE(blade->GetTurretPush().GetTurretContact(), nullptr);
    EXPECT_EQ(blade->GetTurretPush().GetTurretContact()->count, 2);
    EndFrame(*blade);
    EXPECT_EQ(Yaw(*blade), 910);
    EXPECT_EQ(notices.count, 1);
    ClientVehicleWeaponMountPoint::ArcOverride arcs = Arcs(*blade);
    EXPECT_TRUE(arcs.on);
    EXPECT_EQ(arcs.left, 910);
    EXPECT_EQ(arcs.right, kPushSideArc);
    EXPECT_EQ(arcs.up, 1365);
    EXPECT_EQ(arcs.down, 455);
    // The yaw joint keeps its first two angles and takes the negated yaw.
    EXPECT_EQ(physics.angles, (std::array<int32_t, 3>{10, 20, -910}));
    // The frame after, nothing more.
    EndFrame(*blade);
    EXPECT_EQ(Yaw(*blade), 910);

    // Behind the turret the sides change over: a contact behind on the
    // right is the left's.
    blade->OnDeployPartContact(part, turret - left - ahead);
    EndFrame(*blade);
    EXPECT_EQ(Yaw(*blade), 865);
    EXPECT_EQ(Arcs(*blade).left, 865);
    // In front on the right: the right side is held.
    blade->OnDeployPartContact(part, turret - left + ahead);
    EndFrame(*blade);
    EXPECT_EQ(Yaw(*blade), 820);
    EXPECT_EQ(Arcs(*blade).left, kPushSideArc);
    EXPECT_EQ(Arcs(*blade).right, 820);

    // A turn to the right comes back toward home as well, never past it.
    Mount(*blade)->SetAimAngles(0, 0, 16384 - 30);
    blade->OnDeployPartContact(part, turret - left);
    EndFrame(*blade);
    EXPECT_EQ(Yaw(*blade), 0);
    EXPECT_EQ(Arcs(*blade).right, 0);
    // At home a push changes nothing and tells nobody; the hold still runs.
    const int before = notices.count;
    blade->OnDeployPartContact(part, turret - left);
    EndFrame(*blade);
    EXPECT_EQ(Yaw(*blade), 0);
    EXPECT_EQ(notices.count, before);

    // A second after the last push the turret may swing freely again.
    Advance(999);
    EXPECT_TRUE(Arcs(*blade).on);
    Advance(1);
    EXPECT_FALSE(Arcs(*blade).on);
    manager->RemoveObjectObserver(&notices, blade->GetGameObject(), Vehicle_ClientStateChanged);
    blade->UsePhysics(nullptr);
}

}  // namespace
