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

// The soldier's body in motion: the animation set and the base-animation
// selector, emotes and the heavy suit's lock-down, the death animation, the
// crouch blend, landings and the fade, and the view effects of the player.
class AvatarBody {
public:
    using E3DHandle = engine3d::E3DHandle;
    explicit AvatarBody(ClientAvatar& soldier);
    ~AvatarBody();
    AvatarBody(const AvatarBody&) = delete;
    AvatarBody& operator=(const AvatarBody&) = delete;

    struct CollisionShape {
        float radius = 0.0f;
        float height = 0.0f;
        float scale = 1.0f;
    };
    // The soldier's death (code 44 on foot; dead on arrival with `instant`):
    // the cry, the death animation, the body laid down at once where nobody
    // saw him fall, and his running states ended.
    void PlayDeath(bool instant);
    // The death animation: the heavy suit's own (anchored or not), else by
    // grip and stance, the variant from `random`.
    static int32_t DeathAnimationIndex(int32_t exosuit, int32_t empire, bool anchored,
                                       bool crouched, int32_t grip, uint32_t random);
    // The heavy suit's spikes marked on the ground where "locking_down"
    // plants them.
    void PlaceAnchorFootprints();
    static CollisionShape CollisionShapeFor(bool dead, bool heavy, bool crouched);
    // The animation of an action code before the grip's offset; `oddRandom`
    // picks the first laugh.
    static int32_t ActionAnimationIndex(int32_t code, int32_t exosuit, int32_t empire,
                                        bool oddRandom);
    // What a grip class adds to an emote: pistol 26, rifle 52, heavy 78.
    static int32_t GripOffset(int32_t grip);
    // The heavy exosuit locks down (code 94) or up (code 98): the animation
    // stretched to the suit's anchor time (0 counts as 1 s), its sound, and
    // the timed end that sets or clears the anchored state.
    void OnBeginAnchor();
    void OnBeginUnanchor();
    void OnAnchorStep(int32_t data);
    // Whether the last queued action animation moves the arms only.
    bool IsQueuedOnArmsOnly() const { return mQueuedArmsOnly; }
    // Game-clock ms until which the soldier counts as just having emoted or
    // spoken (his name tag blinks); 0 for none.
    uint32_t GetEmoteTime() const { return mEmoteTime; }
    void SetEmoteTime(uint32_t until) { mEmoteTime = until; }
    bool IsViewTurning() const;
    int32_t GetViewTurnRate() const;
    const std::array<int32_t, 3>& GetViewTurnTarget() const;
    static StringRef GetAnimationName(int32_t index);
    static void RegisterAnimations(ClientAvatar* avatar, engine3d::E3DHandle system);
    void CreateBodyAnimation();
    void UpdateBaseAnimation(float dt);
    // (forward/back, right/left) each -1..1.
    static std::array<int32_t, 2> GetMoveDirection(const Vector3d& velocity, int32_t facing,
                                                   float minimum);
    void UpdateMoveFromInput(float dt);
    void UpdateMoveFromVelocity(const Vector3d& velocity);
    // The grip family of an index 117..146 (grip 1 pistol, 2 rifle, 3 heavy,
    // 4 mini chaingun, 5 sword); other indices stay.
    static int32_t MapToGrip(int32_t index, int32_t grip);
    // The held weapon's grip class; 0 without a weapon.
    int32_t GetHeldGripClass() const;
    void OnAnimationEvent(int32_t index);
    void OnAnimationTrigger(int32_t index);
    void OnPhysicsSettled();
    static Vector3d GlidePosition(const Vector3d& from, const Vector3d& to, uint32_t startMs,
                                  uint32_t endMs, uint32_t now);
    uint32_t GetMoveFlags() const;
    void SetMoveFlags(uint32_t flags);
    int32_t GetMoveAngle() const { return mMoveAngle; }
    float GetMoveSpeed() const;
    void SetMoveSpeed(float speed);
    int32_t GetBaseAnimation() const;
    int32_t GetQueuedAnimation() const;
    int32_t GetFullBodyAnimation() const;
    int32_t GetActionCode() const;
    void SetActionCode(int32_t code);
    int32_t GetAimPitch() const;
    int32_t GetAimYaw() const;
    float GetCrouchBlend() const { return mCrouchBlend; }
    int32_t GetFallState() const;
    void SetFallState(int32_t state);
    engine3d::E3DHandle GetBodyAnimation() const;
    float GetHeadTimer() const;
    void QueueBodyAnimation(int32_t index, float rate, bool armsOnly = false);
    void StartAnchorAnimation(bool anchor);
    bool IsFirstPersonPlayer() const;
    void QueueViewEffect(const char* name);
    void QueueEffectAt(StringRef name, const Vector3d& position, uint32_t flags);
    void ReleaseBodyAnimation();
    int32_t ChooseLocomotion(const Avatar& avatar) const;
    void UpdateCrouchBlend(float dt);
    void UpdateLanding(Avatar& avatar);
    bool UpdatePlayerSteps(Avatar& avatar, float dt);
    void UpdateFade(float dt);

private:
    friend class ClientAvatar;
    ClientAvatar& mSoldier;
    engine3d::E3DHandle mArmsTemplate;
    float mBaseAnimationRate = 1.0f;
    int32_t mMoveAngle = 0;
    int32_t mHeadJointPart = 0;
    float mHeadJointValue = 0.0f;
    float mCrouchBlend = 0.0f;
    bool mQueuedArmsOnly = false;
    uint32_t mEmoteTime = 0;
};
