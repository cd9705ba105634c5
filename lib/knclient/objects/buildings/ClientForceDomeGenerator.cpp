/*
 * Runs the generator beside a force dome: its animation, the effect on its top bone and the
 * barriers that move with it. SetUp finds the building, creates the barriers from property lists
 * and prepares the animations, and must come after the object has been placed. The building's dome
 * notices then start a raise or a lowering, which timed events carry through. The pending events
 * are shared state: Update moves the slabs only while a raise or lower event is set, and MoveSlabs
 * takes the direction from the lower one. A slab follows either a bone of the mesh or the elapsed
 * time.
 */
#include "knclient/objects/buildings/ClientForceDomeGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {
// The top effect is attached to this bone, whose index SetUp stores in mTopBone.
constexpr const char* kTopBone = "force_dome_generator_top";
constexpr const char* kEffect = "force_dome_gen_effect";
// SetUp binds the "up" and "down" animations to these slots, and PlayAnimation triggers them by
// the same numbers. Both must lie below the count SetUp reserves.
constexpr int32_t kUpSlot = 0, kDownSlot = 1;

// The vectors of a list key: three numbers each.
std::vector<Vector3d> ReadVectors(const GameObjectProperties* record, const char* key) {
    std::vector<Vector3d> out;
    std::string text;
    // A missing record or key gives an empty list, which CreateBarriers takes as a list that
    // describes no barriers.
    if (record == nullptr || !record->GetPropertyText(InternName(key), text)) {
        return out;
    }
    std::vector<float> numbers;
    (void)Properties::ParseFloatVector(text.c_str(), numbers);
    // A group is read only when all three numbers are there, so left-over numbers are dropped:
    // seven numbers give two vectors.
    for (size_t i = 0; i + 2 < numbers.size(); i += 3) {
        out.emplace_back(numbers[i], numbers[i + 1], numbers[i + 2]);
    }
    return out;
}

std::vector<StringRef> ReadNames(const GameObjectProperties* record, const char* key) {
    std::vector<StringRef> out;
    if (record != nullptr) {
        (void)record->GetStringRefVector(InternName(key), out);
    }
    return out;
}

// Lets the loops over axes write to a component by index: 0 is x, 1 is y and any other value is z.
// The const overload below does the same for reading.
float& Axis(Vector3d& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
float Axis(const Vector3d& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Moves value toward target by step, stopping at target.
float StepToward(float value, float step, float target) {
    const float moved = value + step;
    // The sign of the step decides which side is clamped. From 4 by 3 toward 5 gives min(7, 5) =
    // 5, and from 4 by -3 toward 2 gives max(1, 2) = 2. The step must therefore point at the
    // target.
    return step >= 0.0f ? std::min(moved, target) : std::max(moved, target);
}
}  // namespace FILE_LOCAL
}  // namespace

ClientForceDomeGenerator::ClientForceDomeGenerator(GameObject* object,
                                                   ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties) {}

ClientForceDomeGenerator::~ClientForceDomeGenerator() {
    // SetUp registered for these two codes, and Notify clears mBuilding once the building is
    // deleted, so a set pointer means both are still registered.
    if (mBuilding != nullptr) {
        mBuilding->RemoveObserver(this, Building_ForceDomeChanged);
        mBuilding->RemoveObserver(this, GameObject_Deleting);
    }
    // CancelTimedEvent is used directly because CancelEvent would also move the barriers to the
    // end of their phase, which a generator being destroyed must not do.
    CancelTimedEvent(mRaiseEvent);
    CancelTimedEvent(mLowerEvent);
    CancelTimedEvent(mStartLowerEvent);
    EndTopEffect();
    if (!mAnimationSystem.IsNull()) {
        ReleaseRequest release;
        release.kind = ReleaseRequest::kAnimationSystem;
        release.system = mAnimationSystem;
        DeferredCommandQueue* queue = Queue();
        // Without a queue the engine is gone with its animation systems; a
        // full one has it released at once.
        if (queue != nullptr) {
            (void)DeferredCommandQueue::QueueOrRelease(queue, Engine(), release);
        }
    }
}

