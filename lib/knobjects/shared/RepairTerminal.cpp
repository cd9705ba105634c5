/*
 * Answers the kind test for repair terminals: 64 matches here, 73 matches in Terminal, and other
 * ids go on to MapObject.
 */
#include "knobjects/shared/RepairTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

RepairTerminal::RepairTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

RepairTerminal::~RepairTerminal() = default;

bool RepairTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
