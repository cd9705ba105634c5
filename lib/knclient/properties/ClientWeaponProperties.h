#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game_engine/EngineHandle.h"
#include "knclient/properties/ClientInventoryObjectProperties.h"
#include "knclient/properties/ClientWeaponFireMode.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

// The client record of the weapon types: first-person model, attachment and
// aiming bones, laser acquisition, effect and sound settings and the client
// fire modes, one per fire mode of the shared record.  The record is shared by
// every weapon of its type.
class ClientWeaponProperties : public ClientInventoryObjectProperties,
                               public virtual WeaponProperties {
public:
    enum WeaponClientFlag : uint32_t {
        kShowScopeTicks = 0,
        kDriverViewedBallisticTargeting = 1,
        kUseActiveAnims = 2,
        kUseTrackedPointForBeam = 3,
        kSuppressAvatarFireAnim = 4,
        kUseIdleEffectWhenFiring = 5,
        kCrosshairFollowEye = 6,
        kEmpireEffect = 7,
    };
    static constexpr const char* kSourceName = "lib/knclient/properties/ClientWeaponProperties";

    ClientWeaponProperties();
    ~ClientWeaponProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    // The type name and its "_d" form, then the first-person model "fp_<name>".
    void SetName(StringRef name) override;

    // The mode, or null past the list or for an empty slot.
    const ClientWeaponFireMode* GetClientFireMode(uint32_t mode) const;
    uint32_t GetClientFireModeCount() const {
        return static_cast<uint32_t>(clientFireModes.size());
    }

    // Fire-mode queries; a missing mode gives the fallback named.
    const StringRef& GetMuzzleName(uint32_t shot, uint32_t mode) const;  // empty name
    int32_t GetMuzzleBone(uint32_t shot, uint32_t mode) const;           // 0
    int32_t GetFpFireAnimState(uint32_t mode) const;                     // the mode number
    float GetFireAnimSpeed(uint32_t mode) const;                         // 1.0
    float GetFireSoundPlaybackRate(uint32_t mode) const;                 // 1.0
    const SoundEntry& GetFireSound(uint32_t mode) const;                 // the default entry
    const SoundEntry& GetAltFireSound(uint32_t mode) const;
    const SoundEntry& GetDryFireSound(uint32_t mode) const;
    const SoundEntry& GetDelayedFireSound(uint32_t mode) const;
    const SoundEntry& GetAmmoDestroyedSound(uint32_t mode) const;
    const StringRef& GetFireSpinupSound(uint32_t mode) const;    // empty name
    const StringRef& GetFireSpindownSound(uint32_t mode) const;  // empty name
    // Mode 0's when the shared mode's flag bit 1 says so.
    const SoundEntry& GetReloadSound(uint32_t mode) const;
    const SoundEntry& GetReloadEndSound(uint32_t mode) const;
    const SoundEntry& GetAltReloadSound(uint32_t mode) const;
    int32_t GetReloadEndLength(uint32_t mode) const;   // 0
    float GetReloadPlaybackRate(uint32_t mode) const;  // 1.0
    // Mode 0's when the mode's sound name is empty text.
    const SoundEntry& GetChangeFireModeSound(uint32_t mode) const;
    const std::vector<StringRef>* GetEjectEffects(uint32_t mode) const;  // null
    int32_t GetFireEffectIndex(uint32_t mode) const;
    // The given list, or the process-wide default one.
    const std::vector<StringRef>& GetFireEffectKeys() const;
    bool HasFireModeFlag(uint32_t mode, uint32_t mask) const;
    // True unless the mode turned its fire animation off.
    bool PlaysFireAnimation(uint32_t mode) const {
        return !HasFireModeFlag(mode, ClientWeaponFireMode::kNoFireAnimation);
    }
    bool WeaponAlternatesFire(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kWeaponAlternatesFire);
    }
    bool UseAlternateReloadAnim(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kUseAlternateReloadAnim);
    }
    bool LoopingFireAnim(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kLoopingFireAnim);
    }
    bool LoopingFireSound(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kLoopingFireSound);
    }
    bool CommonMesh(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kCommonMesh);
    }
    bool Recoils(uint32_t m) const { return HasFireModeFlag(m, ClientWeaponFireMode::kRecoils); }
    bool DelayFireFx(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kDelayFireFx);
    }
    bool UseBallisticTargeting(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kUseBallisticTargeting);
    }
    bool InfiniteFireEffect(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kInfiniteFireEffect);
    }
    bool ChargeupFireEffect(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kChargeupFireEffect);
    }
    bool AlternatingFireAnims(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kAlternatingFireAnims);
    }
    bool UseCloseAnim(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kUseCloseAnim);
    }
    bool UseReloadAnim(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kUseReloadAnim);
    }
    bool UseSpinupAnim(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kUseSpinupAnim);
    }
    bool InfiniteFireEffectSync(uint32_t m) const {
        return HasFireModeFlag(m, ClientWeaponFireMode::kInfiniteFireEffectSync);
    }

    // Looks the muzzle and recoil bones of the modes drawn by mesh `mesh` up
    // in the sequence's skeleton, once per type and mesh number.
    void ResolveMuzzleBones(int32_t mesh, engine3d::E3DHandle sequence);

    const SoundEntry& GetEquipSound() const;
    const SoundEntry& GetHolsterSound() const;
    const SoundEntry& GetLoopingSound() const;
    const SoundEntry& GetSeekingSound() const;
    const SoundEntry& GetLockSound() const;
    const SoundEntry& GetSiphonSound() const;

    bool TestWeaponClientFlag(uint32_t bit) const {
        return bit < 32 && ((weaponClientFlags >> bit) & 1u) != 0;
    }

    uint32_t weaponClientFlags = 1u << kUseIdleEffectWhenFiring;
    std::vector<StringRef> weaponAttachBoneNames;
    std::vector<StringRef> destroyedWeaponAttachBoneNames;
    std::vector<std::unique_ptr<ClientWeaponFireMode>> clientFireModes;
    std::vector<bool> resolvedMeshes;
    std::vector<StringRef> fpAmbientEffects;
    StringRef fpRotateBone = StringRef::EmptyName();
    int32_t fpRotateAmount = 0;
    uint32_t grenadeFullThrowDuration = 0;
    uint32_t lazerAcquisitionTime = 5000;
    float lazerAcquisitionMaxDistance = 200.0f;
    StringRef yawBoneName = StringRef::NullName();
    StringRef pitchBoneName = StringRef::NullName();
    // Present once given.
    std::unique_ptr<std::vector<StringRef>> fireEffectKeys;
    StringRef soundEmitBone = StringRef::EmptyName();
    SoundEntry destroyedSound;
    StringRef fpMesh = StringRef::EmptyName();
    // Present once given.
    std::optional<std::array<float, 3>> fpOffset;
    int32_t fpRot = 0;
    float soundEquipPlaybackRate = 1.0f;
    float activeEffectFadeOutTime = 0.5f;
    // Milliseconds from a shot to the holder's fire animation (0: at once).
    uint32_t avatarFireAnimDelay = 0;

private:
    bool SetFireModeKey(const char* afterPrefix, const char* text);
    // The mode whose reload values serve `mode` (mode 0 when the shared
    // mode's flag bit 1 is set).
    const ClientWeaponFireMode* GetReloadMode(uint32_t mode) const;

    bool mRejectedModeLogged = false;
};
