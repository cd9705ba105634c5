#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/avatar/MovementSpeeds.h"

// Per-fire-mode rate multipliers that an exo-suit gives one weapon.
struct FireRateMultiplierSet {
    StringRef weaponName;
    std::vector<float> multipliers;
};

// The property record of exo-suits: what a suit changes about its wearer.
// Its kind, weapon loadout, speeds per stance with their mesh speeds, turn
// and pitch rates, jumping, the capacitor and what it feeds, the holsters,
// the inventory grid, cone-of-fire penalties, integrity, falling damage,
// radar stealth, water and collision factors.
class ArmorProperties : public ItemProperties, public MovementSpeeds {
public:
    // Armor flag bits.
    enum ArmorFlag : uint32_t {
        kCanRun = 0,
        kCanJump = 1,
        kCanCrouch = 2,
        kCanUnequip = 3,
        kCanAnchor = 4,
        kHasLeftHipHolster = 5,
        kHasRightHipHolster = 6,
        kHasLeftBackHolster = 7,
        kHasRightBackHolster = 8,
        kHasAlternateRadarStealthLevel = 9,
        kHasShield = 10,
        kHasOverdrive = 11,
        kCanDeactivateCapacitor = 12,
    };
    // Armor kinds (armortype).
    enum ArmorKind : int32_t {
        kLiteArmor = 0,
        kMedArmor = 1,
        kHeavyArmor = 2,
        kStealthArmor = 3,
        kStandardIssueArmor = 4,
        kNoArmor = 5,
    };

    ArmorProperties();
    ~ArmorProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    // The record's type name.
    const StringRef& GetName() const override { return armorName; }
    void SetName(StringRef name) { armorName = name; }

    // The loadout weapon of slot (0-based), or the empty name when the slot is
    // not below both the count of weapon keys read and the name list's size.
    StringRef GetWeaponName(uint32_t slot) const;
    bool TestArmorFlag(uint32_t bit) const { return bit < 32 && ((armorFlags >> bit) & 1u) != 0; }

    StringRef armorName;  // the type name, set by the record builder

    uint32_t armorFlags;
    int32_t armorType = kNoArmor;
    StringRef armorTypeName;  // the armortype word that set armorType
    int32_t weaponLoadoutId = 0;
    std::vector<StringRef> weaponNames;  // slot N-1 from the key weaponN
    int32_t weaponKeyCount = 0;          // weapon keys read, repeats included
    std::vector<FireRateMultiplierSet> fireRateMultipliers;
    int32_t radarStealthLevel = 2;
    int32_t alternateRadarStealthLevel = 1;
    uint32_t autorunInitDelayMs = 1000;
    uint32_t autorunAccelTimeMs = 5000;
    uint32_t autorunDecelTimeMs = 3000;
    float minTurnRate = 0.075f;
    float maxTurnRate = 0.25f;
    int32_t heavyArmorTurnRate = 5461;  // 16384ths of a turn: 120 degrees
    int32_t heavyArmorTurnRateCap = 5000;
    float minPitchRate = 0.075f;
    float maxPitchRate = 0.25f;
    int32_t heavyArmorPitchRate = 5461;
    int32_t heavyArmorPitchRateCap = 5000;
    float movementAcceleration = 45.0f;
    float jumpSpeed = 11.0f;
    uint32_t jumpStamina = 10;
    uint32_t jumpInterval = 0;
    float anchorDelay = 0.0f;
    float capacitorMax = 0.0f;
    uint32_t capacitorRechargeDelayMs = 0;
    float capacitorRechargePerSecond = 0.0f;
    uint32_t capacitorShieldDepletionPerSec = 0;
    uint32_t capacitorShieldOverrideTime = 0;
    float capacitorJumpLift = 0.0f;
    float capacitorJumpMin = 0.0f;
    float capacitorJumpPowerPerSecond = 0.0f;
    int32_t inventoryXDim = 0;
    int32_t inventoryYDim = 0;
    float crouchWalkCofPenalty = 0.0f;
    float walkCofPenalty = 0.0f;
    float runCofPenalty = 0.0f;
    float jumpCofPenalty = 0.0f;
    float recoilAimRecoveryBonus = 0.0f;
    float stationaryRecoilAimRecoveryBonus = 0.0f;
    float stationaryCrouchRecoilAimRecoveryBonus = 0.0f;
    float damageCofPenalty = 0.0f;
    float damageCofPenaltyMax = 0.0f;
    float maxIntegrity = 50.0f;
    int32_t experienceBonus = 0;
    float fallingDamageVelocityThreshold = 5.5f;
    float fallingDamageStopVelocityThreshold = 0.1f;
    float fallingDamageFactor = 1.0f;
    float waterMaxDragDepth = 2.0f;
    float waterMaxSpeedPercentage = 0.33f;
    float waterUnderwaterLifespan = 60.0f;
    float waterUnderwaterLifespanRecovery = 10.0f;
    float noHeldWeaponRunSpeedMultiplier = 1.0f;
    float collisionMassFactor = 1.0f;
    float collisionForceFactor = 1.0f;

private:
    void SetWeaponSlot(const char* number, const char* text);
    void AddFireRateMultipliers(const char* rest, const char* text);
};
