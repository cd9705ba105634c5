#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/BallProperties.h"

// The record of zure modules: carried like balls and matched to receptacles
// by their module type name; timers, costs and outfit rules.
class ZureModuleProperties : public virtual BallProperties {
public:
    ZureModuleProperties();
    ~ZureModuleProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    // What a receptacle's "zure_receptacle_module_type" names.
    StringRef moduleType;
    uint32_t outfitPointCost = 0;
    uint32_t ntuCost = 5;
    uint32_t fillTimer = 30000;
    uint32_t maxTypeNumber = 6;
    float outfitTheftPercentage = 0.0f;
    float griefPenalty = 3.0f;
    uint32_t outfitPointMemberThreshold = 0;
    float outfitPointReduction = 0.0f;
    uint32_t outfitMembers = 0;
    uint32_t minTimer = 900000;
    uint32_t maxTimer = 1200000;
    uint32_t fastWarningTime = 5000;
    uint32_t slowWarningTime = 15000;
    uint32_t destructionRadius = 30;
    uint32_t moduleLifespan = 12600000;
};
