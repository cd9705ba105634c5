/*
 * Sets a projectile up from its record and ties it to its firer, master and slaves. The
 * constructor derives flags and lifespan, PostCreate computes the collision mask and queues the
 * first update, and flight and impact handling then work from those members. Messages link master
 * and slaves both ways: a slave's detonation is relayed in the master's name and finishes it,
 * while the master's Projectile_Finished finishes the slaves watching it. The record pointer is
 * dereferenced without a test, so it must be non-null and stay valid while the projectile is in
 * use.
 */
#include "knobjects/shared/weapons/Projectile.h"

#include <stdexcept>

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"

uint32_t Projectile::sResultNesting = 0;

Projectile::Projectile(ProjectileProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mProjectileProperties(properties) {
    using PP = ProjectileProperties;
    const PP& record = *mProjectileProperties;
    AssignProjectileFlag(kFlagAuthoritative, record.TestProjectileFlag(PP::kAuthoritative));
    // A slave can also receive this flag from its master in SpawnSlaves, whatever its own record
    // says.
    AssignProjectileFlag(kFlagChecksPath,
                         record.TestProjectileFlag(PP::kMultiStageSpawnServerSide) &&
                             !record.TestProjectileFlag(PP::kMultiStage));
    AssignProjectileFlag(kFlagAccelerating,
                         record.acceleration > 0.0f && record.accelerationUntil > 0.0f);
    mLifespan = record.lifespan;
}

Projectile::~Projectile() {
    // The engine holds this object as the callback of a queued trace, so a pending result would
    // otherwise arrive at a destroyed projectile.
    if (TestProjectileFlag(kFlagTraceOutstanding)) {
        if (MyThunk* engine = GetEngine()) {
            engine->CancelRayTraces(this);
        }
    }
}

bool Projectile::TestProjectileFlag(uint32_t bit) const {
    if (bit >= kProjectileFlagCount) {
        throw std::out_of_range("Projectile flag number out of range");
    }
    return ((mProjectileFlags >> bit) & 1u) != 0;
}

void Projectile::AssignProjectileFlag(uint32_t bit, bool on) {
    if (bit >= kProjectileFlagCount) {
        throw std::out_of_range("Projectile flag number out of range");
    }
    mProjectileFlags = on ? (mProjectileFlags | (1u << bit)) : (mProjectileFlags & ~(1u << bit));
}

bool Projectile::PostCreate() {
    bool created = GameObject::PostCreate();
    ComputeCollisionFlags();
    if (GetManager() != nullptr) {
        // Update queues itself again at its end, so this call starts the chain.
        GetManager()->QueueForUpdate(this);
    }
    return created;
}

void Projectile::SetEmpire(int32_t empire) {
    GameObject::SetEmpire(empire);
    // The mask leaves out one bit for the projectile's own empire, so it has to follow each
    // change.
    ComputeCollisionFlags();
}

void Projectile::ComputeCollisionFlags() {
    using PP = ProjectileProperties;
    const PP& record = *mProjectileProperties;
    uint32_t flags = 0x10006;
    // With no action for objects, 0x10004 still applies if avatars or vehicles have one of their
    // own; otherwise the base is 0x10000.
    if (record.onImpactObject == PP::kImpactNothing) {
        auto hits = [](int32_t action) {
            return action != PP::kImpactNotSet && action != PP::kImpactNothing;
        };
        flags = hits(record.onImpactAvatar) || hits(record.onImpactVehicle) ? 0x10004 : 0x10000;
    }
    if (record.onImpactTerrain != PP::kImpactNothing) {
        flags |= 0x1;
    }
    if (record.onImpactWater != PP::kImpactNothing) {
        flags |= 0x8;
    }
    if (record.onImpactForceDome != PP::kImpactNothing) {
        flags |= 0x10100000;
    }
    if (!record.TestProjectileFlag(PP::kBfmPermeateShield)) {
        // For empire 1 the three other bits add up to 0x22800000; a value outside 0 to 3 gets all
        // four.
        const int32_t empire = GetEmpire();
        flags |= empire != 0 ? 0x800000u : 0u;
        flags |= empire != 1 ? 0x1000000u : 0u;
        flags |= empire != 2 ? 0x2000000u : 0u;
        flags |= empire != 3 ? 0x20000000u : 0u;
        if (!record.TestProjectileFlag(PP::kBfmTravelInsideShield)) {
            flags |= 0x4000000;
        }
    }
    mCollisionFlags = flags;
}

void Projectile::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject::NotifyObjectChanged(message);
    GameObject* subject = message->mSubject;
    if (subject == nullptr) {
        return;
    }
    if (message->mCode == GameObject_Deleting && subject == mFirer) {
        ForgetFirer();
        return;
    }
    if (message->mCode == Projectile_Detonated && subject != this &&
        subject->GetController() == this && subject->IsKindOf(kTypeId)) {
        const auto* slaveNotice = static_cast<const ProjectileDetonatedMessage*>(message);
        GameObject* hit = slaveNotice->mHitObject;
        // A slave may hit something the master has already passed through or was fired by; such a
        // hit is not reported again.
        if (hit != nullptr && mIgnoreGuids.count(hit->GetGuid()) != 0) {
            return;
        }
        ProjectileDetonatedMessage relayed(this, hit, slaveNotice->mPosition,
                                           slaveNotice->mHitValue, slaveNotice->mBits,
                                           slaveNotice->mImpactFlags);
        Deliver(relayed);
        // A notice of mere damage is relayed too, but the flight goes on. Finishing here also
        // finishes the other slaves, which watch for the master's Projectile_Finished.
        if (slaveNotice->IsDetonation()) {
            Finish();
        }
        return;
    }
    if (message->mCode == Projectile_Finished && subject == GetController() &&
        TestProjectileFlag(kFlagSlave)) {
        Finish();
    }
}

