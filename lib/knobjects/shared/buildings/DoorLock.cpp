/*
 * Hands the lock's properties and guid to its base class, nothing more.
 */
#include "knobjects/shared/buildings/DoorLock.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

DoorLock::DoorLock(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

DoorLock::~DoorLock() = default;
