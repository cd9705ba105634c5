/*
 * Turns a base answer of 0 into prompt 24, but keeps any other base answer and gives nothing out
 * of reach.
 */
#include "knobjects/shared/terminals/CertificationTerminal.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

uint32_t CertificationTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    const uint32_t base = Terminal::GetUseAction(user);
    return base == 0 ? 24 : base;
}
