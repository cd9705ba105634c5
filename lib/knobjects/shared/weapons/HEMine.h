#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class HEMineProperties;

// A placed explosive mine; a jammer mine jams instead of exploding, for a
// time that depends on what it catches.
class HEMine : public GameObjectKind<GameObject, ObjectClassId::HEMine> {
public:
    HEMine(HEMineProperties* properties, uint16_t guid);
    ~HEMine() override;
    bool IsDamageable() const override { return true; }

    // The record's answers (its defaults while the mine has none).
    virtual bool IsJammerMine() const;
    virtual uint32_t GetAvatarJammedDuration() const;
    virtual uint32_t GetTurretJammedDuration() const;
    virtual uint32_t GetSpitfireJammedDuration() const;
    virtual uint32_t GetMotionSensorJammedDuration() const;
    virtual uint32_t GetAmsJammedDuration() const;
    virtual uint32_t GetVehicleJammedDuration() const;

    HEMineProperties* GetMineProperties() const { return mMineProperties; }

private:
    const HEMineProperties& MineRecord() const;

    HEMineProperties* mMineProperties;
};
