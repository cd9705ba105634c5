#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/TerminalProperties.h"

// The record of shield generators: a terminal record with the shield's
// radius and health and the ammunition and radar charge maxima.
class ShieldGeneratorProperties : public virtual TerminalProperties {
public:
    ShieldGeneratorProperties();
    ~ShieldGeneratorProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    float shieldRadius = 0.0f;
    uint32_t shieldMaxHealth = 1000;
    uint32_t maxAmmoCharge = 1000;
    uint32_t maxRadarCharge = 1000;
};
