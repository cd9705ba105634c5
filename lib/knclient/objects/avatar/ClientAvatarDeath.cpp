// The soldier's death: the cry, the death animation for his suit, stance
// and grip, his body laid down at once where nobody saw him fall, and the
// running states (autorun, jets, weapons firing) ended.
#include <cmath>
#include <vector>

#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/physics/Physics_C.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Time enough for any death animation to reach its last pose.
constexpr float kLayDownSeconds = 60.0f;
constexpr uint32_t kBitTelefragged = 57;
constexpr uint32_t kBitTelefragBreakup = 55;
// The camera the player watches his telefrag from.
constexpr int32_t kTelefragCameraMode = 3;
constexpr float kTelefragEffectRaise = 0.6f;
constexpr uint32_t kBitDeadOnArrival = 54;
// The autorun steps and the states of the module charge, cleared by death.
constexpr uint32_t kClearedByDeath[] = {18, 19, 60, 61, 62, 64, 69, 70};

}  // namespace FILE_LOCAL
}  // namespace

int32_t AvatarBody::DeathAnimationIndex(int32_t exosuit, int32_t empire, bool anchored,
                                        bool crouched, int32_t grip, uint32_t random) {
    if (exosuit == ClientAvatar::kHeavyExosuit) {
        if (anchored) {
            return 348 + static_cast<int32_t>(random % 3);  // death01_lockdown
        }
        return 308 + static_cast<int32_t>(random % (empire == 0 ? 3u : 2u));
    }
    int32_t base = 308;  // death01_base
    switch (grip) {
        case 1:
            base = 318;
            break;
        case 2:
            base = 328;
            break;
        case 3:
        case 4:
            base = 338;
            break;
        default:
            break;
    }
    return base + (crouched ? 5 : 0) + static_cast<int32_t>(random % 5);
}

void AvatarBody::PlayDeath(bool instant) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    if (!avatar.TestFlag(GameObject::kFlagActive)) {
        return;
    }
    mSoldier.SetBurnState(0);
    Behavior* behavior = mSoldier.GetBehavior();
    if (!mSoldier.IsInView() && (behavior == nullptr || !behavior->IsLocal())) {
        instant = true;
    }
    // A telefragged soldier makes no sound; one already dead as he came
    // into view does not cry again.
    if (!mSoldier.mStateBits.Test(kBitTelefragged)) {
        if (mSoldier.mStateBits.Test(kBitDeadOnArrival)) {
            mSoldier.mStateBits.Clear(kBitDeadOnArrival);
        } else {
            mSoldier.mSounds.PlayDeathCry();
        }
    }
    engine3d::Engine3d* engine = mSoldier.Engine();
    const int32_t index = DeathAnimationIndex(avatar.GetExosuitType(), avatar.GetEmpire(),
                                              avatar.TestAvatarFlag(Avatar::kAnchored),
                                              avatar.TestAvatarFlag(Avatar::kCrouched),
                                              GetHeldGripClass(), mSoldier.mSounds.Random().Next());
    if (mSoldier.HasContainer()) {
        mSoldier.mSeat.ReleaseSeatAnimation();
        mSoldier.SetMeshYawOffset(4096);
        mSoldier.DetachMeshes();
    }
    if (engine != nullptr && !mSoldier.mBodyAnimation.IsNull()) {
        (void)engine->ReleaseAllInfluence(mSoldier.mBodyAnimation, false);
    }
    mSoldier.mFullBodyAnimation = index;
    QueueBodyAnimation(index, 1.0f);
    const float duration = engine != nullptr && !mSoldier.mBodyAnimation.IsNull()
                               ? engine->GetAnimationDuration(mSoldier.mBodyAnimation, index)
                               : 0.0f;
    (void)mSoldier.ScheduleTimedEvent(
        ClientAvatar::kEventStep,
        duration > 0.0f ? static_cast<uint32_t>(std::lround(duration * 1000.0f)) : 0, 0, 0,
        ClientAvatar::kStepDeathSettled);
    mSoldier.UpdatePhysicsForState();
    avatar.Uncloak();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    if (engine != nullptr && !body.IsNull()) {
        if (instant) {
            // Nobody saw him fall: he lies in the last pose at once.
            (void)engine->ProcessAnims(body, kLayDownSeconds);
        }
        (void)engine->SetShadowState(body, !avatar.IsDestroyed());
    }
    mSoldier.mStateBits.Clear(ClientAvatar::kBitCrouchLatch);
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorun) &&
        !avatar.TestAvatarFlag(Avatar::kAnchored) && !avatar.TestAvatarFlag(Avatar::kAnchoring)) {
        // Only the player's own suit tells the server; anyone else's autorun
        // simply ends here.
        if (avatar.GetExosuitType() != ClientAvatar::kHeavyExosuit || !mSoldier.IsLocalPlayer() ||
            mSoldier.StopAutorun(true)) {
            mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorun);
        }
    }
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorunDecelerating)) {
        avatar.SetAutorun(false);
        mSoldier.mStateBits.Clear(ClientAvatar::kBitAutorunDecelerating);
    }
    for (uint32_t bit : kClearedByDeath) {
        mSoldier.mStateBits.Clear(bit);
    }
    mSoldier.mSounds.ReleaseImplantLoops();
    // The hum, the panting and the rides end with him, not a frame later.
    mSoldier.mSounds.ReleaseLoopSounds();
    // A fallen soldier waits on no use any more; whoever gives it up has
    // done so before he fell.
    mSoldier.ClearPendingAction();
    if (engine != nullptr && !mSoldier.mWakeEffect.IsNull()) {
        (void)engine->TerminateEffect(mSoldier.mWakeEffect);
    }
    mSoldier.mWakeEffect = engine3d::E3DHandle();
    std::vector<GameObject*> weapons;
    (void)avatar.GetActiveWeapons(weapons);
    for (GameObject* object : weapons) {
        if (auto* client = As<ClientWeapon>(mSoldier.Of(object))) {
            client->StopLoopingFire();
            client->StopInfiniteFireEffect();
            client->StopBeam();
        }
        if (auto* weapon = As<Weapon>(object)) {
            weapon->StopFiring();
        }
    }
    if (mSoldier.IsLocalPlayer()) {
        SessionFace* game = mSoldier.Session();
        if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
            hud->player->ShowActionProgressBar(false, 0);
        }
    }
    mSoldier.mStateBits.Set(ClientAvatar::kBitConstructed49);
    if (behavior != nullptr) {
        behavior->Resume();
    }
}

