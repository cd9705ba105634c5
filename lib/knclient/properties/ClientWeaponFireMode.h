#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// One client fire mode of a weapon type: crosshair, animation, sounds,
// muzzles, recoil and effects, filled by the "clientfiremode<N>_<subkey>"
// keys of the weapon's record.
class ClientWeaponFireMode {
public:
    enum Flag : uint32_t {
        kWeaponAlternatesFire = 0x1,
        kUseAlternateReloadAnim = 0x2,
        kLoopingFireAnim = 0x4,
        kLoopingFireSound = 0x8,
        kCommonMesh = 0x10,
        kRecoils = 0x20,
        kNoFireAnimation = 0x40,
        kDelayFireFx = 0x80,
        kUseBallisticTargeting = 0x100,
        kRequiresParentPermissionToFire = 0x200,
        kInfiniteFireEffect = 0x400,
        kChargeupFireEffect = 0x800,
        kStreamEffect = 0x1000,
        kAlternatingFireAnims = 0x2000,
        kUseCloseAnim = 0x4000,
        kUseReloadAnim = 0x8000,
        kUseSpinupAnim = 0x10000,
        kInfiniteFireEffectSync = 0x20000,
        kHideReserveAmmo = 0x40000,
        kNeedsZoomToFire = 0x80000,
        kHideAmmo = 0x100000,
    };
    // Muzzle indexes run 0..9.
    static constexpr int32_t kMaxMuzzles = 10;
    static constexpr const char* kSourceName = "lib/knclient/properties/ClientWeaponFireMode";

    // The first mode constructed fills the default fire effect list.
    ClientWeaponFireMode();
    virtual ~ClientWeaponFireMode();

    // One subkey (the key's text after "clientfiremode<N>" and its
    // separator).  A subkey this mode doesn't know is ignored (false).
    bool SetProperty(const char* subkey, const char* text);

    bool HasFlag(uint32_t mask) const { return (flags & mask) != 0; }

    // "fire1", "fire2", "fire3" once any mode was constructed; empty before.
    static const std::vector<StringRef>& DefaultFireEffectKeys();

    uint32_t flags = 0;
    std::vector<StringRef> muzzleNames;
    std::vector<int32_t> muzzleBones;
    std::vector<StringRef> clipTextureNames;
    float reloadClipHideTime = 0.0f;
    float reloadClipShowTime = 0.0f;
    StringRef crosshair = StringRef::EmptyName();
    StringRef sniperCrosshair = StringRef::EmptyName();
    int32_t fpFireAnimState = -1;
    float fireAnimSpeed = 1.0f;
    float fireSoundPlaybackRate = 1.0f;
    SoundEntry fireSound;
    StringRef fireSpinupSound = StringRef::EmptyName();
    StringRef fireSpindownSound = StringRef::EmptyName();
    SoundEntry altFireSound;
    SoundEntry dryFireSound;
    SoundEntry reloadSound;
    SoundEntry reloadEndSound;
    SoundEntry altReloadSound;
    SoundEntry changeFireModeSound;
    SoundEntry delayedFireSound;
    SoundEntry ammoDestroyedSound;
    int32_t meshCount = 1;
    int32_t reloadEndLength = 0;  // milliseconds
    float reloadPlaybackRate = 1.0f;
    StringRef recoilBoneName = StringRef::EmptyName();
    int32_t recoilBone = 0;
    float recoilTime = 1.0f;
    float recoilDistance = 0.0f;
    int32_t parentYawRestriction = 682;  // 15 degrees
    int32_t parentPitchRestriction = 682;
    float parentHeightRestriction = 0.0f;
    std::vector<StringRef> ejectEffects;
    int32_t fireEffectOffset = -1;

private:
    bool SetPrefixedProperty(const char* subkey, const char* text);
    bool SetMuzzleName(const char* afterPrefix, const char* text);
};
