#include "knobjects/shared/weapons/SensorShield.h"

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/SensorShieldProperties.h"

SensorShield::SensorShield(SensorShieldProperties* properties, uint16_t guid)
    : GameObject(properties, guid), mShieldProperties(properties) {}

SensorShield::~SensorShield() = default;

bool SensorShield::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}

void SensorShield::ResolveProperties() {
    PropertiesManager* manager = GetPropertiesManager();
    if (manager != nullptr) {
        mShieldProperties = manager->FindSensorShieldProperties(GetClassName());
    }
}
