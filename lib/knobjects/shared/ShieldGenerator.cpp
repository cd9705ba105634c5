/*
 * Builds a Terminal from the shield generator's record and answers IsKindOf for 66, for 73 through
 * Terminal, and for whatever MapObject accepts.
 */
#include "knobjects/shared/ShieldGenerator.h"

#include "knobjects/shared/ShieldGeneratorProperties.h"

// The record converts to TerminalProperties through a virtual base, which needs its full type here
// and, unless null, a live record.
ShieldGenerator::ShieldGenerator(ShieldGeneratorProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

ShieldGenerator::~ShieldGenerator() = default;

bool ShieldGenerator::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
