/*
 * Answers whether the kit may be used on a target and carries its hack target through the state
 * stream. Outside the special mode the weapon's check decides alone; within it the hacking rules
 * are asked first and the reach second.
 */
#include "knobjects/shared/items/RemoteElectronicsKit.h"

#include "core/BitStream.h"
#include "knobjects/shared/buildings/HackingRules.h"
#include "knobjects/shared/terminals/MainTerminal.h"
#include "knobjects/shared/terminals/Terminal.h"
#include "knobjects/shared/weapons/ToolWeaponRules.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

bool RemoteElectronicsKit::IsSpecialMode() const {
    return IsContinuousUse(-1);
}

bool RemoteElectronicsKit::IsSpecialTarget(GameObject* object) const {
    return object != nullptr && HasAlternateWeaponType() && object->IsKindOf(MainTerminal::kTypeId);
}

bool RemoteElectronicsKit::CanUse(GameObject* target, std::string& reason) const {
    if (!Weapon::CanUse(target, reason)) {
        return false;
    }
    if (!IsSpecialMode()) {
        return true;
    }
    if (target == nullptr) {
        return false;
    }
    GameObject* holder = GetParent();
    const bool terminal = target->IsKindOf(Terminal::kTypeId);
    const int32_t action = GetHackAction(holder, target);
    // Tested before the reach, so a distant target that also lacks the certification reports the
    // certification.
    if (action == kHackLevelTooLow) {
        reason = terminal ? "@TerminalErrorCertification" : "@GenericErrorCertification";
        return false;
    }
    // Actions ordered below kHackCancel are refused without a reason, so the order of the action
    // values matters here.
    if (action < kHackCancel) {
        return false;
    }
    if (ToolWeaponRules::WithinReach(target, holder, GetUseRadius() + target->GetRadius())) {
        return true;
    }
    reason = terminal ? "@TerminalErrorOutOfRange" : "@GenericErrorOutOfRange";
    return false;
}

void RemoteElectronicsKit::WriteStateToStream(BitStream& stream, bool detailed) {
    Weapon::WriteStateToStream(stream, detailed);
    // The stream holds no mark for this field. The reader tests the same condition, and both ends
    // must agree on it, or what follows is read 16 bits off.
    if (!HasAlternateWeaponType()) {
        stream.WriteUInt32(mHackTargetGuid, 16);
    }
}

void RemoteElectronicsKit::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    Weapon::ReadStateFromStream(stream, detailed, hasParent);
    if (!HasAlternateWeaponType()) {
        mHackTargetGuid = static_cast<uint16_t>(stream.ReadUInt32(16));
    }
}
