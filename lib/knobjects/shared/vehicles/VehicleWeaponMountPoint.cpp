/*
 * Holds the working state of one weapon mount point on top of its property record: the aim starts
 * at the record's default orientation, and later calls replace it. The record may be null, in
 * which case the getters fall back to empty values or 0.
 */
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

VehicleWeaponMountPoint::VehicleWeaponMountPoint(VehicleWeaponMountPointProperties* properties)
    : mProperties(properties) {
    if (mProperties != nullptr) {
        mAimAngles = {mProperties->defaultOrientation[0], mProperties->defaultOrientation[1],
                      mProperties->defaultOrientation[2]};
    }
}

VehicleWeaponMountPoint::~VehicleWeaponMountPoint() = default;

StringRef VehicleWeaponMountPoint::GetName() const {
    return mProperties != nullptr ? mProperties->name : StringRef();
}

int32_t VehicleWeaponMountPoint::GetIndex() const {
    return mProperties != nullptr ? mProperties->number : 0;
}

const std::vector<StringRef>& VehicleWeaponMountPoint::GetMountableTypes() const {
    // The method returns a reference, so the empty list must outlive the call.
    static const std::vector<StringRef> kNone;
    return mProperties != nullptr ? mProperties->mountableTypes : kNone;
}

void VehicleWeaponMountPoint::SetAimAngles(int32_t a, int32_t b, int32_t c) {
    mAimAngles[0] = a;
    mAimAngles[1] = b;
    // Widened so that adding a turn to the most negative value cannot overflow.
    int64_t turned = c;
    // One turn lifts -100 to 16284; the remainder below then brings 20000 down to 3616.
    if (turned < 0) {
        turned += kFullTurn;
    }
    mAimAngles[2] = static_cast<int32_t>(turned % kFullTurn);
}

GameObject* VehicleWeaponMountPoint::GetFirstOccupant() const {
    // Link order decides when several seats are occupied.
    for (const VehicleAvatarMountPoint* seat : mSeats) {
        if (seat != nullptr && seat->mOccupant != nullptr) {
            return seat->mOccupant;
        }
    }
    return nullptr;
}
