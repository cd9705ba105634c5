// The vehicle's bones on its mesh, its extra meshes and seat animation
// systems, the seat's view bone in the eye pose and a turret's arc override,
// on the fixture's real engine and its rigid mesh.
#include <gtest/gtest.h>

#include "ClientVehicleTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"

namespace {

using engine3d::E3DHandle;
using vehicletest::ClientVehicleFixture;

class ClientVehicleBonesTest : public ClientVehicleFixture {
protected:
    // The rover's one turret (its first weapon mount that exists) and the
    // child slot that puts a weapon on it.
    static ClientVehicleWeaponMountPoint* Turret(ClientVehicle& vehicle, uint32_t* slot = nullptr) {
        Vehicle* shared = vehicle.GetVehicle();
        for (size_t i = 0; shared != nullptr && i < shared->GetWeaponMountSlotCount(); ++i) {
            if (auto* mount = ClientVehicleWeaponMountPoint::Of(
                    shared->GetWeaponMountPoint(static_cast<int32_t>(i)))) {
                if (slot != nullptr) {
                    *slot = static_cast<uint32_t>(i);
                }
                return mount;
            }
        }
        return nullptr;
    }
    static engine3d::MeshSequence* Sequence(E3DHandle handle) {
        return handle.IsNull() ? nullptr
                               : static_cast<engine3d::MeshSequence*>(handle.record->object);
    }
};

TEST_F(ClientVehicleBonesTest, BonesAreBoundOnMeshZeroAndTheRootOrAMissingNameBindsNone) {
    ClientVehicle* rover = MakeVehicle("rover", 61);
    ASSERT_NE(rover, nullptr);
    ASSERT_FALSE(rover->GetMeshSequence(0).IsNull());
    const struct {
        const char* name;
        int32_t bone;
    } rows[] = {
        {"Bip01", 0}, {"Bip01_Spine", 1}, {"Bip01_Head", 2}, {"no_such_bone", -1}, {"", -1}};
    for (const auto& row : rows) {
        EXPECT_EQ(rover->BoneOf(InternName(row.name)), row.bone) << row.name;
    }
    EXPECT_EQ(rover->BoneOf(StringRef::NullName()), -1);
    EXPECT_EQ(rover->GetSteeringWheelBone(), 1);
    EXPECT_EQ(rover->GetChaseCameraBone(), 2);
    EXPECT_EQ(rover->GetFreeCameraBone(), -1) << "a bone the mesh lacks";

    ClientVehicleWeaponMountPoint* turret = Turret(*rover);
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->pitchBones, std::vector<int32_t>{1});
    EXPECT_EQ(turret->yawBones, std::vector<int32_t>{2});
    // The root bone carries nothing: its place in the list stays unbound.
    EXPECT_EQ(turret->attachBones, std::vector<int32_t>{2});
    EXPECT_EQ(turret->elevateBone, -1);
    EXPECT_EQ(turret->count, 1);

    // Binding again starts from empty lists (no entry appended twice).
    rover->BindBones();
    EXPECT_EQ(turret->pitchBones, std::vector<int32_t>{1});
    EXPECT_EQ(turret->attachBones, std::vector<int32_t>{2});

    // A steering wheel named as the root bone is no steering wheel.
    ClientVehicle* still = MakeVehicle("still_rover", 62);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetSteeringWheelBone(), -1);
}

TEST_F(ClientVehicleBonesTest, ExtraMeshesAndTheirAnimationSystemsComeOnceAndGoWithTheVehicle) {
    Package("tank_mesh");
    Package("crate_mesh");
    ClientVehicle* rover = MakeVehicle("rover", 63);
    ASSERT_NE(rover, nullptr);
    // The file-less mesh is left out; the child mesh hangs from the first.
    EXPECT_EQ(rover->GetMeshes().GetExtraSequences().size(), 2u);
    EXPECT_FALSE(rover->GetAnimationSystem().IsNull());
    EXPECT_EQ(rover->GetMeshes().GetExtraAnimationSystems().size(), 2u);

    // The next change of the active state keeps what exists.
    const E3DHandle system = rover->GetAnimationSystem();
    rover->GetGameObject()->SetActive(false);
    rover->GetGameObject()->SetActive(true);
    EXPECT_EQ(rover->GetMeshes().GetExtraSequences().size(), 2u);
    EXPECT_EQ(rover->GetAnimationSystem().record, system.record);

    // "noanims": meshes but no seat animations.
    ClientVehicle* still = MakeVehicle("still_rover", 64);
    ASSERT_NE(still, nullptr);
    EXPECT_FALSE(still->GetMeshSequence(0).IsNull());
    EXPECT_TRUE(still->GetAnimationSystem().IsNull());

    // Going, the vehicle queues the release of both systems and both meshes.
    rover->GetMeshes().ReleaseExtraMeshes();
    EXPECT_TRUE(rover->GetAnimationSystem().IsNull());
    EXPECT_TRUE(rover->GetMeshes().GetExtraSequences().empty());
    EXPECT_TRUE(rover->GetMeshes().GetExtraAnimationSystems().empty());
}

