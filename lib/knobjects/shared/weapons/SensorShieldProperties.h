#pragma once
#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of sensor shields: every key is the game-object part's.
class SensorShieldProperties : public virtual GameObjectProperties {
public:
    SensorShieldProperties() = default;
    ~SensorShieldProperties() override = default;

    bool SetProperty(StringRef key, const char* text) override {
        return GameObjectProperties::SetProperty(key, text);
    }
};
