/*
 * Moves a projectile between network reports. ProcessStatePacket stores the position, velocity,
 * heading and time of the latest report; Update works out from them where the projectile should
 * be, steers or sets it there, turns it gradually and then tests for homing arrival. Attach and
 * Snapshot fill the same fields from the shared object, so there are usable values before a report
 * comes.
 */
#include "knclient/objects/weapons/NetworkProjectileBehavior.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/weapons/ClientProjectileState.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"

namespace {
namespace FILE_LOCAL {

// The debug mark of a report.
constexpr uint32_t kReportColour = 0xFF8080FFu;
constexpr float kReportMark = 60.0f;

// 16384 angle units over a full turn.
// Bit 3 of a projectile type's flags: the client detonates it.
constexpr uint32_t kClientDetonated = 3;
// A homing projectile without a target object arrives within 3 units.
constexpr float kArrivalSquared = 9.0f;

uint32_t Now() {
    return GameClock::Get()->now;
}

Vector3d ToVector(const float v[3]) {
    return Vector3d(v[0], v[1], v[2]);
}

}  // namespace FILE_LOCAL
}  // namespace

// Equal times are what Update reads as "no report yet". The second initialiser relies on
// mAttachTime being declared before mPacketTime.
NetworkProjectileBehavior::NetworkProjectileBehavior()
    : mAttachTime(FILE_LOCAL::Now()), mPacketTime(mAttachTime) {}

// Null without an owner or when its object is of another kind, so the static cast runs only after
// the kind check.
Projectile* NetworkProjectileBehavior::SharedProjectile() const {
    GameObject* object = mOwner != nullptr ? mOwner->GetGameObject() : nullptr;
    return object != nullptr && object->IsKindOf(ObjectClassId::Projectile)
               ? static_cast<Projectile*>(object)
               : nullptr;
}

// The cast gives null for a missing owner as well as for one of another type, so callers need a
// single test.
ClientProjectileState* NetworkProjectileBehavior::ClientState() const {
    return dynamic_cast<ClientProjectileState*>(mOwner);
}

void NetworkProjectileBehavior::Attach(ClientGameObject* owner) {
    Behavior::Attach(owner);
    if (owner == nullptr) {
        return;
    }
    const GameObject& shared = *owner->GetGameObject();
    // The packet time is left alone, so this seeding does not count as a report and starts no
    // movement.
    mPacketPosition = shared.GetPosition();
    mTargetOrientation = shared.GetOrientation();
    mPacketVelocity = mPreviousVelocity = shared.GetVelocity();
}

void NetworkProjectileBehavior::Snapshot() {
    if (mOwner == nullptr) {
        return;
    }
    const GameObject& shared = *mOwner->GetGameObject();
    // Previous and packet values both become the present state, so the eased turn has no older
    // heading left to follow.
    mPreviousPosition = mPacketPosition = shared.GetPosition();
    mPreviousOrientation = mTargetOrientation = shared.GetOrientation();
    mPreviousVelocity = mPacketVelocity = shared.GetVelocity();
}

void NetworkProjectileBehavior::ProcessStatePacket(const ProjectileStateMessage& message) {
    uint32_t t = FILE_LOCAL::Now();
    // The sender's first report (sequence 0) is the fresh spawn: in the
    // creation millisecond the projectile has not flown yet.
    const bool freshSpawn = message.mValue1 == 0;
    // Without the lead the packet time would equal the attach time, and Update would take the
    // report for none. Attached and reported at 5000, the projectile is stamped 5200 and its
    // prediction stays at the reported position until then.
    if (t == mAttachTime && freshSpawn) {
        t += kFreshSpawnLeadMs;
    }
    mPacketTime = t;
    mPreviousVelocity = FILE_LOCAL::ToVector(message.mVelocity);
    if (mOwner != nullptr) {
        const GameObject& shared = *mOwner->GetGameObject();
        mPreviousPosition = shared.GetPosition();
        mPreviousOrientation = shared.GetOrientation();
    }
    mPacketPosition = FILE_LOCAL::ToVector(message.mPosition);
    mPacketVelocity = FILE_LOCAL::ToVector(message.mVelocity);
    mTargetOrientation = OrientationOf(mPacketVelocity);
    // The "showprojectiles" switch marks each report.
    engine3d::Engine3d* engine = mOwner != nullptr ? mOwner->Engine() : nullptr;
    if (engine != nullptr &&
        (ClientSettings::Get().stateFlags & ClientSettings::kStateShowProjectiles) != 0) {
        engine->DrawPoint(mPacketPosition, FILE_LOCAL::kReportColour, FILE_LOCAL::kReportMark);
    }
}

// Roll is always 0 and pitch is negated, so climbing gives a negative pitch: straight up comes out
// near -4096, a quarter turn. A zero velocity skips the scaling and gives {0, 0, 0}, like level
// flight along x.
std::array<int32_t, 3> NetworkProjectileBehavior::OrientationOf(const Vector3d& velocity) {
    Vector3d n = velocity;
    const float length = n.Length();
    if (length > 0.0f) {
        n = n * (1.0f / length);
    }
    // Rounding in the scaling can push z just past 1, where asin would return NaN.
    const float z = std::clamp(n.z, -1.0f, 1.0f);
    const int32_t pitch = objmath::Truncate(-std::asin(z) * kAngleUnitsPerRadian);
    const int32_t yaw = MaskHeading(objmath::Truncate(std::atan2(n.y, n.x) * kAngleUnitsPerRadian));
    return {0, pitch, yaw};
}

