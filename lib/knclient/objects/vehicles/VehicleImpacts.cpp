// The blows a vehicle takes, as the vehicle this client drives keeps them:
// the impulses of each physics step summed, an impact with the world followed
// from its start to its end, soldiers and vehicles it touched watched for
// half a second, the damage the collision tables give, the check for a
// vehicle fallen under the terrain, and the jolt of the player's view.  The
// server decides the damage from the vehicle's reports.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleImpacts.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/world/TerrainMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

constexpr float kGravity = 9.81f;
// Below this speed (m/s) an upright vehicle has no horizontal impact.
constexpr float kImpactSpeed = 2.2f;
// A touched object is judged this long (s) after the touch began.
constexpr float kContactAge = 0.5f;
// The other vehicle ignores its own velocity this long (s) after a touch.
constexpr float kVehicleContactHold = 0.25f;
// A full turn in integer angle units, so a quarter turn is 4096.
constexpr int32_t kTurn = 16384;
// How far below the vehicle a floor may lie, and what the ray meets.
constexpr float kFloorDepth = 500.0f;
constexpr uint32_t kFloorTraceMask = 11;
constexpr int32_t kStrikesBeforeReport = 2;

Vector3d Absolute(const Vector3d& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

uint32_t RoundedHealthOf(const GameObject& object) {
    return static_cast<uint32_t>(std::lround(std::fmax(0.0f, object.GetHealth())));
}

void CopyThree(float out[3], const Vector3d& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace FILE_LOCAL
}  // namespace

// Clearing the peak keeps an earlier impact out of this one. The started mark lets
// RecordAvatarContact take its starting snapshot only once.
void VehicleImpactTracker::Start(const Vector3d& velocity, const Vector3d& position) {
    startVelocity = velocity;
    startPosition = position;
    peak = Vector3d();
    started = true;
}

// Each axis keeps its own maximum, so the peak can mix values of different steps: (3, 1, 0)
// followed by (1, 4, 2) gives (3, 4, 2).
void VehicleImpactTracker::Feed(const Vector3d& value) {
    peak.x = std::max(peak.x, value.x);
    peak.y = std::max(peak.y, value.y);
    peak.z = std::max(peak.z, value.z);
}

VehicleImpacts::VehicleImpacts(ClientVehicle& vehicle) : mVehicle(vehicle) {}

// Called ahead of a physics step: it empties the impulse sums for the step's contacts and keeps
// the velocity the vehicle had before they changed it.
void VehicleImpacts::BeginStep(const Vector3d& velocity) {
    ClearImpulses();
    mPreStepVelocity = velocity;
}

void VehicleImpacts::ClearImpulses() {
    mWorldImpulseSum = Vector3d();
    mObjectImpulseSum = Vector3d();
}

void VehicleImpacts::ResetTracking() {
    mGroundImpact.Reset();
    mImpactTracker.Reset();
}

// The time left stops at 0, which GetCameraShakeOffset reads as no shake.
void VehicleImpacts::StepCameraShake(float dt) {
    mShakeTimeLeft = std::max(mShakeTimeLeft - dt, 0.0f);
}

// Answers true at most once while the kContactFrame flag stays set. The flag is set before the
// other conditions are tested, so a later call in the same frame gets false even if they have
// become true meanwhile.
bool VehicleImpacts::BeginImpactFrame() {
    if (mVehicle.mVehicleFlags.Test(ClientVehicle::kContactFrame)) {
        return false;
    }
    mVehicle.mVehicleFlags.Set(ClientVehicle::kContactFrame);
    return (mVehicle.mAuxFlags & ClientVehicle::kAuxCollisionArmed) != 0 &&
           mVehicle.IsControlledLocally();
}

// Follows one impact over many calls. The first call with a strong enough w moves from kImpactIdle
// to kImpactRunning and starts the tracker, further ones feed it, and the first weak one closes
// the impact, judges its peak and returns to idle.
void VehicleImpacts::TrackImpact(const Vector3d& w, bool flipped, bool counts) {
    using namespace FILE_LOCAL;
    const GameObject& shared = *mVehicle.GetGameObject();
    // This is a squared length, so the thresholds it is compared with are squared as well.
    const float horizontal = w.x * w.x + w.y * w.y;
    const bool horizontalChecks = mVehicle.mVehicleFlags.Test(ClientVehicle::kHorizontalImpacts);
    const bool verticalChecks = mVehicle.mVehicleFlags.Test(ClientVehicle::kVerticalImpacts);
    bool impact = false;
    // A tenth of the first height speed is enough to start tracking. Whether the impact is
    // reported is decided later, against a higher entry and the whole peak.
    if (counts && verticalChecks && w.z >= 0.1f * mVehicle.mCollisionHeightSpeed[0]) {
        impact = true;
    } else if (counts && (flipped || shared.GetVelocity().Length() >= kImpactSpeed)) {
        const float threshold = mVehicle.mCollisionThrottleSpeed[0];
        // The factor 0.1 applies to the square, so the length needed is about 0.32 of the
        // threshold: for a threshold of 10, w must reach 10 squared, or about 3.16. A flipped
        // vehicle counts as in impact whatever the strength.
        impact = flipped || (horizontalChecks && horizontal >= 0.1f * threshold * threshold);
    }
    if (impact) {
        // The starting velocity and position are taken only on leaving idle, so they stay those of
        // the impact's first step.
        if (mVehicle.mVehicleFlags.Test(ClientVehicle::kImpactIdle)) {
            mVehicle.mVehicleFlags.Clear(ClientVehicle::kImpactIdle);
            mVehicle.mVehicleFlags.Set(ClientVehicle::kImpactRunning);
            mImpactTracker.Start(shared.GetVelocity(), shared.GetPosition());
        }
        if (mVehicle.mVehicleFlags.Test(ClientVehicle::kImpactRunning)) {
            mImpactTracker.Feed(w);
        }
        // Nothing is reported while the impact lasts, so one long scrape gives at most one report.
        return;
    }
    if (!mVehicle.mVehicleFlags.Test(ClientVehicle::kImpactRunning)) {
        return;
    }
    mVehicle.mVehicleFlags.Clear(ClientVehicle::kImpactRunning);
    mVehicle.mVehicleFlags.Set(ClientVehicle::kImpactIdle);
    // This refers to the tracker's own peak, so it must be used before the Reset at the end.
    const Vector3d& peak = mImpactTracker.peak;
    const float sideways = mVehicle.mCollisionThrottleSpeed[2];
    const bool horizontalHit =
        horizontalChecks && peak.x * peak.x + peak.y * peak.y >= sideways * sideways;
    const bool verticalHit = verticalChecks && peak.z >= mVehicle.mCollisionHeightSpeed[1];
    if (horizontalHit || verticalHit) {
        // The report goes out while the tracker still holds the start and peak of this impact; the
        // reset has to follow it.
        mVehicle.ReportCollision(nullptr);
    }
    mImpactTracker.Reset();
}

// Reads a damage off a table of rising speeds, following a straight line between neighbouring
// entries. Between speeds 20 and 30 with damages 10 and 20, a value of 25 gives 15. Below the
// entry at lo there is no damage, and a NaN value gives none either.
float VehicleImpacts::TableDamage(const std::array<float, 5>& speeds,
                                  const std::array<float, 5>& damages, float value, size_t lo) {
    if (!(value >= speeds[lo])) {
        return 0.0f;
    }
    // Starting one past lo means the value is already known to be at least speeds[i - 1], so the
    // fraction below lies between 0 and 1.
    for (size_t i = lo + 1; i < speeds.size(); ++i) {
        if (value < speeds[i]) {
            const float span = speeds[i] - speeds[i - 1];
            // Equal speeds leave no line to follow: the lower damage.
            const float u = span > 0.0f ? (value - speeds[i - 1]) / span : 0.0f;
            // A missing (negative) damage entry counts as none.
            const float from = std::max(damages[i - 1], 0.0f);
            const float to = std::max(damages[i], 0.0f);
            return from + (to - from) * u;
        }
    }
    // From the last speed on the damage stays at the last entry; it does not grow along the final
    // line.
    return std::max(damages.back(), 0.0f);
}

float VehicleImpacts::GetCollisionDamage(const Vector3d& impulse) const {
    using namespace FILE_LOCAL;
    const GameObject& shared = *mVehicle.GetGameObject();
    // In the direct case the impulse is split into its level and upward parts, each with its own
    // table. Otherwise its whole length goes through the throttle table and the vertical part
    // stays 0.
    const bool direct = (mVehicle.mAuxFlags & ClientVehicle::kAuxEvent12Pending) != 0 ||
                        shared.IsKindOf(ObjectClassId::FrameVehicle);
    float horizontal = 0.0f;
    float vertical = 0.0f;
    if (direct) {
        horizontal = std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y);
        vertical = impulse.z;
    } else {
        const Vehicle* vehicle = mVehicle.GetVehicle();
        const VehicleProperties* properties =
            vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
        const float weight = (properties != nullptr ? properties->mass : 0.0f) * kGravity;
        const float extra =
            properties != nullptr ? properties->additionalGravityForcePercentage : 0.0f;
        const float nz = mVehicle.GetContactNormal().z;
        // The share of the impulse that merely carries the vehicle is taken off first. With mass
        // 1000, a normal pointing straight up and an extra of 0.5, that is 9810 + 4905 = 14715, so
        // an impulse of 20000 leaves 5285. Against a sheer wall nz is 0 and nothing is taken off.
        horizontal = std::max(0.0f, impulse.Length() - weight * nz - weight * nz * extra);
    }
    // Aircraft take damage from the first band on, the rest from the third.
    const size_t first = shared.IsKindOf(ObjectClassId::FlightVehicle) ? 0 : 2;
    float damage = TableDamage(mVehicle.mCollisionThrottleSpeed, mVehicle.mCollisionThrottleDamage,
                               horizontal, first);
    // The height damage is added to the horizontal damage, so one blow can draw from both tables.
    if (vertical >= mVehicle.mCollisionHeightSpeed[1]) {
        damage += TableDamage(mVehicle.mCollisionHeightSpeed, mVehicle.mCollisionHeightDamage,
                              vertical, 1);
    }
    return damage;
}

