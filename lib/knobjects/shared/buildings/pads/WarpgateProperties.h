#pragma once
#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of warpgates: sphere of influence, warp zone, the distances at
// which arrivals are spawned and the gate's barrier.
class WarpgateProperties : public virtual GameObjectProperties {
public:
    WarpgateProperties();
    ~WarpgateProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    float soiRadius = 10.0f;
    float soiAmp = 1.0f;
    float warpZoneRadius = 10.0f;
    float warpZoneHeight = 100.0f;
    float spawnRadiusMin = 50.0f;
    float spawnRadiusMax = 200.0f;
    float barrierAspect = 1.0f;
    float barrierRadius = 300.0f;
    float barrierOffset[3] = {0.0f, 50.0f, 100.0f};
    StringRef barrierPhysics;
    StringRef squareBarrierPhysics;
};
