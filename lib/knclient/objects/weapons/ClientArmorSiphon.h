#pragma once
#include <cstdint>

#include "knclient/objects/weapons/ClientSiphonWeapon.h"

class ArmorSiphon;

// The armor siphon in a soldier's hands: each tool shot checks that nothing
// stands between the muzzle and the weapon's target and asks the game to use
// the tool on it; the server's actions turn the shared siphoning bit, and
// with it the "siphon" effect and the looping sound, on and off.
class ClientArmorSiphon : public ClientSiphonWeapon {
public:
    // State bits.
    static constexpr uint32_t kTargetHeld = 1u << 0;
    // What the trace to the target stops at.
    static constexpr uint32_t kTraceFlags = 0x110006;

    using ClientSiphonWeapon::ClientSiphonWeapon;
    ~ClientArmorSiphon() override;

    void Notify(GameObjectMessage* message) override;
    bool HandleAction(uint32_t code) override;
    bool FireSpecial() override;

protected:
    bool GetSiphonState(bool& firing, bool& working) const override;

private:
    ArmorSiphon* GetSiphon() const;
    // The target when the muzzle sees it unobstructed.
    GameObject* VisibleTarget();
};
