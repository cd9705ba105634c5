// Launch, slaves, homing and the fixed-step flight of a projectile.
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {
// Slaves launch slaves of their own; a record chain that leads back to
// itself would never end.
constexpr uint32_t kMaxSlaveDepth = 8;
// Counts the Launch calls currently inside SpawnSlaves. A type that names itself as slave with
// slaveCount 1 yields 2, 4 and so on up to 256 slaves over eight levels, 510 in all, before the
// limit stops it.
uint32_t gSlaveDepth = 0;
}  // namespace FILE_LOCAL
}  // namespace

// Position, orientation, velocity and empire must be set beforehand, because slaves copy them
// here. Projectile_Fired goes out first, so its observers do not yet see the weapon and firer that
// this call records.
void Projectile::Launch(Weapon* weapon) {
    mTimeAccumulator = 0.0f;
    SendMessage(Projectile_Fired);
    GameObjectManager* manager = GetManager();
    if (weapon != nullptr) {
        mWeaponGuid = weapon->GetGuid();
        GameObject* firer = weapon;
        // Climbs from the weapon to the outermost holder below a building. For a weapon held by an
        // avatar inside a building the firer is the avatar, so the building does not join the
        // ignore set; a weapon without a parent is its own firer.
        while (firer->GetParent() != nullptr && !firer->GetParent()->IsKindOf(Building::kTypeId)) {
            firer = firer->GetParent();
        }
        // A relaunch by someone else first drops the old firer's observer and ignore entry.
        if (mFirer != nullptr && mFirer != firer) {
            ForgetFirer();
        }
        mFirer = firer;
        mFirerGuid = firer->GetGuid();
        mIgnoreGuids.insert(mFirerGuid);
        if (manager != nullptr) {
            // mFirer is a plain pointer; the deletion notice lets NotifyObjectChanged clear it
            // before it dangles.
            manager->AddObjectObserver(this, mFirer, GameObject_Deleting);
        }
    }
    // The slave flag and controller have to be in place before Launch, or the slave would not hear
    // its master finish.
    if (TestProjectileFlag(kFlagSlave) && GetController() != nullptr && manager != nullptr) {
        manager->AddObjectObserver(this, GetController(), Projectile_Finished);
    }
    if (mProjectileProperties->slaveCount > 0 && manager != nullptr) {
        if (FILE_LOCAL::gSlaveDepth >= FILE_LOCAL::kMaxSlaveDepth) {
            klog::Error("Projectile", "Launch",
                        "Slaves of %s not spawned: slave types nest deeper than %u",
                        Describe().c_str(), static_cast<unsigned>(FILE_LOCAL::kMaxSlaveDepth));
            return;
        }
        ++FILE_LOCAL::gSlaveDepth;
        SpawnSlaves(weapon);
        --FILE_LOCAL::gSlaveDepth;
    }
}

// Places slaves in mirrored pairs on a line through the master, in the plane of its second and
// third axes. With slaveCount 2 the multiples of the offset are -1, 1, -2 and 2, which makes four
// slaves. Launch has already made sure that the manager exists.
void Projectile::SpawnSlaves(Weapon* weapon) {
    GameObjectManager* manager = GetManager();
    const ProjectileProperties& record = *mProjectileProperties;
    const std::array<int32_t, 3>& angles = GetOrientation();
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    const Vector3d second = rotation.GetRow(1);
    const Vector3d third = rotation.GetRow(2);
    const Vector3d offset = second * record.slaveX + third * record.slaveY;
    for (uint32_t i = 0; i < record.slaveCount; ++i) {
        for (float sign : {-1.0f, 1.0f}) {
            GameObject* made = manager->CreateGameObject(record.slaveType, 0, 0);
            if (made == nullptr) {
                continue;
            }
            if (!made->IsKindOf(kTypeId)) {
                manager->DestroyGameObject(made, true);
                // The other sign would create the same wrong type, so the rest of this pair is
                // skipped.
                break;
            }
            auto* slave = static_cast<Projectile*>(made);
            slave->SetOrientation(angles[0], angles[1], angles[2]);
            slave->SetPosition(GetPosition() + offset * (static_cast<float>(i + 1) * sign));
            slave->SetEmpire(GetEmpire());
            slave->mDamageScale = mDamageScale;
            slave->SetVelocity(GetVelocity());
            slave->AssignProjectileFlag(kFlagSlave, true);
            slave->SetController(this);
            // Impacts come from path checks, so the slaves of a checking master have to check
            // their paths as well.
            if (TestProjectileFlag(kFlagChecksPath)) {
                slave->AssignProjectileFlag(kFlagChecksPath, true);
            }
            ProjectileSlaveSpawnedMessage spawned(this, slave);
            // Observers meet the slave fully set up but not yet launched, ahead of its own
            // Projectile_Fired.
            Deliver(spawned);
            slave->Launch(weapon);
            // Feeds the relay in NotifyObjectChanged, which also requires this projectile to be
            // the slave's controller.
            manager->AddObjectObserver(this, slave, Projectile_Detonated);
        }
    }
}

