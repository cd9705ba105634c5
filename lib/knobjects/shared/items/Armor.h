#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knobjects/shared/items/ArmorProperties.h"

class GameObject;

// The exosuit a soldier wears: its integrity, the integrity bonus and read
// access to its record.  Made and released through the object manager; the
// client layer's armour derives from it.
class Armor {
public:
    explicit Armor(ArmorProperties* properties);
    virtual bool IsArmor() const { return true; }
    virtual ~Armor();

    // Stores the bonus fraction; with adjust, a change of more than 1e-7
    // moves the integrity by the maximum times the larger of the two
    // fractions (up for a positive bonus, down for 0 or less).
    void SetBonus(float bonus, bool adjust);
    float GetBonus() const { return mBonus; }
    float GetIntegrity() const { return mIntegrity; }
    void SetIntegrity(float integrity) { mIntegrity = integrity; }
    float GetMaxIntegrity() const { return mMaxIntegrity; }
    void SetMaxIntegrity(float maxIntegrity) { mMaxIntegrity = maxIntegrity; }
    ArmorProperties* GetArmorProperties() const { return mArmorProperties; }
    void* GetClientArmor() const { return mClientArmor; }
    void SetClientArmor(void* clientArmor) { mClientArmor = clientArmor; }

    // Slot 0 the right hip, 1 the left hip, 2 the right back, 3 the left
    // back; slot 4 always exists, any other slot does not.
    bool HasHolster(uint32_t slot) const;
    bool HasCapacitor() const { return R().capacitorMax != 0.0f; }

    // The record's keys.
    uint32_t GetArmortype() const { return static_cast<uint32_t>(R().armorType); }
    uint32_t GetAutorunAcceltimeMs() const { return R().autorunAccelTimeMs; }
    uint32_t GetAutorunDeceltimeMs() const { return R().autorunDecelTimeMs; }
    int32_t GetAutorunInitDelayMs() const { return static_cast<int32_t>(R().autorunInitDelayMs); }
    int32_t GetHeavyArmorTurnRate() const { return R().heavyArmorTurnRate; }
    int32_t GetHeavyArmorTurnRateCap() const { return R().heavyArmorTurnRateCap; }
    int32_t GetHeavyArmorPitchRate() const { return R().heavyArmorPitchRate; }
    int32_t GetHeavyArmorPitchRateCap() const { return R().heavyArmorPitchRateCap; }
    int32_t GetJumpInterval() const { return static_cast<int32_t>(R().jumpInterval); }
    int32_t GetJumpStamina() const { return static_cast<int32_t>(R().jumpStamina); }
    int32_t GetCapacitorShieldOverrideTime() const {
        return static_cast<int32_t>(R().capacitorShieldOverrideTime);
    }
    int32_t GetInventoryXDim() const { return R().inventoryXDim; }
    int32_t GetInventoryYDim() const { return R().inventoryYDim; }
    int32_t GetWeaponloadoutid() const { return R().weaponLoadoutId; }
    float GetWalkForwardSpeed() const { return R().walkForwardSpeed; }
    float GetRunForwardSpeed() const { return R().runForwardSpeed; }
    float GetRunBackwardSpeed() const { return R().runBackwardSpeed; }
    float GetStrafeRunSpeed() const { return R().strafeRunSpeed; }
    float GetRunForwardMeshSpeed() const { return R().runForwardMeshSpeed; }
    float GetRunBackwardMeshSpeed() const { return R().runBackwardMeshSpeed; }
    float GetStrafeRunMeshSpeed() const { return R().strafeRunMeshSpeed; }
    float GetMinPitchRate() const { return R().minPitchRate; }
    float GetMaxPitchRate() const { return R().maxPitchRate; }
    float GetRecoilaimrecoverybonus() const { return R().recoilAimRecoveryBonus; }
    float GetJumpcofpenalty() const { return R().jumpCofPenalty; }
    float GetCrouchwalkcofpenalty() const { return R().crouchWalkCofPenalty; }
    float GetWalkcofpenalty() const { return R().walkCofPenalty; }
    float GetRuncofpenalty() const { return R().runCofPenalty; }
    float GetStationarycrouchrecoilaimrecoverybonus() const {
        return R().stationaryCrouchRecoilAimRecoveryBonus;
    }
    float GetStationaryrecoilaimrecoverybonus() const {
        return R().stationaryRecoilAimRecoveryBonus;
    }
    float GetDamagecofpenalty() const { return R().damageCofPenalty; }
    float GetDamagecofpenaltyMax() const { return R().damageCofPenaltyMax; }
    float GetAnchorDelay() const { return R().anchorDelay; }
    float GetCapacitorMax() const { return R().capacitorMax; }
    float GetCapacitorJumpLift() const { return R().capacitorJumpLift; }
    float GetCapacitorJumpMin() const { return R().capacitorJumpMin; }
    float GetWaterMaxdragdepth() const { return R().waterMaxDragDepth; }
    float GetWaterMaxspeedpercentage() const { return R().waterMaxSpeedPercentage; }
    float GetWaterUnderwaterlifespan() const { return R().waterUnderwaterLifespan; }
    float GetWaterUnderwaterlifespanrecovery() const { return R().waterUnderwaterLifespanRecovery; }
    float GetNoHeldWeaponRunSpeedMultiplier() const { return R().noHeldWeaponRunSpeedMultiplier; }
    bool CanRun() const { return R().TestArmorFlag(ArmorProperties::kCanRun); }
    bool CanJump() const { return R().TestArmorFlag(ArmorProperties::kCanJump); }
    bool CanCrouch() const { return R().TestArmorFlag(ArmorProperties::kCanCrouch); }
    bool CanAnchor() const { return R().TestArmorFlag(ArmorProperties::kCanAnchor); }
    bool HasShield() const { return R().TestArmorFlag(ArmorProperties::kHasShield); }
    bool HasOverdrive() const { return R().TestArmorFlag(ArmorProperties::kHasOverdrive); }

    // The heavy-exosuit variant a heavy weapon belongs to, by its whole class
    // name: 1, 2 or 3; 0 for other names, null and non-heavy weapons.
    static int32_t GetHeavyWeaponLoadout(const GameObject* weapon);

private:
    const ArmorProperties& R() const { return *mArmorProperties; }

    ArmorProperties* mArmorProperties;
    float mIntegrity;
    float mMaxIntegrity;
    float mBonus = 0.0f;
    void* mClientArmor = nullptr;
};
