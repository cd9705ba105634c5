/*
 * Extends Terminal's kind test by one id: 24 succeeds at once, while another id gets Terminal's
 * answer.
 */
#include "knobjects/shared/DispenserTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

DispenserTerminal::DispenserTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

DispenserTerminal::~DispenserTerminal() = default;

bool DispenserTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
