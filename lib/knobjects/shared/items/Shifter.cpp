/*
 * Keeps a typed pointer to the shifter's record beside the base object's state, and looks it up
 * again by class name on request.
 */
#include "knobjects/shared/items/Shifter.h"

#include "knobjects/shared/items/ShifterProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"

Shifter::Shifter(ShifterProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mShifterProperties(properties) {
    GameObject::ClearForcedStale();
}

Shifter::~Shifter() = default;

void Shifter::ResolveProperties() {
    PropertiesManager* manager = GetPropertiesManager();
    // Without a manager the pointer given at construction stays.
    if (manager != nullptr) {
        mShifterProperties = manager->FindShifterProperties(GetClassName());
    }
}
