// The seat's eye of a driver, for each way a seat takes its view: a vehicle
// heading east shows its driver east, one heading north shows him north,
// level either way; the seat's view point is lifted and turned with the
// vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ClientVehicleTestSupport.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/game/view/ViewForward.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

using engine3d::E3DHandle;

// One record per view type, on the fixture's rigid mesh, its driver's view
// point two metres above the root.
constexpr const char* kViewTypes[] = {"viewpoint_normal", "viewpoint_use_bone_rot_only",
                                      "viewpoint_use_bone_xy_but_root_z",
                                      "viewpoint_use_bone_info_directly"};

std::vector<gametest::ObjectRecord> EyePoseRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    for (const char* type : kViewTypes) {
        records.push_back({std::string("seat_") + type,
                           {{"type", "vehicle"},
                            {"meshsequence", "tank_mesh"},
                            {"mountpoint1_name", "driver"},
                            {"mountpoint1_isdriver", "true"},
                            {"mountpoint1_viewpoint", "0 0 2"},
                            {"mountpoint1_viewpointtype", type}}});
    }
    // A pad whose camera stands 7 m back and 7 m up, turned a quarter.
    records.push_back({"view_pad",
                       {{"type", "vehicle_creation_pad"},
                        {"vehiclecreationviewpointpos", "-7 0 7"},
                        {"vehiclecreationviewpoint_zrot", "90"}}});
    // A carrier whose chase camera sits a metre ahead of its head bone.
    records.push_back({"carrier_rover",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"chasecamerabonename", "Bip01_Head"},
                        {"chasecameraviewpoint", "1 0 0"},
                        {"mountpoint1_name", "driver"},
                        {"mountpoint1_isdriver", "true"}}});
    // A gunner's seat on an independent turret whose yaw and pitch bones
    // turn the gun's own mesh; the second sees straight from the gun's
    // spine.
    for (const char* type : {"viewpoint_normal", "viewpoint_use_bone_info_directly"}) {
        records.push_back({std::string("turret_") + type,
                           {{"type", "vehicle"},
                            {"meshsequence", "tank_mesh"},
                            {"mountpoint1_name", "gunner"},
                            {"mountpoint1_isgunner", "true"},
                            {"mountpoint1_viewpointtype", type},
                            {"mountpoint1_viewpointbone", "Bip01_Spine"},
                            {"mountpoint1_weaponmountpointindexes", "1"},
                            {"weaponpoint1_isindependentturret", "true"},
                            {"weaponpoint1_pitchbone", "Bip01_Spine"},
                            {"weaponpoint1_yawbone", "Bip01_Head"},
                            {"weaponpoint1_pitch_bone_type", "weapon"},
                            {"weaponpoint1_yaw_bone_type", "weapon"},
                            {"weaponpoint1_AttachBones", "Bip01_Head"}}});
    }
    return records;
}

class ClientVehicleEyePoseTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehicleEyePoseTest() : ClientVehicleFixture(EyePoseRecords()) {}

    // The eye of a new frame.
    static void EyeOf(ClientVehicle& vehicle, const ClientGameObject* occupant, Vector3d& eye,
                      std::array<int32_t, 3>& angles) {
        vehicle.GetStateBits().Clear(ClientVehicle::kEyePoseCached);
        vehicle.GetOccupantEyePose(occupant, eye, angles);
    }
    // A bone's world pose in a mesh.
    void BoneOf(E3DHandle mesh, int32_t bone, Vector3d& at, std::array<int32_t, 3>& angles) {
        int32_t rotation[3] = {0, 0, 0};
        ASSERT_TRUE(Engine().GetBonePos(mesh, bone, at));
        ASSERT_TRUE(Engine().GetBoneRot(mesh, bone, rotation));
        angles = {rotation[0], rotation[1], rotation[2]};
    }
    static Vector3d Turned(const Vector3d& offset, const std::array<int32_t, 3>& angles) {
        Matrix m;
        m.SetRotation(angles.data());
        return m.RotateVector(offset);
    }
};

