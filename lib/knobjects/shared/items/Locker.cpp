/*
 * Picks a locker's use action by testing range, hacked state, held tool and empire in that order,
 * so a hacked locker answers 23 to anyone in range, whatever they hold.
 */
#include "knobjects/shared/items/Locker.h"

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/HackingRules.h"
#include "knobjects/shared/items/RemoteElectronicsKit.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

uint32_t Locker::GetUseAction(GameObject* user) const {
    if (user == nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    if (IsHacked()) {
        return 23;
    }
    if (user->IsKindOf(Avatar::kTypeId)) {
        const GameObject* held = static_cast<const Avatar*>(user)->GetHeldObject();
        // This comes before the empire comparison, so a soldier of the locker's own empire also
        // gets 0 while holding such a kit.
        if (held != nullptr && held->IsKindOf(RemoteElectronicsKit::kTypeId) &&
            !IsVirusTool(held)) {
            return 0;
        }
    }
    return user->GetEmpire() == GetEmpire() ? 23 : 86;
}
