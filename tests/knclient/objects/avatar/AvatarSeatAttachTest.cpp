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
                         {"attachframe", SeatAttachKeys("framevehicle")}},
                        Models()) {}
    // The sample soldiers and the seat.
    static std::vector<MeshFile> Models() {
        std::vector<MeshFile> models = samplecontent::SoldierMeshFiles();
        models.push_back(SeatMesh());
        return models;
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

}  // namespace