TEST_F(ClientVehicleEyePoseTest, ASeatedDriverLooksTheWayHisVehicleHeadsAndLevel) {
    const struct {
        int32_t heading;
        Vector3d looks;
        const char* way;
    } headings[] = {{0, Vector3d(1, 0, 0), "east"},
                    {4096, Vector3d(0, 1, 0), "north"},
                    {8192, Vector3d(-1, 0, 0), "west"}};
    uint16_t guid = 0x0100;
    for (const char* type : kViewTypes) {
        for (const auto& row : headings) {
            SCOPED_TRACE(std::string(type) + ", heading " + row.way);
            ClientVehicle* vehicle =
                MakeVehicle(std::string("seat_") + type, guid++, Vector3d(10, 20, 30));
            Avatar* driver = MakeSoldier(guid++, Vector3d(10, 20, 30));
            ASSERT_TRUE(vehicle && driver);
            vehicle->GetGameObject()->SetOrientation(0, 0, row.heading);
            ASSERT_TRUE(Seat(driver, vehicle, 0));
            (void)vehicle->Update(0.0f);  // a new frame: no cached pose
            Vector3d eye;
            std::array<int32_t, 3> angles{};
            vehicle->GetOccupantEyePose(Client(driver), eye, angles);
            const Vector3d forward = ViewForward(angles);
            EXPECT_NEAR(forward.x, row.looks.x, 0.01f);
            EXPECT_NEAR(forward.y, row.looks.y, 0.01f);
            EXPECT_NEAR(forward.z, 0.0f, 0.01f) << "level";
            EXPECT_EQ(MaskHeading(angles[0]), 0) << "no roll";
            EXPECT_NEAR(eye.x, 10.0f, 0.01f);
            EXPECT_NEAR(eye.y, 20.0f, 0.01f);
            EXPECT_GE(eye.z, 32.0f - 0.01f) << "at the view point above the root, or higher";
        }
    }
}

// On its creation pad a vehicle is seen from the pad's camera: the view
// point turned by the pad's view yaw, looking down at the vehicle.
TEST_F(ClientVehicleEyePoseTest, OnItsPadAVehicleIsSeenFromThePadsCameraLookingDownAtIt) {
    GameObject* pad = Make("view_pad", 0x0200, Vector3d(100, 200, 0));
    ClientVehicle* buggy = MakeVehicle("buggy", 0x0201, Vector3d(100, 200, 0));
    ASSERT_TRUE(pad && buggy);
    ASSERT_TRUE(buggy->GetGameObject()->SetParent(pad, 0));
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    EyeOf(*buggy, nullptr, eye, angles);
    // (-7, 0, 7) turned a quarter: 7 m south of the pad and 7 m up.
    EXPECT_NEAR(eye.x, 100.0f, 0.01f);
    EXPECT_NEAR(eye.y, 193.0f, 0.01f);
    EXPECT_NEAR(eye.z, 7.0f, 0.01f);
    EXPECT_EQ(angles[0], 0);
    EXPECT_NEAR(angles[1], 2048, 1) << "as high as it is far: 45 degrees";
    EXPECT_EQ(angles[2], 4096) << "the pad's heading and its view yaw";
    EXPECT_TRUE(buggy->GetGameObject()->SetParent(nullptr, 0));
}

// Carried as cargo, a vehicle sees from the carrier's chase camera: the
// carrier's bone that the carried vehicle names for its own chase camera,
// with the carrier's offset turned by that bone, looking the carrier's way.
TEST_F(ClientVehicleEyePoseTest, CarriedAsCargoAVehicleSeesFromTheCarriersChaseCamera) {
    ClientVehicle* carrier = MakeVehicle("carrier_rover", 0x0210, Vector3d(10, 20, 30));
    ClientVehicle* rover = MakeVehicle("rover", 0x0211, Vector3d(10, 20, 30));
    ASSERT_TRUE(carrier && rover);
    ASSERT_FALSE(carrier->GetMeshSequence(0).IsNull());
    ASSERT_EQ(rover->GetChaseCameraBone(), 2);
    carrier->GetGameObject()->SetOrientation(0, 0, 4096);
    ASSERT_TRUE(rover->GetGameObject()->SetParent(carrier->GetGameObject(), 0));
    Vector3d head;
    std::array<int32_t, 3> headAngles{};
    BoneOf(carrier->GetMeshSequence(0), 2, head, headAngles);
    ASSERT_NE(head, carrier->GetGameObject()->GetPosition()) << "the head is not the root";
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    EyeOf(*rover, nullptr, eye, angles);
    const Vector3d expected = head + Turned(Vector3d(1, 0, 0), headAngles);
    EXPECT_NEAR(eye.x, expected.x, 0.01f);
    EXPECT_NEAR(eye.y, expected.y, 0.01f);
    EXPECT_NEAR(eye.z, expected.z, 0.01f);
    EXPECT_EQ(angles, carrier->GetGameObject()->GetOrientation());
    EXPECT_TRUE(rover->GetGameObject()->SetParent(nullptr, 0));
}