// Updates an existing record only; a contact whose guid has no record is ignored.
// FindAvatarContact with create set is what adds one.
void VehicleImpacts::RecordAvatarContact(const Vector3d& impulse, ClientGameObject& other) {
    using namespace FILE_LOCAL;
    const GameObject& self = *mVehicle.GetGameObject();
    const uint16_t guid = other.GetGameObject()->GetGuid();
    for (VehicleContactRecord& record : mAvatarContacts) {
        if (record.otherGuid != guid) {
            continue;
        }
        // Both sides are captured at the first recorded impulse, so the later judgement has the
        // velocities and positions from the start of the touch.
        if (!record.tracker.started) {
            record.tracker.Start(self.GetVelocity(), self.GetPosition());
            record.otherStartVelocity = other.GetGameObject()->GetVelocity();
            record.otherStartPosition = other.GetGameObject()->GetPosition();
        }
        record.touched = true;
        // The peak starts at zero and only rises, so a push along a negative axis would be lost
        // without taking absolute values.
        record.tracker.Feed(Absolute(impulse));
        return;
    }
}

void VehicleImpacts::OnVehicleContact(ClientGameObject& other) {
    const GameObject* shared = other.GetGameObject();
    if (shared != nullptr && shared->IsKindOf(ObjectClassId::Vehicle) &&
        !shared->IsKindOf(ObjectClassId::FrameVehicle)) {
        // Each new touch sets the full hold time again; the times do not add up.
        mVehicle.mContactHoldTime = FILE_LOCAL::kVehicleContactHold;
    }
}