void ClientAvatar::UpdatePhysicsForState() {
    if (mPhysics == nullptr || !mPhysics->IsActive()) {
        return;
    }
    const Avatar& avatar = *GetAvatar();
    // Held, the body is in the factory's held set: it touches no other
    // instance (a spectator, a corpse, a seated soldier).  Being held twice
    // is being held once.
    if (avatar.TestAvatarFlag(Avatar::kSpectator) || avatar.IsDestroyed() ||
        avatar.TestAvatarFlag(Avatar::kKeptVisible) || HasContainer()) {
        mPhysics->Isolate();
    } else if (!mPhysics->IsNotIsolated()) {
        mPhysics->LeaveIsolation();
    }
}

AvatarBody::CollisionShape AvatarBody::CollisionShapeFor(bool dead, bool heavy, bool crouched) {
    if (dead) {
        return {1.0f, 0.2f, 1.0f};
    }
    CollisionShape shape = heavy ? CollisionShape{0.6f, 1.0f, 1.0f} : CollisionShape{0.4f, 0.85f};
    shape.scale = crouched ? 0.65f : 1.0f;
    return shape;
}

void ClientAvatar::UpdateCollisionShape() {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle pack = GetSpherePack();
    if (engine == nullptr || pack.IsNull()) {
        return;
    }
    const Avatar& avatar = *GetAvatar();
    const bool dead = avatar.IsDestroyed();
    const CollisionShape shape = mBody.CollisionShapeFor(
        dead, avatar.GetExosuitType() == kHeavyExosuit, avatar.TestAvatarFlag(Avatar::kCrouched));
    const float reach = shape.radius + shape.height;
    const Vector3d& position = mGameObject->GetPosition();
    Vector3d offset(0.0f, 0.0f, reach);
    Vector3d root;
    const E3DHandle body = GetMeshSequence(0);
    // A dead soldier's cylinder lies where his body fell, around the root.
    if (dead && !body.IsNull() && engine->GetBonePos(body, mFootBones[0], root)) {
        offset += root - position;
    }
    (void)engine->SetSpherePackOffset(pack, offset);
    (void)engine->SetSpherePackRadius(pack, reach);
    (void)engine->SetSpherePackCollisionCylinder(pack, shape.radius);
    (void)engine->SetSpherePackHeightScale(pack, shape.height / reach * shape.scale);
    (void)engine->SetSpherePackPos(pack, position);
}

void ClientAvatar::PlayTelefragEffect() {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    if (avatar.IsDestroyed()) {
        return;
    }
    mStateBits.Set(kBitTelefragged);
    mStateBits.Set(kBitTelefragBreakup);
    if (IsLocalPlayer()) {
        mStateBits.Set(kBitInteraction);
        SessionFace* game = Session();
        if (CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr) {
            (void)camera->SetMode(kTelefragCameraMode);
        }
    }
    avatar.Deconstruct(0);
    if (DeferredCommandQueue* queue = Queue()) {
        const Vector3d at = avatar.GetPosition() + Vector3d(0.0f, 0.0f, kTelefragEffectRaise);
        (void)queue->QueueEffectCreate(InternName("telefrag_effect"), nullptr, &at,
                                       avatar.GetOrientation().data(), 0);
    }
}