// The extra meshes are drawn with the vehicle only while it asks for them.
TEST_F(ClientVehicleBonesTest, ExtraMeshesAreDrawnWithTheVehicleWhileItAsksForThem) {
    Package("tank_mesh");
    Package("crate_mesh");
    ClientVehicle* rover = MakeVehicle("rover", 67);
    ASSERT_NE(rover, nullptr);
    ASSERT_FALSE(rover->GetMeshes().GetExtraSequences().empty());
    engine3d::MeshSequence* extra = Sequence(rover->GetMeshes().GetExtraSequences().front());
    ASSERT_NE(extra, nullptr);
    ClientRenderContext context;
    context.dt = 0.016f;
    rover->SetFlag(ClientObjectFlags::kDrawn, true);
    rover->SyncMeshToGameObject(context);
    EXPECT_EQ(extra->GetDrawStamp(), -1) << "not asked for";
    rover->SetFlag2Bit1(true);
    rover->SyncMeshToGameObject(context);
    EXPECT_NE(extra->GetDrawStamp(), -1);
}

TEST_F(ClientVehicleBonesTest, ASeatSeesFromItsViewBoneOrItsAlternateBoneWhileThatViewIsOn) {
    ClientVehicle* rover = MakeVehicle("rover", 65, Vector3d(10, 20, 30));
    Avatar* gunner = MakeSoldier(25);
    ASSERT_TRUE(rover && gunner);
    ASSERT_TRUE(Seat(gunner, rover, 0));
    auto* seat = ClientVehicleAvatarMountPoint::Of(rover->GetVehicle()->GetMountPoint(0));
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->viewBone, 1);
    EXPECT_EQ(seat->alternateViewBone, 2);
    EXPECT_FALSE(seat->alternateView) << "only a manned turret's combo weapons set it";

    const E3DHandle mesh = rover->GetMeshSequence(0);
    Vector3d spine, head;
    ASSERT_TRUE(Engine().GetBonePos(mesh, 1, spine));
    ASSERT_TRUE(Engine().GetBonePos(mesh, 2, head));
    ASSERT_NE(spine, head);
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    rover->GetOccupantEyePose(Client(gunner), eye, angles);
    EXPECT_EQ(eye, spine);

    seat->alternateView = true;
    (void)rover->Update(0.016f);
    rover->GetOccupantEyePose(Client(gunner), eye, angles);
    EXPECT_EQ(eye, head);
}

TEST_F(ClientVehicleBonesTest, ATurretsArcOverrideReplacesTheSeatsArcsWhileItIsOn) {
    ClientVehicle* rover = MakeVehicle("rover", 66);
    Avatar* gunner = MakeSoldier(26);
    ASSERT_TRUE(rover && gunner);
    ASSERT_TRUE(Seat(gunner, rover, 0));
    ClientVehicleWeaponMountPoint* turret = Turret(*rover);
    ASSERT_NE(turret, nullptr);
    const ClientVehicle::Arcs own = rover->GetArcsOfFire(*Client(gunner));

    turret->arcOverride = {true, 100, 200, 300, 400};
    ClientVehicle::Arcs arcs = rover->GetArcsOfFire(*Client(gunner));
    EXPECT_EQ(arcs.up, 100);
    EXPECT_EQ(arcs.down, 200);
    EXPECT_EQ(arcs.left, 300);
    EXPECT_EQ(arcs.right, 400);

    turret->arcOverride.on = false;
    arcs = rover->GetArcsOfFire(*Client(gunner));
    EXPECT_EQ(arcs.up, own.up);
    EXPECT_EQ(arcs.right, own.right);
    // The bomb camera's arcs stand above any override.
    turret->arcOverride.on = true;
    rover->GetVehicleFlags().Set(ClientVehicle::kBombCamera);
    EXPECT_EQ(rover->GetArcsOfFire(*Client(gunner)).up, 455);
}

