// The soldier on the zone's zip lines and teleport lines: the requests of
// the zip key, the reaction to the server's answer and the ride itself.
#include <algorithm>
#include <cmath>

#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectPath.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kAttachAction = 0;
constexpr uint32_t kDetachAtEndAction = 1;
constexpr uint32_t kLeaveAction = 2;
// The ride's effect lives among the soldier's keyed effects.
constexpr int32_t kRideEffectKey = 3;

StringRef RideEffectName(int32_t empire) {
    static const StringRef kNames[3] = {InternName("player_zip_line_effect_au"),
                                        InternName("player_zip_line_effect_ol"),
                                        InternName("player_zip_line_effect_zu")};
    return empire >= 0 && empire <= 2 ? kNames[empire] : StringRef::NullName();
}

void Pack(const Vector3d& position, float out[3]) {
    out[0] = position.x;
    out[1] = position.y;
    out[2] = position.z;
}

// The end a rider travels toward: the last point when `forward`.
bool LineEnd(int32_t line, bool forward, Vector3d& point) {
    const ObjectPath* path = ZipLineManager::GetInstance().GetPath(line);
    if (path == nullptr) {
        return false;
    }
    return (forward ? path->GetLastPoint(point) : path->GetFirstPoint(point)) != nullptr;
}

// Whether the soldier stands beyond the reach of both ends of the line.
bool IsClearOfLine(int32_t line, const Vector3d& position) {
    const ZipLineManager& zip = ZipLineManager::GetInstance();
    const ObjectPath* path = line >= 0 ? zip.GetPath(line) : nullptr;
    Vector3d first;
    Vector3d last;
    if (path == nullptr || path->GetFirstPoint(first) == nullptr ||
        path->GetLastPoint(last) == nullptr) {
        return true;
    }
    const float reach = zip.GetEndThresholdSquared();
    const Vector3d toFirst = first - position;
    const Vector3d toLast = last - position;
    return toFirst.Dot(toFirst) > reach && toLast.Dot(toLast) > reach;
}

}  // namespace FILE_LOCAL
}  // namespace

bool AvatarPhysics::IsZipLineNumber(int32_t line) {
    return line >= 0 && ZipLineManager::GetInstance().GetPath(line) != nullptr;
}

void ClientAvatar::RequestZipLine(bool leave) {
    using namespace FILE_LOCAL;
    if (mZipRequestGuard != nullptr) {
        return;
    }
    Avatar& avatar = *GetAvatar();
    ZipLineManager& zip = ZipLineManager::GetInstance();
    KorvaneComm* comm = mControls.WorldSession();
    const int32_t line = avatar.GetZipLinePath();
    float where[3];
    if (mPhysicsPart.IsZipLineNumber(line)) {
        const bool forward = avatar.TestAvatarFlag(Avatar::kZipLineFlag);
        if (!leave) {
            // Only at the end the rider travels toward, where he is put.
            Vector3d end;
            if (!zip.HasArrived(line, avatar.GetPosition(), forward) ||
                !LineEnd(line, forward, end)) {
                return;
            }
            if (Physics_C* physics = GetPhysics()) {
                physics->WarpToPosition(end, false);
            }
            avatar.SetPosition(end);
        }
        Pack(avatar.GetPosition(), where);
        if (comm != nullptr) {
            comm->SendZipLine(avatar.GetGuid(), leave ? kLeaveAction : kDetachAtEndAction, line,
                              where, forward ? 1 : 0);
        }
    } else {
        if (mZipAttachCooldown != nullptr) {
            return;
        }
        // Just off a line he must first walk clear of both its ends, or he
        // would be put straight back on.
        if (mStateBits.Test(kBitLeftZipLine)) {
            if (!FILE_LOCAL::IsClearOfLine(avatar.GetPreviousZipLinePath(), avatar.GetPosition())) {
                return;
            }
            mStateBits.Clear(kBitLeftZipLine);
        }
        // The next attempt waits the time he needs to cover the cooldown
        // distance at his speed, half a second at most.
        const float seconds =
            std::min(zip.GetAttachCooldownDistance() / std::max(std::fabs(mSpeed), 1.0f), 0.5f);
        mZipAttachCooldown =
            ScheduleTimedEvent(kEventStep, static_cast<uint32_t>(std::max(seconds, 0.0f) * 1000.0f),
                               0, 0, kStepZipAttachCooldown);
        bool atStart = false;
        const int32_t found = zip.FindMountPoint(avatar.GetPosition(), atStart);
        if (found < 0 || (!zip.IsTeleporterAt(found) && !avatar.CanUseZipLine())) {
            return;
        }
        Pack(avatar.GetPosition(), where);
        if (comm != nullptr) {
            // From the first point the ride goes toward the last.
            comm->SendZipLine(avatar.GetGuid(), kAttachAction, found, where, atStart ? 1 : 0);
        }
    }
    mZipRequestGuard = ScheduleTimedEvent(kEventZipRequestGuard, kZipRequestGuardMs, 0, 0, 0);
}

void ClientAvatar::SetZipLine(int32_t line, bool forward) {
    // A number the zone does not have counts as no line.
    GetAvatar()->SetZipLinePath(mPhysicsPart.IsZipLineNumber(line) ? line : -1, forward);
}

