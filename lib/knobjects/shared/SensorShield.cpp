/*
 * Passes the sensor shield's record to GameObject as a base pointer and chains IsKindOf, so an id
 * GameObject accepts also matches here.
 */
#include "knobjects/shared/SensorShield.h"

#include "knobjects/shared/SensorShieldProperties.h"

SensorShield::SensorShield(SensorShieldProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

SensorShield::~SensorShield() = default;

bool SensorShield::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
