/*
 * Answers type queries for id 58, then through MedicalTerminal for 48, and then for the ids that
 * Terminal knows.
 */
#include "knobjects/shared/PainTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

PainTerminal::PainTerminal(TerminalProperties* properties, uint16_t guid)
    : MedicalTerminal(properties, guid) {}

PainTerminal::~PainTerminal() = default;

bool PainTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MedicalTerminal::IsKindOf(typeId);
}
