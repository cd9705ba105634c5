/*
 * Answers type queries for id 44 and hands other ids, like the construction arguments, to
 * Terminal.
 */
#include "knobjects/shared/Locker.h"

#include "knobjects/shared/TerminalProperties.h"

Locker::Locker(TerminalProperties* properties, uint16_t guid) : Terminal(properties, guid) {}

Locker::~Locker() = default;

bool Locker::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
