/*
 * Answers for type id 59 before asking GameObject, and hands GameObject its record as a plain
 * GameObjectProperties pointer.
 */
#include "knobjects/shared/Projectile.h"

#include "knobjects/shared/ProjectileProperties.h"

Projectile::Projectile(ProjectileProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

Projectile::~Projectile() = default;

bool Projectile::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
