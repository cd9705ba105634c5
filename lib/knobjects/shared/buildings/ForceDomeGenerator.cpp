#include "knobjects/shared/buildings/ForceDomeGenerator.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

ForceDomeGenerator::ForceDomeGenerator(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

ForceDomeGenerator::~ForceDomeGenerator() = default;

bool ForceDomeGenerator::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
