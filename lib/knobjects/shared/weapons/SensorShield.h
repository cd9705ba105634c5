#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class SensorShieldProperties;

// A shield against sensors.
class SensorShield : public GameObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::SensorShield;

    SensorShield(SensorShieldProperties* properties, uint16_t guid);
    ~SensorShield() override;
    bool IsKindOf(uint32_t typeId) const override;
    // The typed record again by class name.
    void ResolveProperties() override;

    SensorShieldProperties* GetShieldProperties() const { return mShieldProperties; }

private:
    SensorShieldProperties* mShieldProperties;
};
