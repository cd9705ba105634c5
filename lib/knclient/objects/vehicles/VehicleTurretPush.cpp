// A deployed turret that touches something gives way: each frame the contacts
// on its collision part turn it back toward home, 45 angle units a contact,
// and for a second after the last push it may not swing back past where it
// stopped on the side of the obstacle.
#include <algorithm>
#include <cstdlib>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleTurretPush.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// With 16384 units to a turn this is just under one degree, so three contacts in one batch turn
// the turret back 135 units, about three degrees.
constexpr int32_t kPushPerContact = 45;
constexpr uint32_t kPushHoldMs = 1000;

bool IsNamed(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

// An angle taken in -8192..8191.
int32_t Signed(int32_t angle) {
    // The mask also wraps negative angles: -100 becomes 16284, which is above 8191 and so comes
    // back as -100. Exactly half a turn, 8192, comes out as -8192.
    const int32_t masked = angle & 16383;
    return masked >= 8192 ? masked - 16384 : masked;
}

// The mount's arc, held while its push lasts, is its own again.
void ReleaseArcOverride(const Vehicle* vehicle, int32_t mount) {
    ClientVehicleWeaponMountPoint* client =
        vehicle != nullptr ? ClientVehicleWeaponMountPoint::Of(vehicle->GetWeaponMountPoint(mount))
                           : nullptr;
    // Only the switch goes off. The four arc values stay behind and are written afresh by the next
    // push before they count again.
    if (client != nullptr) {
        client->arcOverride.on = false;
    }
}

// An empty list gives 0, and an index past the end falls back to the first entry, so a list with
// one arc serves both the stowed and the deployed state.
int32_t ArcAt(const std::vector<int32_t>& arcs, size_t index) {
    if (arcs.empty()) {
        return 0;
    }
    return arcs[index < arcs.size() ? index : 0];
}

}  // namespace FILE_LOCAL
}  // namespace

VehicleTurretPush::VehicleTurretPush(ClientVehicle& vehicle) : mVehicle(vehicle) {}

VehicleTurretPush::~VehicleTurretPush() = default;

void VehicleTurretPush::CountContact(StringRef part, const Vector3d& point) {
    // Only parts recorded by RefreshTurretParts count, so a contact on any other part, or before
    // the records exist, leaves no trace.
    const bool turret = std::any_of(mTurretParts.begin(), mTurretParts.end(),
                                    [&](const TurretPart& known) { return known.name == part; });
    if (!turret) {
        return;
    }
    // The contact record is made at the first contact and then reused; whether it holds anything
    // current is told by the pending flag, not by the pointer.
    if (mTurretContact == nullptr) {
        mTurretContact = std::make_unique<TurretContact>();
    }
    // The first contact of a batch gives the part name and the position; later ones only raise the
    // count. The batch lasts until ApplyTurretPush clears the flag.
    if (mVehicle.mVehicleFlags.Test(ClientVehicle::kTurretContactPending)) {
        ++mTurretContact->count;
    } else {
        mVehicle.mVehicleFlags.Set(ClientVehicle::kTurretContactPending);
        *mTurretContact = TurretContact{part, point, 1};
    }
}

// Names stay unique because ApplyTurretPush finds the record by name alone. The first mount to
// bring a name keeps it, and a mount without a name gets no record.
void VehicleTurretPush::AddTurretPart(StringRef name, int32_t mount) {
    if (!FILE_LOCAL::IsNamed(name)) {
        return;
    }
    for (const TurretPart& part : mTurretParts) {
        if (part.name == name) {
            return;
        }
    }
    mTurretParts.push_back({name, mount, nullptr});
}

void VehicleTurretPush::RefreshTurretParts(int32_t deployState) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    // Calling this again while deployed is harmless to a running push: known names are skipped, so
    // their records keep their events.
    if (deployState == Vehicle::kDeployed) {
        if (vehicle == nullptr) {
            return;
        }
        // The record keeps the slot index and not a pointer, and the mount is looked up again at
        // each use.
        for (size_t k = 0; k < vehicle->GetWeaponMountSlotCount(); ++k) {
            const VehicleWeaponMountPoint* mount =
                vehicle->GetWeaponMountPoint(static_cast<int32_t>(k));
            const auto* p = mount != nullptr
                                ? dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(
                                      mount->GetProperties())
                                : nullptr;
            if (p != nullptr) {
                AddTurretPart(p->deployYawRotRproName, static_cast<int32_t>(k));
            }
        }
        return;
    }
    // From the last to the first: each push ends with its record.
    while (!mTurretParts.empty()) {
        // The event and the arc override are ended while the record still exists; the reference is
        // dead once the record is popped.
        TurretPart& part = mTurretParts.back();
        (void)mVehicle.ClientGameObject::CancelTimedEvent(part.event);
        FILE_LOCAL::ReleaseArcOverride(vehicle, part.mount);
        mTurretParts.pop_back();
    }
}

void VehicleTurretPush::EndTurretPush(const TimedEvent* event) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    for (TurretPart& part : mTurretParts) {
        // Idle records hold a null event, so a null argument must match nothing, or it would
        // release the arcs of mounts that are not being pushed.
        if (event == nullptr || part.event != event) {
            continue;
        }
        // The event has fired, so the record forgets it; otherwise the next push would try to
        // cancel an event that is already over.
        part.event = nullptr;
        FILE_LOCAL::ReleaseArcOverride(vehicle, part.mount);
    }
}

