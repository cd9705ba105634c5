/*
 * Builds a terminal that matches its own class id first and otherwise leaves the kind question to
 * Terminal.
 */
#include "knobjects/shared/BuildingResourceSilo.h"

#include "knobjects/shared/TerminalProperties.h"

BuildingResourceSilo::BuildingResourceSilo(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

BuildingResourceSilo::~BuildingResourceSilo() = default;

bool BuildingResourceSilo::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
