#pragma once
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/weapons/WeaponFireMode.h"

// The property record of weapons and the other tools that fire, and the base
// of the applicator record: the weapon-wide fields and the fire modes, each
// addressed by the number that follows "firemode" in its keys.
class WeaponProperties : public virtual InventoryObjectProperties {
public:
    // Weapon flag bits.
    enum WeaponFlag : uint32_t {
        kMelee = 0,
        kIsAKnife = 1,
        kHasInfiniteReserveAmmo = 2,
        kDeployableIsActive = 3,
        kPounderWeapon = 4,
        kAncientWeapon = 5,
        kStartAmmoEmpty = 6,
        kHasComponentDamageTable = 7,
        kNoGrief = 8,
        kUsesFireModeStates = 9,
        kUniqueChangeFireMode = 10,
        kIsOicw = 11,
        kAdvancedAce = 12,
        kAlternateWeaponType = 13,
    };
    static constexpr size_t kWeaponFlagCount = 14;

    // Animation types.
    enum AnimationType : int32_t {
        kAnimationPistol = 0,
        kAnimationRifle = 1,
        kAnimationLow = 2,
        kAnimationChaingun = 3,
        kAnimationSword = 4,
        kAnimationBase = 5,
    };

    WeaponProperties();
    ~WeaponProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    using InventoryObjectProperties::GetZoomLevel;
    using InventoryObjectProperties::GetZoomLevelCount;

    // Ammunition getters: a mode that exists and uses the common ammunition
    // reads fire mode 0 in its place.
    bool GetStandardAmmoType(StringRef& name, uint32_t mode) const;
    uint32_t GetAmmoMax(uint32_t mode) const;
    uint32_t GetAlternateAmmoMax(uint32_t mode) const;
    uint32_t GetAmmoTypeCount(uint32_t mode) const;
    bool GetAmmoType(StringRef& name, uint32_t n, uint32_t mode) const;
    const StringRef& GetAmmoTypeName(uint32_t n, uint32_t mode) const;
    // Zoom levels of a mode; a mode without zoom lines of its own uses the
    // inventory part's.
    uint32_t GetZoomLevelCount(uint32_t mode) const;
    float GetZoomLevel(uint32_t mode, uint32_t level) const;
    const StringRef& GetDeployedWeapon(uint32_t mode) const;
    // bit must be 0..7: a larger bit throws std::out_of_range ("bitset").
    bool FireModeHasFlag(uint32_t mode, uint32_t bit) const;

    // The fire-mode count: empty entries included.
    uint32_t GetFireModeCount() const { return static_cast<uint32_t>(fireModes.size()); }
    // The mode, or null when it is past the list or empty.
    const WeaponFireMode* GetFireMode(uint32_t mode) const;
    bool TestWeaponFlag(uint32_t bit) const {
        return bit < kWeaponFlagCount && weaponFlags.test(bit);
    }

    std::bitset<kWeaponFlagCount> weaponFlags;
    int32_t animationType = kAnimationPistol;
    std::vector<std::unique_ptr<WeaponFireMode>> fireModes;
    int32_t weaponLoadoutId = 0;
    int32_t experienceBonus = 0;
    float changeFireModeTime = 0.0f;
    float grenadeMinimumVelocity = 0.0f;
    float grenadeMaximumVelocity = 0.0f;
    float deployableInterferenceRange = 10.0f;
    float turnCofPenalty = 0.0f;
    float turnCofPenaltyMax = 0.0f;
    float maxSiphonDrain = 0.0f;
    uint32_t activationTime = 1000;
    uint32_t deployTime = 5000;
    uint32_t transportTime = 1000;
    uint32_t specialGroupSize = 1;
    // Heat: a mounted gun cools from its heat toward the floor (the powered
    // floor while its vehicle has power), taking the cooldown time in
    // milliseconds for each unit; never above the maximum.
    float heatMin = 0.0f;
    float heatPoweredMin = 0.0f;
    float heatMax = 0.0f;
    float heatCooldownTime = 0.0f;
    StringRef componentDamageTable;

private:
    bool SetFireModeProperty(const char* afterPrefix, const char* text);
    bool SetAnimationType(const char* text);
    // The mode for the ammunition getters (common-ammunition rule applied).
    const WeaponFireMode* GetAmmoFireMode(uint32_t mode) const;
};
