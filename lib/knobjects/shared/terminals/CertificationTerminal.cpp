#include "knobjects/shared/terminals/CertificationTerminal.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

CertificationTerminal::CertificationTerminal(TerminalProperties* properties, uint16_t guid)
    : Terminal(properties, guid) {}

CertificationTerminal::~CertificationTerminal() = default;

bool CertificationTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}

uint32_t CertificationTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    const uint32_t base = Terminal::GetUseAction(user);
    return base == 0 ? 24 : base;
}
