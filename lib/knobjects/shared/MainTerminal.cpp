/*
 * Answers for type id 46 before asking Terminal, and hands Terminal its record as a plain
 * TerminalProperties pointer.
 */
#include "knobjects/shared/MainTerminal.h"

#include "knobjects/shared/MainTerminalProperties.h"

MainTerminal::MainTerminal(MainTerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

MainTerminal::~MainTerminal() = default;

bool MainTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
