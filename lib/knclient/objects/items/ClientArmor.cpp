/*
 * Answers questions about a suit from a single ClientArmorProperties record. Most getters hand
 * back one field of it unchanged. The two animation lookups do more: each turns the base pose into
 * a table column with ColumnOfPose, reads the cell for the holster slot, and lets PickAnimation
 * choose between that cell and a default.
 */
#include "knclient/objects/items/ClientArmor.h"

#include "knclient/properties/ClientArmorProperties.h"

// The base and this class share the same record; keeping it under its client type spares the
// getters a cast. They dereference it unchecked, so it must be non-null and outlive this object.
ClientArmor::ClientArmor(ClientArmorProperties* properties)
    : Armor(properties), mClientArmorProperties(properties) {
    SetClientArmor(this);
}

ClientArmor::~ClientArmor() = default;

int32_t ClientArmor::ColumnOfPose(uint32_t basePose) {
    // Pose 0 is split off first, since subtracting 1 would turn it into -1, the mark of an unknown
    // pose. The bound below is tested unsigned, so a huge pose also ends as -1.
    if (basePose == 0) {
        return 5;
    }
    return basePose <= 5 ? static_cast<int32_t>(basePose) - 1 : -1;
}

int32_t ClientArmor::PickAnimation(int32_t cell, uint32_t basePose, int32_t fallback) const {
    if (ColumnOfPose(basePose) < 0) {
        return fallback;
    }
    // Only pose 0 swaps an empty cell for the default. Pose 3 with an empty cell returns -1, so
    // callers have to expect that value; pose 3 with cell 215 returns 215.
    return basePose == 0 && cell == -1 ? fallback : cell;
}

StringRef ClientArmor::GetAwardMesh() const {
    return mClientArmorProperties->awardMesh;
}

// Takes a table column, not a base pose as the animation lookups do, and passes it on unconverted.
StringRef ClientArmor::GetHolsterBoneName(uint32_t holsterSlot, uint32_t column) const {
    return mClientArmorProperties->GetHolsterAttachPoint(holsterSlot, column);
}

int32_t ClientArmor::GetHolsterAnimation(uint32_t holsterSlot, uint32_t basePose) const {
    // An unknown pose must not reach the table: cast to size_t, -1 would become the largest
    // possible index.
    const int32_t column = ColumnOfPose(basePose);
    // The record's lists are named the other way round: its "draw" numbers
    // are the holster animations (215 "holster_pistol_right") and its
    // "put away" numbers the equip ones (216 "equip_pistol_right").
    const int32_t cell = column < 0 ? -1
                                    : mClientArmorProperties->GetHolsterDrawAnimation(
                                          holsterSlot, static_cast<size_t>(column));
    return PickAnimation(cell, basePose, kDefaultHolsterAnimation);
}

int32_t ClientArmor::GetDrawAnimation(uint32_t holsterSlot, uint32_t basePose) const {
    const int32_t column = ColumnOfPose(basePose);
    // Reads the "put away" list because of the swapped naming explained in GetHolsterAnimation.
    // Pose 0 reads column 5 and turns an empty cell into 218; pose 9 gives 218 without reading the
    // table.
    const int32_t cell = column < 0 ? -1
                                    : mClientArmorProperties->GetHolsterPutAwayAnimation(
                                          holsterSlot, static_cast<size_t>(column));
    return PickAnimation(cell, basePose, kDefaultDrawAnimation);
}

// This and the other sound and effect getters return references into the record, not copies, so a
// result is valid only as long as the record is.
const SoundEntry& ClientArmor::GetAmbientSound() const {
    return mClientArmorProperties->ambientSound;
}
const SoundEntry& ClientArmor::GetActivateSound() const {
    return mClientArmorProperties->activateSound;
}
const SoundEntry& ClientArmor::GetActiveLoopSound() const {
    return mClientArmorProperties->activeLoopSound;
}
const SoundEntry& ClientArmor::GetDeactivateSound() const {
    return mClientArmorProperties->deactivateSound;
}
const SoundEntry& ClientArmor::GetExtraSound() const {
    return mClientArmorProperties->extraSound;
}
const SoundEntry& ClientArmor::GetAnchorSound() const {
    return mClientArmorProperties->anchorSound;
}
const SoundEntry& ClientArmor::GetUnanchorSound() const {
    return mClientArmorProperties->unanchorSound;
}
const SoundEntry& ClientArmor::GetAutorunEngageSound() const {
    return mClientArmorProperties->autorunEngageSound;
}
const SoundEntry& ClientArmor::GetAutorunDisengageSound() const {
    return mClientArmorProperties->autorunDisengageSound;
}
const std::vector<StringRef>& ClientArmor::GetArmorEffects() const {
    return mClientArmorProperties->armorEffects;
}
const std::vector<StringRef>& ClientArmor::GetHelmetEffects() const {
    return mClientArmorProperties->helmetEffects;
}
// The numeric getters from here on return the stored value as it is, with no range check or
// default.
float ClientArmor::GetFootstepWalkVolume() const {
    return mClientArmorProperties->footstepWalkVolume;
}
float ClientArmor::GetFootstepWalkRange() const {
    return mClientArmorProperties->footstepWalkRange;
}
float ClientArmor::GetFootstepRunVolume() const {
    return mClientArmorProperties->footstepRunVolume;
}
float ClientArmor::GetFootstepRunRange() const {
    return mClientArmorProperties->footstepRunRange;
}
float ClientArmor::GetLandVolume() const {
    return mClientArmorProperties->landVolume;
}
float ClientArmor::GetLandRange() const {
    return mClientArmorProperties->landRange;
}
int32_t ClientArmor::GetViewUpLimit() const {
    return mClientArmorProperties->viewUpLimit;
}
float ClientArmor::GetOverdriveTurnRateMultiplier() const {
    return mClientArmorProperties->overdriveTurnRateMultiplier;
}
float ClientArmor::GetOverdrivePitchRateMultiplier() const {
    return mClientArmorProperties->overdrivePitchRateMultiplier;
}
