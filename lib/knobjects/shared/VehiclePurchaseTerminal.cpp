/*
 * Builds a Terminal whose IsKindOf accepts its own type id, 83, and otherwise lets Terminal
 * decide.
 */
#include "knobjects/shared/VehiclePurchaseTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

VehiclePurchaseTerminal::VehiclePurchaseTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

VehiclePurchaseTerminal::~VehiclePurchaseTerminal() = default;

bool VehiclePurchaseTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
