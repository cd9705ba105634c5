// A soldier who has sat down rides on the bone his seat's record names: his
// "bip01" hangs from it, in his seat's base pose (a battle frame's pilot
// pose); a seat that names no bone leaves him free.
#include <gtest/gtest.h>

#include <vector>

#include "AvatarTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "samplecontent/SampleContent.h"

namespace {

gametest::ObjectRecord::second_type SeatAttachKeys(const char* type) {
    return {{"type", type},
            {"maxhealth", "1000"},
            {"meshsequence", "attach_seat_mesh"},
            {"water_check_necessary", "false"},
            {"mountpoint1_name", "pilot"},
            {"mountpoint1_isdriver", "true"},
            {"mountpoint2_name", "gunner"},
            {"mountpoint2_reattach_avatar_after_mount_to_bone", "gunner_seat"}};
}

class AvatarSeatAttachTest : public avatartest::AvatarFixture {
protected:
    AvatarSeatAttachTest()
        : AvatarFixture({}, {},
                        {{"attachcar", SeatAttachKeys("vehicle")},
                         {"attachframe", SeatAttachKeys("framevehicle")},
                         // A drop pod and another aircraft, each of one seat.
                         {"droppod", PodKeys()},
                         {"fury", PodKeys()}},
                        Models()) {}
    static gametest::ObjectRecord::second_type PodKeys() {
        return {{"type", "flightvehicle"},
                {"maxhealth", "1000"},
                {"meshsequence", "attach_pod_mesh"},
                {"water_check_necessary", "false"},
                {"mountpoint1_name", "pilot"},
                {"mountpoint1_isdriver", "true"},
                {"mountpoint1_reattach_avatar_after_mount_to_bone", "pod_seat"}};
    }
    // The sample soldiers and the seat.
    static std::vector<MeshFile> Models() {
        std::vector<MeshFile> models = samplecontent::SoldierMeshFiles();
        models.push_back(SeatMesh());
        models.push_back(PodMesh());
        return models;
    }
    // The pod's seat bone twenty units below its root.
    static MeshFile PodMesh() {
        MeshFile f;
        f.name = "attach_pod_mesh";
        f.flags |= MeshFile::kSkeletons;
        f.meshes.push_back(OneTriangle("attach_pod_mesh_body", "plain"));
        MeshFileSkeleton s;
        s.name = "Bip01";
        MeshFileBone seat = Bone("pod_seat", 0, 2);
        seat.position = {0, 0, -20};
        s.bones = {Bone("Bip01", -1), seat};
        s.skins = {{"attach_pod_mesh_body", 1}};
        f.skeletons.push_back(s);
        return f;
    }
    // The seat bone two units up and one ahead of the root.
    static MeshFile SeatMesh() {
        MeshFile f;
        f.name = "attach_seat_mesh";
        f.flags |= MeshFile::kSkeletons;
        f.meshes.push_back(OneTriangle("attach_seat_mesh_body", "plain"));
        MeshFileSkeleton s;
        s.name = "Bip01";
        MeshFileBone seat = Bone("gunner_seat", 0, 2);
        seat.position = {1, 0, 2};
        s.bones = {Bone("Bip01", -1), seat};
        s.skins = {{"attach_seat_mesh_body", 1}};
        f.skeletons.push_back(s);
        return f;
    }
};

TEST_F(AvatarSeatAttachTest, ASeatedSoldierHangsFromTheBoneHisSeatNames) {
    const struct {
        const char* type;
        uint32_t slot;
        bool rides;
        int32_t pose;
    } rows[] = {{"attachcar", 1, true, 0}, {"attachframe", 1, true, 7}, {"attachcar", 0, false, 0}};
    uint16_t guid = 300;
    for (const auto& row : rows) {
        GameObject* shared = Make(row.type, guid, Vector3d(10.0f, 0.0f, 0.0f));
        ASSERT_NE(shared, nullptr) << row.type;
        shared->SetActive(true);
        auto* vehicle = dynamic_cast<ClientVehicle*>(Client(shared));
        ASSERT_NE(vehicle, nullptr) << row.type;
        ASSERT_FALSE(vehicle->GetMeshSequence(0).IsNull()) << row.type;
        ClientAvatar* soldier = MakeSoldier(static_cast<uint16_t>(guid + 1), Vector3d(30, 0, 0));
        ASSERT_NE(soldier, nullptr);
        ASSERT_FALSE(soldier->GetMeshSequence(0).IsNull());
        ASSERT_TRUE(soldier->GetGameObject()->SetParent(shared, row.slot));
        // The seat entry's end tells the vehicle that he sits.
        soldier->FinishSeatEntry();
        auto* sequence =
            static_cast<engine3d::MeshSequence*>(soldier->GetMeshSequence(0).record->object);
        EXPECT_EQ(sequence->GetParent() != nullptr, row.rides) << row.type << row.slot;
        if (row.rides) {
            Vector3d at;
            Vector3d bone;
            ASSERT_TRUE(Engine().GetBonePos(soldier->GetMeshSequence(0), 0, at));
            ASSERT_TRUE(Engine().GetBonePos(vehicle->GetMeshSequence(0),
                                            vehicle->BoneOf(InternName("gunner_seat")), bone));
            EXPECT_NEAR(at.x, bone.x, 1e-4f) << row.type;
            EXPECT_NEAR(at.y, bone.y, 1e-4f) << row.type;
            EXPECT_NEAR(at.z, bone.z, 1e-4f) << row.type;
            EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), row.pose) << row.type;
            EXPECT_EQ(soldier->Body().GetBaseAnimation(), -1) << row.type;
            EXPECT_EQ(soldier->Body().GetQueuedAnimation(), -1) << row.type;
        }
        guid = static_cast<uint16_t>(guid + 2);
    }
}

