#pragma once
#include <cstdint>

#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal that recharges ancient weapons of soldiers and vehicles near
// it.  A building or a repair terminal may make one as its proximity part.
class AncientWeaponRechargeTerminal
    : public GameObjectKind<Terminal, ObjectClassId::AncientWeaponRechargeTerminal> {
public:
    AncientWeaponRechargeTerminal(TerminalProperties* properties, uint16_t guid);
    ~AncientWeaponRechargeTerminal() override;
    // The base creation, then the terminal streams its auxiliary state.
    bool PostCreate() override;
    // 0 outside the use radius, else the base answer.
    uint32_t GetUseAction(GameObject* user) const override;
    bool IsDamageableSelf() const override { return false; }

    // Whether the record and, inside a facility, the facility let this
    // terminal recharge the weapon.
    bool CanRechargeWeapon(GameObject* weapon) const;

    void SetProximityUseActive(bool active) { StoreProximityUse(mProximityUseActive, active); }
    bool IsProximityUseActive() const { return mProximityUseActive; }
    void SetAggregateOwner(GameObject* owner) { mAggregateOwner.Set(owner); }
    GameObject* GetAggregateOwner() const { return mAggregateOwner.Get(); }

private:
    bool mProximityUseActive = false;
    ObserverSmartPtr<GameObject> mAggregateOwner;
};
