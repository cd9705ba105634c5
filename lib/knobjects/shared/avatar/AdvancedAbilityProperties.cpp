/*
 * Fills an ability record from key and text pairs. SetProperty tries the numbered effect_data keys
 * first, then a key table shared by all records, then the base class. Members that no key sets
 * keep the defaults given at construction.
 */
#include "knobjects/shared/avatar/AdvancedAbilityProperties.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using AA = AdvancedAbilityProperties;

constexpr const char* kEffectDataPrefix = "effect_data";

// The table is built on the first call and shared from then on.
const RecordKeyTable<AA>& AbilityKeys() {
    static const RecordKeyTable<AA> table = [] {
        RecordKeyTable<AA> t;
        t.Add("lifespan", &AA::lifespan);
        t.AddFlag("is_passive", &AA::abilityFlags, AA::kIsPassive);
        t.Add("time_between_uses", &AA::timeBetweenUses);
        t.Add("effect", &AA::effect);
        t.Add("activate_sound", &AA::activateSound);
        t.Add("deactivate_sound", &AA::deactivateSound);
        t.Add("looping_active_sound", &AA::loopingActiveSound);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

// kIsPassive is bit 0, so the flags start as 1 and an ability is passive unless its entry says
// otherwise.
AdvancedAbilityProperties::AdvancedAbilityProperties()
    : abilityFlags(1u << kIsPassive),
      effect(StringRef::EmptyName()),
      activateSound{StringRef::EmptyName(), 0.6f, 20.0f},
      deactivateSound{StringRef::EmptyName(), 0.6f, 20.0f},
      loopingActiveSound{StringRef::EmptyName(), 0.6f, 15.0f} {
    FILE_LOCAL::AbilityKeys();
}

AdvancedAbilityProperties::~AdvancedAbilityProperties() = default;

void AdvancedAbilityProperties::SetEffectData(const char* rest, const char* text) {
    // A value that is no number stores 0.
    const float value = static_cast<float>(std::strtod(text, nullptr));
    // The bare key "effect_data" writes element 0, just as "effect_data0" does.
    if (*rest == '\0') {
        if (effectData.empty()) {
            effectData.push_back(0.0f);
        }
        effectData[0] = value;
        return;
    }
    // Negative indices are ignored, and so are indices at or beyond the bound
    // of numbered keys, which would grow the list without limit.
    const long long index = std::strtoll(rest, nullptr, 10);
    if (index < 0 || index >= kMaxIndexedEntries) {
        return;
    }
    const size_t slot = static_cast<size_t>(index);
    // Gaps are filled with 0: "effect_data3" on an empty list gives four elements, of which the
    // last takes the value.
    if (effectData.size() <= slot) {
        effectData.resize(slot + 1, 0.0f);
    }
    effectData[slot] = value;
}

bool AdvancedAbilityProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const char* value = text != nullptr ? text : "";
    const char* name = key.c_str();
    const size_t prefixLength = std::strlen(d::kEffectDataPrefix);
    // The whole prefix must match, in either letter case, so the plain key "effect" goes on to the
    // table.
    if (strncasecmp(name, d::kEffectDataPrefix, prefixLength) == 0) {
        SetEffectData(name + prefixLength, value);
        return true;
    }
    if (d::AbilityKeys().Apply(*this, key, value)) {
        return true;
    }
    // The base gets the caller's text, which may be null, not the empty string put in its place
    // above.
    return Properties::SetProperty(key, text);
}
