/*
 * Gives vehicles their construction and a kind test that tries their own type id before
 * GameObject's.
 */
#include "knobjects/shared/Vehicle.h"

#include "knobjects/shared/VehicleProperties.h"

Vehicle::Vehicle(VehicleProperties* properties, uint16_t guid) : GameObject(properties, guid) {}

Vehicle::~Vehicle() = default;

bool Vehicle::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
