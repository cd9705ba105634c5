#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "knclient/properties/ClientDeployProperties.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/properties/ClientWheelProperties.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

// The client record of the vehicle types (ground, hover, flight and battle
// frame): steering, throttle and torque tuning, cameras, engine, strafe and
// collision sounds, hover motion, force-field and mowing values, the flag
// word, attach sequences, the throttle and critical-health lists, the
// numbered wheel and deployment sub-records it owns, and the per-empire
// cloak lists.  The flight and frame records derive from it and hand it the
// keys they do not know.
class ClientVehicleProperties : public ClientGameObjectProperties,
                                public virtual VehicleProperties {
public:
    enum VehicleFlag : uint32_t {
        kIsHoverVehicle = 0,
        kCockpitView = 1,
        kIsTreaded = 2,
        kCanFly = 3,
        kNoAnims = 4,
        kRadarIndicatesLocationForDriver = 5,
        kWantsWater = 6,
        kWaterFloatsAtMaxDragDepth = 7,
        kAllowsTogglingOfThirdPerson = 8,
        kHoverRequiresMultMeshSeq = 9,
        kExpansionHasRotatingDoohickey = 10,
        kCheckInvalidTerrain = 11,
        kUseLowResSwapPackage = 12,
        kCanUseWeaponsWhenUndeployed = 13,
        kSupportsSteerWithMouse = 14,
        kCheckWeaponsUnderWater = 15,
        kUnisexAnims = 16,
        kUseRaytraceForHacking = 17,
    };
    static constexpr uint32_t kDefaultVehicleFlags =
        (1u << kRadarIndicatesLocationForDriver) | (1u << kAllowsTogglingOfThirdPerson) |
        (1u << kHoverRequiresMultMeshSeq) | (1u << kCheckInvalidTerrain) |
        (1u << kUseLowResSwapPackage) | (1u << kCanUseWeaponsWhenUndeployed) |
        (1u << kSupportsSteerWithMouse) | (1u << kCheckWeaponsUnderWater) |
        (1u << kUseRaytraceForHacking);
    // Each cloak list holds one entry per empire slot.
    static constexpr size_t kCloakEntries = 3;

    ClientVehicleProperties();
    ~ClientVehicleProperties() override;

    // Sub-record keys (wheel, deploy, physicsdeploy), the numbered lists, the
    // record's own keys and the cloak lists; any other key goes to the client
    // base, then to the shared vehicle record.  A throttle or critical-health
    // number of 0, missing or of 4,096 and up is logged and ignored.
    bool SetProperty(StringRef key, const char* text) override;

    bool TestVehicleFlag(uint32_t bit) const { return ((vehicleFlags >> bit) & 1u) != 0; }

    // Attach sequences by index: whether the mesh list has the entry, and the
    // entries (the empty name for a negative index or one past the list).
    bool HasAttachSequence(int32_t index) const;
    bool HasChildAttachSequence(int32_t index) const;
    StringRef GetAttachSequenceMeshName(int32_t index) const;
    StringRef GetAttachSequenceMyBoneName(int32_t index) const;
    StringRef GetAttachSequenceChildBoneName(int32_t index) const;
    StringRef GetChildAttachSequenceMeshName(int32_t index) const;
    StringRef GetChildAttachSequenceParentMeshName(int32_t index) const;
    StringRef GetChildAttachSequenceParentBoneName(int32_t index) const;
    StringRef GetChildAttachSequenceChildBoneName(int32_t index) const;

    // Named sounds of the type's sound table.
    const SoundEntry& GetDeploySound() const;
    const SoundEntry& GetUndeploySound() const;
    const SoundEntry& GetSpecialModeSound() const;
    const SoundEntry& GetHarvestBeginSound() const;
    const SoundEntry& GetHarvestEndSound() const;
    const SoundEntry& GetUnloadBeginSound() const;
    const SoundEntry& GetUnloadSound() const;
    const SoundEntry& GetUnloadEndSound() const;
    const SoundEntry& GetCargoEjectSound() const;

    // Cloak values by empire slot; 0 for a negative index or one past the list.
    float GetCloakAlphaFadeMinRange(int32_t index) const;
    float GetCloakAlphaFadeMaxRange(int32_t index) const;
    float GetCloakAlphaFadeZoom(int32_t index) const;

    // The sub-record numbered n; null when there is none.
    ClientWheelProperties* FindWheel(int32_t number) const;
    ClientDeployProperties* FindDeploy(int32_t number) const;
    ClientPhysicsDeployProperties* FindPhysicsDeploy(int32_t number) const;

    uint32_t vehicleFlags = kDefaultVehicleFlags;
    StringRef steeringWheelBone = StringRef::NullName();
    bool steeringWheelUsesPreMult = false;
    float secondsToFullThrottle = 1.0f;
    float secondsToFullReverseThrottle = 4.0f;
    int32_t maxSteeringWheelLeft[3] = {0, 0, 1365};
    int32_t maxSteeringWheelRight[3] = {0, 0, -1365};
    float secondsToMaxWheel = 0.5f;
    float throttleTorque = 600.0f;
    float idleTorque = 100.0f;
    float brakeTorque = 1000.0f;
    float treadTurnTorque = 150.0f;
    float secondsTilInclinePenaltyKicksIn = 0.0f;
    float firingForce = 10.0f;
    float strafeSpeed = 10.0f;  // km/h as given; users convert with 0.27778
    float strafeFractionAtMaxSpeed = 0.0f;
    float secondsToMaxStrafe = 1.0f;
    float secondsToZeroStrafe = 1.0f;
    float maxYawSpeed = 5.0f;
    float minYawSpeed = 1.0f;
    float flightMaxSpeed = 50.0f;
    float flightMinSpeed = 5.0f;
    float aggregateInertiaFactors[3] = {0.083333336f, 0.083333336f, 0.083333336f};
    StringRef chaseCameraBoneName = StringRef::NullName();
    float chaseCameraViewpoint[3] = {0.0f, 0.0f, 0.0f};
    StringRef freeCameraBoneName = StringRef::NullName();
    float freeCameraViewpoint[3] = {0.0f, 0.0f, 0.0f};
    int32_t freeCameraInitialRotation[3] = {0, 0, 0};
    StringRef engineIdleName = StringRef::EmptyName();
    StringRef engineLoRpmName = StringRef::EmptyName();
    StringRef engineHiRpmName = StringRef::EmptyName();
    float engineMinDistance = 10.0f;
    float engineMaxDistance = 100.0f;
    float engineIdleVolumeCrossover = 0.25f;
    float engineIdleVolumeAtMin = 1.0f;
    float engineIdleVolumeAtCross = 0.0f;
    float engineIdleVolumeAtMax = 0.0f;
    float engineIdlePitchCrossover = 0.25f;
    float engineIdlePitchAtMin = 0.75f;
    float engineIdlePitchAtCross = 1.25f;
    float engineIdlePitchAtMax = 1.25f;
    float engineLoRpmVolumeCrossover = 0.25f;
    float engineLoRpmVolumeAtMin = 0.0f;
    float engineLoRpmVolumeAtCross = 1.0f;
    float engineLoRpmVolumeAtMax = 0.0f;
    float engineLoRpmPitchCrossover = 0.25f;
    float engineLoRpmPitchAtMin = 0.75f;
    float engineLoRpmPitchAtCross = 1.0f;
    float engineLoRpmPitchAtMax = 1.5f;
    float engineHiRpmVolumeCrossover = 0.25f;
    float engineHiRpmVolumeAtMin = 0.0f;
    float engineHiRpmVolumeAtCross = 0.0f;
    float engineHiRpmVolumeAtMax = 1.0f;
    float engineHiRpmPitchCrossover = 0.25f;
    float engineHiRpmPitchAtMin = 0.5f;
    float engineHiRpmPitchAtCross = 0.5f;
    float engineHiRpmPitchAtMax = 1.0f;
    uint32_t engineFadeInTime = 1500;
    uint32_t engineFadeOutTime = 2000;
    StringRef physicsDeployed = StringRef::EmptyName();
    int32_t trunkZOrientation = 0;
    float nameFloatPosition[3] = {0.0f, 0.0f, 3.0f};
    float passengerFloatYOffset = -0.5f;
    StringRef strafeSoundFile = StringRef::EmptyName();
    float strafeSoundMinVolume = 1.0f;
    float strafeSoundMaxVolume = 1.0f;
    float strafeSoundMinDistance = 1.0f;
    float strafeSoundMaxDistance = 1.0f;
    StringRef bounceSoundName = StringRef::EmptyName();
    StringRef headOnSoundName = StringRef::EmptyName();
    int32_t numBounceSounds = 0;
    int32_t numHeadOnSounds = 0;
    float bounceSoundMinVolume = 0.5f;
    float bounceSoundMaxVolume = 0.8f;
    float headOnSoundMinVolume = 0.5f;
    float headOnSoundMaxVolume = 0.8f;
    float waterMaxSpeedPercentageHoverSecondsTil = 1.0f;
    float hoverAnimZOffset = 0.0f;
    float hoverAnimZOffsetTime = 0.5f;
    float hoverOscillationHeight = 0.05f;
    int32_t hoverOscillationFrequency = 8192;
    float heightForCollisionZone = 3.0f;
    StringRef deployEffectName = StringRef::NullName();
    StringRef deployReferenceBoneName = StringRef::EmptyName();
    StringRef ballCarrierEffectBone = StringRef::EmptyName();
    StringRef heavyMountString;  // "hev"
    StringRef triggerAnimationOnCreation = StringRef::NullName();
    int32_t numDeathAnims = -1;
    float minCamDist = 6.0f;
    float maxCamDist = 20.0f;
    StringRef forceFieldEffect = StringRef::EmptyName();
    StringRef forceFieldDamageEffect = StringRef::EmptyName();
    // The material a hit flashes on the vehicle's meshes (none when empty).
    StringRef hitHighlightMaterial = StringRef::EmptyName();
    float forceFieldDamageMinTime = 0.5f;
    float forceFieldDamageMaxTime = 5.0f;
    float forceFieldDamageMinHitPoints = 10.0f;
    float forceFieldDamageMaxHitPoints = 100.0f;
    int32_t avatarMowingHeadOnAngle = 227;
    float avatarMowingSpeedReductionPct = 0.6f;
    float avatarMowingAvatarWeight = 35.0f;
    float avatarMowingHeavyWeight = 75.0f;
    float avatarMountZoneHighlightDistance = 10.0f;
    float cargoMountZoneHighlightDistance = 30.0f;
    float hoverBrakingFactor = 2.0f;
    float hoverCoastingFactor = 0.5f;
    int32_t doohickeyDefaultOrient[3] = {0, 0, 0};
    int32_t doohickeyRotationSpeed[3] = {0, 0, 682};
    std::vector<StringRef> attachSequenceMeshNames;
    std::vector<StringRef> attachSequenceMyBoneNames;
    std::vector<StringRef> attachSequenceChildBoneNames;
    std::vector<StringRef> childAttachSequenceMeshNames;
    std::vector<StringRef> childAttachSequenceParentMeshNames;
    std::vector<StringRef> childAttachSequenceParentBoneNames;
    std::vector<StringRef> childAttachSequenceChildBoneNames;
    std::vector<StringRef> raytraceSubstrings;
    std::vector<StringRef> doohickeyBoneNames;
    // 1 / secondsToMaxWheel, or 10000 below 0.001.
    float inverseSecondsToMaxWheel = 2.0f;
    float avatarMountZoneHighlightDistanceSquared = 100.0f;
    float cargoMountZoneHighlightDistanceSquared = 900.0f;
    // The throttle curve and the damage effects' flicker timing, entry N - 1
    // for key number N.
    std::vector<float> throttleTimes;
    std::vector<float> throttleValues;
    std::vector<float> criticalHealthRandomPeriods;
    std::vector<float> criticalHealthRandomVariances;
    // Sub-records in the order their first keys came.
    std::vector<std::unique_ptr<ClientWheelProperties>> wheels;
    std::vector<std::unique_ptr<ClientDeployProperties>> deploys;
    std::vector<std::unique_ptr<ClientPhysicsDeployProperties>> physicsDeploys;
    // Per-empire cloak lists (entry 0 for empire 1, 1 for empire 0, 2 for others).
    std::vector<bool> cloakPenaltiesAreAdditive = {true, true, true};
    std::vector<float> cloakTransitionFadeInRate = {1.0f, 1.0f, 1.0f};
    std::vector<float> cloakTransitionFadeOutRate = {1.0f, 1.0f, 1.0f};
    std::vector<float> cloakMovementPenaltyPct = {0.2f, 0.2f, 0.2f};
    std::vector<float> cloakMovementSpeedForMaxPenalty = {20.0f, 20.0f, 20.0f};
    std::vector<float> cloakMovementRecoveryTime = {1.0f, 1.0f, 1.0f};
    std::vector<float> cloakMovementPostPenaltyDuration = {0.25f, 0.25f, 0.25f};
    std::vector<float> cloakDamagePenaltyPct = {0.175f, 0.175f, 0.175f};
    std::vector<float> cloakDamageRecoveryTime = {1.0f, 1.0f, 1.0f};
    std::vector<float> cloakDamagePostPenaltyDuration = {0.25f, 0.25f, 0.25f};
    std::vector<float> cloakUseObjectPenaltyPct = {0.175f, 0.175f, 0.175f};
    std::vector<float> cloakUseObjectRecoveryTime = {1.0f, 1.0f, 1.0f};
    std::vector<float> cloakUseObjectPostPenaltyDuration = {0.25f, 0.25f, 0.25f};
    std::vector<float> cloakAlphaFadeMinRange = {900.0f, 900.0f, 900.0f};
    std::vector<float> cloakAlphaFadeMaxRange = {1000.0f, 1000.0f, 1000.0f};
    std::vector<float> cloakAlphaFadeZoom = {1.0f, 1.0f, 1.0f};

protected:
    // The numbered and sub-record keys; false when the key is none of them.
    bool SetNumberedKey(StringRef key, const char* text);
    // The cloak keys; false when the key is none of them.
    bool SetCloakKey(StringRef key, const char* text);

private:
    // Logs the first bad list number of the record.
    void RejectNumber(const char* key);

    bool mRejectedNumberLogged = false;
};
