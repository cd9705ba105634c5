/*
 * Hands the weapon record and the guid to the base kind, adding nothing.
 */
#include "knobjects/shared/items/UplinkDevice.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

UplinkDevice::UplinkDevice(WeaponProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

UplinkDevice::~UplinkDevice() = default;
