// A seat's weapon mount may turn a bone of its own while its gun fires; the
// flail, router and switchblade gather their bone turns between ticks and
// write each bone once on the tick, and a mount naming its deployed yaw
// joint turns that joint of the physics body with the turret.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/effects/VehicleBoneOverrides.h"
#include "knclient/physics/ModelPart.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

using engine3d::E3DHandle;

// The fixture's rigid mesh: Bip01 0, Bip01_Spine 1 one unit up, Bip01_Head
// 2 one more.
constexpr int32_t kAimSpine = 1;
constexpr int32_t kAimHead = 2;

std::vector<gametest::ObjectRecord> BoneAimRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    const std::vector<std::pair<std::string, std::string>> turret = {
        {"type", "vehicle"},
        {"meshsequence", "tank_mesh"},
        {"mountpoint1_name", "gunner"},
        {"mountpoint1_isgunner", "true"},
        {"mountpoint1_weaponmountpointindexes", "1"},
        {"weaponpoint1_pitchbone", "Bip01_Spine"},
        {"weaponpoint1_yawbone", "Bip01_Head"},
        {"weaponpoint1_AttachBones", "Bip01_Head"}};
    auto with = [&](std::vector<std::pair<std::string, std::string>> more) {
        std::vector<std::pair<std::string, std::string>> keys = turret;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    records.push_back({"fixed_rover", with({{"weaponpoint1_rotates", "false"}})});
    records.push_back({"spun_rover", with({{"weaponpoint1_rotatebone", "Bip01_Spine"}})});
    // A kind that gathers its bone turns, with a deployed yaw joint.
    records.push_back({"switchblade", with({{"weaponpoint1_rotatebone", "Bip01_Spine"},
                                            {"weaponpoint1_deployyawrotrproname", "turret_yaw"}})});
    // A gun whose fire mode closes after firing (client flag 0x4000).
    records.push_back({"closing_cannon",
                       {{"type", "weapon"},
                        {"meshsequence", "crate_mesh"},
                        {"weaponattachbonenames", "Bip01"},
                        {"clientfiremode0_use_close_anim", "true"}}});
    return records;
}

// A physics body with one joint, "turret_yaw", that keeps its angles.
class BoneAimJointPhysics : public vehicletest::RecordingPhysics {
public:
    ModelPart* FindPartByName(StringRef name) override {
        return name == InternName("turret_yaw") ? &joint : nullptr;
    }
    void GetPartOrientation(ModelPart* part, int32_t out[3]) override {
        EXPECT_EQ(part, &joint);
        std::copy(angles.begin(), angles.end(), out);
    }
    void SetPartOrientation(ModelPart* part, const int32_t in[3]) override {
        EXPECT_EQ(part, &joint);
        angles = {in[0], in[1], in[2]};
        ++writes;
    }
    void ActivateModel() override { ++activations; }

    ModelPart joint;
    std::array<int32_t, 3> angles = {10, 20, 30};
    int writes = 0, activations = 0;
};

class ClientVehicleBoneAimTest : public vehicletest::ClientVehicleFixture {
protected:
    // The objects go before the test's bodies they hold.
    ~ClientVehicleBoneAimTest() override { DestroyObjects(); }
    ClientVehicleBoneAimTest() : ClientVehicleFixture(BoneAimRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<vehicletest::ScriptedVehicle>);
    }

    // The vehicle with the cannon on its one mount (slot 1) and a soldier
    // at the gun.
    vehicletest::ScriptedVehicle* MakeManned(const char* type, uint16_t guid,
                                             const char* gun = "cannon") {
        auto* vehicle = dynamic_cast<vehicletest::ScriptedVehicle*>(MakeVehicle(type, guid));
        cannon = dynamic_cast<Weapon*>(Make(gun, static_cast<uint16_t>(guid + 1)));
        Avatar* gunner = MakeSoldier(static_cast<uint16_t>(guid + 2));
        if (vehicle == nullptr || cannon == nullptr || gunner == nullptr) {
            return nullptr;
        }
        vehicle->GetVehicle()->AddChild(cannon, 1);
        vehicle->GetVehicle()->AddChild(gunner, 0);
        return vehicle;
    }
    static VehicleWeaponMountPoint* Mount(ClientVehicle& vehicle) {
        return vehicle.GetVehicle()->GetWeaponMountPoint(1);
    }
    void Turn(ClientVehicle& vehicle, int32_t bone, const std::array<int32_t, 3>& angles) {
        ASSERT_TRUE(Engine().SetRot(vehicle.GetMeshSequence(0), bone, angles.data(), 1));
    }
    std::array<int32_t, 3> LocalRot(ClientVehicle& vehicle, int32_t bone) {
        std::array<int32_t, 3> angles{};
        EXPECT_TRUE(Engine().GetBoneLocalRot(vehicle.GetMeshSequence(0), bone, angles.data()));
        return angles;
    }
    int32_t BoneYaw(ClientVehicle& vehicle, int32_t bone) {
        int32_t angles[3] = {0, 0, 0};
        EXPECT_TRUE(Engine().GetBoneRot(vehicle.GetMeshSequence(0), bone, angles));
        return angles[2] & 16383;
    }

    Weapon* cannon = nullptr;
};

