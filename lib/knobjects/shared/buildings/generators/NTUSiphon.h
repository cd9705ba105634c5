#pragma once
#include <cstdint>
#include <string>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The siphon that drains energy from facilities (bit 0 of its state) and
// discharges it into others (bit 1); at most one of the two at a time.
class NTUSiphon : public GameObjectKind<Weapon, ObjectClassId::NTUSiphon> {
public:
    static constexpr uint32_t kDraining = 1u << 0;
    static constexpr uint32_t kDischarging = 1u << 1;
    // The component whose damage scales the capacity.
    static constexpr int32_t kCapacityComponent = 15;

    using GameObjectKind::GameObjectKind;
    // The weapon's components and the siphon's (14 to 16).
    bool AcceptsComponentDamage(int32_t component) const override;
    // Fire mode 1 works only where fighting is on and the holder is not
    // kept out of it ("@nouse_nopvp"); the other modes are the weapon's.
    bool CanUse(GameObject* target, std::string& reason) const override;
    // A change of fire mode stops draining and discharging.
    bool NextFireMode() override;

    // Siphon_StateChanged with notify when the bit changes; turning one on turns the
    // other off.
    void SetDraining(bool on, bool notify);
    void SetDischarging(bool on, bool notify);
    bool IsDraining() const { return (mSiphonState & kDraining) != 0; }
    bool IsDischarging() const { return (mSiphonState & kDischarging) != 0; }
    uint32_t GetSiphonState() const { return mSiphonState; }
    // The current fire mode's capacity as its damaged component allows.
    int32_t GetCapacity() const;

private:
    void SetBit(uint32_t bit, uint32_t other, bool on, bool notify);

    uint32_t mSiphonState = 0;
};
