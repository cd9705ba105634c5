/*
 * Leaves construction to MapObject and adds id 34 to the kinds it is recognized as.
 */
#include "knobjects/shared/GeneratorSub.h"

#include "knobjects/shared/GameObjectProperties.h"

GeneratorSub::GeneratorSub(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

GeneratorSub::~GeneratorSub() = default;

bool GeneratorSub::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