int32_t NetworkProjectileBehavior::EaseAngle(int32_t current, int32_t target) {
    // Wrapping the difference takes the shorter way round. From 8000 to -8000 the raw difference
    // is -16000, which wraps to 384; an eighth of that is 48, so the result is 8048.
    const int32_t d = WrapHeading(target - current);
    return WrapHeading(
        objmath::Truncate(static_cast<float>(current) + 0.125f * static_cast<float>(d)));
}

float NetworkProjectileBehavior::ExtrapolationSeconds(uint32_t now, uint32_t packetTime) {
    // Signed: a report stamped ahead (the fresh spawn) waits at 0 instead of
    // wrapping to the 3 s limit and leaping ahead.
    const auto elapsed = static_cast<int32_t>(now - packetTime);
    // Milliseconds become seconds: 1250 against a packet time of 1000 gives 0.25, and 5000 against
    // 1000 is cut to 3.
    const float t = elapsed > 0 ? static_cast<float>(elapsed) * 0.001f : 0.0f;
    return t > kMaxExtrapolation ? kMaxExtrapolation : t;
}

// The local player's projectile and one with guid 0 are not moved here. Of the rest, a type that
// the client detonates is moved only while it is homing.
bool NetworkProjectileBehavior::IsInFlight(const Projectile& projectile) const {
    if (projectile.TestProjectileFlag(Projectile::kFlagLocalPlayer) || projectile.GetGuid() == 0) {
        return false;
    }
    const ClientProjectileState* state = ClientState();
    const bool homing = state != nullptr && state->IsHoming();
    return !projectile.GetProjectileProperties()->TestProjectileFlag(
               FILE_LOCAL::kClientDetonated) ||
           homing;
}

// A homing flight ignores t and heads for the target's present position, or for the stored point
// when the guid is 0 or finds no object. A null target afterwards makes CheckHomingArrival use
// that point too.
Vector3d NetworkProjectileBehavior::Predict(const Projectile& projectile, float t,
                                            GameObject*& target) const {
    target = nullptr;
    const ClientProjectileState* state = ClientState();
    if (state == nullptr || !state->IsHoming()) {
        return mPacketPosition + mPacketVelocity * t;
    }
    const uint16_t guid = state->GetHomingTargetGuid();
    GameObjectManager* manager = projectile.GetManager();
    target = guid != 0 && manager != nullptr ? manager->GetObject(guid) : nullptr;
    return target != nullptr ? target->GetPosition() : state->GetHomingTargetPoint();
}

bool NetworkProjectileBehavior::Update(float dt) {
    Projectile* projectile = SharedProjectile();
    if (projectile == nullptr || !IsInFlight(*projectile)) {
        return false;
    }
    const float t = ExtrapolationSeconds(FILE_LOCAL::Now(), mPacketTime);
    const std::array<int32_t, 3>& current = projectile->GetOrientation();
    const std::array<int32_t, 3> eased = {EaseAngle(current[0], mTargetOrientation[0]),
                                          EaseAngle(current[1], mTargetOrientation[1]),
                                          EaseAngle(current[2], mTargetOrientation[2])};
    const float maxSpeed = mPacketVelocity.Length() + kSpeedTolerance;
    GameObject* target = nullptr;
    const Vector3d predicted = Predict(*projectile, t, target);
    const float s = projectile->GetVelocity().Length();
    const float m = projectile->GetInitialVelocity();
    // A projectile without a report since it was attached stays where it is.
    const bool reported = mPacketTime != mAttachTime;
    // Steering is used below launch speed or within the tolerance of the reported speed; otherwise
    // the position is set outright. With a launch speed of 50 and a report of 40 the limit is 95:
    // at 90 the projectile steers, at 120 it jumps.
    if (m > s || s <= maxSpeed) {
        if (reported) {
            // The goal and the speed have to be set before StepMotion, which makes this frame's
            // move with them.
            mOwner->MoveTo(predicted, 1.0f, 1.0f, 5.0f);
            mOwner->GetMotion().SetSpeedScale(m > s ? m : s);
            mOwner->StepMotion(MotionStep{dt, 1.0f, 0.0f});
            projectile->SetOrientation(eased[0], eased[1], eased[2]);
        }
    } else if (reported) {
        projectile->SetPosition(predicted);
    }
    // Tested after the move, against the new position, and even when no report has arrived.
    CheckHomingArrival(*projectile, target);
    return false;
}

// A target object of radius 4 counts as reached within 2 units, a bare target point within 3.
void NetworkProjectileBehavior::CheckHomingArrival(Projectile& projectile,
                                                   GameObject* target) const {
    const ClientProjectileState* state = ClientState();
    if (state == nullptr || !state->IsHoming()) {
        return;
    }
    // The target's radius itself is compared with the squared distance, so
    // a target of radius r is reached within sqrt(r).
    const bool arrived =
        target != nullptr
            ? SquaredLength(target->GetPosition() - projectile.GetPosition()) < target->GetRadius()
            : SquaredLength(state->GetHomingTargetPoint() - projectile.GetPosition()) <
                  FILE_LOCAL::kArrivalSquared;
    if (arrived) {
        projectile.Detonate(nullptr, 0, nullptr, false, 0);
    }
}