// Overwrites mBuilding without touching any observer, so it may be called only while no building
// is watched. SetUp checks that first. The kind is tested before the cast, and null is left when
// nothing fits.
void ClientForceDomeGenerator::FindBuilding() {
    GameObjectManager* manager = mGameObject->GetManager();
    GameObject* near = manager != nullptr ? manager->FindNearestObject(mGameObject->GetPosition(),
                                                                       ObjectClassId::Building,
                                                                       kBuildingSearchRadius)
                                          : nullptr;
    mBuilding = near != nullptr && near->IsKindOf(Building::kTypeId) ? static_cast<Building*>(near)
                                                                     : nullptr;
}

void ClientForceDomeGenerator::SetUp() {
    // Each part of the setup guards itself: the building by this pointer, the barriers by mSlabs
    // and the animations by their handle. A second call therefore adds only what is still absent.
    if (mBuilding == nullptr) {
        FindBuilding();
        if (mBuilding != nullptr) {
            (void)mBuilding->AddObserver(this, Building_ForceDomeChanged);
            (void)mBuilding->AddObserver(this, GameObject_Deleting);
        }
    }
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mSpherePack.IsNull()) {
        (void)engine->SetSpherePackPortalState(mSpherePack, false);
    }
    // The barriers come before the early return below, so a generator without an engine or a mesh
    // still gets those that move by time.
    CreateBarriers();
    if (engine == nullptr || mMeshSequences.empty() || !mAnimationSystem.IsNull()) {
        return;
    }
    // The index has to be known before the first RestartTopEffect, which attaches the effect to
    // this bone.
    mTopBone = engine->GetBoneIndex(mMeshSequences.front(), InternName(FILE_LOCAL::kTopBone));
    mAnimationSystem = engine->CreateAnimationSystem(
        mMeshSequences.front(), InternName(mGameObject->GetClassName().c_str()));
    if (!mAnimationSystem.IsNull()) {
        (void)engine->ReserveAnimIndex(mAnimationSystem, 2, this);
        (void)engine->AnimId(mAnimationSystem, FILE_LOCAL::kUpSlot, InternName("up"));
        (void)engine->AnimId(mAnimationSystem, FILE_LOCAL::kDownSlot, InternName("down"));
    }
}