void AvatarPhysics::QueueZipSound(const SoundEntry& entry, const Vector3d& at) const {
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (queue == nullptr || entry.name.IsNull() || entry.name.c_str()[0] == '\0') {
        return;
    }
    (void)queue->QueueSound(SoundRequest(entry.name, 1, at, entry.second, entry.first,
                                         mSoldier.IsLocalPlayer() ? 44u : 64u));
}

void ClientAvatar::OnZipLineChanged() {
    Avatar& avatar = *GetAvatar();
    const ZipLineManager& zip = ZipLineManager::GetInstance();
    const int32_t line = avatar.GetZipLinePath();
    const ClientAvatarProperties* sounds = mAvatarProperties;
    if (line == -1) {
        const int32_t previous = avatar.GetPreviousZipLinePath();
        const bool teleport =
            mPhysicsPart.IsZipLineNumber(previous) && zip.IsTeleporterAt(previous);
        mStateBits.Set(kBitLeftZipLine);
        if (mLooks.GetKeyedEffect(FILE_LOCAL::kRideEffectKey) != nullptr) {
            mLooks.RemoveKeyedEffect(FILE_LOCAL::kRideEffectKey);
            UpdatePhysicsForState();
        }
        mStateBits.Clear(kBitZipTravel);
        if (sounds != nullptr) {
            Vector3d centre;
            GetCenter(centre);
            mPhysicsPart.QueueZipSound(
                teleport ? sounds->GetTeleportArriveSound() : sounds->GetZiplineDismountSound(),
                centre);
        }
        return;
    }
    const bool teleport = zip.IsTeleporterAt(line);
    Vector3d start;
    if (!FILE_LOCAL::LineEnd(line, !avatar.TestAvatarFlag(Avatar::kZipLineFlag), start)) {
        return;
    }
    if (sounds != nullptr) {
        mPhysicsPart.QueueZipSound(
            teleport ? sounds->GetTeleportDepartSound() : sounds->GetZiplineMountSound(), start);
    }
    mStateBits.Set(kBitZipTravel, !teleport);
    if (Physics_C* physics = GetPhysics()) {
        physics->WarpToPosition(start, false);
        physics->SetVelocityVector(Vector3d());
    }
    avatar.SetPosition(start);
    avatar.SetVelocity(Vector3d());
    // Others see the ride; the player sees it unless he looks through his
    // own eyes.
    if (!teleport && mLooks.GetKeyedEffect(FILE_LOCAL::kRideEffectKey) == nullptr &&
        !mBody.IsFirstPersonPlayer()) {
        (void)StartKeyedEffect(FILE_LOCAL::kRideEffectKey,
                               FILE_LOCAL::RideEffectName(mGameObject->GetEmpire()), 0);
    }
    if (IsLocalPlayer()) {
        (void)CancelTimedEvent(mZipRequestGuard);
    }
}

bool AvatarPhysics::MoveAlongZipLine(float dt) {
    Avatar& avatar = *mSoldier.GetAvatar();
    const int32_t line = avatar.GetZipLinePath();
    if (!IsZipLineNumber(line)) {
        return false;
    }
    const ZipLineManager& zip = ZipLineManager::GetInstance();
    Physics_C* physics = mSoldier.GetPhysics();
    Vector3d position = avatar.GetPosition();
    if (physics != nullptr) {
        physics->GetPosition(position);
    }
    Vector3d next;
    const bool arrived =
        zip.MoveAlong(line, dt, avatar.TestAvatarFlag(Avatar::kZipLineFlag), position, next);
    if (physics == nullptr) {
        avatar.SetPosition(next);
    } else if (!zip.IsTeleporterAt(line)) {
        // The rider's body is pulled toward his next place on the line.
        (void)physics->SetConstraintPosition(next);
        physics->ConstrainPosition(0.5f, 0.5f, 0.75f);
    }
    return arrived;
}

void AvatarCondition::OnCameraModeChanged() {
    constexpr int32_t kShadowsightImplant = 3;
    if (!mSoldier.mBody.IsFirstPersonPlayer()) {
        LeaveImplantVision();
    } else if (IsImplantActive(kShadowsightImplant)) {
        EnterImplantVision();
    }
    if (!mSoldier.mPhysicsPart.IsZipLineNumber(mSoldier.GetAvatar()->GetZipLinePath()) ||
        ZipLineManager::GetInstance().IsTeleporterAt(mSoldier.GetAvatar()->GetZipLinePath())) {
        return;
    }
    // From outside the rider sees his own ride effect; through his eyes not.
    if (mSoldier.mBody.IsFirstPersonPlayer()) {
        mSoldier.mLooks.RemoveKeyedEffect(FILE_LOCAL::kRideEffectKey);
    } else if (mSoldier.mLooks.GetKeyedEffect(FILE_LOCAL::kRideEffectKey) == nullptr) {
        (void)mSoldier.StartKeyedEffect(
            FILE_LOCAL::kRideEffectKey,
            FILE_LOCAL::RideEffectName(mSoldier.mGameObject->GetEmpire()), 0);
    }
}
