// Path-check results, impact actions and the endings of a projectile.
#include "core/FileLocal.h"
#include "core/diagnostics/CrashFilter.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/RadiationCloud.h"

namespace {
namespace FILE_LOCAL {
// Holds one level of the process-wide nesting of path-check results.
class ResultNestingLevel {
public:
    explicit ResultNestingLevel(uint32_t& depth) : mDepth(depth) { ++mDepth; }
    // Runs on each way out of the scope, exceptions included, so the shared depth cannot drift
    // upwards.
    ~ResultNestingLevel() { --mDepth; }
    // A copy would lower the depth a second time without having raised it.
    ResultNestingLevel(const ResultNestingLevel&) = delete;
    ResultNestingLevel& operator=(const ResultNestingLevel&) = delete;

private:
    uint32_t& mDepth;
};

Vector3d UnitOf(const Vector3d& v) {
    Vector3d unit = v;
    unit.Normalize();
    return unit;
}
}  // namespace FILE_LOCAL
}  // namespace

// Takes the result of a queued trace, and also calls itself through ApplyRayTraceResult for each
// further hit on the same segment. The level is raised before the test, so 50 nested results are
// handled and the 51st is fatal.
void Projectile::OnRayTraceResult(bool hit, const RayTraceHit& record) {
    FILE_LOCAL::ResultNestingLevel level(sResultNesting);
    if (sResultNesting > kMaxNestedResults) {
        const Vector3d& position = GetPosition();
        RaiseFatalErrorFormatted(
            "REF100100 Ignore Count=%u Class=%s HitGuid=%d pos=(%.2f, %.2f, %.2f)",
            static_cast<unsigned>(mIgnoreGuids.size()),
            GetClassName().IsNull() ? "" : GetClassName().c_str(),
            static_cast<int>(record.objectId), static_cast<double>(position.x),
            static_cast<double>(position.y), static_cast<double>(position.z));
    }
    // Cleared before the impact is applied, and on a miss too, so that the next step can queue a
    // new segment.
    AssignProjectileFlag(kFlagTraceOutstanding, false);
    if (hit) {
        ApplyRayTraceResult(record);
    }
}

// Resolves one hit, then either restarts the path at the projectile's new place or, when the hit
// was passed through, searches the rest of the segment at once. mTraceStart already holds the end
// of the traced segment, because the queuing code moved it there.
void Projectile::ApplyRayTraceResult(const RayTraceHit& record) {
    uint32_t impactFlags = 0;
    if ((record.flags & RayTraceHit::kFlagWater) != 0) {
        impactFlags |= kImpactWater;
    }
    if ((record.flags & RayTraceHit::kFlagPassOn) != 0) {
        impactFlags |= kImpactPassOn;
    }
    GameObjectManager* manager = GetManager();
    GameObject* hitObject = nullptr;
    if (record.HasObject() && manager != nullptr) {
        hitObject = manager->GetObject(static_cast<uint16_t>(record.objectId));
    }
    const Vector3d hitPoint = record.hitPosition;
    const Vector3d normal = record.GetSurfaceNormal();
    if (hitObject == nullptr) {
        // An object that no longer resolves and left no surface normal gives nothing to hit, so
        // the result is dropped.
        if (normal == Vector3d()) {
            return;
        }
        if (record.surfaceKind == RayTraceHit::kSurfaceForceDome) {
            impactFlags |= kImpactForceDome;
        }
    }
    if (!OnImpact(hitObject, hitPoint, normal, record.hitValue, impactFlags)) {
        // The impact may have moved the projectile by bouncing or backing off, so the next segment
        // has to start from where it is now.
        mTraceStart = GetPosition();
        return;
    }
    // Only objects join the ignore set: world geometry (identifier 0) stays
    // hittable further along.
    if (record.HasObject()) {
        // FilterHit refuses this object from now on. The entry is made after OnImpact, whose
        // damage action skips objects already listed.
        mIgnoreGuids.insert(static_cast<uint16_t>(record.objectId));
    }
    Vector3d start = hitPoint;
    if (hitObject == nullptr) {
        const Vector3d gap = hitPoint - mTraceStart;
        // At most 0.01 units are left of the segment, no more than the nudge below, so nothing
        // remains to be searched.
        if (gap.Dot(gap) <= 0.0001f) {
            mTraceStart = GetPosition();
            return;
        }
        // World geometry is not in the ignore set; without this step past the surface the next
        // trace could report it again.
        start = hitPoint + FILE_LOCAL::UnitOf(GetVelocity()) * 0.01f;
    }
    MyThunk* engine = GetEngine();
    RayTraceHit next;
    if (engine != nullptr &&
        engine->RayTrace(start, mTraceStart, record.objectId, mCollisionFlags, this, next)) {
        // Each surface passed adds one nesting level, which is what the limit in OnRayTraceResult
        // bounds.
        OnRayTraceResult(true, next);
    }
}

