/*
 * Answers questions about a vehicle seat from its record and keeps the seat linked to the weapon
 * mount points it works. Without a record the seat has an empty name and number 0, and refuses
 * every role, armour and weapon link. The links stay sorted by mount point index, which is what
 * gives the first and second weapon mount point their meaning.
 */
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

#include <algorithm>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

VehicleAvatarMountPoint::~VehicleAvatarMountPoint() = default;

StringRef VehicleAvatarMountPoint::GetName() const {
    return mProperties != nullptr ? mProperties->name : StringRef();
}

int32_t VehicleAvatarMountPoint::GetId() const {
    return mProperties != nullptr ? mProperties->number : 0;
}

bool VehicleAvatarMountPoint::IsDriverSeat() const {
    return mProperties != nullptr &&
           mProperties->TestSeatFlag(VehicleAvatarMountPointProperties::kIsDriver);
}

bool VehicleAvatarMountPoint::IsGunnerSeat() const {
    return mProperties != nullptr &&
           mProperties->TestSeatFlag(VehicleAvatarMountPointProperties::kIsGunner);
}

bool VehicleAvatarMountPoint::IsBomberSeat() const {
    return mProperties != nullptr &&
           mProperties->TestSeatFlag(VehicleAvatarMountPointProperties::kIsBomber);
}

bool VehicleAvatarMountPoint::AcceptsArmour(int32_t exosuitType) const {
    return mProperties != nullptr && mProperties->AcceptsArmorType(exosuitType);
}

bool VehicleAvatarMountPoint::IsWeaponLinkPair(const GameObject* a, const GameObject* b) const {
    if (mProperties == nullptr || a == nullptr || b == nullptr) {
        return false;
    }
    return mProperties->AreWeaponsLinked(a->GetClassName(), b->GetClassName());
}

// Lowest index among the linked mount points, whatever the order in which they were added; null
// when none is linked.
VehicleWeaponMountPoint* VehicleAvatarMountPoint::GetFirstWeaponMountPoint() const {
    return mWeaponMountPoints.empty() ? nullptr : mWeaponMountPoints[0];
}

VehicleWeaponMountPoint* VehicleAvatarMountPoint::GetSecondWeaponMountPoint() const {
    return mWeaponMountPoints.size() < 2 ? nullptr : mWeaponMountPoints[1];
}

void VehicleAvatarMountPoint::AddWeaponMountPoint(VehicleWeaponMountPoint* mountPoint) {
    if (mountPoint == nullptr) {
        return;
    }
    mountPoint->mSeats.push_back(this);
    const int32_t key = mountPoint->GetIndex();
    // lower_bound needs the list already sorted by index, which inserting at the found place
    // maintains. With indexes 1 and 4 linked, 3 goes between them; a second 4 goes before the
    // first.
    auto at = std::lower_bound(
        mWeaponMountPoints.begin(), mWeaponMountPoints.end(), key,
        [](const VehicleWeaponMountPoint* entry, int32_t k) { return entry->GetIndex() < k; });
    mWeaponMountPoints.insert(at, mountPoint);
}

void VehicleAvatarMountPoint::ClearWeaponMountPoints() {
    while (!mWeaponMountPoints.empty()) {
        mWeaponMountPoints.back()->mSeats.clear();
        mWeaponMountPoints.pop_back();
    }
}
