#include "knobjects/shared/avatar/ImplantProperties.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/items/NumberedKey.h"

namespace {
namespace FILE_LOCAL {
struct ImplantKeys {
    StringRef initDelay{"init_delay"};
    StringRef activationDelay{"activation_delay"};
    StringRef deactivationDelay{"deactivation_delay"};
    StringRef staminaConsumptionActivationAmount{"stamina_consumption_activation_amount"};
    StringRef staminaConsumptionAmount{"stamina_consumption_amount"};
    StringRef automatic{"automatic"};
    StringRef autoactivate{"autoactivate"};
    StringRef effect{"effect"};
    StringRef cloakOk{"cloak_OK"};
    StringRef heavyArmorOk{"heavy_armor_OK"};
    StringRef weaponOk{"weapon_OK"};
    StringRef vehicleOk{"vehicle_OK"};
    StringRef activateSound{"activate_sound"};
    StringRef deactivateSound{"deactivate_sound"};
    StringRef loopingActiveSound{"looping_active_sound"};
};

const ImplantKeys& Keys() {
    static const ImplantKeys keys;
    return keys;
}

constexpr const char* kStaminaInterval = "stamina_consumption_interval";
constexpr const char* kEffectData = "effect_data";
}  // namespace FILE_LOCAL
}  // namespace

ImplantProperties::ImplantProperties() : effect(StringRef::EmptyName()) {
    for (uint32_t bit : {kHeavyArmorOk, kVehicleOk, kWeaponOk, kCloakOk}) {
        implantFlags.set(bit);
    }
    activateSound = {StringRef::EmptyName(), 0.6f, 20.0f};
    deactivateSound = {StringRef::EmptyName(), 0.6f, 20.0f};
    loopingActiveSound = {StringRef::EmptyName(), 0.6f, 15.0f};
    FILE_LOCAL::Keys();
}

ImplantProperties::~ImplantProperties() = default;

float ImplantProperties::GetEffectData(uint32_t n) const {
    return n < effectData.size() ? effectData[n] : 0.0f;
}

bool ImplantProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::ImplantKeys& keys = d::Keys();
    if (key == keys.initDelay) {
        return ParseUnsigned(text, initDelay);
    }
    if (key == keys.activationDelay) {
        return ParseUnsigned(text, activationDelay);
    }
    if (key == keys.deactivationDelay) {
        return ParseUnsigned(text, deactivationDelay);
    }
    if (NumberedKey::HasPrefix(key.c_str(), d::kStaminaInterval)) {
        return SetStaminaInterval(key.c_str() + std::strlen(d::kStaminaInterval), text);
    }
    if (key == keys.staminaConsumptionActivationAmount) {
        return ParseUnsigned(text, staminaConsumptionActivationAmount);
    }
    if (key == keys.staminaConsumptionAmount) {
        return ParseUnsigned(text, staminaConsumptionAmount);
    }
    if (key == keys.effect) {
        return ParseStringRef(text, effect);
    }
    if (NumberedKey::HasPrefix(key.c_str(), d::kEffectData)) {
        return SetEffectData(key.c_str() + std::strlen(d::kEffectData), text);
    }
    // automatic and autoactivate come before effect in the setter's order,
    // the four _OK keys after effect_data; no key of one group is a prefix
    // or a spelling of another, so one table serves.
    const std::pair<StringRef, uint32_t> flagKeys[] = {
        {keys.automatic, kAutomatic}, {keys.autoactivate, kAutoactivate},
        {keys.cloakOk, kCloakOk},     {keys.heavyArmorOk, kHeavyArmorOk},
        {keys.weaponOk, kWeaponOk},   {keys.vehicleOk, kVehicleOk},
    };
    for (const auto& [flagKey, bit] : flagKeys) {
        if (key == flagKey) {
            bool on = false;
            if (!ParseBoolean(text, on)) {
                return false;
            }
            implantFlags.set(bit, on);
            return true;
        }
    }
    if (key == keys.activateSound) {
        return ParseSoundEntry(text, activateSound);
    }
    if (key == keys.deactivateSound) {
        return ParseSoundEntry(text, deactivateSound);
    }
    if (key == keys.loopingActiveSound) {
        return ParseSoundEntry(text, loopingActiveSound);
    }
    if (strcasecmp(key.c_str(), "interferes_with") == 0) {
        SetInterference(text);
        return true;
    }
    return Properties::SetProperty(key, text);
}

bool ImplantProperties::SetStaminaInterval(const char* afterPrefix, const char* text) {
    if (*afterPrefix == 0) {
        // The key without an index writes entry 0.
        if (staminaConsumptionIntervals.empty()) {
            staminaConsumptionIntervals.push_back(0);
        }
        return ParseUnsigned(text, staminaConsumptionIntervals[0]);
    }
    uint32_t index = 0;
    const char* rest = nullptr;
    if (NumberedKey::Read(afterPrefix, index, rest) != NumberedKey::Result::kIndex ||
        index >= kMaxStaminaIntervals) {
        return false;
    }
    if (staminaConsumptionIntervals.size() < index + 1u) {
        staminaConsumptionIntervals.resize(index + 1u, 0);
    }
    return ParseUnsigned(text, staminaConsumptionIntervals[index]);
}

bool ImplantProperties::SetEffectData(const char* afterPrefix, const char* text) {
    if (*afterPrefix == 0) {
        if (effectData.empty()) {
            effectData.push_back(0.0f);
        }
        return ParseFloat(text, effectData[0]);
    }
    uint32_t index = 0;
    const char* rest = nullptr;
    if (NumberedKey::Read(afterPrefix, index, rest) != NumberedKey::Result::kIndex) {
        return false;
    }
    if (effectData.size() < index + 1u) {
        effectData.resize(index + 1u, 0.0f);
    }
    return ParseFloat(text, effectData[index]);
}

void ImplantProperties::SetInterference(const char* text) {
    std::vector<std::string> words;
    ParseStringVector(text, words, "lib/knobjects/shared/ImplantProperties");
    for (const std::string& word : words) {
        const int type = ImplantTypeFromName(InternName(word.c_str()));
        if (type >= 0 && static_cast<uint32_t>(type) < kInterferenceTypeCount) {
            implantFlags.set(static_cast<size_t>(type));
        }
    }
}
