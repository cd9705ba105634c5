/*
 * Limits the base use prompt to users within reach and decides whether the terminal can take
 * damage.
 */
#include "knobjects/shared/terminals/MedicalTerminal.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

MedicalTerminal::~MedicalTerminal() {
    mAggregateOwner.Set(nullptr);
}

uint32_t MedicalTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    return Terminal::GetUseAction(user);
}

bool MedicalTerminal::IsDamageableSelf() const {
    // A terminal that needs a module is refused before the base is asked.
    return !RequiresModuleForActivation() && Terminal::IsDamageableSelf();
}
