#pragma once
#include <cstdint>

#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// A terminal that rearms vehicles near it: the proximity part of a repair
// terminal, or one carried by an aircraft.
class RearmTerminal : public GameObjectKind<Terminal, ObjectClassId::RearmTerminal> {
public:
    using GameObjectKind::GameObjectKind;
    ~RearmTerminal() override;
    // 0 unless the terminal serves the user's vehicle and the user is within
    // the use radius; then the base answer.
    uint32_t GetUseAction(GameObject* user) const override;
    // A terminal streams its auxiliary state unless its parent is an aircraft.
    bool SetParent(GameObject* parent, uint32_t slot) override;
    bool IsDamageableSelf() const override { return false; }

    // Whether the terminal serves that object at all.
    bool CanServe(GameObject* object) const;
    // Whether a vehicle type's record marks it as of the expansion.
    static bool IsExpansionType(const GameObject* object);

    bool IsProximityUseActive() const { return mProximityUseActive; }
    void SetAggregateOwner(GameObject* owner) { mAggregateOwner.Set(owner); }
    GameObject* GetAggregateOwner() const { return mAggregateOwner.Get(); }

private:
    bool CanRearmKind(const GameObject* vehicle) const;

    bool mProximityUseActive = false;
    ObserverSmartPtr<GameObject> mAggregateOwner;
};
