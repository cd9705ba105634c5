#include "knobjects/shared/ZureCradle.h"

#include "knobjects/shared/Avatar.h"
#include "knobjects/shared/CaptureTerminalProperties.h"

ZureCradle::ZureCradle(CaptureTerminalProperties* properties, uint16_t guid)
    : CaptureTerminal(properties, guid) {}

ZureCradle::~ZureCradle() = default;

bool ZureCradle::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || CaptureTerminal::IsKindOf(typeId);
}

bool ZureCradle::IsHackingWith(const GameObject* held) {
    // The kit's hacking mode is its continuous-use fire mode; the weapon does
    // not tell its mode yet, so no kit counts as hacking.
    (void)held;
    return false;
}

uint32_t ZureCradle::GetUseAction(GameObject* user) const {
    if (user != nullptr && GetCapturingEmpire() == GetEmpire() && user->IsKindOf(Avatar::kTypeId) &&
        IsWithinUseRadius(user)) {
        if (user->GetEmpire() == GetEmpire()) {
            return 121;
        }
        const GameObject* held = static_cast<const Avatar*>(user)->GetHeldObject();
        if (held == nullptr || !held->IsKindOf(62) || !IsHackingWith(held)) {
            return 120;
        }
    }
    return CaptureTerminal::GetUseAction(user);
}
