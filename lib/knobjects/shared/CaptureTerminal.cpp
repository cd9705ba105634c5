/*
 * Passes its record and guid up to Terminal and answers kind queries, matching id 20 before
 * Terminal is asked.
 */
#include "knobjects/shared/CaptureTerminal.h"

#include "knobjects/shared/CaptureTerminalProperties.h"

CaptureTerminal::CaptureTerminal(CaptureTerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

CaptureTerminal::~CaptureTerminal() = default;

bool CaptureTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