// The result tells whether the record was there before the call. Creating one therefore returns
// false, and removing one returns true.
bool VehicleImpacts::FindAvatarContact(uint16_t guid, bool create, bool remove) {
    const auto it = std::find_if(
        mAvatarContacts.begin(), mAvatarContacts.end(),
        [guid](const VehicleContactRecord& record) { return record.otherGuid == guid; });
    if (it != mAvatarContacts.end()) {
        if (remove) {
            mAvatarContacts.erase(it);
        }
        return true;
    }
    if (create) {
        VehicleContactRecord record;
        record.otherGuid = guid;
        mAvatarContacts.push_back(record);
    }
    return false;
}

void VehicleImpacts::UpdateAvatarContacts(float dt) {
    using namespace FILE_LOCAL;
    // Reports may touch the list (a kick reads it), so judge a copy of
    // each due record after taking it out.
    for (size_t i = 0; i < mAvatarContacts.size();) {
        VehicleContactRecord& record = mAvatarContacts[i];
        // Age grows with every call whether or not the object is still touching, so a record is
        // judged once and then gone.
        record.age += dt;
        if (record.age < kContactAge) {
            ++i;
            continue;
        }
        VehicleContactRecord due = record;
        // Erasing moves the next record into place i, which is why the index is not advanced here.
        // It also invalidates the reference, so only the copy may be used from this point.
        mAvatarContacts.erase(mAvatarContacts.begin() + static_cast<std::ptrdiff_t>(i));
        if (mVehicle.IsReportableImpact(&due)) {
            mVehicle.ReportCollision(&due);
        }
    }
}

