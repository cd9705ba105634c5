/*
 * Answers jamming questions from the mine's record. The getters all go through MineRecord, which
 * puts a default record in place of a null pointer, so none of them tests for null itself.
 */
#include "knobjects/shared/weapons/HEMine.h"

#include "knobjects/shared/weapons/HEMineProperties.h"

HEMine::HEMine(HEMineProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mMineProperties(properties) {}

HEMine::~HEMine() = default;

const HEMineProperties& HEMine::MineRecord() const {
    // One record shared by all mines that have none: by its initial values the mine is no jammer
    // and each duration is 0.
    static const HEMineProperties kDefaults;
    return mMineProperties != nullptr ? *mMineProperties : kDefaults;
}

bool HEMine::IsJammerMine() const {
    return MineRecord().jammerMine;
}

uint32_t HEMine::GetAvatarJammedDuration() const {
    return MineRecord().avatarJammedEffectDuration;
}

uint32_t HEMine::GetTurretJammedDuration() const {
    return MineRecord().turretJammedEffectDuration;
}

uint32_t HEMine::GetSpitfireJammedDuration() const {
    return MineRecord().spitfireJammedEffectDuration;
}

uint32_t HEMine::GetMotionSensorJammedDuration() const {
    return MineRecord().motionSensorJammedEffectDuration;
}

uint32_t HEMine::GetAmsJammedDuration() const {
    return MineRecord().amsJammedEffectDuration;
}

uint32_t HEMine::GetVehicleJammedDuration() const {
    return MineRecord().vehicleJammedEffectDuration;
}
