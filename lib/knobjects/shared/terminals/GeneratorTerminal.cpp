/*
 * Defines the constructor, which passes record and guid to the base, and the destructor.
 */
#include "knobjects/shared/terminals/GeneratorTerminal.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

GeneratorTerminal::GeneratorTerminal(TerminalProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

GeneratorTerminal::~GeneratorTerminal() = default;
