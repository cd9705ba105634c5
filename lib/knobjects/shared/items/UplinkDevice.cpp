#include "knobjects/shared/items/UplinkDevice.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

UplinkDevice::UplinkDevice(WeaponProperties* properties, uint16_t guid)
    : Weapon(properties, guid) {}

UplinkDevice::~UplinkDevice() = default;

bool UplinkDevice::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