// Absolute values are summed, so opposite pushes add up: +5 and -5 on one axis count as 10, not 0.
void VehicleImpacts::AddWorldImpulse(const Vector3d& impulse) {
    mWorldImpulseSum = mWorldImpulseSum + FILE_LOCAL::Absolute(impulse);
}

void VehicleImpacts::AddObjectImpulse(const Vector3d& impulse) {
    mObjectImpulseSum = mObjectImpulseSum + FILE_LOCAL::Absolute(impulse);
}

// Sorts the direction from one point to another into four quarters relative to the yaw. With yaw
// 0, a direction of 0 gives side 1, 4096 gives 2, 8192 gives 3 and -4096 gives 0.
int32_t VehicleImpacts::HitSideOf(int32_t yaw, const Vector3d& from, const Vector3d& point) {
    using namespace FILE_LOCAL;
    const Vector3d d = point - from;
    const int32_t a =
        static_cast<int32_t>(std::lround(std::atan2(d.y, d.x) * kAngleUnitsPerRadian));
    // The remainder of a negative number is negative in C++, so a turn is added and the remainder
    // taken again. A difference of -100 becomes 16284; left negative it would pass the first test
    // below and give the wrong side.
    const int32_t difference = ((yaw - a) % kTurn + kTurn) % kTurn;
    if (difference < 4096) {
        return 1;
    }
    if (difference < 8192) {
        return 0;
    }
    if (difference < 12288) {
        return 3;
    }
    return 2;
}

