// The warning tones while enemy weapons lock onto the player: one locking
// tone however many weapons are locking, replaced by the locked tone once
// any of them has locked.
#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"

bool KorvaneGame::CanHearLockTones() const {
    const GameObject* avatar = GetPlayerAvatar();
    return avatar != nullptr && !avatar->TestFlag(GameObject::kFlagDestroyed);
}

void KorvaneGame::StopLockTone(size_t bit) {
    if (!mStateBits.Test(bit)) {
        return;
    }
    mStateBits.Clear(bit);
    if (mSound.sound != nullptr && mLockToneHandle != 0) {
        mSound.sound->StopSound(mLockToneHandle);
    }
    mLockToneHandle = 0;
}

void KorvaneGame::StartLockTone(Weapon& weapon, bool locked) {
    const std::string name = mClientObjects != nullptr
                                 ? mClientObjects->WeaponOf(weapon).GetLockSound(locked)
                                 : std::string();
    if (name.empty() || name == "null" || mSound.sound == nullptr) {
        return;
    }
    // A refused tone leaves its bit clear; the next lock change tries again.
    const uint32_t handle = mSound.sound->PlaySound(InternName(name.c_str()), 0);
    if (handle == 0) {
        return;
    }
    mSound.sound->SetSoundVolume(handle, kLockToneVolume, 0.0f);
    mLockToneHandle = handle;
    mStateBits.Set(locked ? kBitLockedTone : kBitLockingTone, true);
}

void KorvaneGame::OnWeaponLocking(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockingWeapons.insert(weapon.GetGuid());
    mLockedWeapons.erase(weapon.GetGuid());
    if (!mLockedWeapons.empty() && mStateBits.Test(kBitLockedTone)) {
        return;
    }
    StopLockTone(kBitLockedTone);
    if (!mStateBits.Test(kBitLockingTone)) {
        StartLockTone(weapon, false);
    }
}

void KorvaneGame::OnWeaponLocked(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockedWeapons.insert(weapon.GetGuid());
    mLockingWeapons.erase(weapon.GetGuid());
    StopLockTone(kBitLockingTone);
    if (!mStateBits.Test(kBitLockedTone)) {
        StartLockTone(weapon, true);
    }
}

void KorvaneGame::OnWeaponLockReleased(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockingWeapons.erase(weapon.GetGuid());
    mLockedWeapons.erase(weapon.GetGuid());
    if (mLockingWeapons.empty()) {
        StopLockTone(kBitLockingTone);
    }
    if (mLockedWeapons.empty()) {
        StopLockTone(kBitLockedTone);
    }
}
