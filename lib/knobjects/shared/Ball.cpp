/*
 * Builds balls on GameObject; type tests accept the ball id or an id GameObject accepts.
 */
#include "knobjects/shared/Ball.h"

#include "knobjects/shared/BallProperties.h"

Ball::Ball(BallProperties* properties, uint16_t guid) : GameObject(properties, guid) {}

Ball::~Ball() = default;

bool Ball::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