// Runs one step no longer than the frame, then full steps while the accumulator still holds one. A
// frame of 0.08 s gives two steps of 0.0333 s and carries about 0.0133 s over; a frame of 0.01 s
// gives a single step of 0.01 s. A finished projectile returns before it is queued again, which
// ends its updates.
void Projectile::Update() {
    if (TestProjectileFlag(kFlagFinished)) {
        return;
    }
    MyThunk* engine = GetEngine();
    const float scale = engine != nullptr ? engine->GetTimeScale() : 1.0f;
    const float dt = GameClock::Get()->frameSeconds * scale;
    mTimeAccumulator += dt;
    float step = dt < kStepSeconds ? dt : kStepSeconds;

    Vector3d aimPoint;
    bool aimed = false;
    if (!IsDestroyed() && !TestProjectileFlag(kFlagDetonated)) {
        // Homing is worked out once per frame; the sub-steps below share the aim point.
        aimed = Steer(aimPoint);
    }

    bool expired = false;
    do {
        if (mLifespan <= mAge) {
            if (!TestProjectileFlag(kFlagChecksPath)) {
                Expire();
                expired = true;
                break;
            }
            // The life ends only once the whole path flown has been checked.
            if (!TestProjectileFlag(kFlagTraceOutstanding) && !TestProjectileFlag(kFlagDetonated)) {
                // The stretch since the last queued segment may still hold a hit. It is queued
                // here, and once its result is in without moving the projectile, the position
                // equals mTraceStart and a later pass expires it.
                const Vector3d position = GetPosition();
                if (position == mTraceStart) {
                    Expire();
                    expired = true;
                    break;
                }
                // If the engine refuses, mTraceStart stays put and the next pass offers the same
                // stretch again.
                if (QueueTrace(mTraceStart, position)) {
                    mTraceStart = position;
                    AssignProjectileFlag(kFlagTraceOutstanding, true);
                }
            }
        } else {
            SubStep(step, aimed, aimPoint);
        }
        mTimeAccumulator -= step;
        step = kStepSeconds;
    } while (mTimeAccumulator >= kStepSeconds);

    if (!expired && GetManager() != nullptr) {
        GetManager()->QueueForUpdate(this);
    }
}

// Turns the velocity and reports an aim point only for a homing target. A guide point is followed
// only while a live guidance target exists, because that test comes first.
bool Projectile::Steer(Vector3d& aimPoint) {
    GameObjectState* state = GetStates().FindState(GameObjectState::kGuidanceTarget);
    GameObject* target = state != nullptr ? state->GetTarget() : nullptr;
    if (target == nullptr || target->IsDestroyed()) {
        return false;
    }
    const float radius = target->GetRadius();
    // Aims above the target's position: for a radius of 2 that is 2 units up, 1.75 for an avatar,
    // and 0.5 along a vehicle's own third axis so that the point tilts with it.
    Vector3d offset(0.0f, 0.0f, radius);
    if (target->IsKindOf(Avatar::kTypeId)) {
        offset = Vector3d(0.0f, 0.0f, 0.875f * radius);
    } else if (target->IsKindOf(Vehicle::kTypeId)) {
        const std::array<int32_t, 3>& angles = target->GetOrientation();
        Matrix rotation;
        rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
        offset = rotation.GetRow(2) * (0.25f * radius);
    }
    const float turnRate = mProjectileProperties->autolockTurnRate;
    if (TestProjectileFlag(kFlagGuidePoint)) {
        SteerVelocityTowards(mGuidePoint, turnRate, 1.0f);
        // Without the target the next frame steers no more, so flak turns towards the guide point
        // for one frame and then flies on unguided.
        if (IsFlakProjectile()) {
            ClearGuidanceTarget();
        }
        return false;
    }
    aimPoint = target->IsAutolockSteerTowardCentroid() ? target->GetCentroid()
                                                       : target->GetPosition() + offset;
    const Vector3d toAim = aimPoint - GetPosition();
    const float close = toAim.Length() < 3.0f * radius ? 1.0f : 0.0f;
    // Homing tightens with age and again within three radii. At age 2 of 8 the weight is 0.125
    // from afar and 0.625 close by; it reaches 1 at the end of life close to the target.
    const float weight = (mAge / mLifespan + close) * 0.5f;
    SteerVelocityTowards(aimPoint, turnRate, weight);
    return true;
}

