/*
 * Keeps a typed pointer to the shield's record beside the one handed to the base class, and can
 * look that record up again by class name.
 */
#include "knobjects/shared/weapons/SensorShield.h"

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/SensorShieldProperties.h"

SensorShield::SensorShield(SensorShieldProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mShieldProperties(properties) {}

SensorShield::~SensorShield() = default;

void SensorShield::ResolveProperties() {
    PropertiesManager* manager = GetPropertiesManager();
    // Without a manager the pointer given to the constructor stays in place.
    if (manager != nullptr) {
        mShieldProperties = manager->FindSensorShieldProperties(GetClassName());
    }
}
