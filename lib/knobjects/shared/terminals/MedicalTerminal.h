#pragma once
#include <cstdint>

#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// A terminal that heals soldiers near it.  A building may make one as its
// proximity part.
class MedicalTerminal : public GameObjectKind<Terminal, ObjectClassId::MedicalTerminal> {
public:
    using GameObjectKind::GameObjectKind;
    ~MedicalTerminal() override;
    // A crystal cannot be hacked.
    bool CanBeHacked() const override { return !HasPropertyFlag18(); }
    // 0 outside the use radius, else the base answer.
    uint32_t GetUseAction(GameObject* user) const override;
    // Never for a terminal that a module switches on; else the record's word.
    bool IsDamageableSelf() const override;

    void SetProximityUseActive(bool active) { StoreProximityUse(mProximityUseActive, active); }
    bool IsProximityUseActive() const { return mProximityUseActive; }
    void SetAggregateOwner(GameObject* owner) { mAggregateOwner.Set(owner); }
    GameObject* GetAggregateOwner() const { return mAggregateOwner.Get(); }

private:
    bool mProximityUseActive = false;
    ObserverSmartPtr<GameObject> mAggregateOwner;
};
