#include "knobjects/shared/items/Shifter.h"

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/items/ShifterProperties.h"

Shifter::Shifter(ShifterProperties* properties, uint16_t guid)
    : GameObject(properties, guid), mShifterProperties(properties) {
    GameObject::ClearForcedStale();
}

Shifter::~Shifter() = default;

bool Shifter::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}

void Shifter::ResolveProperties() {
    PropertiesManager* manager = GetPropertiesManager();
    if (manager != nullptr) {
        mShifterProperties = manager->FindShifterProperties(GetClassName());
    }
}
