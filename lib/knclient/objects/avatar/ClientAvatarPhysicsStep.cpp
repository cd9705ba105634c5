// What the physics asks of a soldier and the hooks around each of its
// steps: the zip line's collision options, the health the contact rules
// read, the per-step ground and building-field contacts, and the pose the
// body gives back.
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/math/Angle.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// True off a line; on one, whether the zone's line options carry the flag.
bool RiderFlag(const Avatar& avatar, uint32_t flag) {
    if (avatar.GetZipLinePath() == -1) {
        return true;
    }
    return (ZipLineManager::GetInstance().GetFlags() & flag) != 0;
}

}  // namespace FILE_LOCAL
}  // namespace

bool AvatarPhysics::ZipLineAllowsFire() const {
    return FILE_LOCAL::RiderFlag(*mSoldier.GetAvatar(), ZipLineManager::kTerrainCollision);
}

bool AvatarPhysics::ZipLineAllowsOption10() const {
    return FILE_LOCAL::RiderFlag(*mSoldier.GetAvatar(), ZipLineManager::kVehicleCollision);
}

bool AvatarPhysics::ZipLineAllowsOption4() const {
    return FILE_LOCAL::RiderFlag(*mSoldier.GetAvatar(), ZipLineManager::kAvatarCollision);
}

bool ClientAvatar::GetZipLineGravity(Vector3d& out) {
    if (mPhysics == nullptr) {
        return false;
    }
    const bool riding = GetAvatar()->GetZipLinePath() != -1;
    if (!riding && !mStateBits.Test(kBitAutorunAccelerating)) {
        return false;
    }
    // Our physics instances carry no gravity scale of their own: the
    // world's gravity acts on them unscaled.
    constexpr float kGravityFactor = 1.0f;
    out = Vector3d(0.0f, 0.0f, kGravityFactor * 9.81f);
    return !riding;
}

void ClientAvatar::ClearMovementImpulse() {
    if (auto* local = As<LocalPlayerBehavior>(GetBehavior())) {
        local->ClearContactImpulse();
    }
}

float ClientAvatar::GetHealth() {
    return GetAvatar()->GetHealth();
}

void ClientAvatar::OnPhysicsStepBegin() {
    mGroundObject = nullptr;
    mContactCount = 0;
    mStepContactPush = Vector3d();
    if (mPhysics != nullptr) {
        mPhysics->GetVelocityVector(mPreStepVelocity);
    } else {
        GetVelocityVector(mPreStepVelocity);
    }
}

float AvatarPhysics::ContactMass() const {
    return mSoldier.mAvatarProperties != nullptr ? mSoldier.mAvatarProperties->avatarMass : 0.0f;
}

void ClientAvatar::SetOrientation(const int32_t angles[3]) {
    std::array<int32_t, 3> taken{angles[0], angles[1], angles[2]};
    const int32_t heading = mGameObject->GetOrientation()[2];
    if (std::abs(AngleDifference(taken[2], heading)) <= 1) {
        taken[2] = heading;
    }
    ClientGameObject::SetOrientation(taken);
}

void AvatarPhysics::AddGroundContact(const Vector3d& normal, const Vector3d& otherVelocity) {
    const float mass = ContactMass();
    // What the contact stops is the closing speed of the two.
    const Vector3d push =
        mSoldier.EstimateContactImpulse(mSoldier.mPreStepVelocity - otherVelocity, normal, mass);
    // The normal points out of the surface: a soldier moving away from it
    // is not pushed.
    if (!(push.Dot(normal) > 0.0f)) {
        return;
    }
    mSoldier.mStepContactPush += push;
}

void ClientAvatar::OnPhysicsStepEnd() {
    if (auto* local = As<LocalPlayerBehavior>(GetBehavior());
        local != nullptr && mAvatarProperties != nullptr && mAvatarProperties->avatarMass > 0.0f) {
        // The watch weighs the push against the soldier's weight (g x I).
        const Vector3d impulse =
            mStepContactPush * (1.0f / (mAvatarProperties->avatarMass * 9.81f));
        local->OnContactImpulse(mAvatarProperties, impulse, mGameObject->GetPosition(),
                                mPreStepVelocity);
    }
    mStepContactPush = Vector3d();
    // Out of every building field: the field's forced walk and its shield
    // phase end.
    if (mContactCount == 0 && mStateBits.Test(kBitWalkForced)) {
        mStateBits.Clear(kBitWalkForced);
        mStateBits.Clear(kBitShieldPhase);
    }
}
