#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class SensorShieldProperties;

// A shield against sensors.
class SensorShield : public GameObjectKind<GameObject, ObjectClassId::SensorShield> {
public:
    SensorShield(SensorShieldProperties* properties, uint16_t guid);
    ~SensorShield() override;
    // The typed record again by class name.
    void ResolveProperties() override;

    SensorShieldProperties* GetShieldProperties() const { return mShieldProperties; }

private:
    SensorShieldProperties* mShieldProperties;
};
