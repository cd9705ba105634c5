#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/MedicalTerminal.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"

class Door;
class TerminalProperties;

// A medical terminal that hurts enemies in its area instead; it may depend
// on the door nearest to it.
class PainTerminal : public MedicalTerminal {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::PainTerminal;

    PainTerminal(TerminalProperties* properties, uint16_t guid);
    ~PainTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
    // With a door dependency, the nearest door (at any distance) becomes the
    // one it depends on, whenever the terminal is placed.
    bool SetParent(GameObject* parent, uint32_t slot) override;
    bool IsDamageableSelf() const override { return false; }

    Door* GetNearestDoor() const { return mNearestDoor.Get(); }

private:
    ObserverSmartPtr<Door> mNearestDoor;
};
