#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/items/ItemProperties.h"

// One fire mode of a weapon record, addressed by the number that follows
// "firemode" in its keys.  Owned by its WeaponProperties.
class WeaponFireMode {
public:
    // Fire-mode flag bits.
    enum Flag : uint32_t {
        kAutolock = 0,
        kUseCommonAmmo = 1,
        kIsSpecial = 2,
        kUseEffectRaytrace = 3,
        kFireDelaySpinup = 4,
        kUnique = 5,
        kContinuousUse = 6,
        kHasInfiniteAmmo = 7,
    };
    static constexpr size_t kFlagCount = 8;

    WeaponFireMode();
    virtual ~WeaponFireMode();

    // Applies one sub-key (the key's text after "firemode", the number and
    // the separator).  A sub-key that matches none is ignored: false.
    bool SetProperty(const char* subKey, const char* text);

    std::bitset<kFlagCount> flags;
    std::vector<StringRef> ammoTypes;  // the first is the standard ammunition
    StringRef deployedWeapon;
    StringRef changeAmmoCert;
    std::vector<PurchaseRequirement> requirements;  // at most one per number
    uint32_t ammoMax = 10;
    uint32_t alternateAmmoMax = 0;
    int32_t ammoPerShot = 1;
    uint32_t chargeTime = 0;
    uint32_t chargeDrainInterval = 1000;
    uint32_t shotsPerRound = 1;
    float shotSpread = 0.0f;
    float refireTime = 500.0f;
    float additionalRefireDelay = 0.0f;
    float recoil = 0.0f;
    float reloadTime = 1.5f;
    float autolockAngle = 8.0f;
    float autolockRange = 200.0f;
    float autolockCycleTime = 1.5f;
    float autolockRecycleTime = 1.0f;
    float defaultCof = 0.0f;
    float crouchCof = 0.0f;
    float maxCof = 10.0f;
    float cofRecovery = 0.1f;
    uint32_t maxShotsPerBurstBeforeCofPenalty = 0;
    uint32_t burstRefireSlop = 100;
    uint32_t projectileIndex = 0;
    uint32_t autofireCount = 0;
    uint32_t autofireTime = 150;
    std::vector<int32_t> addDamage;  // indexed by damage slot
    float addVelocity = 0.0f;
    uint32_t fireDelay = 0;
    std::vector<float> zoomLevels;
    uint32_t activationTime = 1000;
    float rangeOffset = 0.0f;
    int32_t staminaDrain = 0;
    int32_t staminaRequired = 0;

private:
    PurchaseRequirement& FindOrAddRequirement(int32_t number);
    bool SetRequirementCertifications(int32_t number, const char* text);
    bool SetRequirementAwards(int32_t number, const char* text);
    bool SetNumbered(const char* subKey, const char* text);
};