void ClientForceDomeGenerator::CreateBarriers() {
    GameObjectManager* manager = mGameObject->GetManager();
    const GameObjectProperties* record = mGameObject->GetProperties();
    std::string text;
    if (manager == nullptr || record == nullptr ||
        !record->GetPropertyText(InternName("num_barriers"), text)) {
        return;
    }
    // Text that does not start with a number gives 0, and no barriers are made.
    const int32_t wanted = std::atoi(text.c_str());
    if (wanted <= 0 || !mSlabs.empty()) {
        return;
    }
    const std::vector<StringRef> names = FILE_LOCAL::ReadNames(record, "barrier_names");
    const std::vector<StringRef> bones = FILE_LOCAL::ReadNames(record, "barrier_uses_bone_for_pos");
    const std::vector<Vector3d> starts = FILE_LOCAL::ReadVectors(record, "barrier_start_posns");
    const std::vector<Vector3d> ends = FILE_LOCAL::ReadVectors(record, "barrier_end_posns");
    const std::vector<Vector3d> startSizes = FILE_LOCAL::ReadVectors(record, "barrier_start_dim");
    const std::vector<Vector3d> endSizes = FILE_LOCAL::ReadVectors(record, "barrier_end_dim");
    // A record whose lists are shorter than its count makes the barriers
    // the lists describe, no more.
    const size_t shortest = std::min({names.size(), bones.size(), starts.size(), ends.size(),
                                      startSizes.size(), endSizes.size()});
    // With num_barriers 4 and six lists of which the shortest holds 3 entries, three barriers are
    // made and the warning names both counts. Index i is then valid in each list.
    const size_t count = std::min(static_cast<size_t>(wanted), shortest);
    if (count < static_cast<size_t>(wanted)) {
        klog::Warning("ClientForceDomeGenerator", "CreateBarriers",
                      "%s: num_barriers is %d but the barrier lists describe %zu; making %zu",
                      mGameObject->GetClassName().c_str(), wanted, shortest, count);
    }
    engine3d::Engine3d* engine = Engine();
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    for (size_t i = 0; i < count; ++i) {
        Slab slab;
        // The name "null" marks a barrier without a bone. It is left out of the lookup and moves
        // by time instead.
        if (bones[i] != StringRef("null") && engine != nullptr && !mMeshSequences.empty()) {
            slab.bone = engine->GetBoneIndex(mMeshSequences.front(), bones[i]);
        }
        // Any index below 1 counts as no bone and is made -1, so later code can choose the way of
        // moving with one test.
        if (slab.bone < 1) {
            slab.bone = -1;
        }
        // The current offset and size begin at the start values, the lowered end of the movement.
        slab.offset = slab.startOffset = starts[i];
        slab.endOffset = ends[i];
        slab.size = slab.startSize = startSizes[i];
        slab.endSize = endSizes[i];
        GameObject* object = manager->CreateGameObject(InternName("barrier"), 0, 0);
        if (object == nullptr) {
            continue;
        }
        object->SetPosition(mGameObject->GetPosition() + starts[i]);
        object->SetOrientation(angles[0], angles[1], angles[2]);
        slab.barrier = As<ClientBarrier>(Of(object));
        // A slab enters mSlabs only with a barrier. PlaceSlab and the resizing use slab.barrier
        // without a test and rely on this, so a failed creation skips the slab altogether.
        if (slab.barrier == nullptr) {
            manager->DestroyGameObject(object, true);
            continue;
        }
        // These barriers take their model by name and get no triangle source, unlike the dome's
        // barrier, for which the dome supplies its own.
        slab.barrier->SetUpBarrier(names[i], -1.0f, nullptr);
        mSlabs.push_back(slab);
    }
    // Each barrier takes its place as if the raise had begun.
    MoveSlabs(0.0f);
}

// --- moving the slabs ----------------------------------------------------------------------

bool ClientForceDomeGenerator::Update(float dt) {
    const bool result = ClientGameObject::Update(dt);
    // The pending events double as the sign that something is moving. Once the event fires and its
    // handle is cleared, the slabs stand still. The wait before a lowering is held in
    // mStartLowerEvent and does not move them.
    if (mRaiseEvent != nullptr || mLowerEvent != nullptr) {
        MoveSlabs(dt);
    }
    return result;
}

void ClientForceDomeGenerator::MoveSlabs(float dt) {
    engine3d::Engine3d* engine = Engine();
    // The rest height is read once, on the call CreateBarriers makes before this class has
    // triggered an animation, so the bone should still be at rest. Reading it later would measure
    // a moving bone and shift the fraction MoveBoneDriven computes.
    if (mFirstUpdate) {
        mFirstUpdate = false;
        Vector3d bone;
        if (!mSlabs.empty() && engine != nullptr && !mMeshSequences.empty() &&
            engine->GetBonePos(mMeshSequences.front(), mSlabs.front().bone, bone)) {
            mRestHeight = bone.z;
        }
        mTopHeight = mRestHeight + kTopRise;
    }
    // Only the lower event is consulted. With neither event pending, as on the first call, the
    // slabs are treated as rising.
    const bool lowering = mLowerEvent != nullptr;
    for (Slab& slab : mSlabs) {
        if (slab.bone < 1) {
            MoveTimeDriven(slab, dt, lowering);
        } else {
            MoveBoneDriven(slab);
        }
    }
}

// The barrier always takes the generator's current orientation; the callers work out only the
// position.
void ClientForceDomeGenerator::PlaceSlab(const Slab& slab, const Vector3d& position) {
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    slab.barrier->MoveModels(position, angles.data(), true);
}

