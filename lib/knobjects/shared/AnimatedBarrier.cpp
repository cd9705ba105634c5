#include "knobjects/shared/AnimatedBarrier.h"

#include "knobjects/shared/GameObjectProperties.h"

AnimatedBarrier::AnimatedBarrier(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

AnimatedBarrier::~AnimatedBarrier() = default;

bool AnimatedBarrier::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
