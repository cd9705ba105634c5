/*
 * Builds avatars on GameObject; a type test accepts the avatar id or whatever id GameObject
 * accepts.
 */
#include "knobjects/shared/Avatar.h"

#include "knobjects/shared/AvatarProperties.h"

Avatar::Avatar(AvatarProperties* properties, uint16_t guid) : GameObject(properties, guid) {}

Avatar::~Avatar() = default;

bool Avatar::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
