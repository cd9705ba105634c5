#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/buildings/BuildingAvatarMountZoneProperties.h"
#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of buildings: the base type, the strengths and rates that the
// facility benefits scale, resource consumption, child remaps, the avatar
// mount zones (records of their own, made through the owning manager), the
// force dome's name and the path settings.
class BuildingProperties : public virtual GameObjectProperties {
public:
    // Base types that the "basetype" words give (0: none).
    enum BaseType : int32_t {
        kNoBaseType = 0,
        kAmpStation = 1,
        kCommStation = 2,
        kCryoFacility = 3,
        kTechPlant = 4,
        kCommStationDsp = 5,
        kLastFacilityType = 5,
        kLastBaseType = 54,
    };

    BuildingProperties();
    ~BuildingProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    // The mount zone record of number (1 and up), made through the owning
    // manager on first use; null for a number out of range or when no zone
    // can be made.
    BuildingAvatarMountZoneProperties* GetMountZone(int32_t number);
    // What the child remaps give for name, or name itself.
    StringRef GetChildRemap(StringRef name) const;

    // The base type of a "basetype" word (ignoring case); 0 for other words.
    static int32_t BaseTypeFromWord(const char* word);

    int32_t baseType = kNoBaseType;
    float soiRadius = 10.0f;
    float soiAmp = 1.0f;
    float shieldDoorStrength = 10.0f;
    float shieldDoorAmp = 1.0f;
    float respawnTime = 20.0f;
    float respawnAmp = 1.0f;
    float respawnTimeHackPenalty = 5.0f;
    int32_t numRespawnPoints = 4;
    float respawnPointAmp = 1.0f;
    float turretAccuracy = 50.0f;
    float turretAmp = 1.0f;
    float turretFiringRate = 3.0f;
    float turretFiringRateAmp = 1.0f;
    int32_t baseCaptureExperience = 0;
    int32_t numPaths = 0;
    StringRef pathSubstring;
    float nominalResourceConsumptionRate = 0.0f;
    float reducedResourceConsumptionMultiplier = 0.666f;
    int32_t resourceWarningStateThreshold = 2;
    float resourceRespawnPenalty = 5.0f;
    float cryoFacilityRespawnDelayBenefitModifier = 1.0f;
    float bindModuleRespawnDelayBenefitModifier = 0.5f;
    float zureModuleBindRunningMultiplier = 0.1f;
    // Zone N at position N-1; unused positions are empty.
    std::vector<std::unique_ptr<BuildingAvatarMountZoneProperties>> mountZones;
    bool hasDetachedMountZones = false;
    std::map<StringRef, StringRef> childRemaps;
    StringRef forceDomeName;

private:
    // A "mountzone<N><separator><sub-key>" key: the sub-key goes to zone N.
    void SetMountZoneProperty(const char* keyText, const char* text);
    void SetChildRemap(const char* text);
};
