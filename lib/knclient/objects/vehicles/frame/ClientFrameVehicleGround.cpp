// The frame on the ground: how its body leans to the ground under its feet,
// how it slides along what it runs into, how it lands from a flight, how a
// frame wedged between two opposite contacts is freed, and the box its
// collision zone gathers.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/VehicleValueSteps.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/world/HitGeometry.h"
#include "knobjects/shared/avatar/MovementController.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kTiltStep = 273;      // 1/60 of a turn
constexpr int32_t kTiltFarLimit = 455;  // 10°
constexpr int32_t kPinchAngle = 7964;   // 175°
constexpr float kPinchUp = 0.9f;
constexpr float kPinchImpulse = 4.25f;
constexpr float kProbeDepth = 5.0f;
constexpr float kProbeOffset = 0.5f;
constexpr uint32_t kGroundTraceClass = 7;
constexpr uint32_t kRemoteTraceClass = 3;
constexpr float kRemoteProbe = 5.0f;
constexpr float kRemoteFlightProbe = 15.0f;
constexpr float kTinyStep = 1.0e-7f;
constexpr float kFallbackStep = 0.1f;
constexpr float kDeadZoneXy = 0.05f;
constexpr float kDeadZoneZ = 0.5f;
constexpr float kSpeedLimitFloor = 0.1f;
constexpr float kLandingFallback = 0.25f;
constexpr float kLandingRate = 2.0f;
constexpr float kHeightResetSeconds = 1.0f;
constexpr float kBoxFloor = -5.25f;

// Truncated toward zero, as the angle tables were.
int32_t Units(double radians) {
    return static_cast<int32_t>(radians * kAngleUnitsPerRadian);
}

// Beyond ±8192 an angle is taken from the other side.
int32_t Wrap8192(int32_t angle) {
    if (angle > 8192) {
        return angle - 16384;
    }
    if (angle < -8192) {
        return angle + 16384;
    }
    return angle;
}

// The step is per call, not per second: with no time in it, how fast a lean settles depends on how
// often the tilt is computed.
int32_t StepToward(int32_t value, int32_t target) {
    (void)valuestep::ApproachInt(value, kTiltStep, target);
    return value;
}

// A vector of zero length comes back as zero instead of being divided by its length.
Vector3d Normalized(const Vector3d& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vector3d();
}

// The angle between two unit normals in angle units; the cosine is clamped
// so that rounding past ±1 gives 0 or a half turn instead of NaN.
int32_t AngleBetween(const Vector3d& a, const Vector3d& b) {
    return Units(std::acos(std::clamp(static_cast<double>(a.Dot(b)), -1.0, 1.0)));
}

// Collision damage of a frame falling or running into things.
constexpr float kRammingMultiplier = 2.0f;
constexpr float kDamagePerInterval = 0.1f;
constexpr float kFallSpeedFactor = 0.20387359f;
constexpr float kFallDamageFactor = 588.60004f;

}  // namespace FILE_LOCAL
}  // namespace

// Both foot bones must exist by name, or neither position may be used: on false the left one may
// already have been written.
bool ClientFrameVehicle::GetFootPositions(Vector3d& left, Vector3d& right) const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull() || mFrameProperties == nullptr ||
        !engine->HasBone(mesh, mFrameProperties->leftFootBoneName) ||
        !engine->HasBone(mesh, mFrameProperties->rightFootBoneName)) {
        return false;
    }
    return engine->GetBonePos(mesh, engine->GetBoneIndex(mesh, mFrameProperties->leftFootBoneName),
                              left) &&
           engine->GetBonePos(mesh, engine->GetBoneIndex(mesh, mFrameProperties->rightFootBoneName),
                              right);
}

// Traces from start to end and gives the point and normal of the hit. On false both outputs are
// left untouched, so callers may read them only after true.
bool ClientFrameVehicle::ProbeGround(const Vector3d& start, const Vector3d& end,
                                     uint32_t traceClass, Vector3d& hit, Vector3d& normal) const {
    GameObjectManager* objects = GetGameObject()->GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    RayTraceHit result;
    if (world == nullptr ||
        !world->RayTrace(start, end, GetGameObject()->GetGuid(), traceClass, TraceFilter(),
                         result) ||
        !result.hit) {
        return false;
    }
    hit = result.hitPosition;
    GetHitNormal(result, normal);
    return true;
}

