// The warning tones while enemy weapons lock onto the player: one locking
// tone however many weapons are locking, replaced by the locked tone once
// any of them has locked.
#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/parts/KorvaneGameLockOn.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"

// The three lock events return early on this test, so without a living avatar they change neither
// the weapon sets nor the tones.
bool KorvaneGameLockOn::CanHearLockTones() const {
    const GameObject* avatar = mGame.GetPlayerAvatar();
    return avatar != nullptr && !avatar->TestFlag(GameObject::kFlagDestroyed);
}

// Both tones share mLockToneHandle, and the state bit tells which one it belongs to. A clear bit
// therefore leaves the handle alone, so stopping one tone cannot cut off the other.
void KorvaneGameLockOn::StopLockTone(size_t bit) {
    if (!mGame.TestStateBit(bit)) {
        return;
    }
    mGame.SetStateBit(bit, false);
    if (mGame.GetSoundLinks().sound != nullptr && mLockToneHandle != 0) {
        mGame.GetSoundLinks().sound->StopSound(mLockToneHandle);
    }
    mLockToneHandle = 0;
}

void KorvaneGameLockOn::StartLockTone(Weapon& weapon, bool locked) {
    const std::string name = mGame.GetClientObjects() != nullptr
                                 ? mGame.GetClientObjects()->WeaponOf(weapon).GetLockSound(locked)
                                 : std::string();
    // A sound named "null" counts as no sound, just like an empty name.
    if (name.empty() || name == "null" || mGame.GetSoundLinks().sound == nullptr) {
        return;
    }
    // A refused tone leaves its bit clear; the next lock change tries again.
    const uint32_t handle = mGame.GetSoundLinks().sound->PlaySound(InternName(name.c_str()), 0);
    if (handle == 0) {
        return;
    }
    mGame.GetSoundLinks().sound->SetSoundVolume(handle, kLockToneVolume, 0.0f);
    mLockToneHandle = handle;
    mGame.SetStateBit(locked ? kBitLockedTone : kBitLockingTone, true);
}

void KorvaneGameLockOn::OnWeaponLocking(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockingWeapons.insert(weapon.GetGuid());
    mLockedWeapons.erase(weapon.GetGuid());
    // If A has locked and B starts locking, A's locked tone goes on. If A itself falls back to
    // locking, the set is now empty and the locked tone gives way.
    if (!mLockedWeapons.empty() && mGame.TestStateBit(kBitLockedTone)) {
        return;
    }
    StopLockTone(kBitLockedTone);
    if (!mGame.TestStateBit(kBitLockingTone)) {
        StartLockTone(weapon, false);
    }
}

void KorvaneGameLockOn::OnWeaponLocked(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockedWeapons.insert(weapon.GetGuid());
    mLockingWeapons.erase(weapon.GetGuid());
    // Has to come before the start below, which overwrites the shared handle; the locking sound
    // could not be stopped afterwards.
    StopLockTone(kBitLockingTone);
    if (!mGame.TestStateBit(kBitLockedTone)) {
        StartLockTone(weapon, true);
    }
}

void KorvaneGameLockOn::OnWeaponLockReleased(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockingWeapons.erase(weapon.GetGuid());
    mLockedWeapons.erase(weapon.GetGuid());
    // Each tone lasts until its set is empty: with A and B locking, releasing A changes nothing
    // audible. Releasing a weapon twice is harmless to the sets.
    if (mLockingWeapons.empty()) {
        StopLockTone(kBitLockingTone);
    }
    if (mLockedWeapons.empty()) {
        StopLockTone(kBitLockedTone);
    }
}
