#include "knobjects/shared/ZureCradle.h"

#include "knobjects/shared/CaptureTerminalProperties.h"

ZureCradle::ZureCradle(CaptureTerminalProperties* properties, uint16_t guid)
    : CaptureTerminal(properties, guid) {}

ZureCradle::~ZureCradle() = default;

bool ZureCradle::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || CaptureTerminal::IsKindOf(typeId);
}
