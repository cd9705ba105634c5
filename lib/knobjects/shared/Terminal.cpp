/*
 * Supplies the kind test that terminals share: 73 matches here, so a subclass that chains to it
 * also counts as a terminal.
 */
#include "knobjects/shared/Terminal.h"

#include "knobjects/shared/TerminalProperties.h"

Terminal::Terminal(TerminalProperties* properties, uint16_t guid) : MapObject(properties, guid) {}

Terminal::~Terminal() = default;

bool Terminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