TEST_F(ClientVehicleBoneAimTest, TheFirstFrameMarksAVehicleWhoseSeatMountTurnsItsOwnBone) {
    const struct {
        const char* type;
        bool boneAim;
    } rows[] = {
        // A mount turns unless its record says otherwise.
        {"rover", true},
        {"fixed_rover", false},
        // No seat names a weapon mount.
        {"tank", false},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeVehicle(row.type, guid++);
        ASSERT_NE(vehicle, nullptr) << row.type;
        EXPECT_FALSE(vehicle->GetStateBits().Test(ClientVehicle::kBoneAimWeapons)) << row.type;
        (void)vehicle->Update(0.0f);
        EXPECT_EQ(vehicle->GetStateBits().Test(ClientVehicle::kBoneAimWeapons), row.boneAim)
            << row.type;
    }
}

TEST_F(ClientVehicleBoneAimTest, AnArmedFiringGunKeepsItsTurningBoneWhereItStands) {
    // Without bone sums the bone's own turn is set back on it, wrapped.
    ClientVehicle* rover = MakeManned("spun_rover", 200);
    ASSERT_NE(rover, nullptr);
    ASSERT_EQ(rover->GetBoneRotationAccumulator(), nullptr);
    Turn(*rover, kAimSpine, {0, 0, -1000});
    cannon->AssignState(Weapon::kStateEnabled, true);
    cannon->AssignState(Weapon::kStateFiring, true);
    rover->GetTurretAim().ApplyWeaponBoneAim();
    EXPECT_NEAR(LocalRot(*rover, kAimSpine)[2], -1000, 1);
    EXPECT_NEAR(LocalRot(*rover, kAimHead)[2], 0, 1) << "other bones are left alone";

    // With bone sums the turn joins the bone's sum, only while the gun is
    // both armed and firing.
    ClientVehicle* blade = MakeManned("switchblade", 210);
    ASSERT_NE(blade, nullptr);
    VehicleBoneOverrides* sums = blade->GetBoneRotationAccumulator();
    ASSERT_NE(sums, nullptr);
    Turn(*blade, kAimSpine, {0, 0, -1000});
    const struct {
        const char* what;
        bool armed, firing;
    } idle[] = {
        {"neither", false, false}, {"armed only", true, false}, {"firing only", false, true}};
    for (const auto& row : idle) {
        cannon->AssignState(Weapon::kStateEnabled, row.armed);
        cannon->AssignState(Weapon::kStateFiring, row.firing);
        blade->GetTurretAim().ApplyWeaponBoneAim();
        const VehicleBoneOverrides::Entry* entry = sums->Find(kAimSpine);
        EXPECT_TRUE(entry == nullptr || !entry->changed) << row.what;
    }
    cannon->AssignState(Weapon::kStateEnabled, true);
    cannon->AssignState(Weapon::kStateFiring, true);
    blade->GetTurretAim().ApplyWeaponBoneAim();
    const VehicleBoneOverrides::Entry* entry = sums->Find(kAimSpine);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->changed);
    EXPECT_NEAR(entry->rotation[2], 16384 - 1000, 1);
    // A new frame gathers from nothing.
    (void)blade->Update(0.0f);
    EXPECT_FALSE(sums->Find(kAimSpine)->changed);
    EXPECT_EQ(sums->Find(kAimSpine)->rotation, (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(ClientVehicleBoneAimTest, AGatheringKindTurnsItsTurretOnTheTickOnceAndTurnsTheYawJoint) {
    const struct {
        const char* gun;
        bool turnsJoint;
    } rows[] = {
        // The joint turns only with a gun whose fire mode closes after firing.
        {"closing_cannon", true},
        {"cannon", false},
    };
    uint16_t guid = 300;
    for (const auto& row : rows) {
        vehicletest::ScriptedVehicle* blade = MakeManned("switchblade", guid, row.gun);
        guid = static_cast<uint16_t>(guid + 5);
        ASSERT_NE(blade, nullptr) << row.gun;
        BoneAimJointPhysics physics;
        blade->UsePhysics(&physics);
        Mount(*blade)->SetAimAngles(0, 0, 4096);
        blade->OnClockTick();
        EXPECT_NEAR(BoneYaw(*blade, kAimHead), 4096, 2) << row.gun;
        // A second tick in the same frame does not add the turn again.
        blade->OnClockTick();
        EXPECT_NEAR(BoneYaw(*blade, kAimHead), 4096, 2) << row.gun;
        const VehicleBoneOverrides::Entry* head =
            blade->GetBoneRotationAccumulator()->Find(kAimHead);
        ASSERT_NE(head, nullptr) << row.gun;
        EXPECT_FALSE(head->changed) << row.gun << ": written once, then taken";
        if (row.turnsJoint) {
            // The joint keeps its first two angles and takes the negated
            // heading.
            EXPECT_EQ(physics.angles, (std::array<int32_t, 3>{10, 20, -4096})) << row.gun;
            EXPECT_GE(physics.activations, 1) << row.gun;
        } else {
            EXPECT_EQ(physics.writes, 0) << row.gun;
            EXPECT_EQ(physics.angles, (std::array<int32_t, 3>{10, 20, 30})) << row.gun;
        }
        blade->UsePhysics(nullptr);
    }

    // A kind without bone sums turns the bone straight away and leaves the
    // physics alone.
    vehicletest::ScriptedVehicle* rover = MakeManned("rover", 310);
    ASSERT_NE(rover, nullptr);
    BoneAimJointPhysics untouched;
    rover->UsePhysics(&untouched);
    Mount(*rover)->SetAimAngles(0, 0, 4096);
    rover->OnClockTick();
    EXPECT_NEAR(BoneYaw(*rover, kAimHead), 4096, 2);
    EXPECT_EQ(untouched.writes, 0);
    rover->UsePhysics(nullptr);
}

TEST(VehicleBoneOverridesTest, SumsAddReplaceAndAreTakenOnce) {
    VehicleBoneOverrides sums;
    sums.AddRotation(0, {1, 2, 3});
    EXPECT_EQ(sums.GetEntryCount(), 0u) << "the root is never overridden";
    sums.AddRotation(3, {100, 0, 50});
    sums.AddRotation(3, {1, 2, 3});
    sums.ReplaceRotation(4, {7, 8, 9});
    sums.AddTranslation(4, Vector3d(0.0f, 0.0f, 1.5f));
    sums.AddTranslation(4, Vector3d(0.0f, 0.0f, 0.5f));
    std::vector<int32_t> taken;
    sums.TakeChanged([&](int32_t bone, const VehicleBoneOverrides::Entry& entry) {
        taken.push_back(bone);
        if (bone == 3) {
            EXPECT_EQ(entry.rotation, (std::array<int32_t, 3>{101, 2, 53}));
        } else {
            EXPECT_EQ(entry.rotation, (std::array<int32_t, 3>{7, 8, 9}));
            EXPECT_EQ(entry.translation.z, 2.0f);
        }
    });
    EXPECT_EQ(taken, (std::vector<int32_t>{3, 4}));
    taken.clear();
    sums.TakeChanged(
        [&](int32_t bone, const VehicleBoneOverrides::Entry&) { taken.push_back(bone); });
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(sums.GetEntryCount(), 2u) << "the bones keep their entries";
}

}  // namespace