void VehicleTurretPush::ApplyTurretPush() {
    using namespace FILE_LOCAL;
    if (!mVehicle.mVehicleFlags.Test(ClientVehicle::kTurretContactPending)) {
        return;
    }
    // The flag is cleared before the checks below, so a contact that cannot be applied is dropped
    // and the next one starts a new batch at count 1.
    mVehicle.mVehicleFlags.Clear(ClientVehicle::kTurretContactPending);
    Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr || mTurretContact == nullptr) {
        return;
    }
    const TurretContact contact = *mTurretContact;
    auto record = std::find_if(mTurretParts.begin(), mTurretParts.end(),
                               [&](const TurretPart& part) { return part.name == contact.name; });
    // A part whose record is gone leaves the mount null, and with it the properties, so the check
    // below returns before the record is used again further down.
    VehicleWeaponMountPoint* mount =
        record != mTurretParts.end() ? vehicle->GetWeaponMountPoint(record->mount) : nullptr;
    ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
    const VehicleWeaponMountPointProperties* p =
        mount != nullptr ? mount->GetProperties() : nullptr;
    engine3d::Engine3d* engine = mVehicle.Engine();
    const ClientVehicle::E3DHandle body = mVehicle.GetMeshSequence(0);
    if (client == nullptr || p == nullptr || engine == nullptr || body.IsNull() ||
        client->attachBones.empty() || mVehicle.mVehicleProperties == nullptr ||
        !IsNamed(mVehicle.mVehicleProperties->deployReferenceBoneName)) {
        return;
    }
    // The side of the contact: where it lies from the turret bone, against
    // the direction to the body's reference bone, seen from above.
    const int32_t reference =
        engine->GetBoneIndex(body, mVehicle.mVehicleProperties->deployReferenceBoneName);
    Vector3d turret;
    Vector3d ahead;
    if (reference < 0 || !engine->GetBonePos(body, client->attachBones.front(), turret) ||
        !engine->GetBonePos(body, reference, ahead)) {
        return;
    }
    // Both directions start at the turret bone, and only x and y are used, so the height of the
    // contact plays no part.
    const Vector3d c = contact.position - turret;
    const Vector3d r = ahead - turret;
    const float cross = c.x * r.y - c.y * r.x;
    const float dot = c.x * r.x + c.y * r.y;
    // The sign of the cross product tells the side, and a contact behind the turret flips it,
    // since the rear swings the opposite way. With the reference at (0, 1), a contact at (-1, 1)
    // gives cross -1 and dot 1, which is left; one at (1, -1) gives cross 1 and dot -1, which is
    // left too.
    const bool onTheLeft = (cross < 0.0f) != (dot < 0.0f);

    const int32_t push = contact.count * kPushPerContact;
    const std::array<int32_t, 3> angles = mount->GetAimAngles();
    const int32_t yaw = Signed(angles[2]);
    // The push moves the yaw toward 0 and stops there, never crossing home. With three contacts a
    // yaw of 200 becomes 65, and a yaw of -100 would reach 35 but is held at 0.
    const int32_t pushed = yaw > 0 ? std::max(yaw - push, 0) : std::min(yaw + push, 0);
    const size_t deployIndex = vehicle->GetDeployState() == Vehicle::kDeployed ? 1 : 0;
    // The override carries all four arcs, so the directions that are not blocked are filled from
    // the mount's own properties for the current deploy state.
    client->arcOverride.on = true;
    client->arcOverride.up = ArcAt(p->upArcsOfFire, deployIndex);
    client->arcOverride.down = ArcAt(p->downArcsOfFire, deployIndex);
    // The blocked side is cut to the yaw just reached: pushed back to 65 with the contact on the
    // left, the left arc is 65 and the right one stays as the properties give it.
    client->arcOverride.left = onTheLeft ? std::abs(pushed) : ArcAt(p->leftArcsOfFire, deployIndex);
    client->arcOverride.right =
        onTheLeft ? ArcAt(p->rightArcsOfFire, deployIndex) : std::abs(pushed);
    // Stored angles lie in 0..16383, so -65 is kept as 16319. Both sides of the comparison are
    // masked, so a turret already at home sets nothing and tells no observers.
    const int32_t stored = pushed & 16383;
    if (stored != (angles[2] & 16383)) {
        mount->SetAimAngles(angles[0], angles[1], stored);
        if (GameObjectManager* objects = mVehicle.GetGameObject()->GetManager()) {
            GameObjectMessage message(Vehicle_ClientStateChanged, mVehicle.GetGameObject());
            objects->NotifyObjectObservers(&message);
            objects->NotifyCodeObservers(&message);
        }
    }
    (void)mVehicle.ClientGameObject::CancelTimedEvent(record->event);
    // The old event was cancelled just above, so the hold counts from the latest push. The pointer
    // is kept because EndTurretPush finds the record by it.
    record->event =
        mVehicle.ScheduleTimedEvent(ClientVehicle::kEventTurretPush, kPushHoldMs, 0, 0, 0);
    // The joint takes the yaw with its sign turned, so a pushed yaw of 65 goes in as -65. This is
    // done even when the stored aim did not change.
    mVehicle.SetTurretJointYaw(*mount, {angles[0], angles[1], -pushed});
}
