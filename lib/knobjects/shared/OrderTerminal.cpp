/*
 * Answers type queries for id 57 and leaves other ids to Terminal, which also receives both
 * construction arguments.
 */
#include "knobjects/shared/OrderTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

OrderTerminal::OrderTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

OrderTerminal::~OrderTerminal() = default;

bool OrderTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
