#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "knclient/properties/ClientSoundEntry.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"

// The client record of the battle frame types, over the vehicle record: the
// physics constraints that join the frame's parts (one set of values per
// constraint number), walking, running and flight-pack tuning, foot and
// water effects, the frame's sounds, the shield level effects, camera
// shake, death explosions and ramming damage.
class ClientFrameVehicleProperties : public ClientVehicleProperties,
                                     public virtual FrameVehicleProperties {
public:
    enum FrameFlag : uint32_t {
        kPhysicsUseQuatDiffs = 0,
        kUseBipedalWhenWalking = 1,
        kUseBipedalWhenRunning = 2,
    };
    enum ConstraintType : int32_t { kHinge = 0, kRpro = 1 };
    static constexpr const char* kSourceName = "lib/knclient/ClientFrameVehicleProperties";
    // 1 / 0.27778 as a float: run speeds are handed on in the vehicle's units.
    static constexpr float kRunSpeedFactor = 3.5999713f;
    static constexpr int32_t kMaxSmallExplosions = 15;

    ClientFrameVehicleProperties();
    ~ClientFrameVehicleProperties() override;

    // The constraint keys, the converted and clamped keys, the frame's own
    // keys; any other key goes to the vehicle record, then to the shared
    // frame record.  A constraint number below 0 or of 4,096 and up is logged
    // and ignored.
    bool SetProperty(StringRef key, const char* text) override;

    // Constraint queries by number.
    bool GetConstraintName(uint32_t index, StringRef& name) const;
    // The names copied into out (emptied first); 0 and out untouched past the list.
    size_t GetConstraintParentBoneNames(uint32_t index, std::vector<StringRef>& out) const;
    size_t GetConstraintBoneNames(uint32_t index, std::vector<StringRef>& out) const;
    int32_t GetConstraintType(uint32_t index) const;        // -1 past the list
    bool IsConstraintPositionSet(uint32_t index) const;     // true past the list
    bool IsConstraintOrientationSet(uint32_t index) const;  // true past the list

    StringRef GetRandomStrideSound() const;
    const SoundEntry& GetExtendWingsSound() const;
    const SoundEntry& GetRetractWingsSound() const;
    // The effect of the first level above the amount.
    StringRef GetShieldActiveEffect(uint32_t shield) const;
    // Levels 1-3 minor, 4 damage, 5-6 major, 7 destroyed, else the empty name.
    StringRef GetComponentDamageSound(int32_t level) const;
    bool IsIgnoredPhysicsCookie(StringRef name) const;

    bool TestFrameFlag(uint32_t bit) const { return ((frameFlags >> bit) & 1u) != 0; }

    uint32_t frameFlags = 1u << kPhysicsUseQuatDiffs;
    // The constraint table, entry n for key number n.
    std::vector<int32_t> constraintTypes;
    std::vector<bool> constraintOrientationSet;
    std::vector<bool> constraintPositionSet;
    std::vector<StringRef> constraintNames;
    std::vector<std::vector<StringRef>> constraintParentBoneNames;
    std::vector<std::vector<StringRef>> constraintBoneNames;
    std::vector<int32_t> constraintAxisTypes;
    std::vector<int32_t> constraintDefaultAngles;
    std::vector<float> constraintMotorPowers;
    StringRef cameraShakeEffect;  // the atom of "camera_shake_colossus"
    int32_t cameraShakeLegAngle = 1592;
    float cameraShakeDist = 2500.0f;
    StringRef leftFootBoneName = StringRef::NullName();
    StringRef rightFootBoneName = StringRef::NullName();
    StringRef leftFootPhysicsModelName = StringRef::NullName();
    StringRef rightFootPhysicsModelName = StringRef::NullName();
    float movementWalkForwardsSpeed = 18.0f;
    float movementWalkBackwardsSpeed = 18.0f;
    float movementTurnSpeed = 30.0f;
    float movementBaseWalkForwardsSpeed = 18.0f;
    float movementBaseWalkBackwardsSpeed = 18.0f;
    float movementBaseRunForwardsSpeed = 18.0f;
    float movementBaseRunBackwardsSpeed = 18.0f;
    float movementBaseTurnSpeed = 18.0f;
    // The inverses of the five base speeds, in the same order.
    float inverseBaseSpeeds[5] = {1.0f / 18.0f, 1.0f / 18.0f, 1.0f / 18.0f, 1.0f / 18.0f,
                                  1.0f / 18.0f};
    float movementFlightTakeoffElevationIncrement = 100.0f;
    float movementFlightElevationIncrement = 36.0f;
    int32_t movementFlightTurnSpeed = 1365;
    float movementFlightMaxSpeed = 72.0f;
    float movementFlightSpeedIncrement = 18.0f;
    float movementFlightStrafeIncrement = 18.0f;
    float movementFlightCapacitorCapacity = 1.0f;
    float movementFlightCapacitorUseRate = 0.2f;
    float movementFlightCapacitorXymovementUseRate = 0.1f;
    float movementFlightCapacitorRechargeRate = 0.25f;
    float movementFlightMaxDownwardVelocity = 135.0f;
    float animSlowDownFactor = 0.5f;
    float frameTurnPenaltyWhenWalking = 0.5f;
    float frameTurnPenaltyWhenRunning = 0.25f;
    std::set<StringRef> childEffectMeshSeqNames;
    StringRef flightPackOpenAnimName = StringRef::NullName();
    StringRef flightPackCloseAnimName = StringRef::NullName();
    StringRef remotePhysicsName = StringRef::NullName();
    int32_t deathNumSmallExplosions = 15;
    float deathSmallExplosionInterval = 0.5f;
    float dfaInfantryRammingMultiplier = 2.0f;
    float dfaAdditionalDamagePerInterval = 0.1f;
    float dfaInterval = 2.0f;
    StringRef shieldgenMesh = StringRef::EmptyName();
    StringRef shieldgenDestroyedMesh = StringRef::EmptyName();
    StringRef shieldgenParentBone = StringRef::EmptyName();
    StringRef shieldgenChildBone = StringRef::EmptyName();
    StringRef flightPackMeshName = StringRef::EmptyName();
    StringRef flightPackMeshDestroyedName = StringRef::EmptyName();
    StringRef flightPackMeshParentBone = StringRef::EmptyName();
    StringRef flightPackMeshChildBone = StringRef::EmptyName();
    uint32_t movementCameraSmoothingSize = 100;
    float bipedalMaxVelocityMultiplier = 1.5f;
    float waterMidsectionOffset = 0.0f;  // types that use the water effects give it
    float waterTurnOffHeight = 6.0f;
    StringRef waterLeftLegEffectName = StringRef::NullName();
    StringRef waterRightLegEffectName = StringRef::NullName();
    StringRef waterMidEffectName = StringRef::NullName();
    std::vector<StringRef> soundStride;
    float soundStrideRange = 30.0f;
    float soundStrideVolume = 0.8f;
    SoundEntry soundCrouch = MakeSoundEntry(0.7f, 30.0f);
    SoundEntry soundUncrouch = MakeSoundEntry(0.7f, 30.0f);
    float soundFootfallRange = 40.0f;
    float soundFootfallVolume = 0.85f;
    float soundLandRange = 60.0f;
    float soundLandVolume = 0.9f;
    SoundEntry soundShieldActivate = MakeSoundEntry(0.85f, 50.0f);
    SoundEntry soundShieldDeactivate = MakeSoundEntry(0.85f, 50.0f);
    SoundEntry soundShieldWarning = MakeSoundEntry(0.85f, 50.0f);
    SoundEntry soundShieldImpact = MakeSoundEntry(0.9f, 150.0f);
    SoundEntry soundTrunkItemDestroyed = MakeSoundEntry(0.9f, 50.0f);
    SoundEntry soundRunEngage = MakeSoundEntry(0.8f, 30.0f);
    SoundEntry soundRunDisengage = MakeSoundEntry(0.8f, 30.0f);
    float turnRenderElevationHeight = 0.3f;
    float turnRenderElevationTime = 1.0f;
    float fastTransitModeEnableTime = 3.0f;
    float fastTransitModeDisableTime = 3.0f;
    float maxSplashDepth = 2.0f;
    uint32_t bfmShieldActiveEffectIntervalMin = 2000;
    uint32_t bfmShieldActiveEffectIntervalRange = 500;
    std::vector<uint32_t> bfmShieldLevels;
    // One more than the levels: "shield_active" until levels are given, then
    // shield_active0, shield_active1, ...
    std::vector<StringRef> shieldLevelEffects;
    SoundEntry soundJetLoop = MakeSoundEntry(0.7f, 120.0f);
    float soundJetElevateVolume = 0.87f;
    float soundJetStrafeAndTurnVolume = 0.3f;
    StringRef componentDamageMinorSound = StringRef::EmptyName();
    StringRef componentDamageSound = StringRef::EmptyName();
    StringRef componentDamageMajorSound = StringRef::EmptyName();
    StringRef componentDestroyedSound = StringRef::EmptyName();
    float gunnerRootOffsetStanding[3] = {0.0f, 0.0f, 0.0f};
    float gunnerRootOffsetCrouched[3] = {0.0f, 0.0f, 0.0f};
    float reengageRunAfterFlyingVelocityThreshold = 8.0f;
    int32_t minAngleDiffWhenHittingSomething = 45;
    int32_t maxAngleDiffWhenHittingSomething = 455;
    float czoneXyRadius = 7.0f;
    float czoneZHeight = 7.5f;
    std::vector<StringRef> ignoreCollisionsForPhysicsCookies;

private:
    // The constraint keys; false when the key is none of them.
    bool SetConstraintKey(StringRef key, const char* text);
    // The converted and clamped keys; false when the key is none of them.
    bool SetConvertedKey(StringRef key, const char* text);
    void RebuildShieldLevelEffects();

    bool mRejectedNumberLogged = false;
};
