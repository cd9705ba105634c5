/*
 * Runs an owner's automatic fire as a cycle of sub-states. Each Update advances two millisecond
 * clocks, lets Aim turn the owner and then steps the sub-state. Aim alone makes the move from
 * aiming to charging, while the switch in Update makes the others. Both restart the shared phase
 * clock, so a phase measures its own time. OnAdded has to run before the first Update, because it
 * resolves the target and loads the timings; without a target the state ends at once.
 */
#include "knobjects/shared/registry/GameObjectStateAutoTargeting.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarBot.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {
// Radians to angle units (16,384 a turn).
constexpr double kUnitsPerRadian = 2607.5945;
// Turn rates are given per hour of angle units scaled to a fraction a tick.
constexpr float kTurnScale = 0.2777778f;
// Share of the target's radius by which Aim shifts the aim point up or down.
constexpr float kAimHeightShare = 0.2f;
// Below this difference from a cosine of 1, Slerp blends linearly, since dividing by the sine of a
// tiny angle would be inexact or divide by zero.
constexpr float kLinearSlerpLimit = 0.0001f;

// atan2 gives negative angles for half of the circle, and the mask wraps them into one turn: -1
// radian truncates to -2607, which is 13777 of 16,384.
int32_t ToAngleUnits(double radians) {
    return static_cast<int32_t>(std::trunc(radians * kUnitsPerRadian)) & kAngleMask;
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
}  // namespace FILE_LOCAL
}  // namespace

GameObjectStateAutoTargeting::GameObjectStateAutoTargeting(uint16_t targetGuid)
    : GameObjectState(kAutoTargeting, "GameObjectState::GOS_IsAutoTargeting"),
      mTargetGuid(targetGuid) {}

// Runs on every way out, including replacement by a newer state, so the owner can't be left
// firing. A state that never joined an owner has nothing to stop.
GameObjectStateAutoTargeting::~GameObjectStateAutoTargeting() {
    if (GetOwner() != nullptr) {
        GetOwner()->SetWeaponsFiring(false);
    }
}

