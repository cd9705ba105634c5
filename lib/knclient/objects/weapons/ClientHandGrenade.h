#pragma once
#include <cstdint>

#include "knclient/objects/weapons/ClientWeapon.h"

class HandGrenade;

// The hand grenade in the soldier's hand: the throw speed built up while the
// fire key is held, and its ammunition shown as the item's quantity.
class ClientHandGrenade : public ClientWeapon {
public:
    // The session's rows: the shot is made when the key comes up, its
    // speed the time held; and the grenade's mark once thrown.
    float GetThrowSpeed() override;
    // As<ClientHandGrenade> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kHandGrenade;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientWeapon::IsOfFamily(family);
    }
    using ClientWeapon::ClientWeapon;
    ~ClientHandGrenade() override;

    void Notify(GameObjectMessage* message) override;

    // The key went down: the charge starts now unless one runs already.
    void StartCharge(uint32_t now);
    // The key came up at `now`: the speed between the record's minimum and
    // maximum that the time held gives; held for the full throw duration or
    // longer, or with no duration at all, the maximum.
    float UpdateThrowSpeed(uint32_t now);
    // After the throw the next one charges afresh.
    void MarkThrown() override { mChargeStart = 0; }

    float GetThrowSpeed() const { return mThrowSpeed; }
    uint32_t GetChargeStart() const { return mChargeStart; }

private:
    HandGrenade* GetGrenade() const;

    float mThrowSpeed = 0.0f;
    uint32_t mChargeStart = 0;
};
