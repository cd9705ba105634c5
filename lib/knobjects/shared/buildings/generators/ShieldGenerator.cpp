/*
 * Holds a shield generator's shield health, ammo charge and radar charge, each with a cap from its
 * record and a full bit. The three setters share SetCharge, which caps the value, updates the bit
 * and sends the notice. The ammo bit in turn decides whether GetUseAction offers a use. The stream
 * methods carry the charges and bits as they are, in an order that both sides must share.
 */
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"

#include "core/BitStream.h"
#include "knobjects/shared/buildings/generators/ShieldGeneratorProperties.h"

ShieldGenerator::ShieldGenerator(ShieldGeneratorProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mShieldGeneratorProperties(properties) {}

ShieldGenerator::~ShieldGenerator() = default;

float ShieldGenerator::GetShieldRadius() const {
    return mShieldGeneratorProperties != nullptr ? mShieldGeneratorProperties->shieldRadius : 0.0f;
}

// Without a record the cap falls back to 1000, as do the two charge caps below; the radius falls
// back to 0.
uint32_t ShieldGenerator::GetShieldMaxHealth() const {
    return mShieldGeneratorProperties != nullptr ? mShieldGeneratorProperties->shieldMaxHealth
                                                 : 1000u;
}

uint32_t ShieldGenerator::GetMaxAmmoCharge() const {
    return mShieldGeneratorProperties != nullptr ? mShieldGeneratorProperties->maxAmmoCharge
                                                 : 1000u;
}

uint32_t ShieldGenerator::GetMaxRadarCharge() const {
    return mShieldGeneratorProperties != nullptr ? mShieldGeneratorProperties->maxRadarCharge
                                                 : 1000u;
}

// Returns 0 unless the generator stands and the user has no parent, is in range and is of the same
// empire.
uint32_t ShieldGenerator::GetUseAction(GameObject* user) const {
    if (user == nullptr || user->GetParent() != nullptr || IsDestroyed()) {
        return 0;
    }
    // Tests the full bit, not the charge, so a partly spent ammo charge still allows use until it
    // reaches 0.
    if (IsWithinUseRadius(user) && (mChargeFlags & kAmmoFullBit) != 0 &&
        user->GetEmpire() == GetEmpire()) {
        return user->CanAct() ? 25 : 1;
    }
    return 0;
}

// The bit remembers that the cap was reached and clears only at 0. With a cap of 1000, setting
// 1000 turns it on, 400 keeps it on and 0 turns it off; a climb back to 400 leaves it off. Setting
// the value already held does nothing and sends no notice.
void ShieldGenerator::SetCharge(uint32_t& member, uint32_t value, uint32_t cap, uint32_t bit,
                                uint32_t code) {
    if (value == member) {
        return;
    }
    if (value >= cap) {
        // Stores the cap, not the value, so an oversized charge cannot exceed the record's
        // maximum.
        member = cap;
        mChargeFlags |= bit;
    } else {
        member = value;
        if (value == 0) {
            mChargeFlags &= ~bit;
        }
    }
    SendMessage(code);
}

void ShieldGenerator::SetShieldHealth(uint32_t value) {
    SetCharge(mShieldHealth, value, GetShieldMaxHealth(), kShieldFullBit,
              ShieldGenerator_ShieldHealthChanged);
}

void ShieldGenerator::SetAmmoCharge(uint32_t value) {
    SetCharge(mAmmoCharge, value, GetMaxAmmoCharge(), kAmmoFullBit,
              ShieldGenerator_AmmoChargeChanged);
}

void ShieldGenerator::SetRadarCharge(uint32_t value) {
    SetCharge(mRadarCharge, value, GetMaxRadarCharge(), kRadarFullBit,
              ShieldGenerator_RadarChargeChanged);
}

void ShieldGenerator::WriteStateToStream(BitStream& stream, bool detailed) {
    Terminal::WriteStateToStream(stream, detailed);
    const float maxHealth = GetMaxHealth();
    uint32_t fraction = 0;
    // A maximum of 0 sends fraction 0 and avoids the division.
    if (maxHealth > 0.0f) {
        const float scaled = GetHealth() / maxHealth * 255.0f;
        fraction = scaled <= 0.0f ? 0u : scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
    }
    stream.WriteUInt32(fraction, 8);
    stream.WriteUInt32(mShieldHealth, 32);
    stream.WriteUInt32(mAmmoCharge, 32);
    stream.WriteUInt32(mRadarCharge, 32);
    // The bits are sent because the charges cannot tell them: 400 of 1000 may be on the way up or
    // down.
    stream.WriteUInt32((mChargeFlags & kShieldFullBit) != 0 ? 1u : 0u, 1);
    stream.WriteUInt32((mChargeFlags & kAmmoFullBit) != 0 ? 1u : 0u, 1);
    stream.WriteUInt32((mChargeFlags & kRadarFullBit) != 0 ? 1u : 0u, 1);
}

// Must read the same fields in the same order and widths as WriteStateToStream, after the base
// part.
void ShieldGenerator::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    Terminal::ReadStateFromStream(stream, detailed, hasParent);
    const uint32_t fraction = stream.ReadUInt32(8);
    // The writer truncated the fraction, so health may come back slightly lower: 50 of 100 is sent
    // as 127 and becomes about 49.8.
    SetHealth(GetMaxHealth() * static_cast<float>(fraction) / 255.0f);
    // Stored directly, not through the setters: SetCharge would work out the full bits anew and
    // send notices.
    mShieldHealth = stream.ReadUInt32(32);
    mAmmoCharge = stream.ReadUInt32(32);
    mRadarCharge = stream.ReadUInt32(32);
    const bool shieldFull = stream.ReadUInt32(1) != 0;
    const bool ammoFull = stream.ReadUInt32(1) != 0;
    const bool radarFull = stream.ReadUInt32(1) != 0;
    // Replaces the whole flag word, so no bit from before the read survives.
    mChargeFlags = (shieldFull ? kShieldFullBit : 0u) | (ammoFull ? kAmmoFullBit : 0u) |
                   (radarFull ? kRadarFullBit : 0u);
}