// Returns false for hits the trace should disregard. The order matters: ignored guids are refused
// even in guide-point flight, while that mode accepts other objects before the tests for the
// projectile itself and for intact objects.
bool Projectile::FilterHit(uint32_t objectId, const Vector3d& position) {
    (void)position;
    // The range test comes before the cast, which would otherwise turn 0x10005 into guid 5 and
    // refuse the wrong hit.
    if (objectId <= 0xFFFFu && mIgnoreGuids.count(static_cast<uint16_t>(objectId)) != 0) {
        return false;
    }
    if (objectId < 1) {
        return true;
    }
    if (TestProjectileFlag(kFlagGuidePoint)) {
        return true;
    }
    if (objectId == GetGuid()) {
        return false;
    }
    GameObject* object = nullptr;
    if (objectId <= 0xFFFFu && GetManager() != nullptr) {
        object = GetManager()->GetObject(static_cast<uint16_t>(objectId));
    }
    // An identifier that resolves to nothing still counts as a hit.
    return object == nullptr || object->IsIntact();
}

// Goes from the most specific setting to the most general, and one that is not set falls through.
// For a flying vehicle that means the flight vehicle action, then the vehicle action, then the
// object or terrain one. If that is not set either, the projectile passes through.
int32_t Projectile::ChooseImpactAction(GameObject* hitObject) const {
    using PP = ProjectileProperties;
    const PP& record = *mProjectileProperties;
    if (hitObject != nullptr) {
        if (hitObject->IsKindOf(Avatar::kTypeId) && record.onImpactAvatar != PP::kImpactNotSet) {
            return record.onImpactAvatar;
        }
        if (hitObject->IsKindOf(Vehicle::kTypeId)) {
            // A frame vehicle is treated as flying only while its frame flag 2 is set.
            const bool flying = hitObject->IsKindOf(FlightVehicle::kTypeId) ||
                                (hitObject->IsKindOf(FrameVehicle::kTypeId) &&
                                 static_cast<const FrameVehicle*>(hitObject)->TestFrameFlag(2));
            if (flying && record.onImpactFlightVehicle != PP::kImpactNotSet) {
                return record.onImpactFlightVehicle;
            }
            if (record.onImpactVehicle != PP::kImpactNotSet) {
                return record.onImpactVehicle;
            }
        }
    }
    const bool object = hitObject != nullptr && hitObject->HasProjectileImpact();
    const int32_t action = object ? record.onImpactObject : record.onImpactTerrain;
    return action == PP::kImpactNotSet ? PP::kImpactNothing : action;
}

bool Projectile::IsOpenDoor(const GameObject* object) {
    return object != nullptr && object->IsKindOf(Door::kTypeId) &&
           static_cast<const Door*>(object)->IsOpen();
}

bool Projectile::PassesThrough(GameObject* hitObject) const {
    if (hitObject->IsKindOf(RadiationCloud::kTypeId) || IsOpenDoor(hitObject)) {
        return true;
    }
    // A parent guid of 0 means there is no parent stage. Without this test two unrelated
    // projectiles, both holding 0, would pass for siblings.
    if (mParentStageGuid == 0 || !hitObject->IsKindOf(kTypeId)) {
        return false;
    }
    const auto* other = static_cast<const Projectile*>(hitObject);
    return mParentStageGuid == other->GetGuid() || mParentStageGuid == other->mParentStageGuid;
}

