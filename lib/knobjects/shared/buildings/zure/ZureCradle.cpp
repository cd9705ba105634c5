/*
 * Puts two answers of its own in front of the capture terminal's use logic, depending on empire
 * and held kit.
 */
#include "knobjects/shared/buildings/zure/ZureCradle.h"

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/RemoteElectronicsKit.h"
#include "knobjects/shared/terminals/CaptureTerminalProperties.h"

// The kit hacks in its continuous-use fire mode.
bool ZureCradle::IsHackingWith(const GameObject* held) {
    return held != nullptr && held->IsKindOf(RemoteElectronicsKit::kTypeId) &&
           static_cast<const RemoteElectronicsKit*>(held)->IsSpecialMode();
}

uint32_t ZureCradle::GetUseAction(GameObject* user) const {
    // Equal capturing and owning empires count as no capture in progress.
    if (user != nullptr && GetCapturingEmpire() == GetEmpire() && user->IsKindOf(Avatar::kTypeId) &&
        IsWithinUseRadius(user)) {
        if (user->GetEmpire() == GetEmpire()) {
            return 121;
        }
        const GameObject* held = static_cast<const Avatar*>(user)->GetHeldObject();
        if (held == nullptr || !held->IsKindOf(ObjectClassId::RemoteElectronicsKit) ||
            !IsHackingWith(held)) {
            return 120;
        }
    }
    // Also reached by an enemy whose kit is in its special mode, so the terminal can answer the
    // hack.
    return CaptureTerminal::GetUseAction(user);
}
