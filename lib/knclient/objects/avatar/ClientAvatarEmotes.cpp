// The soldier's emotes and gestures and the heavy exosuit's lock-down and
// lock-up: the action animation adapted to the held weapon's grip and to
// the suit, and the timed end of the anchoring.
#include <array>
#include <cmath>
#include <iterator>

#include "core/diagnostics/Log.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/Armor.h"

namespace {
namespace FILE_LOCAL {

// Turns action codes into animation indices shifted for the held weapon's grip, and runs anchoring
// in two halves. The first half, StartAnchorAnimation, queues an animation stretched to the
// armor's anchor delay and schedules a kEventStep. The second half, OnAnchorStep, runs when that
// event reaches ClientAvatar::OnTimedEvent, and only there does the anchored flag change.
// mFullBodyAnimation holds the index between the two and goes back to -1 in the second.
constexpr const char* kCategory = "ClientAvatar";
// Action codes 0..22 and their animations; the salute (18) and the laugh
// (14) are chosen apart.
constexpr int32_t kEmoteIndices[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                     24, 25, 26, 28, 29, 30, -1, 34, 35, 36, 37};
constexpr int32_t kLaughCode = 14;
constexpr int32_t kSaluteCode = 18;
constexpr int32_t kHeavySalute = 116;
// Salutes by empire: AU, OL, ZU.
constexpr int32_t kSalutes[] = {32, 31, 33};
// The index the animation table leaves unbound.
constexpr int32_t kUnboundAnimation = 353;
constexpr int32_t kLockingDown = 283;
constexpr int32_t kLockingUp = 286;
constexpr uint32_t kOwnSoundFlags = 44;
constexpr uint32_t kOtherSoundFlags = 64;

}  // namespace FILE_LOCAL
}  // namespace

// The table's indices run from 12 to 37, so each grip variant lies a block of 26 further on: index
// 12 with grip 2 becomes 12 + 52 = 64. Grips 3 and 4 share a block, and an unknown grip stays in
// the first.
int32_t AvatarBody::GripOffset(int32_t grip) {
    switch (grip) {
        case 1:
            return 26;
        case 2:
            return 52;
        case 3:
        case 4:
            return 78;
        default:
            return 0;
    }
}

// The salute and the laugh are settled before the table, so its -1 at place 18 is never returned.
// A code outside 0..22 comes back unchanged and serves as the index itself.
int32_t AvatarBody::ActionAnimationIndex(int32_t code, int32_t exosuit, int32_t empire,
                                         bool oddRandom) {
    using namespace FILE_LOCAL;
    if (code == kSaluteCode) {
        if (exosuit == ClientAvatar::kHeavyExosuit) {
            return kHeavySalute;
        }
        return empire >= 0 && empire <= 2 ? kSalutes[empire] : code;
    }
    if (code == kLaughCode) {
        return oddRandom ? 26 : 27;
    }
    if (code >= 0 && code < static_cast<int32_t>(std::size(kEmoteIndices))) {
        return kEmoteIndices[code];
    }
    return code;
}

void ClientAvatar::PlayActionAnimation(int32_t code) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    if (avatar.IsDestroyed() || HasContainer()) {
        return;
    }
    // The generator is drawn from only for the laugh; the short circuit leaves its sequence alone
    // for other codes.
    const bool odd = code == kLaughCode && (mSounds.Random().Next() & 1u) != 0;
    int32_t index =
        mBody.ActionAnimationIndex(code, avatar.GetExosuitType(), avatar.GetEmpire(), odd);
    // The heavy exosuit's salute has no grip variants: an offset would land
    // on walking animations.
    if (index != kHeavySalute) {
        index += mBody.GripOffset(mBody.GetHeldGripClass());
    }
    // The range is tested after the grip offset is added, so it also covers codes that passed
    // through the table step unchanged.
    if (index < kFirstBoundAnimation || index >= kAnimationCount || index == kUnboundAnimation) {
        klog::Log(LogLevel::Error, kCategory, "PlayActionAnimation",
                  "Guid %d: action %d has no animation (index %d)",
                  static_cast<int>(avatar.GetGuid()), code, index);
        return;
    }
    const bool armsOnly =
        avatar.TestAvatarFlag(Avatar::kCrouched) || avatar.TestAvatarFlag(Avatar::kMoving);
    mBody.QueueBodyAnimation(index, 1.0f, armsOnly);
    // Set only once the animation is queued; a refused code leaves the former one in place.
    mActionCode = code;
}

void AvatarBody::OnBeginAnchor() {
    StartAnchorAnimation(true);
}

void AvatarBody::OnBeginUnanchor() {
    StartAnchorAnimation(false);
}

