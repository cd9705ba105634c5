// Small questions others ask of the vehicle and the frame's letting go of
// the creation pad it came from.
#include "knclient/objects/vehicles/ClientVehicle.h"

#include "core/FileLocal.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {
// The hack that takes the controls from the driver.
constexpr int32_t kControlVirusHack = 6;
}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::UpdateCreationPadRelease() {
    if (mCreationPadGuid == 0) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    if (shared.GetParent() != nullptr) {
        return;
    }
    GameObjectManager* objects = shared.GetManager();
    const GameObject* pad = objects != nullptr ? objects->GetObject(mCreationPadGuid) : nullptr;
    // A pad that went away is as good as left behind.
    if (pad != nullptr && (shared.GetPosition() - pad->GetPosition()).Length() < pad->GetRadius()) {
        return;
    }
    // Still driven out by the pad (forced controls, the bay's drive).
    if (mStateBits.Test(kThrottleForced) || mStateBits.Test(kSteerForced) ||
        mVehicleFlags.Test(kBrakeForced) || mAutoDrive.GetAutoDrivePath() != -1) {
        return;
    }
    mCreationPadGuid = 0;
    if (Physics_C* physics = GetPhysics()) {
        physics->LeaveIsolation();
    }
}

bool ClientVehicle::IsNameVisible() const {
    return !GetGameObject()->IsDestroyed() && ClientGameObject::IsNameVisible();
}

bool ClientVehicle::GetNameTagOffset(Vector3d& offset) const {
    if (mVehicleProperties == nullptr) {
        return false;
    }
    offset = GetNameFloatPosition();
    return true;
}

Vector3d ClientVehicle::GetNameFloatPosition() const {
    if (mVehicleProperties == nullptr) {
        return Vector3d(0.0f, 0.0f, 3.0f);
    }
    const float* at = mVehicleProperties->nameFloatPosition;
    return Vector3d(at[0], at[1], at[2]);
}

float ClientVehicle::GetPassengerFloatOffset() const {
    return mVehicleProperties != nullptr ? mVehicleProperties->passengerFloatYOffset : -0.5f;
}

bool ClientVehicle::IsControlVirusActive() const {
    return GetGameObject()->IsHackedWith(FILE_LOCAL::kControlVirusHack);
}

ClientGameObject* ClientVehicle::GetPrimaryWeapon() const {
    return mPrimaryWeapon != nullptr ? Of(mPrimaryWeapon) : nullptr;
}
