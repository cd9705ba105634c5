// The heavy exosuit's special ability: the OL suit's shield mesh, faded up
// while the ability runs and flashed by hits, and the AU suit's capacitor
// effect carried at the feet.
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// Gives a heavy suit one of two looks while its capacitor ability runs. OnCapacitorEngagedChanged
// turns the shared avatar's flag into one start or one stop, with kBitShieldUp as the latch
// between them. The armour record's overdrive flag picks the capacitor effect; without it the
// shield mesh is used, which RefreshShieldMesh must have made beforehand. kBitShieldShown outlasts
// kBitShieldUp by the drop fade. UpdateCapacitorAbility either keeps the effect at the feet or
// lets a hit's flash fall back.
constexpr int32_t kOlEmpire = 1;
constexpr int32_t kHeavyExosuitType = 2;
// The shield's alpha while the ability holds, and just after a hit.
constexpr int32_t kShieldHeldAlpha = 50;
constexpr int32_t kShieldHitAlpha = 200;
constexpr float kShieldRaiseSeconds = 4.0f;
constexpr float kShieldDropSeconds = 1.0f;
// The same length as kShieldDropSeconds, in milliseconds. Change both together, or the shown bit
// clears before or after the fade ends.
constexpr uint32_t kShieldDropMs = 1000;
// After a hit the flash falls back to the held alpha over this long.
constexpr float kShieldHitFadeSeconds = 1.0f;
constexpr uint32_t kCapacitorSoundFlags = 44;
constexpr uint32_t kOtherCapacitorSoundFlags = 0;

StringRef FootstepsBone() {
    static const StringRef name = InternName("bip01_footsteps");
    return name;
}

}  // namespace FILE_LOCAL
}  // namespace

