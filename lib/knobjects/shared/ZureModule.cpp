/*
 * Builds a Ball whose IsKindOf accepts type id 77 and otherwise asks the base.
 */
#include "knobjects/shared/ZureModule.h"

#include "knobjects/shared/ZureModuleProperties.h"

ZureModule::ZureModule(ZureModuleProperties* properties, uint16_t guid) : Ball(properties, guid) {}

ZureModule::~ZureModule() = default;

bool ZureModule::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Ball::IsKindOf(typeId);
}
