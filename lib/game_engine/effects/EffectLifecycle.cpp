// The factory's running effects: creation, allocation from the tier lists and
// pools, stealing, the frame's update and the whole-factory operations.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/math/CRandom.h"
#include "core/math/RandomFraction.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/resources/DynamicLightFactory.h"
#include "game_engine/world/FastPhysics.h"
#include "game_engine/world/RayTraceFactory.h"

namespace engine3d {

namespace {

// Turns effect names and effectors into running effects, steps them once a frame and takes them
// back. A creation call passes the cull tests, gets a list node from AllocateNode and an Effect
// from the pools, and Instantiate then fills it in. Node and effect point at each other until
// ReleaseEffect, where an effect's links to lights, trails, physics, its attach object and its
// list are undone. Update walks the tier lists and releases what has finished; packaged effects
// sit in their own list, which Update does not walk. The frame counter, the clock and the camera
// that Update stores also serve stealing, dumping and culling between frames.
constexpr int kLow = Effector::EffectsLow, kMedium = Effector::EffectsMedium,
              kHigh = Effector::EffectsHigh;
// The line "Failed to allocate an effect!" is raised with.
constexpr int kAllocateLine = 7308;
const char* const kTierNames[3] = {"EffectsLow", "EffectsMedium", "EffectsHigh"};
// Indexed by tier like the names above, so the raised text tells which list held a used node
// without an effect.
const char* const kMissingNodeErrors[3] = {"REF109201", "REF109202", "REF109203"};

// Left squared to save the root, so callers must compare it with a squared limit: an offset of (3,
// 4, 0) gives 25, not 5.
float EffectDistanceSquared(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The border counts as outside: with radiusSquared 100, a point 8 units from the centre is inside
// (64 < 100), one exactly 10 units away is not.
bool InDome(const ForceDome& dome, const Vector3d& point) {
    return EffectDistanceSquared(point, dome.centre) < dome.radiusSquared;
}

}  // namespace

// Records the dome the camera stands in, which IsBlockedByDome reads. Where active domes overlap,
// the lowest index wins; the result is null when the camera is in none, and it holds until the
// next call.
void EffectFactory::SelectDome(const Vector3d& camera) {
    currentDome_ = nullptr;
    for (int i = 0; i < domeCount_; ++i) {
        if (domes_[i].active != 0 && InDome(domes_[i], camera)) {
            currentDome_ = &domes_[i];
            return;
        }
    }
}

// A dome's surface hides effects in both directions. With the camera inside a dome, points outside
// that dome are blocked; with the camera in the open, points inside an active dome are.
bool EffectFactory::IsBlockedByDome(const Vector3d& point) const {
    if (domeCount_ == 0) {
        return false;
    }
    if (currentDome_ != nullptr) {
        return !InDome(*currentDome_, point);
    }
    for (int i = 0; i < domeCount_; ++i) {
        if (domes_[i].active != 0 && InDome(domes_[i], point)) {
            return true;
        }
    }
    return false;
}

// Decides before anything is allocated whether an effect is worth making. Infinite effects are
// exempt, since one refused here would still be missing when the camera came closer later.
bool EffectFactory::IsCulled(const Effector& effector, const Vector3d& position,
                             EffectInterface* attach, int32_t attachIndex) const {
    if (effector.Has(Effector::Infinite)) {
        return false;
    }
    // NeverCull lifts the dome test alone; an effector that also has a fade distance is still
    // refused beyond it.
    const bool byDome = domeCount_ > 0 && !effector.Has(Effector::NeverCull);
    const bool byDistance = effector.Has(Effector::HasFadeDistance);
    if (!byDome && !byDistance) {
        return false;
    }
    // For an attached effect the position is local to the attach object, so it has to go through
    // the attachment matrix before it can be compared with domes or the camera.
    Vector3d world = position;
    if (attach != nullptr) {
        if (const Matrix* m =
                const_cast<EffectFactory*>(this)->AttachmentMatrix(attach, attachIndex)) {
            world = m->TransformPoint(position);
        }
    }
    if (byDome && IsBlockedByDome(world)) {
        return true;
    }
    // camera_ is the position stored by the last Update, so effects created between frames are
    // measured from there. Both sides are squared: 60 units away counts as 3600.
    return byDistance && EffectDistanceSquared(world, camera_) > effector.fadeFarSquared;
}

Effect* EffectFactory::CreateEffectByName(StringRef name, const Vector3d& position,
                                          const int32_t (&orientation)[3], EffectInterface* attach,
                                          int32_t attachIndex, const RayTraceRequest* hit,
                                          bool packaged, int mode, uint32_t parentSerial) {
    Effector* effector = LocateEffector(name, mode, &position);
    return effector != nullptr ? CreateEffect(effector, position, orientation, attach, attachIndex,
                                              hit, packaged, parentSerial)
                               : nullptr;
}

Effect* EffectFactory::CreateEffectWithHit(StringRef name, const RayTraceRequest* hit,
                                           const Vector3d& position,
                                           const int32_t (&orientation)[3], int mode,
                                           uint32_t parentSerial) {
    return CreateEffectByName(name, position, orientation, nullptr, 0, hit, false, mode,
                              parentSerial);
}

// Runs the refusals first, then makes one or more effects from a single creation record. Null
// means nothing was made, which is an ordinary outcome that callers must expect. With an emit
// count above one, the return value is the first effect of the batch.
Effect* EffectFactory::CreateEffect(Effector* effector, const Vector3d& position,
                                    const int32_t (&orientation)[3], EffectInterface* attach,
                                    int32_t attachIndex, const RayTraceRequest* hit, bool packaged,
                                    uint32_t parentSerial) {
    if (effector == nullptr || effector->Has(Effector::Disabled)) {
        return nullptr;
    }
    // A size class at or past kClasses has no pool, so this must be refused before AllocateEffect
    // hands the class to pools_.Take.
    if (effector->sizeClass >= EffectPools::kClasses) {
        Engine3dLog(
            "EffectFactory::CreateEffect: %s needs a stream of %u bytes; no pool holds it\n",
            effector->name.c_str(), effector->streamSize);
        return nullptr;
    }
    if (IsCulled(*effector, position, attach, attachIndex)) {
        return nullptr;
    }
    int32_t count = 1;
    // A one-in-n chance: a sample of 3.8 rounds to 4, and the effect is made when the random
    // number divides by 4. A sample that rounds to 0 or less makes nothing, which also keeps the
    // modulo from dividing by zero.
    if (effector->Has(Effector::HasEveryOther)) {
        const int32_t n = int32_t(std::lround(effector->everyOther.Sample()));
        if (n <= 0 || RandomFractionGenerator().Next() % n != 0) {
            return nullptr;
        }
    }
    if (effector->Has(Effector::HasEmitCount)) {
        // Rounded to the nearest whole number, so 2.6 gives three effects and 0.4 gives none; the
        // upper cap keeps one call from draining the lists.
        count = int32_t(std::lround(effector->emitCount.Sample()));
        if (count <= 0) {
            return nullptr;
        }
        count = std::min(count, kMaxEmitCount);
    }
    EffectCreation creation;
    creation.position = position;
    std::memcpy(creation.orientation, orientation, sizeof creation.orientation);
    creation.attach = attach;
    creation.attachIndex = attachIndex;
    creation.hit = hit;
    creation.parentSerial = parentSerial;
    // A world-space effect takes the attach object's place and angles once, at birth. The link is
    // then dropped, so the effect stays where it started while the object moves on.
    if (effector->Has(Effector::WorldSpace) && attach != nullptr) {
        if (const Matrix* m = AttachmentMatrix(attach, attachIndex)) {
            creation.position = m->TransformPoint(position);
            int32_t angles[3];
            m->GetAngles(angles[0], angles[1], angles[2]);
            for (int i = 0; i < 3; ++i) {
                creation.orientation[i] += angles[i];
            }
        }
        creation.attach = nullptr;
        creation.attachIndex = 0;
    }
    creation.physicsGroup = effector->Has(Effector::Collides) ? GetPhysicsGroup() : nullptr;
    // The packaged list is for infinite effects; a finite effect asked for as packaged goes to the
    // ordinary tiers and ends by itself there.
    const bool inPackage = packaged && effector->Has(Effector::Infinite);

    Effect* first = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        Effect* effect = AllocateEffect(*effector, inPackage);
        // Running out partway keeps what was already made: if the third of five fails, the first
        // two live on and the first is returned.
        if (effect == nullptr) {
            break;
        }
        // Rebuilt for each copy because kNoDecal goes on from the second one: a count of 3 gives
        // one effect without the flag and two with it.
        creation.flags =
            (inPackage ? EffectCreation::kPackaged : 0u) | (i > 0 ? EffectCreation::kNoDecal : 0u);
        Instantiate(*effector, *effect, creation, inPackage);
        if (first == nullptr) {
            first = effect;
        }
    }
    return first;
}

// Makes a single effect between a position and a given second point, without CreateEffect's cull,
// chance and count steps.
Effect* EffectFactory::CreateBeam(StringRef name, const Vector3d& position,
                                  const Vector3d& explicitPoint, const int32_t (&orientation)[3],
                                  EffectInterface* attach, int32_t attachIndex,
                                  const RayTraceRequest* hit, bool packaged, int mode) {
    Effector* effector = LocateEffector(name, mode, &position);
    if (effector == nullptr || effector->sizeClass >= EffectPools::kClasses) {
        return nullptr;
    }
    const bool inPackage = packaged && effector->Has(Effector::Infinite);
    Effect* effect = AllocateEffect(*effector, inPackage);
    if (effect == nullptr) {
        return nullptr;
    }
    EffectCreation creation;
    creation.position = position;
    if (effector->Has(Effector::WorldSpace) && attach != nullptr) {
        if (const Matrix* m = AttachmentMatrix(attach, attachIndex)) {
            creation.position = m->TransformPoint(position);
        }
    }
    std::memcpy(creation.orientation, orientation, sizeof creation.orientation);
    creation.attach = attach;
    creation.attachIndex = attachIndex;
    creation.hit = hit;
    creation.flags = EffectCreation::kExplicitPoint | (inPackage ? EffectCreation::kPackaged : 0u);
    // The point is passed through the effector, which its effects share, and not through the
    // creation record. It must be written right before Instantiate, as the next beam of the same
    // effector overwrites it.
    effector->explicitPoint[0] = explicitPoint.x;
    effector->explicitPoint[1] = explicitPoint.y;
    effector->explicitPoint[2] = explicitPoint.z;
    Instantiate(*effector, *effect, creation, inPackage);
    return effect;
}

// The node comes first because getting one may steal, and stealing gives an effect back to the
// pools before Take is called. A missing node is a normal refusal and returns null; an empty pool
// is raised as an error.
Effect* EffectFactory::AllocateEffect(const Effector& effector, bool inPackage) {
    EffectTierList::Node* node = AllocateNode(effector.tier, inPackage);
    if (node == nullptr) {
        return nullptr;
    }
    Effect* effect = pools_.Take(effector.sizeClass);
    if (effect == nullptr) {
        RaiseError("Failed to allocate an effect!", "game_engine/eff", kAllocateLine);
    }
    effect->owner = this;
    effect->listNode = node;
    node->effect = effect;
    return effect;
}

void EffectFactory::Instantiate(Effector& effector, Effect& effect, const EffectCreation& creation,
                                bool inPackage) {
    effector.Instantiate(effect, creation, *this);
    // Tested after the effector has filled the effect in, as the state flags describe the new
    // instance from then on. The CountedInfinite mark tells ReleaseEffect to take this count back,
    // so flag and counter must change together.
    if (effect.HasState(EffectState::EffectInfinite) && !inPackage) {
        effect.modeFlags |= EffectMode::CountedInfinite;
        ++statistics_.freeInfinite;
    }
}

// Finds a list node for a new effect. A packaged request uses its own list and neither borrows nor
// steals when that is full; it logs a dump and returns null.
EffectTierList::Node* EffectFactory::AllocateNode(int32_t tier, bool packaged) {
    if (packaged) {
        EffectTierList::Node* node = packaged_.TakeFree();
        if (node == nullptr) {
            Dump("EffectPackaged Overflow");
        }
        return node;
    }
    tier = std::clamp(tier, kLow, kHigh);
    // Borrowing goes downwards: a high request tries the high, medium and low free nodes in turn,
    // while a low request can't use up nodes kept for higher tiers. Stealing starts when these are
    // all taken.
    for (int t = tier; t >= kLow; --t) {
        if (EffectTierList::Node* node = tiers_[t].TakeFree()) {
            return node;
        }
    }
    return Steal(tier);
}

// Ends a running effect to reuse its node, looking through the low tier first and going no higher
// than the requested one. A medium request can thus end low or medium effects but not high ones.
EffectTierList::Node* EffectFactory::Steal(int32_t tier) {
    // A failed search is remembered per tier for the current frame, so a burst of creations does
    // not walk the full used lists again and again.
    if (stealFailedFrame_[tier] == frame_) {
        return nullptr;
    }
    for (int t = kLow; t <= tier; ++t) {
        for (EffectTierList::Node* node = tiers_[t].GetUsedHead(); node != nullptr;
             node = node->next) {
            Effect* e = node->effect;
            // Effects still spawning or younger than kMinStealAge are passed over, which keeps new
            // effects from ending each other at once under load.
            if (e == nullptr || e->HasMode(EffectMode::Spawning) || e->age < kMinStealAge) {
                continue;
            }
            // Infinite effects are passed over too, unless they carry OwnedInfinite.
            if (e->HasState(EffectState::EffectInfinite) &&
                !e->HasMode(EffectMode::OwnedInfinite)) {
                continue;
            }
            // The node stays in its used chain for the new effect.
            e->listNode = nullptr;
            node->effect = nullptr;
            // With listNode already null, ReleaseEffect skips the list's Free. Otherwise the node
            // would go to the free list while the new effect was using it.
            ReleaseEffect(*e);
            return node;
        }
    }
    stealFailedFrame_[tier] = frame_;
    return nullptr;
}

// The common end of an effect: undoes each link it has to the outside, then returns its memory to
// the pool. The effect must not be touched after this call.
void EffectFactory::ReleaseEffect(Effect& effect) {
    // An effect is in one of the two counters at most, and its flag says which. The flags are
    // cleared afterwards so that a reused effect does not lower a count twice.
    if (effect.HasMode(EffectMode::CountedInfinite)) {
        --statistics_.freeInfinite;
    } else if (effect.HasMode(EffectMode::OwnedInfinite)) {
        --statistics_.ownedInfinite;
    }
    effect.modeFlags &= ~(EffectMode::CountedInfinite | EffectMode::OwnedInfinite);
    if (effect.HasMode(EffectMode::EffectTerminateChildren)) {
        // The flag is cleared before the children are reached, and the serial is still valid here
        // because the handle is released further down.
        effect.modeFlags &= ~EffectMode::EffectTerminateChildren;
        TerminateChildren(effect.serial);
    }
    effect.spool.reset();
    LeavePhysicsGroup(effect);
    if (effect.HasState(EffectState::HasDynamicLight)) {
        // The light fades over 0.1 instead of going out at once; clearing the pointer and flag
        // leaves its end to the light factory.
        ReleaseDynamicLight(effect.dynamicLight, 0.1f);
        effect.dynamicLight = nullptr;
        effect.stateFlags &= ~EffectState::HasDynamicLight;
    }
    for (Effect::LayerSlot& slot : effect.layers) {
        if (slot.trail != nullptr) {
            // Trails are queued, not freed, because draws queued earlier in the frame may still
            // read them; Update frees them after its flush.
            QueueTrailToFree(slot.trail);
        }
        slot = Effect::LayerSlot();
    }
    if (effect.attachObject != nullptr) {
        DetachEffect(effect.attachObject, effect);
        effect.attachObject = nullptr;
    }
    // Null when Steal keeps the node for another effect. Otherwise the node returns to its own
    // list, which may belong to a lower tier than the effector's if it was borrowed.
    if (auto* node = static_cast<EffectTierList::Node*>(effect.listNode)) {
        node->list->Free(node);
    }
    effect.listNode = nullptr;
    effect.name = StringRef();
    effect.cursor = 0;
    effect.effector = nullptr;
    effect.rayCollisionCallback = nullptr;
    effect.actionReceiver = nullptr;
    effect.ReleaseHandle();
    // Must stay last, since the pool may hand this memory to the next effect.
    pools_.Give(&effect);
}

// Update does not step the packaged list, so packaged effects do not end through it and are given
// back here. Null and effects that are not packaged are ignored, so this can't release a tier
// effect by mistake.
void EffectFactory::ReleasePackaged(Effect* effect) {
    if (effect != nullptr && effect->HasState(EffectState::Packaged)) {
        ReleaseEffect(*effect);
    }
}

void EffectFactory::QueueTrailToFree(PointTrail* trail) {
    if (trail == nullptr) {
        return;
    }
    if (trailsToFree_.size() >= kMaxTrailsToFree && freeTrail_) {
        // The list is full: free at once rather than lose the trail.
        freeTrail_(trail);
        return;
    }
    trailsToFree_.push_back(trail);
}

// Gives the effect a body in the factory's own physics group. It refuses a null or foreign group,
// a full group, and an effect that already has a body, so each success adds exactly one to
// physicsMembers_.
bool EffectFactory::JoinPhysicsGroup(Effect& effect, FastPhysicsFactory* group) {
    if (group == nullptr || group != physics_.get() || physicsMembers_ >= kMaxPhysicsMembers ||
        effect.physicsBody != nullptr) {
        return false;
    }
    FastPhysicsObject* body = group->CreateObject();
    if (body == nullptr) {
        return false;
    }
    // Effect bodies fall against the world's triangles only: they neither
    // push each other nor meet the world's cylinders and spheres.
    body->SetFlag(physflag::kBodies, false);
    body->SetFlag(physflag::kShapes, false);
    body->SetRadius(0.05f);
    effect.physicsBody = body;
    effect.radius = 0.05f;
    ++physicsMembers_;
    return true;
}

// Does nothing without a body, so ReleaseEffect can call it for any effect and the member count
// drops once per body.
void EffectFactory::LeavePhysicsGroup(Effect& effect) {
    if (effect.physicsBody != nullptr) {
        effect.physicsBody->Release();
        effect.physicsBody = nullptr;
        effect.physicsGroup = nullptr;
        --physicsMembers_;
    }
}

// Traces a ray at once and copies the result from the tracer's task into a request of the
// caller's. On false, hit is left untouched.
bool EffectFactory::TraceDecalRay(const Vector3d& from, const Vector3d& to, RayTraceRequest& hit) {
    if (links_.rayTraces == nullptr) {
        return false;
    }
    const RayTraceTask* task = links_.rayTraces->RayTrace(from, to, 0, 3, nullptr);
    if (task == nullptr) {
        return false;
    }
    hit = RayTraceRequest{};
    hit.start = from;
    hit.end = task->hitPoint;
    hit.hitCount = task->hitCount;
    hit.hitFlags = 0x1;
    hit.bestDistanceSquared = task->bestDistanceSquared;
    hit.hitPoint = task->hitPoint;
    for (int corner = 0; corner < 3; ++corner) {
        hit.vertices[corner] = Vector3d(task->vertices[corner * 3], task->vertices[corner * 3 + 1],
                                        task->vertices[corner * 3 + 2]);
    }
    // The plane comes from the struck triangle's two edges at its first corner. For corners
    // (0,0,5), (1,0,5), (0,1,5) the normal is (0,0,1) and planeD is -5, so normal · p + planeD is
    // 0 on the triangle.
    Vector3d normal =
        Vector3d::Cross(hit.vertices[1] - hit.vertices[0], hit.vertices[2] - hit.vertices[0]);
    normal.Normalize();
    hit.planeNormal = normal;
    hit.planeD = -normal.Dot(hit.vertices[0]);
    if (task->transform != nullptr) {
        hit.itemMatrix = *task->transform;
    }
    hit.stateId = task->hitId;
    hit.surfaceType = int32_t(task->detail[0]);
    hit.section = task->mesh;
    return true;
}

void EffectFactory::ReleaseDynamicLight(void* light, float fadeTime) {
    if (links_.lights != nullptr && light != nullptr) {
        links_.lights->RemoveLight(static_cast<DynamicLight*>(light), fadeTime);
    }
}

// Steps the used effects of one tier and releases those that are done. The callback may free the
// node being visited, so the walk has to allow that; which selects the error text for the tier.
void EffectFactory::UpdateList(EffectTierList& list, const Vector3d& camera, float frameTime,
                               int which) {
    list.VisitUsed([&](EffectTierList::Node* node) {
        Effect* effect = node->effect;
        if (effect == nullptr) {
            RaiseError(kMissingNodeErrors[which], "game_engine/eff", __LINE__);
        }
        // Disabled effects keep their node but are not stepped here; ExecuteRenderImmediate drives
        // such effects itself.
        if (effect->HasMode(EffectMode::EffectDisabled)) {
            return;
        }
        // The two calls answer in opposite ways: the executor returns true when the effect is
        // finished, Effect::Update returns true while it is still running.
        const bool done =
            executor_ ? executor_(*effect, camera, frameTime) : !effect->Update(camera, frameTime);
        if (done) {
            ReleaseEffect(*effect);
        }
    });
}

// The frame's step, in a fixed order: render state, physics, effects, flush, trails, state
// restored, sounds. The pushed state and the context flag must both be undone at the end, or they
// would leak into later drawing.
void EffectFactory::Update(const Vector3d& camera, float frameTime) {
    pointTrailsLastFrame_ = pointTrailsThisFrame_;
    pointTrailsThisFrame_ = 0;
    // A new frame number also lets tiers whose last steal failed try again.
    ++frame_;
    // The clock runs on unscaled time and goes on while the layer is off, so the dump interval
    // does not depend on the time scale.
    now_ += frameTime;
    camera_ = camera;
    RenderCore* core = links_.core;
    std::optional<CounterScope> timer;
    if (core != nullptr) {
        core->SetRenderContextFlags(rcflag::kEffectDraw);
        core->SetWorldTransform(nullptr);
        core->PushRenderState(0x85, 0x342, 0xFFFFFFFFu, 1024.0f, 0, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5,
                              6);
        timer.emplace(core->GetMonitor(), perfcounter::kEffects);
    }
    // With the effects layer switched off the effects stand still: no step,
    // no draw, nothing ends.
    if (core == nullptr || core->GetMonitor().IsLayerEnabled(renderlayer::kEffects)) {
        const float scaled = frameTime * TimeScale();
        // Bodies move before the effects that own them are stepped, so each effect works with this
        // frame's position.
        if (physics_ != nullptr && physicsMembers_ > 0) {
            physics_->Simulate(scaled);
        }
        for (int t = kLow; t <= kHigh; ++t) {
            UpdateList(tiers_[t], camera, scaled, t);
        }
    }
    timer.reset();
    // What the effects queued is drawn now, under their own state.
    if (core != nullptr) {
        (void)core->FlushRenderQueues();
    }
    // Freed after the flush above, when the draws queued this frame no longer need the trails.
    for (PointTrail* trail : trailsToFree_) {
        if (freeTrail_) {
            freeTrail_(trail);
        }
    }
    trailsToFree_.clear();
    if (core != nullptr) {
        core->PopRenderState();
        core->ClearRenderContextFlags(rcflag::kEffectDraw);
    }
    PlaySounds(camera);
}

// Plays the sounds requested since the last call and empties the queue. It is emptied even without
// an audio link, so requests do not pile up.
void EffectFactory::PlaySounds(const Vector3d& camera) {
    if (links_.audio != nullptr) {
        for (const EffectSoundRequest& s : sounds_) {
            if (s.threeD == 0) {
                links_.audio->PlaySound2D(s.name.c_str(), s.mode);
                continue;
            }
            // Out of earshot at the limit itself: a sound with distance 30 is skipped at exactly
            // 30 units (900 >= 900). Sounds with threeD 0 have already been played above without
            // this test.
            if (EffectDistanceSquared(camera, s.position) >= s.distance * s.distance) {
                continue;
            }
            const float position[3] = {s.position.x, s.position.y, s.position.z};
            const float facing[3] = {float(s.orientation[0]), float(s.orientation[1]),
                                     float(s.orientation[2])};
            links_.audio->PlaySound3D(s.name.c_str(), s.mode, position, facing, s.distance,
                                      s.volume, s.priority);
        }
    }
    sounds_.clear();
}

// Sizes the tier lists, once: later calls return without effect.
void EffectFactory::SetEffectLimits(uint32_t high, uint32_t medium, uint32_t low) {
    if (limitsSet_) {
        return;
    }
    limitsSet_ = true;
    limits_[kHigh] = high;
    limits_[kMedium] = medium;
    limits_[kLow] = low;
    // The medium limit sets the quality step: 250 gives 0, 150 gives 1 and 50 gives 2, so a lower
    // number means more effects.
    quality_ = medium >= 200 ? 0 : medium >= 100 ? 1 : 2;
    // Running effects hold pointers to list nodes, so they must be gone before Rebuild replaces
    // the lists.
    KillAllEffects();
    for (int t = kLow; t <= kHigh; ++t) {
        tiers_[t].Rebuild(limits_[t]);
    }
}

// Releases every used node, the packaged ones included, then disables the effectors. A used node
// without an effect has nothing to release and goes straight back to its list.
void EffectFactory::KillAllEffects() {
    for (EffectTierList* list : {&tiers_[kLow], &tiers_[kMedium], &tiers_[kHigh], &packaged_}) {
        list->VisitUsed([&](EffectTierList::Node* node) {
            if (node->effect != nullptr) {
                ReleaseEffect(*node->effect);
            } else {
                list->Free(node);
            }
        });
    }
    DisableAllEffectors();
}

void EffectFactory::Dump(const char* reason) {
    // A full list can ask for a dump on many creations in a row, so requests within kDumpInterval
    // of the last one are dropped.
    if (now_ - lastDump_ < kDumpInterval) {
        return;
    }
    lastDump_ = now_;
    const std::string separator = "EffectFactory::Dump: " + std::string(113, '=') + "\n";
    Engine3dLog("%s", separator.c_str());
    Engine3dLog("EffectFactory::Dump: FRAME: %6d : %s : Packaged Count: %d\n", int(frame_), reason,
                int(packaged_.GetUsedCount()));
    Engine3dLog("%s", separator.c_str());
    for (int t = kLow; t <= kHigh; ++t) {
        Engine3dLog("EffectFactory::Dump: %s : Used: %d Free: %d\n", kTierNames[t],
                    int(tiers_[t].GetUsedCount()), int(tiers_[t].GetFreeCount()));
        for (auto* node = tiers_[t].GetUsedHead(); node != nullptr; node = node->next) {
            const Effect* e = node->effect;
            if (e == nullptr) {
                continue;
            }
            Engine3dLog(
                "EffectFactory::Dump: Effect(%s)Effector(%s) LifeSpan: %0.2f LifeTime: %0.2f\n",
                e->name.c_str(), e->effector != nullptr ? e->effector->name.c_str() : "",
                e->lifespan, e->age);
        }
    }
}

// Finds children by comparing parent serials in the three tier lists; packaged effects are not
// searched. The next link is read after the visit, so a visitor must not free the node or move it
// to another list.
template <class Visit>
void EffectFactory::ForEachChild(uint32_t serial, Visit visit) {
    // Serial 0 stands for no parent; without this test every effect created on its own would match
    // as a child.
    if (serial == 0) {
        return;
    }
    for (int t = kLow; t <= kHigh; ++t) {
        for (auto* node = tiers_[t].GetUsedHead(); node != nullptr; node = node->next) {
            if (node->effect != nullptr && node->effect->parentSerial == serial) {
                visit(*node->effect);
            }
        }
    }
}

void EffectFactory::TerminateChildren(uint32_t serial) {
    ForEachChild(serial, [](Effect& child) { child.Terminate(); });
}

void EffectFactory::FadeChildren(uint32_t serial, float time, bool terminate) {
    ForEachChild(serial, [&](Effect& child) { child.FadeOut(time, terminate); });
}

void EffectFactory::HideChildren(uint32_t serial, bool hide) {
    ForEachChild(serial, [&](Effect& child) { child.SetHiddenByRequest(hide); });
}

// Swaps an effect for a new one when its effector's revision has changed since it was made. An
// up-to-date effect comes back as is; otherwise the caller must use the returned pointer, which
// can be null, and drop the old one.
Effect* EffectFactory::GetReprogrammedEffect(Effect* effect) {
    if (effect == nullptr || effect->effector == nullptr ||
        effect->revision == effect->effector->revision) {
        return effect;
    }
    // Copied before Terminate, because releasing the old effect clears its name and lets its
    // memory be reused.
    const StringRef name = effect->name;
    const Vector3d position = effect->position;
    const int32_t orientation[3] = {effect->orientation[0], effect->orientation[1],
                                    effect->orientation[2]};
    // UpdateList skips disabled effects, so with the flag left on the terminated effect would not
    // be stepped to its end.
    effect->modeFlags &= ~EffectMode::EffectDisabled;
    effect->Terminate();
    Effect* made = CreateEffectByName(name, position, orientation, nullptr, 0, nullptr, false,
                                      InfiniteOnly, 0);
    if (made != nullptr && made->effector != nullptr) {
        // Matches the revisions so that the next call returns this effect instead of making
        // another.
        made->revision = made->effector->revision;
    }
    return made;
}

// Steps and draws one effect outside the frame's Update. The effect is enabled for this step alone
// and disabled again after it, so UpdateList does not step it a second time.
void EffectFactory::ExecuteRenderImmediate(Effect& effect, float frameTime) {
    RenderCore* core = links_.core;
    if (core != nullptr) {
        core->SetWorldTransform(nullptr);
        core->PushRenderState(0x85, 0x342, 0xFFFFFFFFu, 1024.0f, 0, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5,
                              6);
    }
    effect.modeFlags &= ~EffectMode::EffectDisabled;
    if (executor_) {
        executor_(effect, camera_, frameTime);
    } else {
        effect.Update(camera_, frameTime);
    }
    effect.modeFlags |= EffectMode::EffectDisabled;
    // Drawn at once: the sky's effects go before the world that covers them.
    if (core != nullptr) {
        (void)core->FlushRenderQueues();
        core->FlushMeshLists();
        core->PopRenderState();
    }
}

}  // namespace engine3d