void AvatarBody::StartAnchorAnimation(bool anchor) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.IsDestroyed()) {
        return;
    }
    const int32_t index = anchor ? kLockingDown : kLockingUp;
    mSoldier.mFullBodyAnimation = index;
    const Armor* armor = avatar.GetArmor();
    // Without armor the delay starts at 0 and takes the default below. The negated comparison
    // there also catches NaN, which a plain "seconds <= 0" would let through.
    float seconds = armor != nullptr ? armor->GetAnchorDelay() : 0.0f;
    // No time (or a nonsensical one) counts as one second.
    if (!(seconds > 0.0f)) {
        seconds = 1.0f;
    }
    engine3d::Engine3d* engine = mSoldier.Engine();
    // A missing engine or body costs only the animation: the sound and the timed step still
    // follow, so the anchoring still completes.
    if (engine == nullptr || mSoldier.mBodyAnimation.IsNull()) {
        klog::Log(LogLevel::Error, kCategory, anchor ? "OnBeginAnchor" : "OnBeginUnanchor",
                  anchor ? "Client %d failed to trigger the anchor animation."
                         : "Client %d failed to trigger the unanchor animation.",
                  static_cast<int>(avatar.GetGuid()));
    } else {
        // The playing speed is duration over delay: a 3 s animation with a 2 s delay plays at 1.5.
        // A duration of 0 plays at normal speed.
        const float duration = engine->GetAnimationDuration(mSoldier.mBodyAnimation, index);
        // The animation lasts exactly the anchor time.
        QueueBodyAnimation(index, duration > 0.0f ? duration / seconds : 1.0f);
    }
    if (const ClientArmorProperties* record = mSoldier.Condition().GetArmorRecord()) {
        mSoldier.Controls().QueueSoundEntry(
            anchor ? record->anchorSound : record->unanchorSound,
            mSoldier.IsLocalPlayer() ? kOwnSoundFlags : kOtherSoundFlags);
    }
    (void)mSoldier.ScheduleTimedEvent(
        ClientAvatar::kEventStep, static_cast<uint32_t>(std::lround(seconds * 1000.0f)), 0, 0,
        anchor ? ClientAvatar::kStepAnchored : ClientAvatar::kStepUnanchored);
}

void AvatarBody::PlaceAnchorFootprints() {
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    if (!mSoldier.IsInView() || engine == nullptr || body.IsNull() ||
        !mSoldier.mLooks.IsBodyDetailed()) {
        return;
    }
    engine3d::MyThunk* thunk = engine->GetThunk();
    if (thunk == nullptr) {
        return;
    }
    // Each calf's ray runs down to the other foot's two spikes.
    static const StringRef kRays[4][2] = {
        {InternName("bip01_l_calf"), InternName("bip01_r_spike0")},
        {InternName("bip01_l_calf"), InternName("bip01_r_spike1")},
        {InternName("bip01_r_calf"), InternName("bip01_l_spike0")},
        {InternName("bip01_r_calf"), InternName("bip01_l_spike1")}};
    static const StringRef kDecal = InternName("decal_trheavy_anchor");
    constexpr uint32_t kGroundRays = 11;
    for (const auto& ray : kRays) {
        Vector3d from;
        Vector3d to;
        // A bone is looked up by index only once it is known to exist. A missing one skips this
        // ray, and the others can still leave their prints.
        if (!engine->HasBone(body, ray[0]) || !engine->HasBone(body, ray[1]) ||
            !engine->GetBonePos(body, engine->GetBoneIndex(body, ray[0]), from) ||
            !engine->GetBonePos(body, engine->GetBoneIndex(body, ray[1]), to)) {
            continue;
        }
        // The ray ends 0.2 below the spike, so it can still hit ground that is level with the
        // spike.
        to.z -= 0.2f;
        if (const engine3d::RayTraceTask* hit =
                engine->RayTrace(from, to, static_cast<int32_t>(mSoldier.mGameObject->GetGuid()),
                                 kGroundRays, nullptr)) {
            (void)engine3d::aliases::PlaceDecalAtHit(*thunk, kDecal, *hit);
        }
    }
}

void AvatarBody::OnAnchorStep(int32_t data) {
    Avatar& avatar = *mSoldier.GetAvatar();
    mSoldier.mFullBodyAnimation = -1;
    if (data == ClientAvatar::kStepAnchored) {
        // Checked again because the soldier may have died, or lost the ability to anchor, while
        // the animation ran.
        if (!avatar.IsDestroyed() && avatar.CanAnchor()) {
            avatar.SetAnchored(true);
        }
        return;
    }
    // Unanchored: the body turns to where the soldier looks.
    std::array<int32_t, 3> view = avatar.GetViewOrientation();
    const std::array<int32_t, 3>& body = avatar.GetOrientation();
    // The view's yaw counts from the body, so adding it here and zeroing it below keeps the
    // soldier looking the same way. The mask wraps the sum into 0..16383: 16000 + 1000 gives 616.
    avatar.SetOrientation(body[0], body[1], (body[2] + view[2]) & 16383);
    avatar.SetViewOrientation(view[0], view[1], 0);
    avatar.SetAnchored(false);
}
