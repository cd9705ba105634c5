/*
 * Behaves as a map object whose kind test accepts its own class id before falling back to
 * MapObject.
 */
#include "knobjects/shared/GeneratorBase.h"

#include "knobjects/shared/GameObjectProperties.h"

GeneratorBase::GeneratorBase(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

GeneratorBase::~GeneratorBase() = default;

bool GeneratorBase::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
