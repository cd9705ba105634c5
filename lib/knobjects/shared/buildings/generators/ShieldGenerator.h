#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class ShieldGeneratorProperties;

// A deployable terminal with three charges: its shield's health, its
// ammunition charge and its radar charge.
class ShieldGenerator : public GameObjectKind<Terminal, ObjectClassId::ShieldGenerator> {
public:
    // Bits of the charge flags.
    enum ChargeFlag : uint32_t {
        kAmmoFullBit = 1u << 0,
        kShieldFullBit = 1u << 1,
        kRadarFullBit = 1u << 2,
    };

    ShieldGenerator(ShieldGeneratorProperties* properties, uint16_t guid);
    ~ShieldGenerator() override;
    uint32_t GetUseAction(GameObject* user) const override;
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    float GetShieldRadius() const;
    uint32_t GetShieldMaxHealth() const;
    uint32_t GetMaxAmmoCharge() const;
    uint32_t GetMaxRadarCharge() const;
    // A change is stored (at most the cap) and announced; reaching the cap
    // sets the charge's flag, reaching 0 clears it.
    void SetShieldHealth(uint32_t value);
    void SetAmmoCharge(uint32_t value);
    void SetRadarCharge(uint32_t value);
    uint32_t GetShieldHealth() const { return mShieldHealth; }
    uint32_t GetAmmoCharge() const { return mAmmoCharge; }
    uint32_t GetRadarCharge() const { return mRadarCharge; }
    uint32_t GetChargeFlags() const { return mChargeFlags; }

private:
    void SetCharge(uint32_t& member, uint32_t value, uint32_t cap, uint32_t bit, uint32_t code);

    ShieldGeneratorProperties* mShieldGeneratorProperties;
    uint32_t mChargeFlags = 0;
    uint32_t mShieldHealth = 0;
    uint32_t mAmmoCharge = 0;
    uint32_t mRadarCharge = 0;
};