// Moves offset and size along the whole way from one end to the other in proportion to dt, so
// steps adding up to 1 complete it. With a start z of 0, an end z of 8 and dt 0.25, each step is 2
// and the slab arrives after four. StepToward holds it at the target, so a larger dt does no harm.
void ClientForceDomeGenerator::MoveTimeDriven(Slab& slab, float dt, bool lowering) {
    const Vector3d& from = lowering ? slab.endOffset : slab.startOffset;
    const Vector3d& to = lowering ? slab.startOffset : slab.endOffset;
    const Vector3d& fromSize = lowering ? slab.endSize : slab.startSize;
    const Vector3d& toSize = lowering ? slab.startSize : slab.endSize;
    bool resized = false;
    for (int axis = 0; axis < 3; ++axis) {
        const float step = dt * (FILE_LOCAL::Axis(to, axis) - FILE_LOCAL::Axis(from, axis));
        FILE_LOCAL::Axis(slab.offset, axis) = FILE_LOCAL::StepToward(
            FILE_LOCAL::Axis(slab.offset, axis), step, FILE_LOCAL::Axis(to, axis));
        const float sizeStep =
            dt * (FILE_LOCAL::Axis(toSize, axis) - FILE_LOCAL::Axis(fromSize, axis));
        const float before = FILE_LOCAL::Axis(slab.size, axis);
        float after = FILE_LOCAL::Axis(slab.startSize, axis);
        if (std::fabs(sizeStep) > kStepEpsilon) {
            after = FILE_LOCAL::StepToward(before, sizeStep, FILE_LOCAL::Axis(toSize, axis));
        }
        FILE_LOCAL::Axis(slab.size, axis) = after;
        resized = resized || after != before;
    }
    // The model is resized only when an axis really changed, which spares the call for slabs that
    // merely move.
    if (resized) {
        slab.barrier->ResizeModel(slab.size.x, slab.size.y, slab.size.z, 0);
    }
    PlaceSlab(slab, mGameObject->GetPosition() + slab.offset);
}

void ClientForceDomeGenerator::MoveBoneDriven(Slab& slab) {
    engine3d::Engine3d* engine = Engine();
    Vector3d bone;
    if (engine == nullptr || mMeshSequences.empty() ||
        !engine->GetBonePos(mMeshSequences.front(), slab.bone, bone)) {
        return;
    }
    const float span = mTopHeight - mRestHeight;
    // The bone's height gives the progress: with rest 10, top 14 and the bone at 11, t is 0.25.
    // Time plays no part, so these slabs keep to the animation in both directions. A span of zero
    // gives t = 0 instead of a division by zero.
    const float t = span != 0.0f ? (bone.z - mRestHeight) / span : 0.0f;
    bool offsetMoves = false;
    bool resized = false;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = FILE_LOCAL::Axis(slab.startOffset, axis);
        const float end = FILE_LOCAL::Axis(slab.endOffset, axis);
        offsetMoves = offsetMoves || std::fabs(end - start) > kStepEpsilon;
        const float startSize = FILE_LOCAL::Axis(slab.startSize, axis);
        const float endSize = FILE_LOCAL::Axis(slab.endSize, axis);
        if (endSize - startSize > kStepEpsilon) {
            FILE_LOCAL::Axis(slab.size, axis) = startSize + t * (endSize - startSize);
            resized = true;
        }
    }
    // The slab sits on the bone itself. Only when start and end offsets differ is the offset
    // blended by t, turned into the generator's orientation and added.
    Vector3d position = bone;
    if (offsetMoves) {
        slab.offset = slab.startOffset + (slab.endOffset - slab.startOffset) * t;
        const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
        Matrix rotation;
        rotation.SetRotation(angles.data());
        position = bone + rotation.RotateVector(slab.offset);
    }
    if (resized) {
        slab.barrier->ResizeModel(slab.size.x, slab.size.y, slab.size.z, 0);
    }
    PlaceSlab(slab, position);
}

// --- events --------------------------------------------------------------------------------

bool ClientForceDomeGenerator::IsEventPending(int32_t type) const {
    switch (type) {
        case kEventRaised:
            return mRaiseEvent != nullptr;
        // The names cross here: kEventLower is the wait before the lowering and lives in
        // mStartLowerEvent, while kEventLowered marks its end and lives in mLowerEvent.
        case kEventLower:
            return mStartLowerEvent != nullptr;
        case kEventLowered:
            return mLowerEvent != nullptr;
        default:
            return false;
    }
}

