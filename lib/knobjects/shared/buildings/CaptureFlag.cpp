#include "knobjects/shared/buildings/CaptureFlag.h"

#include "knobjects/shared/buildings/BallProperties.h"

CaptureFlag::CaptureFlag(BallProperties* properties, uint16_t guid) : Ball(properties, guid) {}

CaptureFlag::~CaptureFlag() = default;

bool CaptureFlag::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Ball::IsKindOf(typeId);
}
