#include "knobjects/shared/terminals/ImplantTerminalInterface.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

ImplantTerminalInterface::ImplantTerminalInterface(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

ImplantTerminalInterface::~ImplantTerminalInterface() = default;

bool ImplantTerminalInterface::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
