// A seat whose record names a bone to ride on carries its occupant's body:
// a vehicle hangs it by its "bip01" from the vehicle's "<class>_body" bone,
// a battle frame from its bone of the class's own name; a seat that names
// no bone leaves the occupant where he is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"

namespace {

using engine3d::E3DHandle;

std::vector<gametest::ObjectRecord> PassengerRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    const gametest::ObjectRecord::second_type seat = {
        {"meshsequence", "seat_mesh"},
        {"water_check_necessary", "false"},
        {"mountpoint1_name", "pilot"},
        {"mountpoint1_isdriver", "true"},
        {"mountpoint2_name", "rider"},
        {"mountpoint2_reattach_avatar_after_mount_to_bone", "Bip01"}};
    gametest::ObjectRecord car{"seatcar", {{"type", "vehicle"}}};
    gametest::ObjectRecord frame{"seatframe", {{"type", "framevehicle"}}};
    for (const auto& key : seat) {
        car.second.push_back(key);
        frame.second.push_back(key);
    }
    records.push_back(car);
    records.push_back(frame);
    return records;
}

class ClientVehiclePassengerBodyTest : public vehicletest::ClientVehicleFixture {
protected:
    ClientVehiclePassengerBodyTest() : ClientVehicleFixture(PassengerRecords(), {SeatMesh()}) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FrameVehicle),
            &ClientObjectRegistry::ConstructInPlace<ClientFrameVehicle>);
    }
    // One mesh for both kinds: the car's "seatcar_body" bone one unit up, the
    // frame's "seatframe" bone two units up and one ahead.
    static MeshFile SeatMesh() {
        MeshFile f;
        f.name = "seat_mesh";
        f.flags |= MeshFile::kSkeletons;
        f.meshes.push_back(OneTriangle("seat_mesh_body", "plain"));
        MeshFileSkeleton s;
        s.name = "Bip01";
        MeshFileBone frameBone = Bone("seatframe", 0, 2);
        frameBone.position = {1, 0, 2};
        s.bones = {Bone("Bip01", -1), Bone("seatcar_body", 0, 1), frameBone};
        s.skins = {{"seat_mesh_body", 1}};
        f.skeletons.push_back(s);
        return f;
    }
    // A crate (its mesh's root "Bip01") in the vehicle's slot.
    ClientGameObject* Aboard(ClientVehicle& vehicle, uint16_t guid, uint32_t slot) {
        GameObject* crate = Make("crate", guid, Vector3d(50.0f, 50.0f, 0.0f));
        if (crate == nullptr) {
            return nullptr;
        }
        crate->SetActive(true);
        vehicle.GetVehicle()->AddChild(crate, slot);
        return Client(crate);
    }
    Vector3d Root(const ClientGameObject& object) {
        Vector3d at;
        EXPECT_TRUE(Engine().GetBonePos(object.GetMeshSequence(0), 0, at));
        return at;
    }
    Vector3d BoneOfMesh(ClientVehicle& vehicle, const char* bone) {
        Vector3d at;
        EXPECT_TRUE(
            Engine().GetBonePos(vehicle.GetMeshSequence(0), vehicle.BoneOf(InternName(bone)), at));
        return at;
    }
};

TEST_F(ClientVehiclePassengerBodyTest, ARidingSeatHangsItsOccupantFromTheKindsBone) {
    const struct {
        const char* type;
        const char* bone;
    } rows[] = {{"seatcar", "seatcar_body"}, {"seatframe", "seatframe"}};
    uint16_t guid = 100;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeVehicle(row.type, guid, Vector3d(10.0f, 0.0f, 0.0f));
        ASSERT_NE(vehicle, nullptr) << row.type;
        ASSERT_FALSE(vehicle->GetMeshSequence(0).IsNull()) << row.type;
        ClientGameObject* rider = Aboard(*vehicle, static_cast<uint16_t>(guid + 1), 1);
        ASSERT_NE(rider, nullptr);
        ASSERT_FALSE(rider->GetMeshSequence(0).IsNull());
        vehicle->AttachPassengerBody(*rider, 1);
        const Vector3d at = Root(*rider);
        const Vector3d bone = BoneOfMesh(*vehicle, row.bone);
        EXPECT_NEAR(at.x, bone.x, 1e-4f) << row.type;
        EXPECT_NEAR(at.y, bone.y, 1e-4f) << row.type;
        EXPECT_NEAR(at.z, bone.z, 1e-4f) << row.type;
        guid = static_cast<uint16_t>(guid + 2);
    }
}

TEST_F(ClientVehiclePassengerBodyTest, ASeatThatNamesNoBoneOrNoSeatLeavesTheOccupantFree) {
    ClientVehicle* frame = MakeVehicle("seatframe", 200, Vector3d(10.0f, 0.0f, 0.0f));
    ASSERT_NE(frame, nullptr);
    // The pilot's seat names no bone; slot 7 is no seat.
    for (const uint32_t slot : {0u, 7u}) {
        ClientGameObject* rider = Aboard(*frame, static_cast<uint16_t>(201 + slot), 0);
        ASSERT_NE(rider, nullptr);
        frame->AttachPassengerBody(*rider, slot);
        auto* sequence =
            static_cast<engine3d::MeshSequence*>(rider->GetMeshSequence(0).record->object);
        EXPECT_EQ(sequence->GetParent(), nullptr) << slot;
        frame->GetVehicle()->RemoveChild(rider->GetGameObject());
    }
}

}  // namespace