void Projectile::ForgetFirer() {
    if (mFirer != nullptr && GetManager() != nullptr) {
        GetManager()->RemoveObjectObserver(this, mFirer, GameObject_Deleting);
    }
    mFirer = nullptr;
    // The guid must leave the ignore set before it is zeroed, or a later object given the same
    // guid could not be hit.
    mIgnoreGuids.erase(mFirerGuid);
    mFirerGuid = 0;
}

void Projectile::Finish() {
    // Observers hear of the end before the object is handed over for destruction. Callers still
    // set flags after this returns, so the object must outlive the call.
    SendMessage(Projectile_Finished);
    if (GetManager() != nullptr) {
        GetManager()->DestroyGameObject(this, true);
    }
}

void Projectile::SetLifespanScale(float scale) {
    // Scales the record's value, not the current one, so calls do not compound: for a lifespan of
    // 8, scales 0.5 and then 2 leave 16.
    mLifespan = mProjectileProperties->lifespan * scale;
}

void Projectile::AddPassRecord(GameObject* passed, uint32_t value) {
    if (passed == nullptr) {
        return;
    }
    // Position and guid are copied, so the entry stays usable after the passed object is gone.
    auto record = std::make_unique<ProjectilePassRecord>();
    record->value = value;
    record->position = passed->GetPosition();
    record->guid = passed->GetGuid();
    mPassRecords.push_back(std::move(record));
}

void Projectile::ClearGuidanceTarget() {
    // Steer looks for this state each frame, so homing stops from the next one.
    GetStates().RemoveState(GameObjectState::kGuidanceTarget);
}

void Projectile::GetSecondaryProjectileOrientation(uint32_t index,
                                                   std::array<int32_t, 3>& out) const {
    mProjectileProperties->GetSecondaryProjectileOrientation(index, out);
}

float Projectile::GetSecondaryProjectileDistance(uint32_t index) const {
    return mProjectileProperties->GetSecondaryProjectileDistance(index);
}
