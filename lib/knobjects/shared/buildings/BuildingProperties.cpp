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
struct BuildingKeys {
    StringRef baseType{"basetype"};
    StringRef childRemap{"child_remap"};
    RecordKeyTable<BuildingProperties> values;

    BuildingKeys() {
        using B = BuildingProperties;
        values.Add("forcedomename", &B::forceDomeName);
        values.Add("numpaths", &B::numPaths);
        values.Add("substringforpath", &B::pathSubstring);
        values.Add("soi_radius", &B::soiRadius);
        values.Add("soi_amp", &B::soiAmp);
        values.Add("shield_door_strength", &B::shieldDoorStrength);
        values.Add("shield_door_amp", &B::shieldDoorAmp);
        values.Add("respawn_time", &B::respawnTime);
        values.Add("respawn_amp", &B::respawnAmp);
        values.Add("respawn_time_hack_penalty", &B::respawnTimeHackPenalty);
        values.Add("num_respawn_points", &B::numRespawnPoints);
        values.Add("respawn_point_amp", &B::respawnPointAmp);
        values.Add("turret_accuracy", &B::turretAccuracy);
        values.Add("turret_amp", &B::turretAmp);
        values.Add("turret_firing_rate", &B::turretFiringRate);
        values.Add("turret_firing_rate_amp", &B::turretFiringRateAmp);
        values.Add("hasdetachedmountzones", &B::hasDetachedMountZones);
        values.Add("base_capture_experience", &B::baseCaptureExperience);
        values.Add("nominal_resource_consumption_rate", &B::nominalResourceConsumptionRate);
        values.Add("reduced_resource_consumption_multiplier",
                   &B::reducedResourceConsumptionMultiplier);
        values.Add("resource_warning_state_threshold", &B::resourceWarningStateThreshold);
        values.Add("resource_respawn_penalty", &B::resourceRespawnPenalty);
        values.Add("cryofacilityrespawndelaybenefitmodifier",
                   &B::cryoFacilityRespawnDelayBenefitModifier);
        values.Add("bind_module_respawn_delay_benefit_modifier",
                   &B::bindModuleRespawnDelayBenefitModifier);
        values.Add("zure_module_bind_running_multiplier", &B::zureModuleBindRunningMultiplier);
    }
};

const BuildingKeys& Keys() {
    static const BuildingKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

BuildingProperties::BuildingProperties()
    : pathSubstring(StringRef::EmptyName()), forceDomeName(StringRef::NullName()) {
    FILE_LOCAL::Keys();
}

BuildingProperties::~BuildingProperties() = default;

int32_t BuildingProperties::BaseTypeFromWord(const char* word) {
    return BuildingTypeFromBaseTypeWord(word);
}

bool BuildingProperties::SetProperty(StringRef key, const char* text) {
    const FILE_LOCAL::BuildingKeys& keys = FILE_LOCAL::Keys();
    static constexpr char kMountZonePrefix[] = "mountzone";
    if (key.c_str() != nullptr &&
        strncasecmp(key.c_str(), kMountZonePrefix, sizeof(kMountZonePrefix) - 1) == 0) {
        SetMountZoneProperty(key.c_str() + sizeof(kMountZonePrefix) - 1, text);
        return true;
    }
    if (key == keys.baseType) {
        const int32_t type = BaseTypeFromWord(text);
        if (type != 0) {
            baseType = type;
        }
        return true;
    }
    if (key == keys.childRemap) {
        SetChildRemap(text);
        return true;
    }
    if (keys.values.Apply(*this, key, text)) {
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
        if (number < kMaxIndexedEntries) {
            number = number * 10 + (*p - '0');
        }
        ++p;
    }
    // A separator character and a sub-key must follow the number.
    if (p[0] == '\0' || p[1] == '\0') {
        return;
    }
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
    zone->number = number;
    if (mountZones.size() <= position) {
        mountZones.resize(position + 1);
    }
    mountZones[position] = std::move(zone);
    return mountZones[position].get();
}

StringRef BuildingProperties::GetChildRemap(StringRef name) const {
    auto it = childRemaps.find(name);
    return it != childRemaps.end() ? it->second : name;
}

void BuildingProperties::SetChildRemap(const char* text) {
    std::vector<std::string> words;
    ParseStringVector(text, words);
    if (words.size() < 2 || words[0].empty() || words[1].empty()) {
        return;
    }
    childRemaps[InternName(words[0].c_str())] = InternName(words[1].c_str());
}
