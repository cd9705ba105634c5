#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/avatar/MovementSpeeds.h"

// The property record of avatars and avatar bots: movement speeds (with the
// matching mesh speeds), jumping and the stance switches, the experience and
// training settings, voice macros, the collision damage bands by height and
// the black-ops values.  The avatar takes each speed from the worn armour's
// record first and falls back to this one.
class AvatarProperties : public virtual GameObjectProperties, public MovementSpeeds {
public:
    // Entries of the two collision band tables (keys numbered 1..5).
    static constexpr size_t kCollisionBandCount = 5;

    AvatarProperties();
    ~AvatarProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    int32_t GetMaxSlope() const { return maxSlope; }
    float GetJumpSpeed() const { return jumpSpeed; }
    float GetFixedMotionFactor() const { return fixedMotionFactor; }
    float GetCertNeutralizationMinutes() const { return certNeutralizationMinutes; }

    int32_t xpSearchInterval = 150;
    float xpSearchRange = 100.0f;
    uint32_t maxTrainingBattleRank = 5;
    uint32_t trainingWeaponCerts = 2;
    uint32_t trainingDrivingCerts = 2;
    float voiceMacroRange = 50.0f;
    float voiceMacroVolume = 0.8f;
    float fatigueThreshold = 20.0f;
    float minTurnRate = 1.0f;
    float maxTurnRate = 1.0f;
    float jumpSpeed = 8.0f;
    uint32_t jumpStamina = 10;
    uint32_t jumpInterval = 0;
    bool canJump = true;
    bool canRun = true;
    bool canCrouch = true;
    bool canUnequip = true;
    // Two values that no key sets and nothing here reads.
    int32_t reservedValue0 = 0;
    int32_t reservedValue1 = 5;
    int32_t maxSlope = 2048;  // 16384ths of a turn: 45 degrees
    float fixedMotionFactor = 0.01f;
    int32_t experienceBase = 100;
    float blackopsExperienceMultiplier = 3.0f;
    float certNeutralizationMinutes = 1.0f;
    float avatarMass = 6.2f;
    std::vector<float> collisionZHeight;     // band heights, from collision_z_height1..5
    std::vector<float> collisionZHitPoints;  // band hit points, from collision_z_hp1..5
    float blackopsMaxHealth = 100.0f;
    float blackopsMaxStamina = 100.0f;
    float blackopsStaminaRegenMultiplier = 1.0f;
};