void Projectile::SubStep(float step, bool aimed, const Vector3d& aimPoint) {
    // Ageing comes before the stuck test, so a projectile that no longer moves still runs out of
    // life. The velocity is updated before the move that uses it.
    const float seconds = Advance(step);
    if (TestProjectileFlag(kFlagStuck)) {
        return;
    }
    const Vector3d position = GetPosition();
    const Vector3d move = GetVelocity() * seconds + mMoveCarry;
    Vector3d next = position + move;
    mMoveCarry = (next - position) - move;
    if (TestProjectileFlag(kFlagChecksPath)) {
        // The first checked step starts the trace at the current position; mTraceStart holds no
        // flight position until then.
        if (TestProjectileFlag(kFlagResetTraceStart)) {
            mTraceStart = position;
            AssignProjectileFlag(kFlagResetTraceStart, false);
        }
        // One trace is pending at a time. The projectile flies on meanwhile, and the next segment
        // starts where the last one ended, so no stretch is left out.
        if (!TestProjectileFlag(kFlagTraceOutstanding)) {
            Vector3d segment = next - mTraceStart;
            const float lengthSquared = segment.Dot(segment);
            if (lengthSquared > kMaxTraceLength * kMaxTraceLength) {
                segment.Normalize();
                // Pulls the projectile itself back, not just the trace: after 620 unchecked units
                // it is placed 500 from the trace start, so it cannot outrun its check.
                next = mTraceStart + segment * kMaxTraceLength;
            }
            const Vector3d toAim = aimPoint - mTraceStart;
            // Movement is gathered until it spans 2 units, to save traces. At 1.5 units a step the
            // first step queues nothing and the second queues 3 units. Within 2 units of the aim
            // point even a shorter segment goes out, so a hit on the target is not held back.
            if ((lengthSquared >= 4.0f || (aimed && toAim.Dot(toAim) < 4.0f)) &&
                QueueTrace(mTraceStart, next)) {
                mTraceStart = next;
                AssignProjectileFlag(kFlagTraceOutstanding, true);
            }
        }
    }
    SetPosition(next);
}

float Projectile::Advance(float dt) {
    const float added = dt + mAgeCarry;
    const float old = mAge;
    mAge = old + added;
    mAgeCarry = (mAge - old) - added;
    AssignProjectileFlag(kFlagAccelerating, false);
    // The last step is cut to the life left: from age 7.98 of 8, a step of 0.033 yields 0.02 s.
    // The age then equals the lifespan, which sends Update into its expiry branch.
    if (mAge > mLifespan) {
        mAge = mLifespan;
    }
    const float seconds = mAge - old;
    if (seconds <= 0.0f) {
        return 0.0f;
    }
    const ProjectileProperties& record = *mProjectileProperties;
    Vector3d velocity = GetVelocity();
    if (record.TestProjectileFlag(ProjectileProperties::kHasGravity)) {
        velocity.z -= record.gravity * seconds;
    }
    if (record.acceleration != 0.0f) {
        // Thrust ends exactly at accelerationUntil. With a limit of 1.0, a step from 0.98 to 1.01
        // gets 0.02 s of it; later steps get a negative value and are skipped.
        const float thrust =
            record.accelerationUntil >= mAge ? seconds : record.accelerationUntil - old;
        if (thrust > 0.0f) {
            AssignProjectileFlag(kFlagAccelerating, true);
            const std::array<int32_t, 3>& angles = GetOrientation();
            Matrix rotation;
            rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
            // Thrust follows the orientation, not the direction of flight.
            const Vector3d forward = rotation.GetRow(0);
            velocity += forward * (thrust * record.acceleration);
        }
    }
    SetVelocity(velocity);
    return seconds;
}

bool Projectile::QueueTrace(const Vector3d& start, const Vector3d& end) {
    MyThunk* engine = GetEngine();
    // On false the callers leave mTraceStart and the outstanding flag alone, so the segment is not
    // lost.
    if (engine == nullptr) {
        return false;
    }
    const int32_t kind = TestProjectileFlag(kFlagLocalPlayer) ? 3 : 2;
    return engine->QueueRayTrace(start, end, this, nullptr, mFirerGuid, kind, mCollisionFlags);
}
