// Fire-mode selection, the owner's requirements and the deployable selection.
#include <algorithm>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponFireMode.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// Valid certification ids run from 0 to 45; ValidateForOwner ignores any outside that range.
constexpr int32_t kCertificationCount = 46;

}  // namespace FILE_LOCAL
}  // namespace

// A weapon without a parent avatar has no one to check, so its modes all pass.
bool Weapon::OwnerMeetsRequirements(int32_t mode) const {
    const Avatar* avatar = GetParentAvatar();
    if (avatar == nullptr) {
        return true;
    }
    return avatar->MeetsRequirements(GetRequirements(mode));
}

// A mode without a record also counts as usable, and the avatar is not asked about it.
bool Weapon::IsFireModeUsable(int32_t mode) const {
    return FireModeOf(mode) == nullptr || OwnerMeetsRequirements(mode);
}

// Call this after mFireMode has been written: the message carries only the old mode, so a receiver
// has to read the new one from the weapon.
void Weapon::SendFireModeChanged(int32_t previous) {
    FireModeChangedMessage message(this, previous);
    Deliver(message);
}

// Choosing the current mode is a silent no-op, while an index past the last mode is logged and
// changes nothing. The function name serves only the log entry.
void Weapon::ChangeFireMode(uint32_t index, const char* function) {
    if (index == mFireMode) {
        return;
    }
    if (index >= GetFireModeCount()) {
        klog::Error("Weapon", function, "Weapon %s has no fire mode %u; the mode stays %u",
                    GetClassName().c_str(), index, mFireMode);
        return;
    }
    // Firing is stopped while the old mode is still current, so the stop applies to the mode that
    // was being fired.
    StopFiringWithNotice();
    const int32_t previous = static_cast<int32_t>(mFireMode);
    mFireMode = index;
    SendFireModeChanged(previous);
}

void Weapon::SetFireMode(uint32_t index) {
    ChangeFireMode(index, "SetFireMode");
}

bool Weapon::NextFireMode() {
    const uint32_t count = GetFireModeCount();
    // The mode cannot be cycled while burst shots remain.
    if (mBurstRemaining != 0 || count < 2) {
        return false;
    }
    // Steps by a whole group when there are groups, otherwise by one. With 6 modes and a group
    // size of 3, mode 1 goes to 4, and if 4 is refused the next step returns to 1 and ends the
    // walk.
    const uint32_t step = std::max<uint32_t>(1, GetSpecialGroupSize()) % count;
    const bool special = IsSpecialFireMode(static_cast<int32_t>(mFireMode));
    uint32_t mode = mFireMode;
    // The walk comes back to the current mode after at most `count` steps.
    for (uint32_t tries = 0; tries < count; ++tries) {
        mode = (mode + step) % count;
        if (mode == mFireMode) {
            return false;
        }
        // Cycling stays among modes of the same kind: from a special mode only special ones are
        // accepted, and from an ordinary mode only ordinary ones.
        if (IsSpecialFireMode(static_cast<int32_t>(mode)) != special) {
            continue;
        }
        if (OwnerMeetsRequirements(static_cast<int32_t>(mode))) {
            StopFiringWithNotice();
            mFireMode = mode;
            // This path posts an event and does not go through ChangeFireMode, so no
            // FireModeChangedMessage is delivered from here.
            PostEvent(kEventFireModeChanged, 0, 0);
            return true;
        }
    }
    return false;
}

// Picks a mode inside the current group, with first taking precedence over second. For a group
// size of 3, mode 1 with second set goes to 2, and mode 4 with neither set goes to 3. SetFireMode
// still rejects a target the weapon does not have.
void Weapon::SelectFireModeInGroup(bool first, bool second) {
    const uint32_t groupSize = GetSpecialGroupSize();
    if (groupSize < 2) {
        SetFireMode(0);
        return;
    }
    uint32_t mode = 0;
    if (mFireMode < groupSize) {
        mode = first ? 1 : second ? 2 : 0;
    } else {
        mode = first ? 4 : second ? 5 : 3;
    }
    SetFireMode(mode);
}

// False covers both "the current mode is already fine" and "no mode fits", so it is not a sign of
// failure. With 4 modes and mode 2 current, the order tried is 3, 0, 1. Special and ordinary modes
// are not kept apart here.
bool Weapon::SelectUsableFireMode() {
    const uint32_t count = GetFireModeCount();
    if (count < 2 || GetParentAvatar() == nullptr ||
        OwnerMeetsRequirements(static_cast<int32_t>(mFireMode))) {
        return false;
    }
    for (uint32_t step = 1; step < count; ++step) {
        const uint32_t mode = (mFireMode + step) % count;
        if (OwnerMeetsRequirements(static_cast<int32_t>(mode))) {
            SetFireMode(mode);
            return true;
        }
    }
    return false;
}

