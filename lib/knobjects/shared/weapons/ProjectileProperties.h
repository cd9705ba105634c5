/*
 * Declares the data record that describes a kind of projectile, with a default for each field so
 * that a record is usable before any key is read. SetProperty fills it from text, and readers then
 * take the public fields directly or go through the flag test and the secondary projectile
 * getters. On/off settings share one bitset indexed by ProjectileFlag, and impact fields hold
 * ImpactAction values as plain integers. Secondary projectiles are owned by the record in a vector
 * that may contain null slots.
 */
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "knobjects/shared/properties/GameObjectProperties.h"

// One secondary projectile that a bursting projectile throws out.
class SecondaryProjectileInfo {
public:
    // The virtual destructor lets a derived entry be deleted correctly through the base pointers
    // held in secondaryProjectiles.
    virtual ~SecondaryProjectileInfo() = default;

    float distance = 0.0f;    // horizontal throw distance
    int32_t orientation = 0;  // degrees; negative asks for a random direction
};

// The property record of projectiles: flight, bounce, impact, guidance,
// lock-on, jamming and multi-stage behaviour.
class ProjectileProperties : public virtual GameObjectProperties {
public:
    // Impact actions (0: not set).
    enum ImpactAction : int32_t {
        // The value a field has when no key has chosen an action, kept apart from kImpactNothing,
        // which is an explicit choice.
        kImpactNotSet = 0,
        kImpactNothing = 1,
        kImpactDetonate = 2,
        kImpactStick = 3,
        kImpactBounce = 4,
        kImpactSplash = 5,
        kImpactDud = 6,
        kImpactDamage = 7,
        kImpactFireball = 8,
        kImpactSecondaryDetonate = 9,
    };

    // Projectile flag bits.
    enum ProjectileFlag : uint32_t {
        // These values are bit positions, not masks, and they also index the key name list in the
        // source file. Renumbering one means moving its name there too.
        kLasherProjectile = 0,
        kFlakProjectile = 1,
        kMeleeProjectile = 2,
        kJammerProjectile = 3,
        kVirusProjectile = 4,
        kMineSweeper = 5,
        kGrenadeProjectile = 6,
        kAddParentVelocity = 7,
        kExistsOnRemoteClients = 8,
        kSendState = 9,
        kHasGravity = 10,
        kPlayerGuided = 11,
        kPlayerGuidedPlayerView = 12,
        kAutolock = 13,
        kAutolockIff = 14,
        kAutolockVehicle = 15,
        kAutolockFlightVehicle = 16,
        kAutolockHeavy = 17,
        kAutolockSoldier = 18,
        kAutolockFireAfterLock = 19,
        kAutolockDumbfireWithoutLock = 20,
        kAutolockUseMuzzle = 21,
        kAdditionalEffect = 22,
        kAutolockFireAndForgetProjectile = 23,
        kMultiStage = 24,
        kBallisticBomb = 25,
        kMaelstromGrenade = 26,
        kRadiatorGrenade = 27,
        kServerSideSplash = 28,
        kLongRangeProjectile = 29,
        kMeteor = 30,
        kBfmPermeateShield = 31,
        kBfmTravelInsideShield = 32,
        kMultiStageSpawnServerSide = 33,
        kAuthoritative = 34,
        kDamageProxyFloorOnly = 35,
    };
    // One more than the last flag. It sizes the bitset and the key name list and bounds
    // TestProjectileFlag, so it must grow with the enum.
    static constexpr size_t kProjectileFlagCount = 36;

    ProjectileProperties();
    ~ProjectileProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    // Sets angles[2] (16384ths of a turn) from entry n's orientation; a
    // negative orientation picks one between those of entries 0 and 1.  An
    // empty or missing entry leaves the angles unchanged.
    void GetSecondaryProjectileOrientation(uint32_t n, std::array<int32_t, 3>& angles) const;
    // 0.0 for an empty or missing entry.
    float GetSecondaryProjectileDistance(uint32_t n) const;
    // The largest distance over all entries, at least 0.0.
    float GetMaxSecondaryProjectileDistance() const;

    bool TestProjectileFlag(uint32_t bit) const {
        // The range check comes first because std::bitset::test throws std::out_of_range for a bad
        // position; here such a bit simply reads as false.
        return bit < kProjectileFlagCount && projectileFlags.test(bit);
    }

    float initialVelocity = 0.0f;
    float acceleration = 0.0f;
    // The largest finite float, so by default no finite value exceeds this limit.
    float accelerationUntil = 3.4028235e38f;
    float lifespan = 0.0f;
    uint32_t bounceCount = 0;
    // SetProperty does the clamping; code that writes this field directly has to keep the range
    // itself.
    float bounceRestitution = 0.5f;  // kept in 0..1
    float bounceFriction = 0.2f;     // kept in 0..1
    float detonationBackoff = 0.01f;
    // Objects, terrain and force domes default to detonation, water to a splash, and the avatar
    // and vehicle fields to not set.
    int32_t onImpactObject = kImpactDetonate;
    int32_t onImpactAvatar = kImpactNotSet;
    int32_t onImpactVehicle = kImpactNotSet;
    int32_t onImpactFlightVehicle = kImpactNotSet;
    int32_t onImpactTerrain = kImpactDetonate;
    int32_t onImpactWater = kImpactSplash;
    int32_t onImpactForceDome = kImpactDetonate;
    int32_t onUserInput = kImpactNothing;
    int32_t onLifeExpired = kImpactNothing;
    float playerGuidedTurnRatePitch = 0.0f;
    float playerGuidedTurnRateYaw = 0.0f;
    float lashRadius = 0.0f;
    // Projectile::GetLashInterval multiplies this by 1000 before returning it, and GetLashDelay
    // does the same with lashDelay.
    float lashInterval = 0.0f;
    float lashDelay = 0.0f;
    float autolockAngle = 0.0f;
    float autolockRange = 0.0f;
    float autolockActivateDuration = 0.0f;
    float autolockDeactivateDuration = 0.0f;
    float autolockTurnRate = 0.0f;
    float minimumDetonationDistance = 0.0f;
    float minimumProximityTriggerDistance = 0.0f;
    uint32_t avatarJammedEffectDuration = 0;
    uint32_t turretJammedEffectDuration = 0;
    uint32_t spitfireJammedEffectDuration = 0;
    uint32_t motionSensorJammedEffectDuration = 0;
    uint32_t amsJammedEffectDuration = 5000;
    uint32_t vehicleJammedEffectDuration = 0;
    uint32_t slaveCount = 0;
    float slaveX = 1.0f;
    float slaveY = 0.0f;
    float gravity = 9.81f;
    // Stays -1 until a damage_type_secondary key is parsed.
    int32_t secondaryDamageType = -1;
    float damageProxyFloorMaxDistance = 1.0f;
    // The bitset starts with all bits clear; the constructor then turns on the four flags that
    // default to true.
    std::bitset<kProjectileFlagCount> projectileFlags;
    StringRef slaveType;
    StringRef damageProxy;
    StringRef secondaryProjectileName;
    uint32_t numSecondStageProjectiles = 0;
    // The index is the number written in the key. Numbers that were skipped leave null pointers,
    // so test a slot before dereferencing it. The unique_ptr elements also make the record
    // non-copyable.
    std::vector<std::unique_ptr<SecondaryProjectileInfo>> secondaryProjectiles;

private:
    // Called by SetProperty with the part of the key after the prefix; text is the value for the
    // sub-key.
    bool SetSecondaryProjectileInfo(const char* afterPrefix, const char* text);
};
