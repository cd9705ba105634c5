/*
 * Defines construction and destruction alone; all behaviour, the use prompt included, comes from
 * Terminal.
 */
#include "knobjects/shared/terminals/ImplantTerminalInterface.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

ImplantTerminalInterface::ImplantTerminalInterface(TerminalProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

ImplantTerminalInterface::~ImplantTerminalInterface() = default;
