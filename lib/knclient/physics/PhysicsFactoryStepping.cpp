// The factory's run-time step: fixed 1/60 s sub-steps around the player,
// activation near the player and release far from him, the owners' step
// hooks and the ground-height zone.
#include <algorithm>
#include <cmath>

#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

// Advances the simulation in fixed steps and limits it to the player's surroundings. Process adds
// the frame's time to stepTimeLeft and spends it through RunSubStep, which looks after the
// player's root owner, releases far owners, activates near ones, runs the pre-step hooks, steps
// the universe, delivers the kept contacts and runs the post-step hooks, in that order. Activation
// and release both measure from playerZoneCentre, which WatchPlayer refreshes before them.
// Instances released while stepping wait in deferredReleases until the sub-steps are done.
constexpr float kSubStep = Physics_C::kTimeStep;
// Counted in sub-steps, not frames: 30 steps of 1/60 s are half a second of simulated time.
constexpr int32_t kDistantCheckSteps = 30;
constexpr int kProcessCounter = 28;
constexpr uint32_t kDebugDrawZones = 1u << 1;
constexpr uint32_t kDebugTraceMotion = 1u << 27;
constexpr int32_t kBitSmallRadius = 44;
constexpr int32_t kBitOnAircraft = 52;

// The frame's performance counter, while an engine exists.
class ProcessTimer {
public:
    // The engine pointer is kept from here to the destructor, so the stop goes to the same engine
    // as the start even if the instance changes meanwhile.
    ProcessTimer() : engine_(engine3d::Engine3d::Instance()) {
        if (engine_ != nullptr) {
            engine_->StartTimer(kProcessCounter);
        }
    }
    ~ProcessTimer() {
        if (engine_ != nullptr) {
            engine_->StopTimer(kProcessCounter);
        }
    }
    // A copy would stop the counter a second time.
    ProcessTimer(const ProcessTimer&) = delete;
    ProcessTimer& operator=(const ProcessTimer&) = delete;

private:
    engine3d::Engine3d* engine_;
};

// The owner's centre as the activation and release passes see it (the
// shared position plus the unrotated sphere offset), and its radius.
bool OwnerSphere(PhysicsOwner* owner, Vector3d& centre, float& radius) {
    Vector3d position;
    // On false neither output is written. The activation pass then skips the owner, and the
    // release pass does not count it as far away.
    if (owner == nullptr || !owner->GetSharedPosition(position)) {
        return false;
    }
    const Vector3d offset = owner->GetSphereOffset();
    centre = {position.x + offset.x, position.y + offset.y, position.z + offset.z};
    radius = owner->GetPropertiesRadius();
    return true;
}

