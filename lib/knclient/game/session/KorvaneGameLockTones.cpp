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

// Keeps two sets of weapon guids, those locking and those locked, and plays at most one tone for
// them. A weapon moves between the sets as its lock changes and leaves both on release. One state
// bit per tone records which is playing, but both share a single sound handle, so the handlers
// stop the old tone before they start a new one.
bool KorvaneGameLockOn::CanHearLockTones() const {
    const GameObject* avatar = mGame.GetPlayerAvatar();
    return avatar != nullptr && !avatar->TestFlag(GameObject::kFlagDestroyed);
}

// The early return on a clear bit keeps a stop meant for one tone from silencing the other through
// the shared handle.
void KorvaneGameLockOn::StopLockTone(size_t bit) {
    if (!mGame.mStateBits.Test(bit)) {
        return;
    }
    mGame.mStateBits.Clear(bit);
    if (mGame.mSound.sound != nullptr && mLockToneHandle != 0) {
        mGame.mSound.sound->StopSound(mLockToneHandle);
    }
    mLockToneHandle = 0;
}

void KorvaneGameLockOn::StartLockTone(Weapon& weapon, bool locked) {
    const std::string name = mGame.mClientObjects != nullptr
                                 ? mGame.mClientObjects->WeaponOf(weapon).GetLockSound(locked)
                                 : std::string();
    // A sound named "null" counts as no tone, just like an empty name.
    if (name.empty() || name == "null" || mGame.mSound.sound == nullptr) {
        return;
    }
    // A refused tone leaves its bit clear; the next lock change tries again.
    const uint32_t handle = mGame.mSound.sound->PlaySound(InternName(name.c_str()), 0);
    if (handle == 0) {
        return;
    }
    mGame.mSound.sound->SetSoundVolume(handle, kLockToneVolume, 0.0f);
    mLockToneHandle = handle;
    mGame.mStateBits.Set(locked ? kBitLockedTone : kBitLockingTone, true);
}

void KorvaneGameLockOn::OnWeaponLocking(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockingWeapons.insert(weapon.GetGuid());
    mLockedWeapons.erase(weapon.GetGuid());
    // A weapon that falls back to locking does not end the locked tone while another is still
    // locked.
    if (!mLockedWeapons.empty() && mGame.mStateBits.Test(kBitLockedTone)) {
        return;
    }
    StopLockTone(kBitLockedTone);
    if (!mGame.mStateBits.Test(kBitLockingTone)) {
        StartLockTone(weapon, false);
    }
}

void KorvaneGameLockOn::OnWeaponLocked(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockedWeapons.insert(weapon.GetGuid());
    mLockingWeapons.erase(weapon.GetGuid());
    // Has to come before the start, which overwrites the handle needed to stop the old tone.
    StopLockTone(kBitLockingTone);
    if (!mGame.mStateBits.Test(kBitLockedTone)) {
        StartLockTone(weapon, true);
    }
}

void KorvaneGameLockOn::OnWeaponLockReleased(Weapon& weapon) {
    if (!CanHearLockTones()) {
        return;
    }
    mLockingWeapons.erase(weapon.GetGuid());
    mLockedWeapons.erase(weapon.GetGuid());
    // With two weapons locking, releasing one leaves the tone playing; releasing the second
    // empties the set and stops it.
    if (mLockingWeapons.empty()) {
        StopLockTone(kBitLockingTone);
    }
    if (mLockedWeapons.empty()) {
        StopLockTone(kBitLockedTone);
    }
}
