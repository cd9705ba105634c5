#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal of battle frames: one on the map buys frames onto its
// creation pad; one made by a repair terminal or carried by an aircraft
// rearms a frame that stands near it.
class BFMTerminal : public GameObjectKind<Terminal, ObjectClassId::BFMTerminal> {
public:
    using GameObjectKind::GameObjectKind;
    ~BFMTerminal() override;
    bool PostCreate() override;
    uint32_t GetUseAction(GameObject* user) const override;
    bool SetParent(GameObject* parent, uint32_t slot) override;
    bool IsDamageableSelf() const override;
    // The base rules; then a frame must be one its driver may use here.
    uint32_t CheckUser(GameObject* user) const override;

    // Whether the terminal serves that object at all.
    bool CanServe(GameObject* object) const;

    VehicleCreationPad* GetCreationPad() const { return mCreationPad.Get(); }
    void SetAggregateOwner(GameObject* owner) { mAggregateOwner.Set(owner); }
    GameObject* GetAggregateOwner() const { return mAggregateOwner.Get(); }
    void ClearCreationPad() { mCreationPad.Set(nullptr); }

    static constexpr float kCreationPadRadius = 25.0f;

protected:
    // Once the map has loaded, a terminal placed on the map or carried by an
    // aircraft takes the nearest creation pad within 25.
    void OnMapLoaded() override;

private:
    ObserverSmartPtr<GameObject> mAggregateOwner;
    ObserverSmartPtr<VehicleCreationPad> mCreationPad;
};