// Probes the ground under both feet, turns the mean normal into a target lean for the present
// heading and moves the body toward it. The results t1 and t2 are held within the vehicle's
// incline limit. If the foot positions fail, the last target is used again; a destroyed frame
// keeps its lean and is only clamped.
void ClientFrameVehicle::ComputeBodyTilt(float dt, const std::array<int32_t, 3>& orientation,
                                         int32_t& t1, int32_t& t2) {
    using namespace FILE_LOCAL;
    (void)dt;
    mFrameBits.Clear(kTiltUpdated);
    int32_t a0 = orientation[0];
    int32_t a1 = orientation[1];
    if (!GetGameObject()->IsDestroyed()) {
        Vector3d feet[2];
        if (GetFootPositions(feet[0], feet[1])) {
            Matrix r;
            r.SetRotation(orientation.data());
            const Vector3d bodyUp = r.RotateVector(Vector3d(0.0f, 0.0f, 1.0f));
            // Each foot is probed half a unit ahead of and behind its centre along the body's x
            // axis, four probes in all, so an edge under half a foot counts by half.
            const Vector3d offsets[2] = {r.RotateVector(Vector3d(kProbeOffset, 0.0f, 0.0f)),
                                         r.RotateVector(Vector3d(-kProbeOffset, 0.0f, 0.0f))};
            Vector3d sum;
            bool anyHit = false;
            for (const Vector3d& foot : feet) {
                for (const Vector3d& offset : offsets) {
                    const Vector3d start = foot + offset;
                    Vector3d hit;
                    Vector3d n;
                    // A hit counts only if its height is within one step of the foot. A probe that
                    // misses, or finds ground too far down, votes for the body's present up
                    // direction, which pulls the mean toward the lean the frame already has.
                    if (ProbeGround(start, start - Vector3d(0.0f, 0.0f, kProbeDepth),
                                    kGroundTraceClass, hit, n) &&
                        std::fabs(hit.z - start.z) <= mContacts.mStepHeight) {
                        sum = sum + n;
                        anyHit = true;
                    } else {
                        sum = sum + bodyUp;
                    }
                }
            }
            // The frame is without ground only if all four probes failed and no ground contact
            // window is open. A frame not controlled here never gets this bit set.
            mFrameBits.Set(kNoGround, !anyHit && !mFrameBits.Test(kGroundContactWindow) &&
                                          IsControlledLocally());
            mDrive.mTiltTarget = mContacts.SlopeTilt(Normalized(sum * 0.25f), orientation[2]);
        }
        // With the contact window open the lean jumps to its target at once. Otherwise it moves
        // one step per call, and the slowdown from a collision ends.
        if (mContacts.IsContactWindowOpen()) {
            mFrameBits.Set(kContactWindow);
            a0 = mDrive.mTiltTarget[0];
            a1 = mDrive.mTiltTarget[1];
        } else {
            mFrameBits.Clear(kCollisionSlowed);
            // Both angles are wrapped first so that the step takes the short way: 16284 counts as
            // -100, and a target of 100 is then 200 units off, not nearly a whole turn.
            a0 = StepToward(Wrap8192(a0), Wrap8192(mDrive.mTiltTarget[0]));
            a1 = StepToward(Wrap8192(a1), Wrap8192(mDrive.mTiltTarget[1]));
        }
        // Set while either axis is still more than 10° from its target, judged after this call's
        // step.
        mFrameBits.Set(kFarFromTilt,
                       std::abs(FrameSteps::Wrap(a0 - mDrive.mTiltTarget[0])) > kTiltFarLimit ||
                           std::abs(FrameSteps::Wrap(a1 - mDrive.mTiltTarget[1])) > kTiltFarLimit);
    }
    const VehicleProperties* record =
        GetVehicle() != nullptr ? GetVehicle()->GetVehicleProperties() : nullptr;
    // Without a property record the limit is 45°, which is 2048 units either way.
    const float degrees = record != nullptr ? record->maxInclineAngle : 45.0f;
    const int32_t limit = static_cast<int32_t>(degrees * kUnitsPerDegree);
    t1 = std::clamp(Wrap8192(a0), -limit, limit);
    t2 = std::clamp(Wrap8192(a1), -limit, limit);
}

// Takes out the part of the velocity that lies along one contact normal. The normal is kept in
// mSlideNormal, so a call with no new contacts goes on sliding along the last one.
void ClientFrameVehicle::SlideAlongContacts(Vector3d& velocity) {
    float d = 0.0f;
    if (!mContacts.mContactNormals.empty()) {
        // Starting from the lowest float lets the first normal win even if its dot product is
        // negative.
        d = -3.4028235e38f;
        for (const Vector3d& n : mContacts.mContactNormals) {
            const float dot = n.Dot(velocity);
            if (dot > d) {
                d = dot;
                mContacts.mSlideNormal = n;
            }
        }
    } else {
        d = mContacts.mSlideNormal.Dot(velocity);
    }
    // Height is left alone. A velocity of (3, 4, 0) with the normals (1, 0, 0) and (0, 1, 0) picks
    // the second with d = 4 and leaves (3, 0, 0).
    velocity.x -= d * mContacts.mSlideNormal.x;
    velocity.y -= d * mContacts.mSlideNormal.y;
    mContacts.mContactNormals.clear();
}

