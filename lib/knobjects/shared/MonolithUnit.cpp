/*
 * Answers type queries for id 51 and leaves other ids to CaptureFlag, which also receives the
 * BallProperties record.
 */
#include "knobjects/shared/MonolithUnit.h"

#include "knobjects/shared/BallProperties.h"

MonolithUnit::MonolithUnit(BallProperties* properties, uint16_t guid)
    : CaptureFlag(properties, guid) {}

MonolithUnit::~MonolithUnit() = default;

bool MonolithUnit::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || CaptureFlag::IsKindOf(typeId);
}