// Makes the shield again for the current body. A null mBackpackMesh tells the other methods that
// this soldier has no shield, while a record with a null sequence means the mesh could not be
// made.
void AvatarLooks::RefreshShieldMesh() {
    using namespace FILE_LOCAL;
    engine3d::Engine3d* engine = mSoldier.Engine();
    if (mBackpackMesh != nullptr) {
        (void)mSoldier.CancelTimedEvent(mBackpackMesh->event);
        QueueMeshRelease(mBackpackMesh->sequence);
        // The old mesh is already queued for release, so its handle must not be used or released
        // again through this record.
        mBackpackMesh->sequence = engine3d::E3DHandle();
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    // The mesh hangs on the body's footsteps bone, so without a body there is nothing to attach it
    // to and the record goes as well.
    if (engine == nullptr || avatar.GetEmpire() != kOlEmpire ||
        avatar.GetExosuitType() != kHeavyExosuitType || IsCoffin() || body.IsNull()) {
        mBackpackMesh.reset();
        return;
    }
    if (mBackpackMesh == nullptr) {
        mBackpackMesh = std::make_unique<ShieldMesh>();
    }
    static const StringRef kShield = InternName("olhev_shield");
    mBackpackMesh->sequence = engine->CreateMeshSequence(kShield);
    if (mBackpackMesh->sequence.IsNull()) {
        return;
    }
    (void)engine->ResetRootNodeTransform(mBackpackMesh->sequence);
    (void)engine->AttachSequence(mBackpackMesh->sequence, body, FootstepsBone(), kShield);
    // Hidden until the ability raises it.
    (void)engine->SetAlpha(mBackpackMesh->sequence, 0, 0, 2, true);
    // Zero is also below the held alpha, so UpdateCapacitorAbility leaves the hidden mesh alone.
    mBackpackMesh->alpha = 0;
}

void AvatarLooks::StartCapacitorAbility() {
    using namespace FILE_LOCAL;
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    engine3d::Engine3d* engine = mSoldier.Engine();
    if (armor != nullptr && armor->TestArmorFlag(ArmorProperties::kHasOverdrive)) {
        // An effect that is already running is kept; a second one would overwrite its handle and
        // leave it with nothing to end it.
        if (engine != nullptr && mCapacitorEffect.IsNull()) {
            static const StringRef kEffect = InternName("au_max_capacitor");
            const Vector3d at = mSoldier.GetAvatar()->GetPosition();
            mCapacitorEffect =
                engine->CreateEffect(kEffect, &at, nullptr, engine3d::E3DHandle(), 0, 2);
        }
        // The effect was created at the avatar's position; this moves it to the footsteps bone at
        // once instead of a frame later. The effect's branch does not use the time step, so zero
        // will do.
        UpdateCapacitorAbility(0.0f);
        return;
    }
    if (mBackpackMesh == nullptr) {
        return;
    }
    (void)mSoldier.CancelTimedEvent(mBackpackMesh->event);
    // A drop still waiting from an earlier stop had to be cancelled first, or it would clear this
    // bit while the new shield is up.
    mSoldier.mStateBits.Set(ClientAvatar::kBitShieldShown);
    if (engine != nullptr && !mBackpackMesh->sequence.IsNull()) {
        (void)engine->SurfaceEffectAlphaChange(mBackpackMesh->sequence, kShieldHeldAlpha,
                                               kShieldRaiseSeconds, 0, 2, true);
    }
    // This records the fade's target, not what is drawn during the four seconds of the raise. As
    // it equals the held alpha, the update sends no SetAlpha of its own into that fade.
    mBackpackMesh->alpha = kShieldHeldAlpha;
}

void AvatarLooks::StopCapacitorAbility() {
    using namespace FILE_LOCAL;
    engine3d::Engine3d* engine = mSoldier.Engine();
    // A running effect marks the overdrive case, which ends at once and needs no shield bit or
    // drop event.
    if (!mCapacitorEffect.IsNull()) {
        if (engine != nullptr) {
            (void)engine->TerminateEffect(mCapacitorEffect);
        }
        mCapacitorEffect = engine3d::E3DHandle();
        return;
    }
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitShieldShown) || mBackpackMesh == nullptr) {
        return;
    }
    if (engine != nullptr && !mBackpackMesh->sequence.IsNull()) {
        (void)engine->SurfaceEffectAlphaChange(mBackpackMesh->sequence, 0, kShieldDropSeconds, 0, 2,
                                               true);
    }
    // Zero ends a hit flash still in progress. Left at 140, say, the update would go on setting
    // alphas toward 50 against the fade to nothing.
    mBackpackMesh->alpha = 0;
    (void)mSoldier.CancelTimedEvent(mBackpackMesh->event);
    // The shield stays drawn until its fade has run out.
    mBackpackMesh->event =
        mSoldier.ScheduleTimedEvent(ClientAvatar::kEventShieldDropped, kShieldDropMs, 0, 0, 0);
}

// Runs one step of whichever look is active. Only the hit flash depends on dt; the effect simply
// takes the bone's present position and rotation.
void AvatarLooks::UpdateCapacitorAbility(float dt) {
    using namespace FILE_LOCAL;
    engine3d::Engine3d* engine = mSoldier.Engine();
    if (!mCapacitorEffect.IsNull()) {
        const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
        if (engine == nullptr || body.IsNull()) {
            return;
        }
        const int32_t bone = engine->GetBoneIndex(body, FootstepsBone());
        Vector3d at;
        int32_t angles[3] = {0, 0, 0};
        if (engine->GetBonePos(body, bone, at)) {
            (void)engine->SetEffectPosition(mCapacitorEffect, at);
        }
        if (engine->GetBoneRot(body, bone, angles)) {
            (void)engine->SetEffectOrientation(mCapacitorEffect, angles);
        }
        return;
    }
    if (mBackpackMesh == nullptr || mBackpackMesh->sequence.IsNull()) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitShieldShown);
        return;
    }
    // An alpha above the held value is the sign of a flash. At 50 the shield is held or rising,
    // and at 0 it is hidden or dropping.
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitShieldShown) ||
        mBackpackMesh->alpha <= kShieldHeldAlpha) {
        return;
    }
    mBackpackMesh->timer += dt;
    // Falls in a straight line from 200 to 50: at 0.5 seconds 75 is taken off, giving 125. The
    // timer is not divided by the fade length, so the line meets 50 at the cutoff only because
    // kShieldHitFadeSeconds is 1.
    const int32_t alpha =
        mBackpackMesh->timer >= kShieldHitFadeSeconds
            ? kShieldHeldAlpha
            : kShieldHitAlpha - static_cast<int32_t>(std::lround(
                                    mBackpackMesh->timer * (kShieldHitAlpha - kShieldHeldAlpha)));
    // Rounding can give the same alpha on successive short frames, and the engine is then not
    // called.
    if (alpha != mBackpackMesh->alpha) {
        mBackpackMesh->alpha = alpha;
        if (engine != nullptr) {
            (void)engine->SetAlpha(mBackpackMesh->sequence, alpha, 0, 2, true);
        }
    }
}

