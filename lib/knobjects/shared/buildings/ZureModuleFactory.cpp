#include "knobjects/shared/buildings/ZureModuleFactory.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

ZureModuleFactory::ZureModuleFactory(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

ZureModuleFactory::~ZureModuleFactory() = default;

bool ZureModuleFactory::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
