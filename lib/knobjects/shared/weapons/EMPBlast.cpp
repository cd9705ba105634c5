#include "knobjects/shared/weapons/EMPBlast.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

EMPBlast::EMPBlast(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

EMPBlast::~EMPBlast() = default;

bool EMPBlast::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
