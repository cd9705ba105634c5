#pragma once
#include <bitset>
#include <cstdint>

#include "knobjects/shared/items/ItemProperties.h"

class PropertiesManager;

// The record part that every game-object type has: size and mass, health
// and damage behaviour, radar stealth, cloaking, shields, turret autofire,
// interference ranges, empire turning, the first-time experience event and
// the object flags.  It also carries the record's type name and number.
// Record classes that extend it inherit it as a virtual base.
class GameObjectProperties : public ItemProperties {
public:
    // Object flag bits (bit 28 is never set).
    enum ObjectFlag : uint32_t {
        kCanBeRepairedByNanoDispenser = 0,
        kDirectAggravatedDamage = 1,
        kSplashAggravatedDamage = 2,
        kXpActive = 3,
        kXpActivateOnUse = 4,
        kXpLineOfSight = 5,
        kXpHelpActive = 6,
        kCanPickup = 7,
        kCloakIsActive = 8,
        kDoesNotDecay = 9,
        kHasAutoRepair = 10,
        kHasAlternateRadarStealthLevel = 11,
        kHasShields = 12,
        kHasAmpStationDependencyForShields = 13,
        kDestroyOnContact = 14,
        kHackable = 15,
        kHasFacilityBenefitShield = 16,
        kDamageable = 17,
        kDamageImmuneToFriendlyFire = 18,
        kNoTrunk = 19,
        kProjectileImpact = 20,
        kProjectileStick = 21,
        kEmpireTurnable = 22,
        kEmpireTurnCausesDerez = 23,
        kSplashOccludedByAvatar = 24,
        kAutolockSteerTowardCentroid = 25,
        kMustFindParentBuilding = 26,
        kXpAward = 27,
        kExplosiveRequiresSpherepackTerrainCheck = 29,
        kIgnoresExplosiveSpherepackTerrainCheck = 30,
        kTreatAllExplosivesAsOmnidirectional = 31,
        kConstructOnCreate = 32,
        kCumulativeAggravatedDamageDegrade = 33,
    };
    static constexpr size_t kObjectFlagCount = 34;

    // Masks of the "odf_" keys.
    enum OdfFlag : uint16_t {
        kOdfTerrain = 0x0001,
        kOdfWalls = 0x0004,
        kOdfCeilings = 0x0008,
        kOdfOutside = 0x0010,
        kOdfInside = 0x0020,
        kOdfSoiFriendly = 0x0040,
        kOdfSoiEnemy = 0x0080,
        kOdfSoiNone = 0x0100,
        kOdfSoiEnemyNobase = 0x0200,
        kOdfBuildings = 0x0400,
    };

    GameObjectProperties();
    ~GameObjectProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    const StringRef& GetName() const override { return typeName; }
    // Sets the type name and the suffixed name (the name followed by "_d").
    virtual void SetName(StringRef name);

    bool TestObjectFlag(uint32_t bit) const {
        return bit < kObjectFlagCount && objectFlags.test(bit);
    }

    // A number 0..5 is stored as it stands, a larger number as -1; a word is
    // looked up with DamageTypeFromName.  Always stores.
    static bool ParseDamageType(const char* text, int32_t& damageType);

    // Identity, set by the record builder.
    PropertiesManager* owner = nullptr;
    StringRef typeName;
    uint32_t typeNumber = 0;
    StringRef suffixedName;

    float mass = 100.0f;
    float inverseMass = 0.01f;
    std::bitset<kObjectFlagCount> objectFlags;
    uint16_t odfFlags = 0;

    int32_t damageType = -1;
    int32_t aggravatedDamageType = -1;
    float damageRadius = 0.0f;
    int32_t radarStealthLevel = 1;
    int32_t alternateRadarStealthLevel = 1;
    float xpDistance = 7.0f;
    int32_t xpCommandPoints = 0;
    int32_t xpBattlePoints = 0;
    StringRef xpEvent;
    StringRef xpChecklistDescription;
    StringRef xpMessage;
    StringRef xpMessageMore;
    StringRef xpDescription;
    StringRef xpSound;
    int32_t xpRepeat = 0;
    float xpDecay = 60.0f;
    StringRef xpIconName;
    float xpHelpXOffset = 0.0f;
    float xpHelpYOffset = 0.0f;
    float xpHelpZOffset = 0.0f;
    float xpHelpDistance = 10.0f;
    uint32_t cloakAtZeroSpeed = 0;
    uint32_t cloakAtMaxSpeed = 20;
    int32_t hasAi = 0;
    float radius = 0.1f;
    float useRadius = 5.0f;
    float sphereOffset[3] = {0.0f, 0.0f, 0.0f};
    int32_t useTime = 0;
    float movementAcceleration = 45.0f;
    float maxHealth = 100.0f;
    StringRef spawnEffect;
    uint32_t directAggravatedDamageInflictionRate = 0;
    uint32_t splashAggravatedDamageInflictionRate = 0;
    float aggravatedDamageMaxFactor = 1.5f;
    float directAggravatedDamageDegradationPercentage = 0.0f;
    float splashAggravatedDamageDegradationPercentage = 0.0f;
    uint32_t aggravatedDamageDuration = 0xFFFFFFFFu;
    float collisionDamageMinForceFactor = 10.0f;
    float collisionDamageMaxForceFactor = 30.0f;
    float collisionDamageMinHitPoints = 1.0f;
    float collisionDamageMaxHitPoints = 20.0f;
    float maxShieldStrength = 0.0f;
    float autofireTargetingRange = 0.0f;
    float autofireTurnRate = 10.0f;
    float autofireTurnRateShooting = 100.0f;
    float autofireChargeDuration = 250.0f;
    float autofireShootingDuration = 550.0f;
    float autofireOrientationDuration = 250.0f;
    float autofireShootingRate = 500.0f;
    float autofireAccuracy = 0.99f;
    float autofireDamageDuration = 1500.0f;
    int32_t autofireRetaliatoryDuration = 3000;
    float autofireChanceToHit = 0.45f;
    float detectionSpeed = 15.0f;
    float detectionRadius = 10.0f;
    float facilityBenefitShieldMax = 0.2f;
    float interferenceRange = 0.0f;
    float interferenceRange2 = 0.0f;
    float deployableInterferenceRange = 0.0f;
    float forceDomeExternalInterferenceRange = 0.0f;
    float sharedInterferenceRange = 0.0f;
    uint32_t sharedInterferenceId = 0;
    int32_t engineerDeployableType = 0;
    float empireTurningTime = 15.0f;
    StringRef hitDetectionInfo;
};
