/*
 * Gives spawn terminals their construction and kind test; ids other than kTypeId are left to
 * Terminal, which accepts 73.
 */
#include "knobjects/shared/SpawnTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

SpawnTerminal::SpawnTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

SpawnTerminal::~SpawnTerminal() = default;

bool SpawnTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