uint32_t GameObjectStateAutoTargeting::ToWholeMs(float value) {
    // Written as a negated comparison so that NaN also gives 0.
    if (!(value > 0.0f)) {
        return 0;
    }
    // The literal rounds to 2^32 as a float, so every value that gets past this test fits;
    // converting a larger one would be undefined behaviour.
    if (value >= 4294967295.0f) {
        return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}

void GameObjectStateAutoTargeting::OnAdded() {
    GameObject* owner = GetOwner();
    if (owner == nullptr) {
        return;
    }
    // A target set beforehand is kept. An unknown identifier leaves the target null, and the first
    // Update then ends the state.
    if (GetTarget() == nullptr && owner->GetManager() != nullptr) {
        SetTarget(owner->GetManager()->GetObject(mTargetGuid));
    }
    const GameObjectProperties& record = owner->GetRecord();
    // The record overwrites the defaults of the header, so tuning through the setters only lasts
    // if it is done after the state has joined.
    mTurnRate = record.autofireTurnRate;
    mTurnRateShooting = record.autofireTurnRateShooting;
    mAccuracy = record.autofireAccuracy;
    mChargeMs = ToWholeMs(record.autofireChargeDuration);
    mShootingMs = ToWholeMs(record.autofireShootingDuration);
    mRestMs = ToWholeMs(record.autofireDamageDuration);
    mShotIntervalMs = ToWholeMs(record.autofireShootingRate);
    mOrientationMs = ToWholeMs(record.autofireOrientationDuration);
    owner->SetAimAngles(owner->GetOrientation());
    mIsMannedTurret = owner->IsKindOf(Vehicle::kTypeId) &&
                      static_cast<const Vehicle*>(owner)->GetVehicleType() == kVehicleMannedTurret;
}

bool GameObjectStateAutoTargeting::Update(float seconds) {
    GameObject* owner = GetOwner();
    GameObject* target = GetTarget();
    if (owner == nullptr || target == nullptr || target->IsDestroyed()) {
        return false;
    }
    // Fractions of a millisecond are dropped: a frame of 0.0167 s adds 16.
    const uint32_t elapsedMs = ToWholeMs(seconds * 1000.0f);
    mPhaseMs += elapsedMs;
    mShotMs += elapsedMs;
    const float rate = GetSubState() == kShooting ? mTurnRateShooting : mTurnRate;
    // The cap at 1 keeps Slerp from turning past the target. A rate of 36 over 0.05 s gives 36 *
    // 0.2777778 * 0.05 = 0.5, half of the way.
    mTurnFraction = std::fmin(seconds * rate * FILE_LOCAL::kTurnScale, 1.0f);
    // Comes before the switch: when Aim starts charging it zeroes the phase clock, so the charging
    // case below can't finish in the same update.
    Aim();
    owner->SetAimOrigin(owner->GetPosition());

    switch (GetSubState()) {
        case kStart:
            mPhaseMs = 0;
            mShotMs = 0;
            owner->SetWeaponsFiring(false);
            SetSubState(kAiming);
            break;
        // Aim decides when this phase is over.
        case kAiming:
            break;
        case kCharging:
            if (mPhaseMs > mChargeMs) {
                mPhaseMs = 0;
                SetSubState(kShooting);
            }
            break;
        case kShooting:
            // Checked before the next shot, so a burst that has run out, or a target with kFlag12
            // set, stops the weapons instead of firing once more.
            if (mPhaseMs > mShootingMs || target->TestFlag(GameObject::kFlag12)) {
                mPhaseMs = 0;
                owner->SetWeaponsFiring(false);
                SetSubState(kStart);
            } else if (mShotMs > mShotIntervalMs) {
                owner->SetWeaponsFiring(true);
                mShotMs = 0;
            } else {
                // Firing is switched on for a single update per shot.
                owner->SetWeaponsFiring(false);
            }
            break;
        case kResting:
            // Without a rest time shooting resumes at once and the phase clock is left running.
            if (mRestMs == 0) {
                SetSubState(kShooting);
            } else if (mPhaseMs > mRestMs) {
                mPhaseMs = 0;
                SetSubState(kAiming);
            }
            break;
        default:
            break;
    }
    return true;
}

Quaternion GameObjectStateAutoTargeting::Slerp(const Quaternion& from, const Quaternion& to,
                                               float fraction) {
    Quaternion end = to;
    float cosine = FILE_LOCAL::Dot(from, to);
    // A quaternion and its negative are the same rotation; flipping the end when the cosine is
    // negative picks the shorter of the two arcs.
    if (cosine < 0.0f) {
        end.x = -end.x;
        end.y = -end.y;
        end.z = -end.z;
        end.w = -end.w;
        cosine = -cosine;
    }
    float fromWeight = 1.0f - fraction;
    float toWeight = fraction;
    if (1.0f - cosine > FILE_LOCAL::kLinearSlerpLimit) {
        const float angle = std::acos(std::fmin(cosine, 1.0f));
        const float sine = std::sin(angle);
        // With 90 degrees between the quaternions and a fraction of 0.5, both weights are sin 45 /
        // sin 90, about 0.707.
        fromWeight = std::sin((1.0f - fraction) * angle) / sine;
        toWeight = std::sin(fraction * angle) / sine;
    }
    Quaternion out;
    out.x = fromWeight * from.x + toWeight * end.x;
    out.y = fromWeight * from.y + toWeight * end.y;
    out.z = fromWeight * from.z + toWeight * end.z;
    out.w = fromWeight * from.w + toWeight * end.w;
    return out;
}

void GameObjectStateAutoTargeting::Aim() {
    GameObject* owner = GetOwner();
    GameObject* target = GetTarget();
    const Vector3d origin = owner->GetSphereCenterVirtual();
    Vector3d aim = target->GetPosition();
    const float radius = target->GetRadius();
    const float lift = FILE_LOCAL::kAimHeightShare * radius;
    // A target whose speed exceeds twice its radius is aimed at above its position, a slower one
    // below: with radius 2 the limit is 4 and the shift 0.4.
    aim.z += target->GetVelocity().Length() > 2.0f * radius ? lift : -lift;

    const double dx = static_cast<double>(aim.x) - origin.x;
    const double dy = static_cast<double>(aim.y) - origin.y;
    const double dz = static_cast<double>(aim.z) - origin.z;
    const int32_t yaw = FILE_LOCAL::ToAngleUnits(std::atan2(dy, dx));
    const int32_t pitch = FILE_LOCAL::ToAngleUnits(std::atan2(dz, std::sqrt(dx * dx + dy * dy)));
    Quaternion targetRotation;
    EulerToQuaternionXYZ(0, pitch, yaw, targetRotation);

    Quaternion newRotation = targetRotation;
    // Bots turn by a fraction of the way each update; other owners take the full target direction
    // at once.
    if (owner->IsKindOf(AvatarBot::kTypeId)) {
        Quaternion current;
        EulerToQuaternionXYZ(mPreviousAim[0], mPreviousAim[1], mPreviousAim[2], current);
        newRotation = Slerp(current, targetRotation, mTurnFraction);
        int32_t angles[3];
        QuaternionToEuler(newRotation, angles);
        // A bot's rotation is split up: pitch goes to the view, yaw to the body, and the aim
        // angles take all three.
        static_cast<Avatar*>(owner)->SetViewOrientation(0, angles[1], 0);
        mPreviousAim = owner->GetAimAngles();
        owner->SetAimAngles({angles[0], angles[1], angles[2]});
        owner->SetOrientation(0, 0, angles[2]);
    } else {
        mPreviousAim = owner->GetAimAngles();
        const std::array<int32_t, 3>& body = owner->GetOrientation();
        // Here the aim is relative to the body. The differences aren't wrapped: yaw 100 with a
        // body yaw of 16000 gives -15900.
        owner->SetAimAngles({0 - body[0], pitch - body[1], yaw - body[2]});
    }

    Quaternion a = newRotation;
    Quaternion b = targetRotation;
    // The linear branch of Slerp doesn't return a unit quaternion, so both are normalized before
    // the dot product is read as a cosine.
    a.Normalize();
    b.Normalize();
    const float g = FILE_LOCAL::Dot(a, b);
    // The absolute value treats a quaternion and its negative alike. An accuracy of 0.8 admits a
    // rotation error of up to 2 * acos(0.8), about 74 degrees. The phase clock counts from the
    // last phase change, not from the moment the aim became good enough.
    if (std::fabs(g) > mAccuracy && mPhaseMs > mOrientationMs && GetSubState() == kAiming) {
        mPhaseMs = 0;
        SetSubState(kCharging);
    }
}
