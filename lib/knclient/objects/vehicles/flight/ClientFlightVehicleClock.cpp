// The aircraft's clock tick, the second pass of the object clock after
// every object's frame update: the turret bones, the engines' running
// effects, the bones named after its mount points (a cargo bay's doors)
// turned to their current angles, its seated soldiers' animations turning
// their bodies again, and the bone turns gathered since the last tick.
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dPoses.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"

// Runs the aircraft's bone work for one tick in a fixed order. The turret bones need the mesh of
// sequence 0 and are left out while that handle is null; the two passes written out below check
// for themselves what they need. Mount point bones are found by name, seats first and then cargo
// bays, and take their angles from the client side of each mount. Seated soldiers have meshes of
// their own, so their pass goes from seat to occupant and turns no bone of the aircraft. The
// gathered bone turns come last, after the turret and mount angles have been set.
void ClientFlightVehicle::OnClockTick() {
    if (!GetMeshSequence(0).IsNull()) {
        ApplyTurretBones();
    }
    UpdateEngineEffects();
    TurnMountPointBones();
    RestoreSeatedAnimations();
    ApplyBoneOverrides();
}

void ClientFlightVehicle::TurnMountPointBones() {
    engine3d::Engine3d* engine = Engine();
    const Vehicle* vehicle = GetVehicle();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || vehicle == nullptr || mesh.IsNull()) {
        return;
    }
    // A mount turns only if the mesh has a bone of the same name. Bone 0 is the root, so a result
    // of 0 is passed over like a failed search; turning it would move far more than one door.
    const auto turn = [&](StringRef name, int32_t angle) {
        const int32_t bone = BoneOf(name);
        if (bone > 0) {
            const int32_t angles[3] = {0, angle, 0};
            (void)engine->SetRot(mesh, bone, angles, 0);
        }
    };
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        VehicleAvatarMountPoint* seat = vehicle->GetMountPoint(static_cast<int32_t>(n));
        // A slot without a client-side mount is passed over, and the name is read only once Of has
        // returned one.
        if (ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(seat)) {
            turn(seat->GetName(), client->GetSessionRecord().angle);
        }
    }
    for (size_t n = 0; n < vehicle->GetCargoMountSlotCount(); ++n) {
        VehicleCargoMountPoint* bay = vehicle->GetCargoMount(static_cast<int32_t>(n));
        if (ClientVehicleCargoMountPoint* client = ClientVehicleCargoMountPoint::Of(bay)) {
            turn(bay->GetName(), client->GetDoorAngle());
        }
    }
}

void ClientFlightVehicle::RestoreSeatedAnimations() {
    engine3d::Engine3d* engine = Engine();
    const Vehicle* vehicle = GetVehicle();
    if (engine == nullptr || vehicle == nullptr) {
        return;
    }
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPoint(static_cast<int32_t>(n));
        // An empty slot and properties of another type both end as a null record, so the record
        // test that opens the next condition also keeps a null seat from being used.
        const auto* record = seat != nullptr
                                 ? dynamic_cast<const ClientVehicleAvatarMountPointProperties*>(
                                       seat->GetProperties())
                                 : nullptr;
        if (record == nullptr || !seat->IsOccupied() ||
            !record->TestClientFlag(ClientVehicleAvatarMountPointProperties::kSuppressAnimRot)) {
            continue;
        }
        ClientGameObject* occupant = Of(seat->GetOccupant());
        if (occupant != nullptr && !occupant->GetMeshSequence(0).IsNull()) {
            engine3d::RestoreAnimRot(*engine, occupant->GetMeshSequence(0));
        }
    }
}
