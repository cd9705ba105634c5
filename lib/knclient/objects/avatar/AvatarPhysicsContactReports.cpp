// The local player's contacts with vehicles that the world server hears
// of: riding a zip line into one, and climbing into an aircraft's cargo box.
#include <cmath>

#include "knclient/messages/HitMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {

// Reports the local player's vehicle contacts to the world session. The zip-line path decides the
// route: off a line, a contact inside the cargo box sends an object action; on a line, a collision
// message carries both objects' guids, healths and positions. Each route has its own guard event,
// which blocks repeats while it is set.
void CopyPosition(float out[3], const Vector3d& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// The clamp comes before the cast because a negative would wrap: -3 would become 4294967293, but
// is sent as 0. A health of 57.5 is sent as 58.
uint32_t RoundedHealth(const GameObject& object) {
    return static_cast<uint32_t>(std::lround(std::fmax(0.0f, object.GetHealth())));
}

}  // namespace

void AvatarPhysics::ReportVehicleContact(GameObject& vehicle) {
    if (!mSoldier.IsLocalPlayer() || !vehicle.IsKindOf(ObjectClassId::Vehicle)) {
        return;
    }
    Avatar& avatar = *mSoldier.GetAvatar();
    KorvaneComm* comm = mSoldier.Controls().WorldSession();
    // A path of -1 means he is on no zip line.
    if (avatar.GetZipLinePath() == -1) {
        if (mSoldier.mCargoContactGuard != nullptr ||
            !vehicle.IsKindOf(ObjectClassId::FlightVehicle) ||
            ClientVehicle::KindOf(vehicle.GetClassName()) != ClientAvatar::kCargoBoxAircraftKind) {
            return;
        }
        const ClientGameObject* aircraft = mSoldier.Of(&vehicle);
        const auto* record =
            aircraft != nullptr
                ? dynamic_cast<const ClientFlightVehicleProperties*>(aircraft->GetProperties())
                : nullptr;
        // Properties of another type leave the record null and end here, just like a position
        // outside the box.
        if (record == nullptr ||
            !record->IsPointInCargoBox(avatar.GetPosition(), vehicle.GetPosition(),
                                       vehicle.GetOrientation())) {
            return;
        }
        // Set only once the box test has passed, so touching the hull elsewhere does not hold up a
        // real entry.
        mSoldier.mCargoContactGuard = mSoldier.ScheduleTimedEvent(
            ClientAvatar::kEventCargoContactGuard, ClientAvatar::kContactGuardMs, 0, 0, 0);
        if (comm != nullptr) {
            comm->SendGenericObjectAction2(avatar.GetGuid(), vehicle.GetGuid());
        }
        return;
    }
    if (mSoldier.mZipContactGuard != nullptr) {
        return;
    }
    // The guard starts even when there is no session to send to.
    mSoldier.mZipContactGuard = mSoldier.ScheduleTimedEvent(ClientAvatar::kEventZipContactGuard,
                                                            ClientAvatar::kContactGuardMs, 0, 0, 0);
    if (comm == nullptr) {
        return;
    }
    GenericCollisionMsg message;
    message.mObject1Guid = avatar.GetGuid();
    message.mObject2Guid = vehicle.GetGuid();
    message.mValue1 = RoundedHealth(avatar);
    message.mValue2 = RoundedHealth(vehicle);
    CopyPosition(message.mObject1Position, avatar.GetPosition());
    CopyPosition(message.mObject2Position, vehicle.GetPosition());
    comm->SendGenericCollision(message);
}
