#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/WeaponProperties.h"

// The property record of the medical applicator: a weapon record with the
// times and ammunition costs of healing, reviving and healing oneself.
class ApplicatorProperties : public virtual WeaponProperties {
public:
    ApplicatorProperties();
    ~ApplicatorProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    int32_t healTime = 1000;
    int32_t healAmmoRequired = 5;
    int32_t reviveTime = 10000;
    int32_t reviveAmmoRequired = 50;
    int32_t selfHealTime = 1000;
    int32_t selfHealAmmoRequired = 5;
};