// In the bomb view the eye looks about with the camera that holds the view
// (the fixed camera the mouse turns); another camera mode adds nothing.
TEST_F(ClientVehicleEyePoseTest, TheBombViewLooksAboutWithTheFixedCamera) {
    ClientVehicle* buggy = MakeVehicle("buggy", 0x0220, Vector3d(10, 20, 30));
    Avatar* driver = MakeSoldier(0x0221);
    ASSERT_TRUE(buggy && driver);
    buggy->GetGameObject()->SetOrientation(0, 0, 1000);
    ASSERT_TRUE(Seat(driver, buggy, 0));
    buggy->GetVehicleFlags().Set(ClientVehicle::kBombCamera);
    CameraManager camera;
    game->SetCameraManager(&camera);
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    EyeOf(*buggy, Client(driver), eye, angles);
    EXPECT_EQ(angles, (std::array<int32_t, 3>{0, 0, 1000})) << "first person: no look about";
    camera.SetFixedMode(true);
    camera.OnMouseMove(100, 50);  // yaw 400, pitch 200
    ASSERT_EQ(camera.GetFixedAngles().yaw, 400);
    ASSERT_EQ(camera.GetFixedAngles().pitch, 200);
    EyeOf(*buggy, Client(driver), eye, angles);
    EXPECT_EQ(angles, (std::array<int32_t, 3>{0, 200, 1400}));
    buggy->GetVehicleFlags().Clear(ClientVehicle::kBombCamera);
    EyeOf(*buggy, Client(driver), eye, angles);
    EXPECT_EQ(angles[1], 0) << "the seat's own view ignores the bomb camera's look";
    game->SetCameraManager(nullptr);
}

// A gunner on an independent turret sees from the seat's bone turned by
// the turn the gun's own yaw and pitch bones were given, his own look
// about taken back out; a seat that sees "directly" sees from the gun's
// view bone.
TEST_F(ClientVehicleEyePoseTest, AnIndependentTurretsGunnerSeesAlongTheGunsTurn) {
    uint16_t guid = 0x0230;
    for (const char* type : {"viewpoint_normal", "viewpoint_use_bone_info_directly"}) {
        SCOPED_TRACE(type);
        ClientVehicle* turret = MakeVehicle(std::string("turret_") + type, guid++);
        GameObject* cannon = Make("cannon", guid++);
        Avatar* gunner = MakeSoldier(guid++);
        ASSERT_TRUE(turret && cannon && gunner);
        turret->GetVehicle()->AddChild(cannon, 1);
        turret->GetVehicle()->AddChild(gunner, 0);
        ASSERT_EQ(turret->GetVehicle()->GetWeaponMountPoint(1)->GetWeapon(), cannon);
        gunner->SetViewOrientation(0, 100, 300);
        const E3DHandle gunMesh = Client(cannon)->GetMeshSequence(0);
        ASSERT_FALSE(gunMesh.IsNull());
        const int32_t yaw[3] = {0, 0, 1000};
        const int32_t pitch[3] = {0, 500, 0};
        ASSERT_TRUE(Engine().SetRot(gunMesh, 2, yaw, 0));
        ASSERT_TRUE(Engine().SetRot(gunMesh, 1, pitch, 0));
        Vector3d eye;
        std::array<int32_t, 3> angles{};
        EyeOf(*turret, Client(gunner), eye, angles);
        if (std::string(type) == "viewpoint_normal") {
            Vector3d spine;
            std::array<int32_t, 3> base{};
            BoneOf(turret->GetMeshSequence(0), 1, spine, base);
            EXPECT_EQ(angles[0], base[0]);
            EXPECT_EQ(angles[1], base[1] + 500 - 100);
            EXPECT_EQ(angles[2], base[2] + 1000 - 300);
            EXPECT_EQ(eye, spine) << "no view point offset";
        } else {
            // The gun's spine, whatever the yaw turned; the look taken out.
            Vector3d spine;
            std::array<int32_t, 3> gunAngles{};
            BoneOf(gunMesh, 1, spine, gunAngles);
            EXPECT_EQ(eye, spine);
            EXPECT_EQ(angles[0], gunAngles[0]);
            EXPECT_EQ(angles[1], gunAngles[1] - 100);
            EXPECT_EQ(angles[2], gunAngles[2] - 300);
        }
    }
}

}  // namespace
