#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// A terminal where vehicles are bought; they appear on the creation pad it
// controls, the nearest one once the map has loaded.
class VehiclePurchaseTerminal
    : public GameObjectKind<Terminal, ObjectClassId::VehiclePurchaseTerminal> {
public:
    static constexpr float kCreationPadRadius = 1000.0f;

    using GameObjectKind::GameObjectKind;
    ~VehiclePurchaseTerminal() override;
    bool PostCreate() override;
    // Nothing for a mounted user or one out of reach; a refusal of the base
    // passes; then the purchase prompt, or why the carried ball forbids
    // driving.
    uint32_t GetUseAction(GameObject* user) const override;

    VehicleCreationPad* GetCreationPad() const { return mCreationPad.Get(); }

protected:
    // Once the map has loaded, the terminal takes the nearest creation pad
    // within 1000.
    void OnMapLoaded() override;

private:
    ObserverSmartPtr<VehicleCreationPad> mCreationPad;
};
