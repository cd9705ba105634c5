#pragma once
#include <cstdint>

#include "knclient/objects/weapons/ClientSiphonWeapon.h"

class NTUSiphon;

// The NTU siphon in a soldier's hands: each tool shot looks for a resource
// silo in front of the muzzle (or the warpgate the soldier stands in) to draw
// from or discharge into and asks the game to use the tool on it; the
// server's actions 41-43 set the shared siphoning bits, which turn the
// "siphon" and "discharge" effects and the looping sound on and off.
class ClientNTUSiphon : public ClientSiphonWeapon {
public:
    // State bits.
    static constexpr uint32_t kSiphonShown = 1u << 0;
    static constexpr uint32_t kDischargeShown = 1u << 1;
    static constexpr uint32_t kTargetHeld = 1u << 2;
    // The server's object action between start and stop: discharge.
    static constexpr uint32_t kActionDischarge = 42;
    static constexpr float kConeHalfAngle = 30.0f;

    using ClientSiphonWeapon::ClientSiphonWeapon;
    ~ClientNTUSiphon() override;

    void Notify(GameObjectMessage* message) override;
    bool HandleAction(uint32_t code) override;
    bool FireSpecial() override;

    // The object a primary shot would use the tool on now (null: none).
    GameObject* FindTarget();

protected:
    bool GetSiphonState(bool& firing, bool& working) const override;

private:
    NTUSiphon* GetSiphon() const;
    void ShowEffects();
    // The silo in front of the muzzle that the ammunition allows; null when
    // there is none or the holder stands behind it.
    GameObject* FindSilo(GameObject& holder, int32_t ammo, int32_t capacity);
    void DropTarget();
};