// Runs the base impact tracking when it applies, starts the landing at touchdown and then looks
// for a pinch. The order matters at the end: the foot normals and the peak impulse are cleared, so
// nothing after this call can read them.
void ClientFrameVehicle::UpdateImpactTracking(float dt) {
    using namespace FILE_LOCAL;
    const bool flying = IsAirborne();
    bool track = true;
    if (mContacts.IsContactWindowOpen()) {
        mFrameBits.Set(kContactWindow);
    } else {
        mFrameBits.Clear(kCollisionSlowed);
        // Without an open contact window a frame tracks impacts only while flying, landing or long
        // in the air; ordinary walking is left out.
        track = flying || mDrive.mFrameState == kStateLanding || mFrameBits.Test(kAirborneLong);
    }
    if (track) {
        ClientVehicle::UpdateImpactTracking(dt);
        // The landing state in this test keeps Land() from starting again while a landing still
        // plays.
        if (flying && mFrameBits.Test(kTouchedDown) && mDrive.mFrameState != kStateLanding) {
            Land();
        }
    }
    // The pinch test ends the contact frame: its foot lists start again, and
    // the pair that pinched is kept for the next walking step to free.
    for (const Vector3d& l : mContacts.mLeftFootContactNormals) {
        for (const Vector3d& r : mContacts.mRightFootContactNormals) {
            // A pinch needs normals more than 175° apart, one of them nearly upright, and an
            // impulse above the threshold. Normals (0, 0, 1) and (0, 0, -1) give 8192 units, over
            // the 7964 asked for. kPinched makes the first such pair win and stay.
            if (AngleBetween(l, r) > kPinchAngle && (l.z > kPinchUp || r.z > kPinchUp) &&
                mContacts.mPeakContactImpulse > kPinchImpulse && !mFrameBits.Test(kPinched)) {
                mFrameBits.Set(kPinched);
                mContacts.mPinchNormals = {l, r};
            }
        }
    }
    mContacts.mLeftFootContactNormals.clear();
    mContacts.mRightFootContactNormals.clear();
    mContacts.mPeakContactImpulse = 0.0f;
}

// Decides whether a contact counts as an impact and works the damage values into the record on the
// way. A missing record or an unknown other object is not reported.
bool ClientFrameVehicle::IsReportableImpact(ObjectContactRecord* record) const {
    using namespace FILE_LOCAL;
    if (record == nullptr) {
        return false;
    }
    const GameObjectManager* objects = GetGameObject()->GetManager();
    const GameObject* other = objects != nullptr ? objects->GetObject(record->otherGuid) : nullptr;
    if (other == nullptr) {
        return false;
    }
    // This is a reference into the record, so the scaling and the additions below stay there for
    // whoever reads it next.
    Vector3d& values = record->tracker.peak;
    const bool soldier = other->IsKindOf(ObjectClassId::Avatar);
    bool reportable = false;
    if (soldier) {
        values =
            values * (mFrameProperties != nullptr ? mFrameProperties->dfaInfantryRammingMultiplier
                                                  : kRammingMultiplier);
        reportable = true;
    } else {
        // Against anything but a soldier the impact must reach a horizontal or a vertical speed
        // limit. The limits of either vehicle will do, so a contact too weak for this frame still
        // counts if it is enough for the other.
        const float horizontal = std::sqrt(values.x * values.x + values.y * values.y);
        auto exceeds = [&](const ClientVehicle& judge) {
            return horizontal >= judge.GetCollisionThrottleSpeed(0) ||
                   values.z >= judge.GetCollisionHeightSpeed(0);
        };
        const auto* otherVehicle = As<const ClientVehicle>(Of(other));
        reportable = exceeds(*this) || (otherVehicle != nullptr && exceeds(*otherVehicle));
    }
    // Death from above: landing on something from high enough crushes it,
    // whoever it belongs to.
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* shared =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    // Without a property record the height is -1, and any height above zero then counts as a
    // crush.
    const float crushHeight = shared != nullptr ? shared->collisionZHeight[0] : -1.0f;
    if (mDrive.mHeightAboveGround > 0.0f && mDrive.mHeightAboveGround >= crushHeight) {
        PhysicsFactory* factory = Physics();
        const StringRef model = GetPhysicsModelName();
        const float mass = factory != nullptr && !model.IsNull() && !model.IsEmpty()
                               ? factory->GetModelMass(model)
                               : 0.0f;
        // A mass of 1 and a height of 5 give about 594. An unknown model has a mass of 0, and the
        // larger of the two values is then the measured one unless that is negative.
        const float fall =
            mass * std::sqrt(mDrive.mHeightAboveGround * kFallSpeedFactor) * kFallDamageFactor;
        values.z = std::max(fall, values.z);
    } else if (!reportable || (soldier && other->GetEmpire() == GetGameObject()->GetEmpire())) {
        return false;
    }
    const float interval = mFrameProperties != nullptr ? mFrameProperties->dfaInterval : 2.0f;
    const float perInterval = mFrameProperties != nullptr
                                  ? mFrameProperties->dfaAdditionalDamagePerInterval
                                  : kDamagePerInterval;
    // An interval of 0 or less adds nothing rather than dividing by it.
    if (interval > 0.0f) {
        // With the fallback values a height of 10 adds 10 / 2 * 0.1 = 0.5.
        values.z += mDrive.mHeightAboveGround / interval * perInterval;
    }
    return true;
}

