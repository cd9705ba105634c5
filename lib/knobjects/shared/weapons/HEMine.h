#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class HEMineProperties;

// A placed explosive mine; a jammer mine jams instead of exploding, for a
// time that depends on what it catches.
class HEMine : public GameObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::HEMine;

    HEMine(HEMineProperties* properties, uint16_t guid);
    ~HEMine() override;
    bool IsKindOf(uint32_t typeId) const override;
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