// Left squared to spare the root; callers compare it with a squared radius.
float SquaredDistance(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// The developer switch wins over everything else. Without a player the radius is 5; a player
// inside a container gets 25, and one on his own 15, or 7.5 while kBitSmallRadius is set. Both
// passes ask again on each run, so a change takes effect at the next one.
float PhysicsFactory_C::ActivationRadius() {
    if (gameSession != nullptr && gameSession->IsDeveloperSwitchOn()) {
        return 5000.0f;
    }
    PhysicsOwner* player = gameSession != nullptr ? gameSession->GetPhysicsPlayer() : nullptr;
    if (player == nullptr) {
        return 5.0f;
    }
    if (player->GetContainerOwner() != nullptr) {
        return 25.0f;
    }
    return player->TestStateBit(kBitSmallRadius) ? 7.5f : 15.0f;
}

// Compares pointers only and does not look into the instance, so the hooks can ask this before
// they touch its owner.
bool PhysicsFactory_C::IsReleasePending(const Physics_C* instance) const {
    return std::find(deferredReleases.begin(), deferredReleases.end(), instance) !=
           deferredReleases.end();
}

// Time that does not fill a sub-step is carried over to the next call. With steps of 1/60 s, a
// frame of 0.04 s runs two sub-steps and leaves about 0.0067 s in stepTimeLeft.
void PhysicsFactory_C::Process(float seconds) {
    ProcessTimer timer;
    stepping = 1;
    PhysicsOwner* player = gameSession != nullptr ? gameSession->GetPhysicsPlayer() : nullptr;
    const float radius = ActivationRadius();
    bool mounted = false;
    bool water = false;
    if (player != nullptr) {
        // Cleared once per call, before any sub-step, so the bit has to be set anew for each frame
        // in which it holds.
        player->SetStateBit(kBitOnAircraft, false);
        if (PhysicsOwner* container = player->GetContainerOwner()) {
            mounted = true;
            if (PhysicsVehicleRole* vehicle = container->AsPhysicsVehicle()) {
                water = vehicle->WantsWater();
            }
        }
    }
    // The zone's settings are sent only when it is taken. Reset gives both zones back and nulls
    // the pointers, so the next Process takes and configures new ones; if none is to be had, the
    // next call tries again.
    if (playerZone == nullptr) {
        playerZone = TakeCollisionZone();
        if (playerZone != nullptr) {
            (void)playerZone->SetAcquireRadius(radius, water, mounted ? 1 : 0);
        }
    }
    if (groundZone == nullptr) {
        groundZone = TakeCollisionZone();
        if (groundZone != nullptr) {
            (void)groundZone->SetAcquireRegion({-10, -10, -5}, {10, 10, 3}, 0.5f, 0.5f, false, 1);
        }
    }
    stepTimeLeft += seconds;
    CheckHeldApartPairs();
    int32_t subSteps = 0;
    // Without a universe no sub-step runs, and so no activation, release or hook either.
    if (stepTimeLeft >= kSubStep && universe) {
        universe->SetEpsilon(worldEpsilon);
        universe->SetGamma(worldGamma);
        do {
            RunSubStep(subSteps);
            ++subSteps;
        } while (stepTimeLeft > kSubStep);
    }
    // The flag goes down before the waiting releases are carried out, when no loop over the
    // instances is running any more.
    stepping = 0;
    FlushDeferredReleases();
    if (subSteps > 0) {
        // Temporary pairs age by the sub-steps really run, so their lifetime does not depend on
        // the frame rate.
        AgeTemporaryPairs(subSteps);
    }
    // Cleared only here, so a single-step request lets the kit step through in every sub-step of
    // this call.
    stepOnce = 0;
}

void PhysicsFactory_C::RunSubStep(int32_t subStep) {
    // a. The contact vectors hold one kit step's contacts.
    stepContacts.clear();
    // The three contact vectors are parallel: entry k of each describes the same contact, so they
    // must be cleared and filled together.
    stepContactStatics.clear();
    stepContactParts.clear();
    lastGroup[0] = lastGroup[1] = nullptr;
    // b. The player's vehicle (or the player) always has its physics.
    WatchPlayer(subStep);
    // c. The far-release pass every 30 sub-steps.
    ++stepsSinceDistantCheck;
    ++stepCount;
    if (stepsSinceDistantCheck >= kDistantCheckSteps) {
        (void)ReleaseDistantPhysics();
        stepsSinceDistantCheck = 0;
    }
    // d.
    (void)ActivateAroundPlayer();
    RunPreStepHooks();
    // e. The kit step, in the default rounding mode: every float-to-integer
    // conversion truncates explicitly.
    if (paused == 0 || stepOnce != 0) {
        universe->Step(kSubStep);
    }
    // f.
    stepTimeLeft -= kSubStep;
    // g. The kept contacts reach their owners.
    for (size_t k = 0; k < stepContacts.size(); ++k) {
        // Owners hear of contacts only after the kit step has returned, not from inside its
        // contact callback.
        DeliverContact(stepContacts[k], stepContactStatics[k], stepContactParts[k]);
    }
    // h, i.
    PhysicsTrace("PhysicsFactory_C::Process(): Moving game objects.\n");
    RunPostStepHooks(subStep + 1);
}

void PhysicsFactory_C::WatchPlayer(int32_t subStep) {
    PhysicsOwner* player = gameSession != nullptr ? gameSession->GetPhysicsPlayer() : nullptr;
    // Without a player or an object manager there is nothing to watch, and the old pointer is
    // dropped so that it is not followed later.
    if (player == nullptr || !gameSession->HasObjectManager()) {
        watchedVehicle = nullptr;
        return;
    }
    PhysicsOwner* root = player->GetRootOwner();
    if (root == nullptr) {
        watchedVehicle = nullptr;
        return;
    }
    // Created here if missing, unless the owner is flagged to have none; the pointer is read again
    // below because creation may have left it null.
    if (root->GetOwnPhysics() == nullptr && !root->HasNoPhysicsFlag()) {
        root->CreateOwnPhysics();
    }
    Physics_C* physics = root->GetOwnPhysics();
    if (physics != nullptr) {
        physics->EnableAll();
        // Cleared only in the first sub-step, so the flags gather contacts over all sub-steps of
        // one Process call.
        if (subStep == 0) {
            if (PhysicsAvatarRole* avatar = root->AsPhysicsAvatar()) {
                avatar->ClearContactFlags();
            }
        }
    }
    if (root != watchedVehicle) {
        // The old root is dereferenced here, so it must still exist. ForgetObject and
        // DestroyFixedModel null watchedVehicle when its object goes.
        if (watchedVehicle != nullptr) {
            if (Physics_C* old = watchedVehicle->GetOwnPhysics()) {
                DisableFixedModelsOfKind(old, 5);
            }
        }
        if (physics != nullptr) {
            EnableFixedModelsOfKind(physics, 5);
        }
        watchedVehicle = root;
    }
    Vector3d position;
    // When the root has no shared position, the previous centre stays in force for the passes that
    // follow.
    if (root->GetSharedPosition(position)) {
        GatherPlayerZone(position);
    }
}

void PhysicsFactory_C::GatherPlayerZone(const Vector3d& position) {
    // The centre is stored even without a zone, because the activation and release passes measure
    // from it.
    playerZoneCentre = position;
    if (playerZone != nullptr) {
        (void)playerZone->Acquire(position);
    }
}

int32_t PhysicsFactory_C::ActivateAroundPlayer() {
    const float radius = ActivationRadius();
    const float limit = radius * radius;
    // A copy, since GatherPlayerZone below may change the member; the search and the distance test
    // must use the same centre.
    const Vector3d centre = playerZoneCentre;
    PhysicsOwner* player = gameSession != nullptr ? gameSession->GetPhysicsPlayer() : nullptr;
    if (player != nullptr) {
        PhysicsOwner* root = player->GetRootOwner();
        if (root != nullptr && root->GetOwnPhysics() == nullptr && !root->HasNoPhysicsFlag()) {
            root->CreateOwnPhysics();
            Vector3d position;
            if (root->GetSharedPosition(position)) {
                GatherPlayerZone(position);
            }
        }
    }
    std::vector<PhysicsOwner*> owners;
    if (gameSession != nullptr) {
        gameSession->FindOwnersInRadius(centre, radius, owners);
    }
    int32_t activated = 0;
    for (PhysicsOwner* owner : owners) {
        Vector3d c;
        float r = 0;
        if (owner == nullptr || !owner->HandlesContacts() || !OwnerSphere(owner, c, r)) {
            continue;
        }
        // The owner's radius enters squared, so the reach is the root of R² + r² and not R + r:
        // with 15 and 3 it is about 15.3. ReleaseDistantPhysics uses the same test, so for one
        // centre and radius the two passes agree on who is far.
        if (SquaredDistance(centre, c) - r * r > limit) {
            continue;
        }
        Physics_C* instance = owner->GetOwnPhysics();
        // An owner inside a container gets no physics of its own here; one it already has can
        // still be activated below.
        if (instance == nullptr && owner->GetContainerOwner() == nullptr &&
            !owner->HasNoPhysicsFlag()) {
            owner->CreateOwnPhysics();
            instance = owner->GetOwnPhysics();
        }
        if (instance == nullptr || instance->IsActive() || !instance->canActivate) {
            continue;
        }
        ++activated;
        instance->ActivateModel();
        // An enabled isolated instance must not collide with the newcomer. This is settled after
        // activation and before the newcomer is paired with the instances it overlaps.
        for (Physics_C* isolated : isolatedInstances) {
            if (isolated != instance && isolated->IsEnabled()) {
                isolated->DisableCollisionsWith(instance);
            }
        }
        PairWithOverlappingInstances(instance);
    }
    return activated;
}

// Returns how many owners were told to destroy their physics. It collects them first and destroys
// afterwards, so neither loop walks a list that is changing.
int32_t PhysicsFactory_C::ReleaseDistantPhysics() {
    const float radius = ActivationRadius();
    const float limit = radius * radius;
    const Vector3d centre = playerZoneCentre;
    auto farAway = [&](PhysicsOwner* owner) {
        Vector3d c;
        float r = 0;
        return OwnerSphere(owner, c, r) && SquaredDistance(centre, c) - r * r > limit;
    };
    // The owners go first: destroying one's physics changes the lists.
    std::vector<PhysicsOwner*> release;
    for (const auto& instance : instances) {
        PhysicsOwner* owner = instance->GetOwner();
        if (owner == nullptr || !farAway(owner)) {
            continue;
        }
        const PhysicsOwner::Kind kind = owner->GetPhysicsOwnerKind();
        if (kind == PhysicsOwner::Kind::kVehicle) {
            PhysicsVehicleRole* vehicle = owner->AsPhysicsVehicle();
            // A vehicle with a settle value above zero is passed over in this loop, however far
            // away it is.
            if (vehicle != nullptr && vehicle->GetSettleValue() > 0.0f) {
                continue;
            }
        }
        // An avatar's instance can refuse release through canDeactivate; for other kinds the flag
        // is not consulted.
        if (kind == PhysicsOwner::Kind::kAvatar && !instance->canDeactivate) {
            continue;
        }
        release.push_back(owner);
    }
    for (StaticModelRecord* record : staticModels) {
        auto* owner = record->owner;
        // An owner may have an instance and fixed models, or several fixed models; the search
        // lists him once, so DestroyPhysics is not called twice for him.
        if (owner != nullptr && farAway(owner) &&
            std::find(release.begin(), release.end(), owner) == release.end()) {
            release.push_back(owner);
        }
    }
    for (PhysicsOwner* owner : release) {
        owner->DestroyPhysics();
    }
    return static_cast<int32_t>(release.size());
}

// Runs before the kit step, so forces, refreshed static shapes and zeroed contact counts are in
// place when it starts. Active instances come first, then the owners of fixed models.
void PhysicsFactory_C::RunPreStepHooks() {
    const uint32_t debugFlags = gameSession != nullptr ? gameSession->GetDebugFlags() : 0;
    // A hook may release an instance; the release waits, so the copy holds.
    const std::vector<Physics_C*> active = activeInstances;
    for (Physics_C* instance : active) {
        // An instance whose release waits may have lost its owner already.
        PhysicsOwner* owner = IsReleasePending(instance) ? nullptr : instance->GetOwner();
        if (owner == nullptr) {
            continue;
        }
        owner->BeforePhysicsStep();
        const PhysicsOwner::Kind kind = owner->GetPhysicsOwnerKind();
        if (kind == PhysicsOwner::Kind::kBattleFrame) {
            instance->EnableAll();
        }
        if (PhysicsVehicleRole* vehicle = owner->AsPhysicsVehicle()) {
            vehicle->PreStepUpdate();
            vehicle->ResetContactAccumulators();
        }
        if (PhysicsAvatarRole* avatar = owner->AsPhysicsAvatar()) {
            StringRef partName;
            Vector3d push;
            // The push is applied only when the call reports one, to the part it names.
            if (avatar->TakePendingPush(partName, push)) {
                instance->AddPartForce(instance->FindPartByName(partName), push);
            }
            // A zip-line rider weighs nothing: his line's position constraint
            // carries him, and what he bumps on the way is no fall of his.
            Vector3d lift;
            // The lift counts only when the call answers false and its z is not zero; in the other
            // cases the movement impulse is left alone.
            if (!avatar->GetZipLineGravity(lift) && lift.z != 0.0f) {
                instance->AddForcePerMass(lift);
                avatar->ClearMovementImpulse();
            }
        }
        // The zone is moved to the owner first and asked for changes afterwards, so shapes
        // gathered by this very move are refreshed before the kit step.
        if (ClientCollisionZone* zone = instance->GetCollisionZone()) {
            Vector3d position;
            if (owner->GetSharedPosition(position)) {
                (void)zone->Acquire(position);
            }
            if ((debugFlags & kDebugDrawZones) != 0) {
                zone->Render();
            }
            if (zone->IsDirty()) {
                instance->RefreshStaticShapes();
            }
        }
        // Battle frames are stepped even when not driven locally, but like the others only if they
        // ask to step during physics.
        if ((owner->IsLocallyDriven() || kind == PhysicsOwner::Kind::kBattleFrame) &&
            owner->StepsDuringPhysics()) {
            owner->PhysicsStep(kSubStep);
        }
        for (ModelPart* part : instance->GetParts()) {
            // Counts start at zero in each sub-step, so they cover one kit step and do not add up
            // over the frame.
            part->contactCount = 0;
        }
    }
    for (StaticModelRecord* record : staticModels) {
        auto* owner = record->owner;
        if (owner == nullptr) {
            continue;
        }
        owner->BeforePhysicsStep();
        if (PhysicsVehicleRole* vehicle = owner->AsPhysicsVehicle()) {
            vehicle->PreStepUpdate();
            vehicle->ResetContactAccumulators();
        }
        // An owner with physics of his own may already have been stepped in the loop above; the
        // null test keeps him from a second PhysicsStep here.
        if (owner->IsLocallyDriven() && owner->StepsDuringPhysics() &&
            owner->GetOwnPhysics() == nullptr) {
            owner->PhysicsStep(kSubStep);
        }
    }
}

// The sub-step number arrives counted from one. The list is copied again because the hooks called
// here may change the active instances.
void PhysicsFactory_C::RunPostStepHooks(int32_t subStep) {
    const bool trace = gameSession != nullptr &&
                       (gameSession->GetDebugFlags() & kDebugTraceMotion) != 0 && PhysicsTraceOn();
    const std::vector<Physics_C*> active = activeInstances;
    for (Physics_C* instance : active) {
        // An instance whose release waits may have lost its owner already.
        PhysicsOwner* owner = IsReleasePending(instance) ? nullptr : instance->GetOwner();
        if (owner == nullptr) {
            continue;
        }
        owner->AfterPhysicsStep();
        if (PhysicsVehicleRole* vehicle = owner->AsPhysicsVehicle()) {
            vehicle->PostStepUpdate();
        }
        // RunSubStep has already taken this step's time off, so the first argument is true when
        // less than a full sub-step remains. The notice comes before the mesh follows the new body
        // positions.
        instance->NotifyOwnerAwake(stepTimeLeft < kSubStep, subStep);
        instance->SyncMeshToPhysics();
        if (trace) {
            Vector3d angular;
            Vector3d linear;
            if (physkit::Body* body = instance->GetPrimaryBody()) {
                const physkit::Vec3 w = body->GetAngularVelocity();
                const physkit::Vec3 v = body->GetLinearVelocity();
                // Radians to degrees, for the trace only: 1 rad/s prints as 57.30.
                angular = {w.x * 57.29578f, w.y * 57.29578f, w.z * 57.29578f};
                linear = {v.x, v.y, v.z};
            }
            Vector3d position;
            int32_t angles[3] = {0, 0, 0};
            (void)owner->GetSharedPosition(position);
            (void)owner->GetSharedOrientation(angles);
            // A full turn is 65536 angle units, so 16384 prints as 90.00 degrees.
            constexpr float kDegrees = 360.0f / 65536.0f;
            PhysicsTrace(
                "\n--[%s] AngularVelocity (%.2f, %.2f, %.2f), LinearVelocity (%.2f, %.2f, %.2f) "
                "Pos(%.2f, %.2f, %.2f), Orient(%.2f, %.2f, %.2f)\n",
                owner->GetPhysicsOwnerClassName(), angular.x, angular.y, angular.z, linear.x,
                linear.y, linear.z, position.x, position.y, position.z, angles[0] * kDegrees,
                angles[1] * kDegrees, angles[2] * kDegrees);
        }
    }
    for (StaticModelRecord* record : staticModels) {
        if (auto* owner = record->owner) {
            owner->AfterPhysicsStep();
            if (PhysicsVehicleRole* vehicle = owner->AsPhysicsVehicle()) {
                vehicle->PostStepUpdate();
            }
        }
    }
}

// Answers from the ground zone's last query while the position stays within 0.1 of it on every
// axis. Without a zone the height is -1 and the normal points straight up.
float PhysicsFactory_C::GetGroundHeight(const Vector3d& position, Vector3d& normal) {
    normal = {0, 0, 1};
    if (groundZone == nullptr) {
        return -1.0f;
    }
    const Vector3d& last = groundZone->queryPosition;
    // The distance is taken from the last queried position, not from the last call, so slow drift
    // adds up: with steps of 0.04 along x, the third one (0.12) queries again.
    if (std::abs(position.x - last.x) > 0.1f || std::abs(position.y - last.y) > 0.1f ||
        std::abs(position.z - last.z) > 0.1f) {
        groundZone->queryPosition = position;
        (void)groundZone->UpdateGroundZ(true);
    }
    const Vector3d& water = groundZone->waterValues;
    // Any non-zero component makes the zone's waterValues replace the upward normal; all zeros
    // leave it as set above.
    if (water.x != 0 || water.y != 0 || water.z != 0) {
        normal = water;
    }
    return groundZone->groundZ;
}

// Does nothing until Process has taken the zone, which is also the state between a Reset and the
// next Process.
void PhysicsFactory_C::AcquireGroundZone(const Vector3d& position) {
    if (groundZone != nullptr) {
        (void)groundZone->Acquire(position, __FILE__, __LINE__);
    }
}
