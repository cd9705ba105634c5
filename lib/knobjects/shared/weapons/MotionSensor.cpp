/*
 * Records a detection on both sides: the sensor keeps the object's guid, and the object is told
 * the sensor's guid and the detection time.
 */
#include "knobjects/shared/weapons/MotionSensor.h"

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/weapons/MotionSensorProperties.h"

MotionSensor::MotionSensor(MotionSensorProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mSensorProperties(properties) {}

MotionSensor::~MotionSensor() = default;

void MotionSensor::ResolveProperties() {
    PropertiesManager* manager = GetPropertiesManager();
    // Without a manager the record given to the constructor stays in use.
    if (manager != nullptr) {
        mSensorProperties = manager->FindMotionSensorProperties(GetClassName());
    }
}

void MotionSensor::SetDetected(GameObject* object) {
    mDetectedGuid = object != nullptr ? object->GetGuid() : 0;
    if (object != nullptr) {
        static const MotionSensorProperties kDefaults;
        const MotionSensorProperties& record =
            mSensorProperties != nullptr ? *mSensorProperties : kDefaults;
        object->SetDetected(GetGuid(), static_cast<float>(record.detectionDuration));
    }
    // Sent after the guid is stored, and for a null object too, when the stored guid is 0.
    SendMessage(MotionSensor_Detected);
}
