#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/objects/StateBits.h"
#include "knclient/objects/avatar/PendingVehicleWatch.h"
#include "knclient/objects/weapons/EffectHolder.h"

class Avatar;
class Vehicle;
class VehicleEquipmentMountZone;
class VehicleMountZone;
class ClientVehicle;
class ClientArmorProperties;
class ClientAvatarProperties;
class ClientInventoryObject;
class ClientWeapon;
class CloakHandler;
class CRandom;
class SoundSystem;
class Projectile;
class Weapon;
class JoystickReading;
class KeyMapManager;
class KorvaneComm;
struct SoundEntry;
struct StaticModelRecord;

class ClientAvatar;

// The soldier's sounds: his voice (death cries, pain and jump grunts, the
// on-fire scream), the loops that follow him (armour, panting, bail wind,
// zip line, shield phase, implants) and his footsteps, landings and items.
class AvatarSounds {
public:
    explicit AvatarSounds(ClientAvatar& soldier);
    ~AvatarSounds();
    AvatarSounds(const AvatarSounds&) = delete;
    AvatarSounds& operator=(const AvatarSounds&) = delete;

    enum class VoiceKind { kDeath = 0, kPain = 1, kJump = 2 };
    enum class LoopSlot : size_t {
        kArmorAmbient,
        kArmorActive,
        kPanting,
        kBailing,
        kZipLine,
        kShieldPhase,
        kCount
    };
    const SoundEmitter* GetImplantLoop(int32_t type) const;
    uint32_t GetImplantLoopMask() const { return mImplantLoopMask; }
    // The sample of a voice table: male voices 1..5 then female (any sex
    // but 1), five variants each (jumps three); a voice outside 1..5 is
    // taken as the nearest of them.
    static StringRef VoiceSampleName(VoiceKind kind, int32_t sex, int32_t voice, int32_t random);
    // The client's sound-off switch: no voice starts.
    static bool AreVoicesMuted();
    // Whether the listener is within the range of the soldier (exactly at
    // it counts); false without a sound system.
    bool IsListenerWithin(float range) const;
    void PlayDeathCry();
    // The grunt, and for the player in first person the view's flinch
    // (even when the grunt is muted or out of range).
    void PlayPainGrunt();
    // The jump's grunt (code 96), the player's "jump_up" view effect and the
    // splash of a jump out of water.
    void PlayJumpGrunt();
    // A hit the server reports (action 20, the session's hit reaction): at
    // most one grunt and flinch a second, the flinch by suit, grip and
    // stance and only standing still.
    void OnDamaged();
    // Catching fire: one of the four screams of the soldier's sex, played at
    // once within the death cry's range; while it lasts no cry, grunt or
    // second scream starts.
    void PlayOnFireScream();
    bool IsScreaming() const;
    static StringRef ScreamSampleName(int32_t sex, int32_t random);
    // Panting samples: male voices 1..5 then female, three variants each;
    // voices outside 1..5 are clamped, only sex 1 is male.
    static StringRef PantingSampleName(int32_t sex, int32_t voice, int32_t random);
    // Once per frame: every loop whose state holds plays at the soldier's
    // centre and follows him (armour hum: bit 63, active loop: bit 64,
    // panting while exhausted, bail wind: 67, zip line: 69, shield phase:
    // 70); a loop whose state ended stops. The scream's sample follows too.
    void UpdateVoicePositions();
    void UpdateLoopingSound(LoopSlot slot, const Vector3d& position, const SoundEntry& entry);
    void UpdatePanting(const Vector3d& position);
    // Bit 64 cleared and its loop stopped.
    void StopArmorActiveLoop();
    SoundEmitter* GetLoopSlot(LoopSlot slot) const;
    void ReleaseLoopSlot(LoopSlot slot);
    void ReleaseLoopSounds();
    void PlayLandingSound();
    void PlayFootstep(bool local, int32_t stepKind);
    static StringRef FootstepSoundName(int32_t weight, bool walking, int32_t surface,
                                       int32_t variant);
    void UpdateFootstepTimer(float dt);
    // The drop sound's surface of a ground class: 1 metal, 2 concrete, else 0.
    static int32_t DropSurfaceOf(int32_t surface);
    void PlayItemPickupSound(GameObject& item);
    // The ground class at the avatar: its ground object or the terrain, water
    // and the second-layer flag.
    int32_t GetGroundSurface() const;
    // The armour weight: 0 light, 1 medium, 2 heavy.
    int32_t GetArmorWeight() const;
    static void SetRandom(CRandom* random);
    // The generator SetRandom installed, else the global one.
    static CRandom& Random();
    float GetStepAccumulator() const { return mStepAccumulator; }
    void SetStepAccumulator(float value) { mStepAccumulator = value; }
    int32_t GetLastFootstepVariant() const { return mFootstepVariant; }
    void SetLastFootstepVariant(int32_t variant) { mFootstepVariant = variant; }
    void QueueVoice(VoiceKind kind, float range, float volume, uint32_t otherFlags);
    void FollowImplantLoops(const Vector3d& centre);
    void ReleaseImplantLoops();

private:
    friend class ClientAvatar;
    ClientAvatar& mSoldier;
    int32_t mFootstepVariant = 0;
    float mStepAccumulator = 0.0f;
    // The 3-D play of the on-fire scream (0: none).
    int32_t mVoiceSample = 0;
    uint32_t mNextPainMs = 0;
    bool mPainGuardActive = false;
    std::array<std::unique_ptr<SoundEmitter>, static_cast<size_t>(LoopSlot::kCount)> mLoopSounds;
    // The running implant loops by implant type, and their bits.
    std::map<int32_t, std::unique_ptr<SoundEmitter>> mImplantLoops;
    uint32_t mImplantLoopMask = 0;
};
