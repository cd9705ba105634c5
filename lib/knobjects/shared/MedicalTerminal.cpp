/*
 * Answers type queries for id 48 and leaves other ids to Terminal, which also receives both
 * construction arguments.
 */
#include "knobjects/shared/MedicalTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

MedicalTerminal::MedicalTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

MedicalTerminal::~MedicalTerminal() = default;

bool MedicalTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
