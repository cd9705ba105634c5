/*
 * Builds teleport pads from a plain GameObjectProperties record and answers true for id 72 before
 * asking GameObject.
 */
#include "knobjects/shared/TeleportPad.h"

#include "knobjects/shared/GameObjectProperties.h"

TeleportPad::TeleportPad(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

TeleportPad::~TeleportPad() = default;

bool TeleportPad::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