// Returns whether the ability is engaged, not whether anything flashed: a suit with the capacitor
// effect and no shield mesh also gets true.
bool AvatarLooks::FlashShieldOnHit() {
    using namespace FILE_LOCAL;
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitShieldUp)) {
        return false;
    }
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitShieldShown) && mBackpackMesh != nullptr &&
        !mBackpackMesh->sequence.IsNull()) {
        mBackpackMesh->alpha = kShieldHitAlpha;
        // Each hit restarts the fall, so a second hit during a flash goes back to 200.
        mBackpackMesh->timer = 0.0f;
        if (engine3d::Engine3d* engine = mSoldier.Engine()) {
            (void)engine->SetAlpha(mBackpackMesh->sequence, kShieldHitAlpha, 0, 2, true);
        }
    }
    return true;
}

// Ends the drop that StopCapacitorAbility scheduled. A pointer kept here would be passed to
// CancelTimedEvent by the next start or rebuild, after its event had run.
void AvatarLooks::OnShieldDropped() {
    mSoldier.mStateBits.Clear(ClientAvatar::kBitShieldShown);
    if (mBackpackMesh != nullptr) {
        // The event is being run; the record only forgets it.
        mBackpackMesh->event = nullptr;
    }
}

void AvatarLooks::OnCapacitorEngagedChanged() {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    const uint32_t flags =
        mSoldier.IsLocalPlayer() ? kCapacitorSoundFlags : kOtherCapacitorSoundFlags;
    if (avatar.TestAvatarFlag(Avatar::kCapacitorEngaged)) {
        // Another soldier's energy is not streamed: his ability runs full.
        if (!mSoldier.IsLocalPlayer()) {
            avatar.SetCapacitor(1.0f);
        }
        // Already engaged: a repeated notice must not play the sound or start the ability again.
        if (mSoldier.mStateBits.Test(ClientAvatar::kBitShieldUp)) {
            return;
        }
        mSoldier.mStateBits.Set(ClientAvatar::kBitShieldUp);
        mSoldier.mStateBits.Set(ClientAvatar::kBitArmorActive);
        if (armor != nullptr) {
            mSoldier.Controls().QueueSoundEntry(armor->activateSound, flags);
        }
        StartCapacitorAbility();
        return;
    }
    // Without a start before it there is nothing to stop, so no closing sound is queued.
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitShieldUp)) {
        return;
    }
    mSoldier.mStateBits.Clear(ClientAvatar::kBitShieldUp);
    mSoldier.mSounds.StopArmorActiveLoop();
    if (armor != nullptr) {
        // An emptied capacitor ends with its own sound.
        mSoldier.Controls().QueueSoundEntry(
            avatar.GetCapacitor() == 0.0f ? armor->extraSound : armor->deactivateSound, flags);
    }
    StopCapacitorAbility();
}

// Drops both looks at once, without the fade. The state bits stay as they are; the next
// UpdateCapacitorAbility finds no record and clears kBitShieldShown.
void AvatarLooks::ReleaseCapacitorAbility() {
    if (!mCapacitorEffect.IsNull()) {
        if (engine3d::Engine3d* engine = mSoldier.Engine()) {
            (void)engine->TerminateEffect(mCapacitorEffect);
        }
        mCapacitorEffect = engine3d::E3DHandle();
    }
    if (mBackpackMesh != nullptr) {
        (void)mSoldier.CancelTimedEvent(mBackpackMesh->event);
        // The record holds the handle, so the release must be queued before the record is reset.
        QueueMeshRelease(mBackpackMesh->sequence);
        mBackpackMesh.reset();
    }
}