// A soldier whose body is far from where he leaves a drop pod stands on the
// ground under him, not at his body's toe; leaving another aircraft his toe
// sets his height.
TEST_F(AvatarSeatAttachTest, LeavingADropPodFarFromHisBodyHeStandsOnTheGroundUnderHim) {
    const struct {
        const char* type;
        bool ground;
    } rows[] = {{"droppod", true}, {"fury", false}};
    uint16_t guid = 400;
    for (const auto& row : rows) {
        // Each aircraft far from the others: nothing lies between it and the
        // place it lets him out.
        const Vector3d at(static_cast<float>(guid), 0.0f, 100.0f);
        GameObject* shared = Make(row.type, guid, at);
        ASSERT_NE(shared, nullptr) << row.type;
        shared->SetActive(true);
        ClientAvatar* soldier = MakeSoldier(static_cast<uint16_t>(guid + 1), at);
        ASSERT_NE(soldier, nullptr);
        ASSERT_FALSE(soldier->GetMeshSequence(0).IsNull());
        ASSERT_TRUE(soldier->GetGameObject()->SetParent(shared, 0));
        // Seated, his body hangs from the seat bone twenty below the aircraft.
        soldier->FinishSeatEntry();
        const engine3d::E3DHandle body = soldier->GetMeshSequence(0);
        Vector3d toe;
        ASSERT_TRUE(Engine().GetBonePos(
            body, Engine().GetBoneIndex(body, InternName("Bip01_R_Toe0")), toe));
        ASSERT_LT(toe.z, 90.0f) << row.type;
        // He is put out of the aircraft he stands in (the seat's hand-over
        // names it as the vehicle left).
        soldier->SetWatchedObject(shared->GetGuid());
        soldier->FinishSeatExit();
        const float z = soldier->GetGameObject()->GetPosition().z;
        if (row.ground) {
            EXPECT_GT(z, 99.0f) << row.type;
        } else {
            EXPECT_LT(z, 90.0f) << row.type;
        }
        guid = static_cast<uint16_t>(guid + 100);
    }
}

}  // namespace
