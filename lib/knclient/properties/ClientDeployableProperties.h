#pragma once
#include <cstdint>

#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/weapons/MotionSensorProperties.h"
#include "knobjects/shared/weapons/RadiationCloudProperties.h"
#include "knobjects/shared/weapons/SensorShieldProperties.h"

// The client records of deployed devices and their clouds: sensor shields,
// radiation clouds and motion sensors.

// A sensor shield: no keys of its own.
class ClientSensorShieldProperties : public ClientGameObjectProperties,
                                     public virtual SensorShieldProperties {
public:
    ClientSensorShieldProperties();
    ~ClientSensorShieldProperties() override;
    // The client base, then the shared shield record, whose result counts.
    bool SetProperty(StringRef key, const char* text) override;
};

// A radiation cloud: the effect it shows.
class ClientRadiationCloudProperties : public ClientGameObjectProperties,
                                       public virtual RadiationCloudProperties {
public:
    ClientRadiationCloudProperties();
    ~ClientRadiationCloudProperties() override;
    // cloud_effect, then the shared cloud record, then the client base.
    bool SetProperty(StringRef key, const char* text) override;

    StringRef cloudEffect = StringRef::EmptyName();
};

// A motion sensor: whether it screams at friends and at enemies, and how.
class ClientMotionSensorProperties : public ClientGameObjectProperties,
                                     public virtual MotionSensorProperties {
public:
    enum ScreamerFlag : uint32_t { kScreamerFriendlyActive = 0, kScreamerEnemyActive = 1 };

    ClientMotionSensorProperties();
    ~ClientMotionSensorProperties() override;
    // The sensor keys, then the client base, then the shared sensor record.
    bool SetProperty(StringRef key, const char* text) override;

    uint32_t screamerFlags = 0;
    // Types give these three; 0 until they do.
    int32_t screamerLoop = 0;
    float screamerRange = 0.0f;
    int32_t screamerVolume = 0;
    StringRef screamerFriendlySound = StringRef::NullName();
    StringRef screamerEnemySound = StringRef::NullName();
};