void ClientForceDomeGenerator::ScheduleEvent(int32_t type, float seconds, int32_t data) {
    // An earlier event of the same type is ended first, which also finishes its movement, so one
    // handle never has to stand for two events. The delay is given in seconds and passed on in
    // milliseconds: 1.5 becomes 1500.
    CancelEvent(type);
    TimedEvent* event =
        ScheduleTimedEvent(type, static_cast<uint32_t>(seconds * 1000.0f), 0, 0, data);
    if (type == kEventRaised) {
        mRaiseEvent = event;
    } else if (type == kEventLowered) {
        mLowerEvent = event;
    } else if (type == kEventLower) {
        // Kept so that the generator's going cancels it.
        CancelTimedEvent(mStartLowerEvent);
        mStartLowerEvent = event;
    }
}

void ClientForceDomeGenerator::CancelEvent(int32_t type) {
    // Only the two moving phases have a slot here. For kEventLower this returns without effect,
    // which is why ScheduleEvent cancels that one itself.
    TimedEvent** slot = type == kEventRaised    ? &mRaiseEvent
                        : type == kEventLowered ? &mLowerEvent
                                                : nullptr;
    if (slot == nullptr || *slot == nullptr) {
        return;
    }
    // The cancel works on a copy of the handle, so the slot stays set while MoveSlabs runs.
    // MoveSlabs reads mLowerEvent for the direction; with the slot cleared too early, an
    // interrupted lowering would finish as a raise.
    TimedEvent* pending = *slot;
    CancelTimedEvent(pending);
    // The barriers finish the phase at once.
    MoveSlabs(kFinishStep);
    *slot = nullptr;
}

bool ClientForceDomeGenerator::OnTimedEvent(uint32_t now, TimedEvent* event) {
    engine3d::Engine3d* engine = Engine();
    switch (event->type) {
        case kEventRaised:
            // Clearing the handle ends the movement in Update. The top effect comes back only now,
            // at the end of the raise that Notify began by ending it.
            mRaiseEvent = nullptr;
            RestartTopEffect();
            return true;
        case kEventLower:
            // The wait is over and the lowering itself begins: the effect goes, the down animation
            // starts, and scheduling kEventLowered sets mLowerEvent, which lets Update move the
            // slabs back.
            mStartLowerEvent = nullptr;
            EndTopEffect();
            if (engine != nullptr && !mAnimationSystem.IsNull()) {
                KeepInView(true);
                PlayAnimation(FILE_LOCAL::kDownSlot);
            }
            ScheduleEvent(kEventLowered, kPhaseSeconds, 0);
            return true;
        case kEventLowered:
            mLowerEvent = nullptr;
            // The raise doubled the pack's radius. It returns to the object's own radius only
            // here, after the movement has ended.
            if (engine != nullptr && !mSpherePack.IsNull()) {
                (void)engine->SetSpherePackRadius(mSpherePack, mGameObject->GetRadius());
            }
            return true;
        default:
            return ClientGameObject::OnTimedEvent(now, event);
    }
}

