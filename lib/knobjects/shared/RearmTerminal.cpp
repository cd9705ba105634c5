/*
 * Builds the rearm terminal on Terminal; IsKindOf accepts its own id 61, then whatever Terminal
 * accepts, such as 73.
 */
#include "knobjects/shared/RearmTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

RearmTerminal::RearmTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

RearmTerminal::~RearmTerminal() = default;

bool RearmTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
