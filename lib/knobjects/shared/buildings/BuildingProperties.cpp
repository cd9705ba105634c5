/*
 * Turns the key and text pairs of a building record into typed fields. SetProperty tries three
 * routes in order: keys that begin with the mount zone prefix go to the record of that zone, keys
 * of the static table go to a member or to a special handler, and the rest goes to
 * GameObjectProperties. Mount zones are created on demand through the owner, so the owner must be
 * set before zone keys arrive or they are dropped. Malformed zone keys, unknown base type words
 * and incomplete remaps are ignored without an error.
 */
#include "knobjects/shared/buildings/BuildingProperties.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "core/FileLocal.h"
#include "knobjects/shared/buildings/BuildingTypeTable.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using B = BuildingProperties;
using BuildingKey = PropertyFieldKey<B>;

// Tags of the table entries that need more than a plain conversion; the callback in SetProperty
// tells them apart.
enum SpecialKey { kBaseType, kChildRemap };

// Built once, on the first call, and shared by every record; the entries are member pointers, so
// the table holds no state of a single building.
const RecordKeyTable<B>& Keys() {
    static const RecordKeyTable<B> table = [] {
        RecordKeyTable<B> t;
        t.Add("basetype", BuildingKey::Special{kBaseType, &B::baseType});
        // No member is named here, since the text goes into a map; the callback must therefore
        // handle this tag before it uses its member pointer.
        t.Add("child_remap", BuildingKey::Special{kChildRemap});
        t.Add("forcedomename", &B::forceDomeName);
        t.Add("numpaths", &B::numPaths);
        t.Add("substringforpath", &B::pathSubstring);
        t.Add("soi_radius", &B::soiRadius);
        t.Add("soi_amp", &B::soiAmp);
        t.Add("shield_door_strength", &B::shieldDoorStrength);
        t.Add("shield_door_amp", &B::shieldDoorAmp);
        t.Add("respawn_time", &B::respawnTime);
        t.Add("respawn_amp", &B::respawnAmp);
        t.Add("respawn_time_hack_penalty", &B::respawnTimeHackPenalty);
        t.Add("num_respawn_points", &B::numRespawnPoints);
        t.Add("respawn_point_amp", &B::respawnPointAmp);
        t.Add("turret_accuracy", &B::turretAccuracy);
        t.Add("turret_amp", &B::turretAmp);
        t.Add("turret_firing_rate", &B::turretFiringRate);
        t.Add("turret_firing_rate_amp", &B::turretFiringRateAmp);
        t.Add("hasdetachedmountzones", &B::hasDetachedMountZones);
        t.Add("base_capture_experience", &B::baseCaptureExperience);
        t.Add("nominal_resource_consumption_rate", &B::nominalResourceConsumptionRate);
        t.Add("reduced_resource_consumption_multiplier", &B::reducedResourceConsumptionMultiplier);
        t.Add("resource_warning_state_threshold", &B::resourceWarningStateThreshold);
        t.Add("resource_respawn_penalty", &B::resourceRespawnPenalty);
        t.Add("cryofacilityrespawndelaybenefitmodifier",
              &B::cryoFacilityRespawnDelayBenefitModifier);
        t.Add("bind_module_respawn_delay_benefit_modifier",
              &B::bindModuleRespawnDelayBenefitModifier);
        t.Add("zure_module_bind_running_multiplier", &B::zureModuleBindRunningMultiplier);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

BuildingProperties::BuildingProperties()
    : pathSubstring(StringRef::EmptyName()), forceDomeName(StringRef::NullName()) {
    // Builds the shared table with the first record, ahead of the first SetProperty call.
    FILE_LOCAL::Keys();
}

BuildingProperties::~BuildingProperties() = default;

int32_t BuildingProperties::BaseTypeFromWord(const char* word) {
    return BuildingTypeFromBaseTypeWord(word);
}

bool BuildingProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    static constexpr char kMountZonePrefix[] = "mountzone";
    // The null test must come first, because strncasecmp needs a valid string. Only the prefix is
    // compared, ignoring case.
    if (key.c_str() != nullptr &&
        strncasecmp(key.c_str(), kMountZonePrefix, sizeof(kMountZonePrefix) - 1) == 0) {
        SetMountZoneProperty(key.c_str() + sizeof(kMountZonePrefix) - 1, text);
        // Counts as handled even when the zone key was malformed or its zone could not be made, so
        // such a key never reaches the base class.
        return true;
    }
    const bool known = d::Keys().Apply(*this, key, text, [&](int tag, int32_t d::B::*member) {
        if (tag == d::kChildRemap) {
            SetChildRemap(text);
            return true;
        }
        // A word of no base type keeps the type.
        if (const int32_t type = BaseTypeFromWord(text); type != 0) {
            this->*member = type;
        }
        return true;
    });
    if (known) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}

void BuildingProperties::SetMountZoneProperty(const char* afterPrefix, const char* text) {
    // The zone number: decimal digits, bounded so that a long number can
    // neither overflow nor grow the zone list without limit.
    int64_t number = 0;
    const char* p = afterPrefix;
    while (std::isdigit(static_cast<unsigned char>(*p)) != 0) {
        // Once the number has reached the limit it stops growing, but the remaining digits are
        // still skipped so that p ends on the separator. The oversized number is then turned down
        // by the range test below.
        if (number < kMaxIndexedEntries) {
            number = number * 10 + (*p - '0');
        }
        ++p;
    }
    // A separator character and a sub-key must follow the number.
    if (p[0] == '\0' || p[1] == '\0') {
        return;
    }
    // A key without digits leaves the number at 0 and is dropped here.
    if (number < 1 || number >= kMaxIndexedEntries) {
        return;
    }
    BuildingAvatarMountZoneProperties* zone = GetMountZone(static_cast<int32_t>(number));
    if (zone == nullptr) {
        return;
    }
    zone->SetProperty(InternName(p + 1), text);
}

BuildingAvatarMountZoneProperties* BuildingProperties::GetMountZone(int32_t number) {
    if (number < 1 || number >= kMaxIndexedEntries) {
        return nullptr;
    }
    // Numbers start at 1 and positions at 0, so zone 3 lives at position 2.
    const size_t position = static_cast<size_t>(number - 1);
    if (position < mountZones.size() && mountZones[position] != nullptr) {
        return mountZones[position].get();
    }
    if (owner == nullptr) {
        return nullptr;
    }
    std::unique_ptr<BuildingAvatarMountZoneProperties> zone(
        owner->CreateBuildingAvatarMountZoneProperties());
    if (zone == nullptr) {
        return nullptr;
    }
    // The zone gets its number before it is stored, so a record found in the list already has one.
    zone->number = number;
    if (mountZones.size() <= position) {
        // Creating zone 3 first makes the list three long with positions 0 and 1 null, so code
        // that walks the list must test each entry. Growing moves only the owning pointers, and
        // records handed out earlier stay where they are.
        mountZones.resize(position + 1);
    }
    mountZones[position] = std::move(zone);
    return mountZones[position].get();
}

// Looks up one step only: with a to b and b to c stored, a gives b and not c.
StringRef BuildingProperties::GetChildRemap(StringRef name) const {
    auto it = childRemaps.find(name);
    return it != childRemaps.end() ? it->second : name;
}

void BuildingProperties::SetChildRemap(const char* text) {
    std::vector<std::string> words;
    ParseStringVector(text, words);
    // Needs a source and a target word; further words are ignored.
    if (words.size() < 2 || words[0].empty() || words[1].empty()) {
        return;
    }
    // A later remap of the same source name replaces the earlier one.
    childRemaps[InternName(words[0].c_str())] = InternName(words[1].c_str());
}
