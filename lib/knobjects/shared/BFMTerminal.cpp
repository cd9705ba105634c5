/*
 * Builds the battle-frame terminal on Terminal; type tests accept its own id or an id that
 * Terminal accepts.
 */
#include "knobjects/shared/BFMTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

BFMTerminal::BFMTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

BFMTerminal::~BFMTerminal() = default;

bool BFMTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