// Switches a touched-down frame from flight to the landing state: flight status off, input locked,
// timers started, and autorun resumed if the flight had cut it short and the frame is still fast
// enough.
void ClientFrameVehicle::Land() {
    using namespace FILE_LOCAL;
    mFrameBits.Set(kLandingSoundDue);
    (void)PlayStateAnimation(kStateLanding, kLandingRate);
    mDrive.SetFrameState(kStateLanding);
    // The landing-over timer runs for half the duration plus 0.1 s: a duration of 1 s gives 0.6 s,
    // and the fallback of 0.25 s gives 0.225 s.
    float d = GetStateAnimationDuration(kStateLanding);
    if (d < 0.001f) {
        d = kLandingFallback;
    }
    if (FrameVehicle* frame = GetFrameVehicle()) {
        frame->SetFlightStatus(false);
    }
    mFrameBits.Set(kViewSmoothingReset);
    (void)StartTimedEvent(kEventLandingOver, d * 0.5f + 0.1f, 0);
    // While this is set, HandleKeyInput and HandleControlAction return at once, so held keys
    // cannot disturb the landing.
    mStateBits.Set(kInputLocked);
    (void)StartTimedEvent(kEventHeightReset, kHeightResetSeconds, 0);
    mFrameBits.Clear(kThrustLifted);
    Vector3d v;
    GetVelocityVector(v);
    if (mFrameBits.Test(kAutorunCutShort)) {
        Matrix r;
        r.SetRotation(GetGameObject()->GetOrientation().data());
        // Speed is measured along the body's x axis, so a sideways landing does not restart
        // autorun. The fallback of 8 km/h is about 2.2 m/s.
        const float forward = v.Dot(r.RotateVector(Vector3d(1.0f, 0.0f, 0.0f)));
        const float threshold =
            mFrameProperties != nullptr
                ? mFrameProperties->reengageRunAfterFlyingVelocityThreshold * kKmhToMs
                : 8.0f * kKmhToMs;
        FrameVehicle* frame = GetFrameVehicle();
        if (frame != nullptr && forward >= threshold) {
            frame->SetAutorunState(kAutorunOn);
        }
        // Cleared whether or not autorun resumed, so a landing that was too slow does not resume
        // it at a later one.
        mFrameBits.Clear(kAutorunCutShort);
    }
    if (Physics_C* physics = GetPhysics()) {
        // Only the fall is removed; the horizontal speed carries on into the landing. The velocity
        // was read above, before this change.
        physics->SetVelocityVector(Vector3d(v.x, v.y, 0.0f));
    }
}

