#include "knobjects/shared/terminals/GeneratorTerminal.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

GeneratorTerminal::GeneratorTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

GeneratorTerminal::~GeneratorTerminal() = default;

bool GeneratorTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