void ClientForceDomeGenerator::Notify(GameObjectMessage* message) {
    // Only notices from the watched building count. The test also guards the uses of mBuilding
    // below.
    if (message == nullptr || mBuilding == nullptr || message->mSubject != mBuilding) {
        return;
    }
    if (message->mCode == GameObject_Deleting) {
        // The observers are removed while the pointer is still valid. Clearing it afterwards keeps
        // the destructor from using a deleted building.
        mBuilding->RemoveObserver(this, Building_ForceDomeChanged);
        mBuilding->RemoveObserver(this, GameObject_Deleting);
        mBuilding = nullptr;
        return;
    }
    engine3d::Engine3d* engine = Engine();
    if (message->mCode != Building_ForceDomeChanged || engine == nullptr || mSpherePack.IsNull()) {
        return;
    }
    const bool silent = static_cast<const BuildingForceDomeStateMessage*>(message)->mQuiet != 0;
    if (mBuilding->IsForceDomeUp()) {
        mRaised = true;
        // A quiet raise reaches the raised state within this call and schedules no event, so
        // Update has nothing left to move.
        if (silent) {
            (void)engine->SetSpherePackRadius(mSpherePack, 2.0f * mGameObject->GetRadius());
            RestartTopEffect();
            if (!mAnimationSystem.IsNull()) {
                // The animation is triggered and then advanced at once, because the bone-driven
                // slabs below read the bone's position and must find it already moved.
                PlayAnimation(FILE_LOCAL::kUpSlot);
                (void)engine->ProcessAnims(mMeshSequences.front(), kSilentAnimationStep);
            }
            // The slabs are moved directly rather than through MoveSlabs, since this path needs
            // its own step and always the raising direction.
            for (Slab& slab : mSlabs) {
                if (slab.bone < 1) {
                    MoveTimeDriven(slab, kSilentRaiseStep, false);
                } else {
                    MoveBoneDriven(slab);
                }
            }
            return;
        }
        // The effect stays off while the top moves; the raised event starts it again when the
        // phase is over.
        EndTopEffect();
        ScheduleEvent(kEventRaised, kPhaseSeconds, 0);
        if (!mAnimationSystem.IsNull()) {
            // The pack is kept drawn while the animation runs, until AnimationDone or
            // AnimationEvent turns that off. The doubled radius, 10 for an object of radius 5,
            // lasts until the lowering has ended.
            KeepInView(true);
            (void)engine->SetSpherePackRadius(mSpherePack, 2.0f * mGameObject->GetRadius());
            PlayAnimation(FILE_LOCAL::kUpSlot);
        }
        return;
    }
    // A generator lowers what it raised, whether or not the engine made its
    // top effect.
    if (mRaised) {
        // Clearing the flag makes the lowering happen once for each raise: a second notice of a
        // lowered dome, or one without a raise before it, does nothing. The quiet flag makes no
        // difference on this path.
        mRaised = false;
        ScheduleEvent(kEventLower, kPhaseSeconds, 0);
    }
}

void ClientForceDomeGenerator::AnimationDone(int slot) {
    (void)slot;
    // Both animation callbacks end the forced drawing, whichever slot they report. Either may come
    // first, as switching it off twice changes nothing.
    KeepInView(false);
}

void ClientForceDomeGenerator::AnimationEvent(int slot, float time) {
    (void)slot, (void)time;
    KeepInView(false);
}

void ClientForceDomeGenerator::KeepInView(bool on) {
    if (engine3d::Engine3d* engine = Engine(); engine != nullptr && !mSpherePack.IsNull()) {
        // The sphere pack's flag 0x40: drawn even where the pack is culled.
        (void)engine->SetSpherePackAlwaysVisible(mSpherePack, on);
    }
}

void ClientForceDomeGenerator::PlayAnimation(int32_t slot) {
    // A generator without an animation system skips the animation, while its events and
    // time-driven slabs carry on as usual.
    if (engine3d::Engine3d* engine = Engine(); engine != nullptr && !mAnimationSystem.IsNull()) {
        (void)engine->TriggerAnimation(mAnimationSystem, slot, kAnimationSpeed,
                                       engine3d::E3DHandle());
    }
}

void ClientForceDomeGenerator::RestartTopEffect() {
    // The old effect is ended first, so at most one is held and its handle is not overwritten
    // while the effect still runs.
    EndTopEffect();
    engine3d::Engine3d* engine = Engine();
    if (engine != nullptr && !mMeshSequences.empty()) {
        mEffect = engine->CreateEffect(InternName(FILE_LOCAL::kEffect), nullptr, nullptr,
                                       mMeshSequences.front(), mTopBone, 2);
    }
}

void ClientForceDomeGenerator::EndTopEffect() {
    if (!mEffect.IsNull()) {
        if (engine3d::Engine3d* engine = Engine()) {
            (void)engine->TerminateEffect(mEffect);
        }
        // The handle is cleared even when no engine is left to end the effect, so a repeated call
        // finds nothing to do.
        mEffect = engine3d::E3DHandle();
    }
}
