/*
 * Answers for type id 52 before asking GameObject, and hands GameObject its record as a plain
 * GameObjectProperties pointer.
 */
#include "knobjects/shared/MotionSensor.h"

#include "knobjects/shared/MotionSensorProperties.h"

MotionSensor::MotionSensor(MotionSensorProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

MotionSensor::~MotionSensor() = default;

bool MotionSensor::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
