#pragma once
#include <cstdint>

#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "knobjects/shared/terminals/Terminal.h"

class MapObject;
class TerminalProperties;

// A terminal that repairs soldiers' armour and the vehicles near it.  Its
// client object makes the rearm, battle-frame and recharge terminals that the
// record asks for as its proximity partners.
class RepairTerminal : public GameObjectKind<Terminal, ObjectClassId::RepairTerminal> {
public:
    static constexpr float kLandingPadRadius = 10.0f;

    using GameObjectKind::GameObjectKind;
    ~RepairTerminal() override;
    bool PostCreate() override;
    // 0 unless the terminal serves the user's root and the user is within
    // the use radius; then the base answer, where a soldier in a battle frame
    // that his empire may not use gets the wrong-empire prompt.
    uint32_t GetUseAction(GameObject* user) const override;
    bool IsDamageableSelf() const override { return false; }

    // Whether the terminal serves that object at all.
    bool CanServe(GameObject* object) const;

    void SetProximityUseActive(bool active) { StoreProximityUse(mProximityUseActive, active); }
    bool IsProximityUseActive() const { return mProximityUseActive; }
    void SetAggregateRearmTerminal(GameObject* terminal) { mAggregateRearmTerminal.Set(terminal); }
    GameObject* GetAggregateRearmTerminal() const { return mAggregateRearmTerminal.Get(); }
    void SetAggregateBFMTerminal(GameObject* terminal) { mAggregateBFMTerminal.Set(terminal); }
    GameObject* GetAggregateBFMTerminal() const { return mAggregateBFMTerminal.Get(); }
    void SetAggregateRechargeTerminal(GameObject* terminal) {
        mAggregateRechargeTerminal.Set(terminal);
    }
    GameObject* GetAggregateRechargeTerminal() const { return mAggregateRechargeTerminal.Get(); }
    MapObject* GetProxiedLandingPad() const { return mLandingPad.Get(); }

protected:
    // Once the map has loaded, a terminal that streams its auxiliary state
    // answers for the damage of the nearest landing pad within 10.
    void OnMapLoaded() override;

private:
    bool ParentAllowsVehicle(const GameObject* vehicle) const;
    bool CanRepairKind(const GameObject* vehicle) const;

    bool mProximityUseActive = false;
    ObserverSmartPtr<GameObject> mAggregateRearmTerminal;
    ObserverSmartPtr<GameObject> mAggregateBFMTerminal;
    ObserverSmartPtr<GameObject> mAggregateRechargeTerminal;
    ObserverSmartPtr<MapObject> mLandingPad;
};