TEST_F(ClientVehicleBonesTest, AMountedGunHangsOnItsMountsBoneWhichTheSessionFindsThroughTheLink) {
    ClientVehicle* rover = MakeVehicle("rover", 67, Vector3d(3, 4, 5));
    Avatar* gunner = MakeSoldier(27);
    GameObject* cannon = Make("cannon", 68);
    ASSERT_TRUE(rover && gunner && cannon);
    cannon->SetActive(true);
    uint32_t slot = 0;
    ASSERT_NE(Turret(*rover, &slot), nullptr);
    ClientObjectLink link;
    Vector3d at;
    EXPECT_FALSE(link.VehicleOf(*rover->GetGameObject())
                     .GetWeaponMountPosition(*static_cast<Weapon*>(cannon), at))
        << "not on a mount yet";

    rover->GetVehicle()->AddChild(cannon, slot);
    ASSERT_EQ(cannon->GetParent(), rover->GetGameObject());
    ClientGameObject* gun = Client(cannon);
    ASSERT_NE(gun, nullptr);
    // The gun's mesh hangs on the vehicle's mesh (by the mount's head bone).
    engine3d::MeshSequence* gunMesh = Sequence(gun->GetMeshSequence(0));
    ASSERT_NE(gunMesh, nullptr);
    EXPECT_EQ(gunMesh->GetParent(), Sequence(rover->GetMeshSequence(0)));

    Vector3d head;
    ASSERT_TRUE(Engine().GetBonePos(rover->GetMeshSequence(0), 2, head));
    ASSERT_TRUE(link.VehicleOf(*rover->GetGameObject())
                    .GetWeaponMountPosition(*static_cast<Weapon*>(cannon), at));
    EXPECT_EQ(at, head);

    // The seat's weapon is its armed one, whether or not it is seen.
    ASSERT_TRUE(Seat(gunner, rover, 0));
    auto* armed = static_cast<Weapon*>(cannon);
    armed->SetEnabled(false, false);
    EXPECT_EQ(link.SoldierKitOf(*gunner).GetSeatWeapon(), nullptr);
    armed->SetEnabled(true, false);
    EXPECT_EQ(link.SoldierKitOf(*gunner).GetSeatWeapon(), cannon);
    gun->SetFlag(ClientGameObject::Flag::kHiddenInContainer, true);
    EXPECT_EQ(link.SoldierKitOf(*gunner).GetSeatWeapon(), cannon);
    // An avatar on foot has no seat weapon.
    Avatar* walker = MakeSoldier(28);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(link.SoldierKitOf(*walker).GetSeatWeapon(), nullptr);
}

TEST_F(ClientVehicleBonesTest, AGunOnItsMountIsSeenAndDrawnWithTheVehicle) {
    ClientVehicle* rover = MakeVehicle("rover", 69, Vector3d(3, 4, 5));
    GameObject* cannon = Make("cannon", 70);
    ASSERT_TRUE(rover && cannon);
    uint32_t slot = 0;
    ASSERT_NE(Turret(*rover, &slot), nullptr);
    rover->GetVehicle()->AddChild(cannon, slot);
    ClientGameObject* gun = Client(cannon);
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->TestFlag(ClientGameObject::Flag::kVisible));
    EXPECT_FALSE(gun->TestFlag(ClientGameObject::Flag::kHiddenInContainer));
    // The gun's slot lies among the places the vehicle shows (up to its
    // trunk), so its draw draws the gun after its own mesh.
    EXPECT_GT(rover->GetSeatCount(), slot);
    EXPECT_EQ(rover->GetSeatCount(), rover->GetVehicle()->GetSlotCount());
    engine3d::MeshSequence* gunMesh = Sequence(gun->GetMeshSequence(0));
    ASSERT_NE(gunMesh, nullptr);
    ASSERT_LT(gunMesh->GetDrawStamp(), 0);
    ClientRenderContext context;
    rover->Render(context);
    EXPECT_GE(Sequence(rover->GetMeshSequence(0))->GetDrawStamp(), 0);
    EXPECT_GE(gunMesh->GetDrawStamp(), 0) << "the gun on its mount is drawn";
}

TEST_F(ClientVehicleBonesTest, AGunStowedInTheTrunkIsHiddenAndNotDrawn) {
    ClientVehicle* rover = MakeVehicle("rover", 71, Vector3d(3, 4, 5));
    GameObject* stowed = Make("cannon", 72);
    ASSERT_TRUE(rover && stowed);
    rover->GetVehicle()->AddChild(stowed, Vehicle::kTrunkFirstSlot);
    ASSERT_EQ(stowed->GetParent(), rover->GetGameObject());
    ClientGameObject* gun = Client(stowed);
    ASSERT_NE(gun, nullptr);
    EXPECT_FALSE(gun->TestFlag(ClientGameObject::Flag::kVisible));
    EXPECT_TRUE(gun->TestFlag(ClientGameObject::Flag::kHiddenInContainer));
    ClientRenderContext context;
    gun->Render(context);
    rover->Render(context);
    engine3d::MeshSequence* mesh = Sequence(gun->GetMeshSequence(0));
    ASSERT_NE(mesh, nullptr);
    EXPECT_LT(mesh->GetDrawStamp(), 0) << "an item in the trunk is not drawn";
}

}  // namespace
