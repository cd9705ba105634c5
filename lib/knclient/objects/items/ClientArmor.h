#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/items/Armor.h"

class ClientArmorProperties;
struct SoundEntry;

// The client twin of the exosuit record a soldier wears: not a client object,
// but the record that answers the avatar's questions about holster bones,
// draw and holster animations, suit sounds and effects.  Made and released
// through the object manager's armour rows.
class ClientArmor : public Armor {
public:
    // Animations an item with no pose takes when its cell is empty.
    static constexpr int32_t kDefaultHolsterAnimation = 217;
    static constexpr int32_t kDefaultDrawAnimation = 218;

    explicit ClientArmor(ClientArmorProperties* properties);
    ~ClientArmor() override;

    StringRef GetAwardMesh() const;
    StringRef GetHolsterBoneName(uint32_t holsterSlot, uint32_t column) const;
    int32_t GetHolsterAnimation(uint32_t holsterSlot, uint32_t basePose) const;
    int32_t GetDrawAnimation(uint32_t holsterSlot, uint32_t basePose) const;

    const SoundEntry& GetAmbientSound() const;
    const SoundEntry& GetActivateSound() const;
    const SoundEntry& GetActiveLoopSound() const;
    const SoundEntry& GetDeactivateSound() const;
    const SoundEntry& GetExtraSound() const;
    const SoundEntry& GetAnchorSound() const;
    const SoundEntry& GetUnanchorSound() const;
    const SoundEntry& GetAutorunEngageSound() const;
    const SoundEntry& GetAutorunDisengageSound() const;
    const std::vector<StringRef>& GetArmorEffects() const;
    const std::vector<StringRef>& GetHelmetEffects() const;
    float GetFootstepWalkVolume() const;
    float GetFootstepWalkRange() const;
    float GetFootstepRunVolume() const;
    float GetFootstepRunRange() const;
    float GetLandVolume() const;
    float GetLandRange() const;
    int32_t GetViewUpLimit() const;
    float GetOverdriveTurnRateMultiplier() const;
    float GetOverdrivePitchRateMultiplier() const;

    ClientArmorProperties* GetClientArmorProperties() const { return mClientArmorProperties; }

    // The table column of a base pose: pose 0 column 5, poses 1..5 columns
    // 0..4; -1 for any other pose.
    static int32_t ColumnOfPose(uint32_t basePose);

private:
    int32_t PickAnimation(int32_t cell, uint32_t basePose, int32_t fallback) const;

    ClientArmorProperties* mClientArmorProperties;
};
