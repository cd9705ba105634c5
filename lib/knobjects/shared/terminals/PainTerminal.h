#pragma once
#include <cstdint>

#include "knobjects/shared/registry/ObserverSmartPtr.h"
#include "knobjects/shared/terminals/MedicalTerminal.h"

class Door;
class TerminalProperties;

// A medical terminal that hurts enemies in its area instead; it may depend
// on the door nearest to it.
class PainTerminal : public GameObjectKind<MedicalTerminal, ObjectClassId::PainTerminal> {
public:
    using GameObjectKind::GameObjectKind;
    ~PainTerminal() override;
    // With a door dependency, the nearest door (at any distance) becomes the
    // one it depends on, whenever the terminal is placed.
    bool SetParent(GameObject* parent, uint32_t slot) override;
    bool IsDamageableSelf() const override { return false; }

    Door* GetNearestDoor() const { return mNearestDoor.Get(); }

private:
    ObserverSmartPtr<Door> mNearestDoor;
};
