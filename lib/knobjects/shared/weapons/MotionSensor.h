#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class MotionSensorProperties;

// A placed motion sensor: what it detects carries a Detected state for the
// record's detection time.
class MotionSensor : public GameObjectKind<GameObject, ObjectClassId::MotionSensor> {
public:
    MotionSensor(MotionSensorProperties* properties, uint16_t guid);
    ~MotionSensor() override;
    // The typed record again by class name.
    void ResolveProperties() override;
    bool CanBeHacked() const override { return true; }
    bool IsDamageable() const override { return true; }

    // Notes the object (null: none), marks it detected by this sensor and
    // announces MotionSensor_Detected on the sensor.
    virtual void SetDetected(GameObject* object);

    uint16_t GetDetectedGuid() const { return mDetectedGuid; }
    MotionSensorProperties* GetSensorProperties() const { return mSensorProperties; }

private:
    MotionSensorProperties* mSensorProperties;
    uint16_t mDetectedGuid = 0;
};
