/*
 * Fills an implant's property record from key and text pairs. SetProperty tries the two numbered
 * key families first, then a table that ties fixed keys to members and flag bits, and finally the
 * base class. The numbered keys write into lists that grow on demand, and the getters return zero
 * past their end. One bitset holds both the general flags and the implants this one interferes
 * with.
 */
#include "knobjects/shared/avatar/ImplantProperties.h"

#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using IP = ImplantProperties;
using ImplantKey = PropertyFieldKey<IP>;
using Flag = ImplantKey::FlagBit;

// Marks a key that needs code of its own because its text is a list of words, not a value for one
// member.
enum SpecialKey { kInterferesWith };

// The two numbered families are absent from this table because their keys vary with the index;
// SetProperty recognises them by prefix.
const RecordKeyTable<IP>& Keys() {
    static const RecordKeyTable<IP> table = [] {
        RecordKeyTable<IP> t;
        t.Add("init_delay", &IP::initDelay);
        t.Add("activation_delay", &IP::activationDelay);
        t.Add("deactivation_delay", &IP::deactivationDelay);
        t.Add("stamina_consumption_activation_amount", &IP::staminaConsumptionActivationAmount);
        t.Add("stamina_consumption_amount", &IP::staminaConsumptionAmount);
        t.Add("effect", &IP::effect);
        t.Add("automatic", Flag{IP::kAutomatic});
        t.Add("autoactivate", Flag{IP::kAutoactivate});
        t.Add("cloak_OK", Flag{IP::kCloakOk});
        t.Add("heavy_armor_OK", Flag{IP::kHeavyArmorOk});
        t.Add("weapon_OK", Flag{IP::kWeaponOk});
        t.Add("vehicle_OK", Flag{IP::kVehicleOk});
        t.Add("activate_sound", &IP::activateSound);
        t.Add("deactivate_sound", &IP::deactivateSound);
        t.Add("looping_active_sound", &IP::loopingActiveSound);
        t.Add("interferes_with", ImplantKey::Special{kInterferesWith});
        return t;
    }();
    return table;
}

constexpr const char* kStaminaInterval = "stamina_consumption_interval";
constexpr const char* kEffectData = "effect_data";
}  // namespace FILE_LOCAL
}  // namespace

ImplantProperties::ImplantProperties() : effect(StringRef::EmptyName()) {
    // The four tolerances start on, while automatic, autoactivate and the interference bits start
    // off.
    for (uint32_t bit : {kHeavyArmorOk, kVehicleOk, kWeaponOk, kCloakOk}) {
        implantFlags.set(bit);
    }
    activateSound = {StringRef::EmptyName(), 0.6f, 20.0f};
    deactivateSound = {StringRef::EmptyName(), 0.6f, 20.0f};
    loopingActiveSound = {StringRef::EmptyName(), 0.6f, 15.0f};
    // Builds the key table with the first record instead of at the first SetProperty call.
    FILE_LOCAL::Keys();
}

ImplantProperties::~ImplantProperties() = default;

float ImplantProperties::GetEffectData(uint32_t n) const {
    return n < effectData.size() ? effectData[n] : 0.0f;
}

bool ImplantProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    // No key of the table begins with either numbered prefix, so the
    // prefixes may be tested first.
    if (NumberedKey::HasPrefix(key.c_str(), d::kStaminaInterval)) {
        // Passes on only what follows the prefix; for the key without an index that is an empty
        // string.
        return SetStaminaInterval(key.c_str() + std::strlen(d::kStaminaInterval), text);
    }
    if (NumberedKey::HasPrefix(key.c_str(), d::kEffectData)) {
        return SetEffectData(key.c_str() + std::strlen(d::kEffectData), text);
    }
    if (const auto* row = d::Keys().Find(key)) {
        // The callback ignores its arguments because "interferes_with" is the only special key. It
        // reports success even when some words name no implant.
        return row->Read(*this, text, implantFlags, [&](int, int32_t ImplantProperties::*) {
            SetInterference(text);
            return true;
        });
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
    // The limit is tested before the list grows, so a rejected index leaves the list as it was.
    if (NumberedKey::Read(afterPrefix, index, rest) != NumberedKey::Result::kIndex ||
        index >= kMaxStaminaIntervals) {
        return false;
    }
    // Only ever grows the list, filling gaps with 0: index 3 on an empty list makes four entries,
    // 0..2 being zero. The entry exists even if the parse then fails.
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
    // Keys may come in any order: index 2 followed by index 0 keeps three entries, with entry 1 at
    // 0.0 until it is set.
    if (effectData.size() < index + 1u) {
        effectData.resize(index + 1u, 0.0f);
    }
    return ParseFloat(text, effectData[index]);
}

// Bits are set and never cleared here, so a second "interferes_with" key adds to the first.
// "surge" has number 9 and sets bit 9.
void ImplantProperties::SetInterference(const char* text) {
    std::vector<std::string> words;
    ParseStringVector(text, words, "lib/knobjects/shared/ImplantProperties");
    for (const std::string& word : words) {
        const int type = ImplantTypeFromName(InternName(word.c_str()));
        // An unknown word gives -1 and is skipped. The upper bound keeps an implant number from
        // reaching bit 10, where the general flags begin.
        if (type >= 0 && static_cast<uint32_t>(type) < kInterferenceTypeCount) {
            implantFlags.set(static_cast<size_t>(type));
        }
    }
}
