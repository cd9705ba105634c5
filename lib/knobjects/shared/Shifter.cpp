/*
 * Hands the shifter's record to GameObject and extends its kind test with id 67; other ids get
 * GameObject's answer.
 */
#include "knobjects/shared/Shifter.h"

#include "knobjects/shared/ShifterProperties.h"

Shifter::Shifter(ShifterProperties* properties, uint16_t guid) : GameObject(properties, guid) {}

Shifter::~Shifter() = default;

bool Shifter::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