// Picks the action, carries it out, then checks the bounce limit. True tells ApplyRayTraceResult
// to search on behind the hit; false makes it restart the path from the current position.
bool Projectile::OnImpact(GameObject* hitObject, const Vector3d& hitPoint,
                          const Vector3d& surfaceNormal, uint32_t hitValue, uint32_t impactFlags) {
    using PP = ProjectileProperties;
    const PP& record = *mProjectileProperties;
    // Counted in advance because most actions use up a hit; passing through, splashing and dealing
    // damage take it back.
    ++mHitCount;
    if ((impactFlags & kImpactWater) != 0) {
        AssignProjectileFlag(kFlagHitWater, true);
    }
    int32_t action = PP::kImpactNothing;
    if (hitObject != nullptr) {
        if (!PassesThrough(hitObject)) {
            action = ChooseImpactAction(hitObject);
            if (action == PP::kImpactStick && !hitObject->HasProjectileStick()) {
                // An object that cannot hold a stuck projectile sets it off instead.
                action = PP::kImpactDetonate;
            }
        }
    } else if ((impactFlags & kImpactWater) != 0) {
        action = record.onImpactWater;
    } else if ((impactFlags & kImpactForceDome) != 0) {
        action = record.onImpactForceDome;
    } else {
        action = record.onImpactTerrain;
    }
    if (action == PP::kImpactFireball) {
        // 0.707 is about the cosine of 45 degrees, so ground detonates and steeper surfaces
        // bounce: a normal with z 0.9 detonates, one with 0.5 does not.
        action = surfaceNormal.z > 0.707f ? PP::kImpactDetonate : PP::kImpactBounce;
    }

    bool goOn = false;
    switch (action) {
        case PP::kImpactNothing:
            goOn = true;
            --mHitCount;
            break;
        case PP::kImpactDetonate:
        case PP::kImpactSecondaryDetonate:
            // Has to precede Detonate, which reports the current position as the place of the
            // detonation.
            BackOffFromHit(hitPoint, surfaceNormal);
            Detonate(hitObject, hitValue, &surfaceNormal, action == PP::kImpactSecondaryDetonate,
                     impactFlags);
            break;
        case PP::kImpactStick:
            BackOffFromHit(hitPoint, surfaceNormal);
            SetVelocity(Vector3d());
            AssignProjectileFlag(kFlagStuck, true);
            break;
        case PP::kImpactBounce:
            Bounce(hitObject, hitPoint, surfaceNormal);
            break;
        case PP::kImpactSplash:
            SendMessage(Projectile_Splashed);
            // Moves on past the surface, so that the path restarted there does not begin in front
            // of it.
            SetPosition(hitPoint + FILE_LOCAL::UnitOf(GetVelocity()) * record.detonationBackoff);
            --mHitCount;
            break;
        case PP::kImpactDud: {
            ProjectileDudMessage dud(this, surfaceNormal);
            Deliver(dud);
            Remove();
            break;
        }
        case PP::kImpactDamage:
            if (hitObject != nullptr) {
                // Something already passed through is not damaged a second time.
                if (mIgnoreGuids.count(hitObject->GetGuid()) != 0) {
                    return true;
                }
                // Zero bits leave out kBitDetonated: the hit is reported while the projectile
                // flies on.
                ProjectileDetonatedMessage damage(this, hitObject, hitPoint, hitValue, 0,
                                                  impactFlags);
                Deliver(damage);
            }
            goOn = true;
            --mHitCount;
            break;
        default:
            break;
    }
    // With bounceCount 2 the third counted hit ends the flight. After a detonation Expire returns
    // at once, because the finished flag is already set.
    if (record.bounceCount < mHitCount) {
        BackOffFromHit(hitPoint, surfaceNormal);
        SetVelocity(Vector3d());
        Expire();
    }
    return goOn;
}

// Splits the velocity into a part along the normal and a part along the surface, and scales each.
// Velocity (3, 0, -10) on normal (0, 0, 1) with restitution 0.5 and friction 0.2 becomes (2.4, 0,
// 5). The impact message goes out first, so observers still see the incoming velocity.
void Projectile::Bounce(GameObject* hitObject, const Vector3d& hitPoint,
                        const Vector3d& surfaceNormal) {
    const ProjectileProperties& record = *mProjectileProperties;
    ProjectileImpactedMessage impacted(this, hitObject, hitPoint, surfaceNormal);
    Deliver(impacted);
    const Vector3d velocity = GetVelocity();
    const float along = velocity.Dot(surfaceNormal);
    const Vector3d tangential = velocity - surfaceNormal * along;
    const float rebound = -record.bounceRestitution * along;
    // A rebound slower than 1 unit per second comes to rest: 1.5 into the surface at restitution
    // 0.5 leaves 0.75. Projectiles with the fireball action on terrain keep bouncing.
    if (rebound > -1.0f && rebound < 1.0f &&
        record.onImpactTerrain != ProjectileProperties::kImpactFireball) {
        BackOffFromHit(hitPoint, surfaceNormal);
        SetVelocity(Vector3d());
        AssignProjectileFlag(kFlagStuck, true);
        return;
    }
    const Vector3d bounced = tangential * (1.0f - record.bounceFriction) + surfaceNormal * rebound;
    SetVelocity(bounced);
    // Lifts the projectile just off the surface so that its next segment does not start on it.
    SetPosition(hitPoint + FILE_LOCAL::UnitOf(bounced) * 0.01f);
}