// Sets a pinched frame midway between its feet and upright. If the stored normals are not a pinch,
// or the feet cannot be found, it changes nothing and keeps the pair.
void ClientFrameVehicle::FreePinchedFrame() {
    const Vector3d& l = mContacts.mPinchNormals[0];
    const Vector3d& r = mContacts.mPinchNormals[1];
    Vector3d left;
    Vector3d right;
    if (FILE_LOCAL::AngleBetween(l, r) <= FILE_LOCAL::kPinchAngle ||
        !GetFootPositions(left, right)) {
        return;
    }
    const float half = (right - left).Length() * 0.5f;
    // From the foot on the flatter ground, halfway toward the other.
    const bool fromRight = r.z > l.z;
    const Vector3d from = fromRight ? right : left;
    const Vector3d to = fromRight ? left : right;
    // The direction is flat, so the new place keeps the height of the foot it starts from. Feet at
    // (0, 0, 10) and (4, 0, 10) give (2, 0, 10); feet right above each other give no direction,
    // and the starting foot's place is used.
    const Vector3d across = FILE_LOCAL::Normalized(Vector3d(to.x - from.x, to.y - from.y, 0.0f));
    const Vector3d at = from + across * half;
    GetGameObject()->SetPosition(at);
    if (Physics_C* physics = GetPhysics()) {
        // Pitch and roll go to zero and the heading is kept. Object and physics body are both
        // moved, or they would disagree about where the frame stands.
        const int32_t upright[3] = {0, 0, GetGameObject()->GetOrientation()[2]};
        physics->WarpToPosition(at, false);
        physics->WarpToOrientation(upright, false);
    }
    // Zeroed normals have a dot product of 0, a quarter turn, so a further call stops at the angle
    // test.
    mContacts.mPinchNormals = {};
}

// Gives a remote frame the velocity that covers the way to its ordered point in this one update.
// Motion orders other than a point go to FollowMotionOrder.
void ClientFrameVehicle::ComputeRemoteVelocity(Vector3d& v, float dt) {
    using namespace FILE_LOCAL;
    const MovementController& motion = GetMotion();
    if (motion.GetMode() != MovementController::kModePoint) {
        mSteps.FollowMotionOrder(v, dt);
        return;
    }
    Vector3d target = motion.GetVector();
    const Vector3d c = GetGameObject()->GetPosition();
    Vector3d feet[2];
    if (GetPhysics() == nullptr && GetFootPositions(feet[0], feet[1])) {
        // The ground under the feet at the target carries the target's height.
        const bool flying = IsFlying();
        // A flying frame looks for ground only when it is to go down; at depth 0 no trace is made.
        const float depth = !flying ? kRemoteProbe : (target.z < c.z ? kRemoteFlightProbe : 0.0f);
        float sum = 0.0f;
        int hits = 0;
        for (const Vector3d& foot : feet) {
            const Vector3d at = foot + (target - c);
            Vector3d hit;
            Vector3d n;
            if (depth > 0.0f &&
                ProbeGround(at, at - Vector3d(0.0f, 0.0f, depth), kRemoteTraceClass, hit, n)) {
                sum += hit.z;
                ++hits;
            }
        }
        if (hits > 0) {
            // The mean ground height can only raise the target, never lower it: hits at 10.2 and
            // 10.4 lift a target of 10.0 to 10.3.
            target.z = std::max(target.z, sum / static_cast<float>(hits));
        }
    }
    // A time step near zero would blow the speed up, so 0.1 is used in its place.
    const float t = dt < kTinyStep ? kFallbackStep : dt;
    const Vector3d d = target - c;
    // Small offsets count as arrived, with a wider zone for height. At a step of 0.05 an x offset
    // of 0.2 gives a speed of 4, while a height offset of 0.4 gives 0.
    const auto axis = [t](float offset, float zone) {
        return std::fabs(offset) <= zone ? 0.0f : offset / t;
    };
    v = Vector3d(axis(d.x, kDeadZoneXy), axis(d.y, kDeadZoneXy), axis(d.z, kDeadZoneZ));
    mFrameBits.Set(kAtNetworkPosition, v.x == 0.0f && v.y == 0.0f && v.z == 0.0f);
    const float limit = motion.GetMaxSpeed();
    const float speed = v.Length();
    // A limit of 0.1 or less means no cap. Above it the whole vector is scaled, so the direction
    // stays: speed 10 under a limit of 5 is halved on each axis.
    if (limit > kSpeedLimitFloor && speed > limit) {
        v = v * (limit / speed);
    }
}

// The box is given around the frame's own origin: square in x and y, with a fixed floor and a top
// from the properties. The fallbacks of 7 and 7.5 serve a frame without properties.
void ClientFrameVehicle::GetCollisionZoneRegion(ZoneRegion& region) {
    const float xy = mFrameProperties != nullptr ? mFrameProperties->czoneXyRadius : 7.0f;
    const float z = mFrameProperties != nullptr ? mFrameProperties->czoneZHeight : 7.5f;
    region.low = Vector3d(-xy, -xy, FILE_LOCAL::kBoxFloor);
    region.high = Vector3d(xy, xy, z);
    region.margin = 0.5f;
    region.value = 0.25f;
    region.full = false;
    region.mode = 2;
}
