/*
 * Passes a capture flag's ball properties and guid on to its base class.
 */
#include "knobjects/shared/buildings/CaptureFlag.h"

#include "knobjects/shared/buildings/BallProperties.h"

CaptureFlag::CaptureFlag(BallProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

CaptureFlag::~CaptureFlag() = default;