void Projectile::BackOffFromHit(const Vector3d& hitPoint, const Vector3d& surfaceNormal) {
    const Vector3d unit = FILE_LOCAL::UnitOf(GetVelocity());
    const float backoff = mProjectileProperties->detonationBackoff;
    // Keeps the projectile on the side the normal points to. Flying in, that is back against the
    // flight; after a bounce the velocity already points away, so it is along it. Callers must
    // zero the velocity afterwards, since the direction comes from it.
    if (GetVelocity().Dot(surfaceNormal) < 0.0f) {
        SetPosition(hitPoint - unit * backoff);
    } else {
        SetPosition(hitPoint + unit * backoff);
    }
}

// Announces the detonation, then lets the case decide whether the object is destroyed or kept.
// Once finished, further calls do nothing, so a detonation is not announced again.
void Projectile::Detonate(GameObject* hitObject, uint32_t hitValue, const Vector3d* surfaceNormal,
                          bool secondary, uint32_t impactFlags) {
    if (TestProjectileFlag(kFlagFinished)) {
        return;
    }
    const uint32_t bits = ProjectileDetonatedMessage::kBitDetonated |
                          (secondary ? ProjectileDetonatedMessage::kBitSecondary : 0u);
    ProjectileDetonatedMessage detonated(this, hitObject, GetPosition(), hitValue, bits,
                                         impactFlags);
    Deliver(detonated);
    // An observer of the detonation may have made it a dud.
    if (TestProjectileFlag(kFlagDud)) {
        ProjectileDudMessage dud(this, surfaceNormal != nullptr ? *surfaceNormal : Vector3d());
        Deliver(dud);
        Finish();
    } else if (GetGuid() != 0 && TestProjectileFlag(kFlagLocalPlayer) &&
               (GetDamageType() == 1 || GetDamageType() == 2)) {
        // Kept until the server removes it.
    } else if (IsMultiStage()) {
        // Kept while the client layer spawns the second stages.
        if (MyThunk* engine = GetEngine()) {
            // The object lives on here, and a pending trace result could still bring another
            // impact.
            engine->CancelRayTraces(this);
        }
    } else {
        Finish();
    }
    AssignProjectileFlag(kFlagDetonated, true);
    // Set in the kept cases as well, which stops Update from moving the projectile or queuing it
    // again.
    AssignProjectileFlag(kFlagFinished, true);
}

void Projectile::Expire() {
    if (TestProjectileFlag(kFlagFinished)) {
        return;
    }
    // Only an authoritative projectile carries out its end of life; another one announces
    // Projectile_Expired and is not destroyed here.
    if (TestProjectileFlag(kFlagAuthoritative)) {
        if (!DetonateForAction(mProjectileProperties->onLifeExpired)) {
            Finish();
        }
    } else {
        SendMessage(Projectile_Expired);
    }
    // Has to come last: Detonate returns at once when this flag is set, so setting it earlier
    // would swallow the detonation.
    AssignProjectileFlag(kFlagFinished, true);
}

void Projectile::Remove() {
    // Ends the flight without a detonation message; the dud impact uses this after sending its
    // own.
    Finish();
    AssignProjectileFlag(kFlagDetonated, true);
    AssignProjectileFlag(kFlagFinished, true);
}

void Projectile::OnUserInput() {
    // The result is dropped on purpose: with a non-detonating action the input has no effect.
    DetonateForAction(mProjectileProperties->onUserInput);
}

bool Projectile::DetonateForAction(int32_t action) {
    if (action != ProjectileProperties::kImpactDetonate &&
        action != ProjectileProperties::kImpactSecondaryDetonate) {
        return false;
    }
    // Nothing was hit, so object, value and normal are empty and the detonation happens at the
    // current position.
    Detonate(nullptr, 0, nullptr, action == ProjectileProperties::kImpactSecondaryDetonate, 0);
    return true;
}
