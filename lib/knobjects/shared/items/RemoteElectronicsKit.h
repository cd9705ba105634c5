#pragma once
#include <cstdint>
#include <string>

#include "knobjects/shared/weapons/Weapon.h"

class BitStream;
class WeaponProperties;

// The hacking tool.  In its continuous-use fire mode it hacks what the
// hacking rules allow within reach; otherwise it is a plain weapon.
class RemoteElectronicsKit : public GameObjectKind<Weapon, ObjectClassId::RemoteElectronicsKit> {
public:
    using GameObjectKind::GameObjectKind;
    // The current fire mode's continuous use.
    bool IsSpecialMode() const override;
    // A kit of the alternate kind works on main terminals.
    bool IsSpecialTarget(GameObject* object) const override;
    // Refusals: "@TerminalErrorCertification" / "@GenericErrorCertification"
    // for a missing certification, "@TerminalErrorOutOfRange" /
    // "@GenericErrorOutOfRange" beyond reach.
    bool CanUse(GameObject* target, std::string& reason) const override;
    // The weapon's part, then, for a kit of the plain kind, 16 bits of the
    // hack target's identifier.
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    uint16_t GetHackTargetGuid() const { return mHackTargetGuid; }
    void SetHackTargetGuid(uint16_t guid) { mHackTargetGuid = guid; }
    uint32_t GetKitValue() const { return mKitValue; }

private:
    uint32_t mKitValue = 0;
    uint16_t mHackTargetGuid = 0;
};
