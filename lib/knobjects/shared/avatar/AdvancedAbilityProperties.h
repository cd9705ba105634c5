#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The property record of advanced abilities: how long an ability lasts, the
// time between two uses, whether it is passive, its effect values, its
// effect and its three sounds.
class AdvancedAbilityProperties : public Properties {
public:
    // Ability flag bits.
    enum AbilityFlag : uint32_t {
        kIsPassive = 0,
    };

    AdvancedAbilityProperties();
    ~AdvancedAbilityProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    bool IsPassive() const { return (abilityFlags & (1u << kIsPassive)) != 0; }

    uint32_t lifespan = 15;
    uint32_t abilityFlags;
    uint32_t timeBetweenUses = 1800;
    std::vector<float> effectData;  // effect_data, effect_data<index>
    StringRef effect;
    SoundEntry activateSound;
    SoundEntry deactivateSound;
    SoundEntry loopingActiveSound;

private:
    void SetEffectData(const char* rest, const char* text);
};
