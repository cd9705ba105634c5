#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The siphon that drains armour; bit 0 of its state is on while it works.
class ArmorSiphon : public GameObjectKind<Weapon, ObjectClassId::ArmorSiphon> {
public:
    static constexpr uint32_t kActive = 1u << 0;

    using GameObjectKind::GameObjectKind;
    // The weapon's components and components 0 and 1.
    bool AcceptsComponentDamage(int32_t component) const override;
    // Siphon_StateChanged with notify when the bit changes.
    void SetActive(bool on, bool notify);
    bool IsSiphonActive() const { return (mSiphonState & kActive) != 0; }
    uint32_t GetSiphonState() const { return mSiphonState; }

private:
    uint32_t mSiphonState = 0;
};