void VehicleImpacts::CheckUnderTerrain() {
    using namespace FILE_LOCAL;
    const GameObject& shared = *mVehicle.GetGameObject();
    // A vehicle with a parent or with forced controls is not judged at all, and its strike count
    // is neither raised nor cleared.
    if (shared.GetParent() != nullptr || mVehicle.mStateBits.Test(ClientVehicle::kThrottleForced) ||
        mVehicle.mStateBits.Test(ClientVehicle::kSteerForced) ||
        mVehicle.mStateBits.Test(ClientVehicle::kGearForced) ||
        mVehicle.mVehicleFlags.Test(ClientVehicle::kBrakeForced)) {
        return;
    }
    const std::array<int32_t, 3>& angles = shared.GetOrientation();
    Matrix rotation;
    rotation.SetRotation(angles.data());
    // The probe lies one unit along the vehicle's own up axis, so for an overturned vehicle it is
    // below the position, not above it.
    const Vector3d point = shared.GetPosition() + rotation.RotateVector(Vector3d(0.0f, 0.0f, 1.0f));
    bool fine = false;
    // A probe below height 0 counts as a strike at once, without asking the terrain or tracing a
    // ray.
    if (point.z >= 0.0f) {
        fine = TerrainMap::Get().GetHeight(point) <= point.z;
        // Being under the terrain is still fine if the ray meets something within the depth below,
        // as on a floor underground. Without an engine no ray can be traced and the check counts
        // as a strike.
        if (!fine) {
            engine3d::Engine3d* engine = mVehicle.Engine();
            const Vector3d below = shared.GetPosition() - Vector3d(0.0f, 0.0f, kFloorDepth);
            const engine3d::RayTraceTask* task =
                engine != nullptr
                    ? engine->RayTrace(point, below, static_cast<int32_t>(shared.GetGuid()),
                                       kFloorTraceMask, nullptr)
                    : nullptr;
            fine = task != nullptr && task->hit != 0;
        }
    }
    if (fine) {
        // One good check clears the count, so strikes have to come in a row.
        mUnderTerrainStrikes = 0;
        return;
    }
    // The first bad check only counts. The count is not cleared by a report, so the second and
    // every further bad check in a row sends one while a session is there.
    if (++mUnderTerrainStrikes < kStrikesBeforeReport) {
        return;
    }
    KorvaneComm* comm = mVehicle.WorldSession();
    if (comm == nullptr) {
        return;
    }
    // The message carries the top speed and the last entries of the speed tables in place of
    // measured values, since no real impact lies behind it.
    const float top = mVehicle.GetMaxForwardSpeed();
    GenericCollisionMsg message;
    message.mObject1Guid = shared.GetGuid();
    message.mValue1 = RoundedHealthOf(shared);
    CopyThree(message.mObject1Velocity, Vector3d(top, top, 0.0f));
    CopyThree(message.mObject1Position, shared.GetPosition());
    CopyThree(message.mValues, Vector3d(mVehicle.mCollisionThrottleSpeed.back(),
                                        mVehicle.mCollisionThrottleSpeed.back(),
                                        mVehicle.mCollisionHeightSpeed.back()));
    comm->SendGenericCollision(message);
}

void VehicleImpacts::StartCameraShake(float value) {
    const ClientGameObjectProperties* record = mVehicle.GetProperties();
    if (record == nullptr || !mVehicle.IsPlayerVehicle() ||
        value < record->joltDamageTriggerValue) {
        return;
    }
    // A new jolt restarts the full duration; it does not lengthen one still running.
    mShakeTimeLeft = record->joltTurbulenceDuration;
    mVehicle.PlayImpactSound(Vector3d(0.0f, 0.0f, record->joltTurbulence),
                             mVehicle.GetGameObject()->GetPosition());
}

// The offset is zeroed before any test, so a caller that ignores the result still gets no
// movement.
bool VehicleImpacts::GetCameraShakeOffset(Vector3d& out) const {
    out = Vector3d();
    const ClientGameObjectProperties* record = mVehicle.GetProperties();
    if (record == nullptr || mShakeTimeLeft <= 0.0f || !mVehicle.IsPlayerVehicle()) {
        return false;
    }
    // The eye sways sideways at the jolt's frequency, turned with the
    // vehicle.
    const float elapsed = record->joltTurbulenceDuration - mShakeTimeLeft;
    // Elapsed time times frequency gives turns: at frequency 2, an elapsed 0.125 s is a quarter
    // turn, where the sine peaks and the sway equals joltTurbulence. At 0.25 s it is back at the
    // middle.
    const auto phase = static_cast<int32_t>(
        std::lround(elapsed * record->joltFrequency * static_cast<float>(kAngleUnitsPerTurn)));
    const float sway = gSineTable[MaskHeading(phase)] * record->joltTurbulence;
    Matrix rotation;
    rotation.SetRotation(mVehicle.GetGameObject()->GetOrientation().data());
    out = rotation.RotateVector(Vector3d(0.0f, sway, 0.0f));
    return true;
}

// Compares addresses, so it answers for this very object and never reads through the pointer.
bool VehicleImpacts::HasContactWith(const GameObject* object) const {
    for (const GameObject* contact : mContacts) {
        if (contact == object) {
            return true;
        }
    }
    return false;
}

// Null and objects already listed are skipped, so several touches of one object add one entry.
void VehicleImpacts::AddContact(GameObject* object) {
    if (object != nullptr && !HasContactWith(object)) {
        mContacts.push_back(object);
    }
}