// Brings the weapon in line with its owner: it leaves his hand if he cannot use it, then a
// permitted mode is chosen, and finally alternate ammunition he is not certified for is replaced
// by an empty standard box.
void Weapon::ValidateForOwner(bool checkAmmo) {
    Avatar* avatar = GetParentAvatar();
    if (avatar != nullptr && avatar->GetHeldObject() == this && !avatar->CanUseObject(this)) {
        avatar->SetHeldObject(nullptr);
    }
    SelectUsableFireMode();
    // Weapons with fire mode states fall back to the first deployable type in each mode and skip
    // the ammunition check, whatever checkAmmo says.
    if (UsesFireModeStates()) {
        std::fill(mDeployableSelection.begin(), mDeployableSelection.end(), 0u);
        return;
    }
    if (!checkAmmo || avatar == nullptr) {
        return;
    }
    GameObjectManager* manager = GetObjectManager();
    const uint32_t count = GetFireModeCount();
    for (uint32_t mode = 0; mode < count; ++mode) {
        const int32_t m = static_cast<int32_t>(mode);
        const WeaponFireMode* fireMode = FireModeOf(m);
        // The shared box is judged once, under mode 0.
        if (fireMode == nullptr || (mode > 0 && UsesCommonAmmo(m))) {
            continue;
        }
        const StringRef cert = fireMode->changeAmmoCert;
        if (cert.IsNull() || cert.IsEmpty()) {
            continue;
        }
        const int32_t number = GetCertificationId(cert);
        // A certificate name without a valid id sets no restriction, just like an empty one.
        if (number < 0 || number >= FILE_LOCAL::kCertificationCount ||
            avatar->HasCertification(number, true)) {
            continue;
        }
        Ammunition* box = GetAmmoBox(m);
        // Only listed alternates are taken away; the standard type at index 0 and unlisted types
        // stay.
        if (box == nullptr || FindAmmoTypeIndex(m, box->GetClassName()) <= 0) {
            continue;
        }
        if (manager != nullptr) {
            manager->DestroyGameObject(box, true);
        } else {
            RemoveChild(box);
        }
        StringRef standard;
        if (!GetStandardAmmoTypeLogged(m, standard)) {
            continue;
        }
        if (GameObject* replacement = CreateAmmoBox(standard)) {
            // The replacement starts empty, so the swap gives the owner no free rounds.
            replacement->SetQuantity(0);
            AddChild(replacement, GetAmmoSlot(m));
        }
    }
}

// The result is a deployable choice only for weapons with fire mode states and more than one type;
// otherwise it is the mode's deployedWeapon. A selection past the list, such as 3 with three
// types, gives the empty name.
StringRef Weapon::GetCurrentAmmoType(int32_t mode) const {
    const uint32_t resolved = ResolveMode(mode);
    const WeaponFireMode* fireMode = FireModeOf(mode);
    if (fireMode != nullptr && fireMode->ammoTypes.size() > 1 && UsesFireModeStates()) {
        const uint32_t selection = GetDeployableSelection(static_cast<int32_t>(resolved));
        return selection < fireMode->ammoTypes.size() ? fireMode->ammoTypes[selection]
                                                      : StringRef::EmptyName();
    }
    if (fireMode == nullptr) {
        return StringRef::EmptyName();
    }
    return fireMode->deployedWeapon;
}

// The selection list grows only when needed, so a mode it does not reach yet reads as 0, the first
// type.
uint32_t Weapon::GetDeployableSelection(int32_t mode) const {
    const uint32_t resolved = ResolveMode(mode);
    return resolved < mDeployableSelection.size() ? mDeployableSelection[resolved] : 0u;
}

void Weapon::NextDeployableType(int32_t mode) {
    if (!UsesFireModeStates()) {
        return;
    }
    const uint32_t resolved = ResolveMode(mode);
    const WeaponFireMode* fireMode = FireModeOf(mode);
    const size_t types = fireMode != nullptr ? fireMode->ammoTypes.size() : 0;
    // Also keeps the modulo below from dividing by zero.
    if (types == 0) {
        klog::Error("Weapon", "NextDeployableType", "Weapon %s has no ammo types for firemode %d",
                    GetClassName().c_str(), static_cast<int32_t>(resolved));
        return;
    }
    if (resolved >= mDeployableSelection.size()) {
        mDeployableSelection.resize(GetFireModeCount(), 0u);
    }
    // Tested again because resizing to the mode count does not help a mode beyond it. With three
    // types the selection runs 0, 1, 2 and back to 0.
    if (resolved < mDeployableSelection.size()) {
        mDeployableSelection[resolved] =
            static_cast<uint32_t>((mDeployableSelection[resolved] + 1u) % types);
    }
}

bool Weapon::SetDeployableSelection(int32_t mode, uint32_t index) {
    const uint32_t resolved = ResolveMode(mode);
    if (!UsesFireModeStates() || resolved >= GetFireModeCount()) {
        return false;
    }
    if (resolved >= mDeployableSelection.size()) {
        mDeployableSelection.resize(GetFireModeCount(), 0u);
    }
    // The mode was checked above, but index is stored without comparing it to the mode's type
    // list; GetCurrentAmmoType does that when it reads the selection.
    mDeployableSelection[resolved] = index;
    return true;
}
