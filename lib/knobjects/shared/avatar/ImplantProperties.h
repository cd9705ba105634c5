#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The property record of an implant type: timing, stamina costs, the
// equipment it tolerates, the implants it interferes with, its sounds and
// its effect.
class ImplantProperties : public Properties {
public:
    // Implant flag bits; bits 0..9: interferes with implant type n.
    enum ImplantFlag : uint32_t {
        kAutomatic = 10,
        kHeavyArmorOk = 11,
        kVehicleOk = 12,
        kWeaponOk = 13,
        kAutoactivate = 14,
        kCloakOk = 15,
    };
    static constexpr size_t kImplantFlagCount = 16;
    static constexpr uint32_t kInterferenceTypeCount = 10;
    // Stamina consumption intervals have the indexes 0..4.
    static constexpr uint32_t kMaxStaminaIntervals = 5;

    ImplantProperties();
    ~ImplantProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    // Entry n of the effect data; 0.0 past the list.
    float GetEffectData(uint32_t n) const;
    // Stamina consumption interval n; 0 past the list.
    uint32_t GetStaminaConsumptionInterval(uint32_t n) const {
        return n < staminaConsumptionIntervals.size() ? staminaConsumptionIntervals[n] : 0;
    }
    bool TestImplantFlag(uint32_t bit) const {
        return bit < kImplantFlagCount && implantFlags.test(bit);
    }
    bool InterferesWith(int32_t implantType) const {
        return implantType >= 0 && static_cast<uint32_t>(implantType) < kInterferenceTypeCount &&
               implantFlags.test(static_cast<size_t>(implantType));
    }

    std::bitset<kImplantFlagCount> implantFlags;
    uint32_t initDelay = 60;
    uint32_t activationDelay = 0;
    uint32_t deactivationDelay = 0;
    uint32_t staminaConsumptionActivationAmount = 0;
    std::vector<uint32_t> staminaConsumptionIntervals;
    uint32_t staminaConsumptionAmount = 0;
    std::vector<float> effectData;
    SoundEntry activateSound;
    SoundEntry deactivateSound;
    SoundEntry loopingActiveSound;
    StringRef effect;

private:
    bool SetStaminaInterval(const char* key, const char* text);
    bool SetEffectData(const char* key, const char* text);
    void SetInterference(const char* text);
};
