/*
 * Holds engine requests by value in fixed arrays, one array and one count per kind, and replays
 * them when Flush runs. The Queue methods only append, so the engine sees nothing before then,
 * except a release that QueueOrRelease cannot queue. Flush handles the releases first, and Release
 * blanks the handles of waiting requests that name the same object, so the later passes skip them.
 * Flush and Discard both end in Reset, which zeroes the counts; a record is live only while its
 * index is below its count.
 */
#include "knclient/engine/DeferredCommandQueue.h"

#include <algorithm>

#include "game_engine/Engine3d.h"

namespace {
namespace FILE_LOCAL {

// A null handle matches nothing, not even another null. Requests may leave optional handles null,
// such as the sequence of a free effect, and a release with a null handle would otherwise cancel
// all of those.
bool SameObject(const engine3d::E3DHandle& a, const engine3d::E3DHandle& b) {
    return !a.IsNull() && a.record == b.record && a.generation == b.generation;
}

// Appends to one of the fixed arrays; false, and nothing stored, when it is full.
template <class T, size_t N>
bool Push(std::array<T, N>& slots, size_t& count, const T& value) {
    // The count is also the index of the next free slot, so the test must come before the write:
    // with N = 1024 a count of 1023 still fills the last slot, and 1024 is refused.
    if (count >= N) {
        return false;
    }
    slots[count++] = value;
    return true;
}

// Gives the object back without searching for requests that name it, which is enough only where
// there is no queue. A request whose kind was left at 0 does nothing.
void ReleaseAtOnce(engine3d::Engine3d& engine, const ReleaseRequest& request) {
    switch (request.kind) {
        case ReleaseRequest::kMeshSequence:
            (void)engine.ReleaseMeshSequence(request.sequence);
            break;
        case ReleaseRequest::kEffectPackage:
            (void)engine.ReleaseEffectPackage(request.package);
            break;
        case ReleaseRequest::kAnimationSystem:
            (void)engine.ReleaseAnimationSystem(request.system);
            break;
        default:
            break;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The arrays are too large to sit inside the object, so they are one heap block that lives as long
// as the queue.
DeferredCommandQueue::DeferredCommandQueue() : arrays_(std::make_unique<Arrays>()) {
    Reset();
}

// Performs no pending release, having no engine to pass it to; Flush or Discard must run first for
// those to reach the engine.
DeferredCommandQueue::~DeferredCommandQueue() = default;

bool DeferredCommandQueue::QueueAnimationRequest(const AnimationRequest& request) {
    return FILE_LOCAL::Push(arrays_->animations, animationCount_, request);
}

bool DeferredCommandQueue::QueueEffectCreateRequest(const EffectCreateRequest& request) {
    // The caller's record is const and its valid flag starts false, so a copy is marked;
    // CreateEffect ignores a record without the flag.
    EffectCreateRequest queued = request;
    queued.valid = true;
    return FILE_LOCAL::Push(arrays_->creations, creationCount_, queued);
}

bool DeferredCommandQueue::QueueEffectCreate(StringRef name,
                                             const engine3d::RayTraceRequest* parameters,
                                             const Vector3d* position, const int32_t* orientation,
                                             uint32_t flags) {
    // The sequence keeps its null default here, which is what makes the effect a free one.
    EffectCreateRequest request;
    request.name = name;
    if (position != nullptr) {
        request.position = *position;
    }
    if (orientation != nullptr) {
        // Reads exactly three values, so a caller's array must hold at least that many.
        std::copy(orientation, orientation + 3, request.orientation);
    }
    request.flags = flags;
    // The block is copied into the record, so the caller's own need not last until the flush; the
    // flag later selects the engine call.
    request.useParameters = parameters != nullptr;
    if (parameters != nullptr) {
        request.parameters = *parameters;
    }
    return QueueEffectCreateRequest(request);
}

bool DeferredCommandQueue::QueueSound(const SoundRequest& request) {
    return FILE_LOCAL::Push(arrays_->sounds, soundCount_, request);
}

bool DeferredCommandQueue::QueueSoundRequest(StringRef name, int32_t loopCount,
                                             const Vector3d& position, float range, float volume,
                                             uint32_t playFlags) {
    return QueueSound(SoundRequest(name, loopCount, position, range, volume, playFlags));
}

bool DeferredCommandQueue::QueueEffectPackageCommand(const EffectPackageCommand& command) {
    return FILE_LOCAL::Push(arrays_->commands, commandCount_, command);
}

bool DeferredCommandQueue::QueuePoseRequest(const PoseRequest& request) {
    return FILE_LOCAL::Push(arrays_->poses, poseCount_, request);
}

bool DeferredCommandQueue::QueueRelease(const ReleaseRequest& request) {
    return FILE_LOCAL::Push(arrays_->releases, releaseCount_, request);
}

bool DeferredCommandQueue::QueueOrRelease(DeferredCommandQueue* queue, engine3d::Engine3d* engine,
                                          const ReleaseRequest& request) {
    // A full queue falls through to the immediate release below instead of losing the request.
    if (queue != nullptr && queue->QueueRelease(request)) {
        return true;
    }
    if (engine == nullptr) {
        // Nothing has been released at this point, so the caller still has to look after the
        // object.
        return false;
    }
    if (queue != nullptr) {
        // Goes through the member Release, not ReleaseAtOnce, because requests already waiting may
        // name the object and must be cancelled first.
        queue->Release(*engine, request);
        return true;
    }
    // No frame is being gathered: nothing of this frame can name it.
    FILE_LOCAL::ReleaseAtOnce(*engine, request);
    return true;
}

bool DeferredCommandQueue::QueueEffectPackageRelease(engine3d::E3DHandle package) {
    ReleaseRequest request;
    request.kind = ReleaseRequest::kEffectPackage;
    request.package = package;
    return QueueRelease(request);
}

// Only the counts change. Old records keep their contents until a later Push overwrites them, so
// nothing may read past a count.
void DeferredCommandQueue::Reset() {
    animationCount_ = commandCount_ = creationCount_ = soundCount_ = 0;
    poseCount_ = releaseCount_ = 0;
}

// The releases must run before Reset, which would zero the count this loop depends on.
void DeferredCommandQueue::Discard(engine3d::Engine3d& engine) {
    for (size_t i = 0; i < releaseCount_; ++i) {
        Release(engine, arrays_->releases[i]);
    }
    Reset();
}

// Cancels matching requests in place and then releases the object. Cancelled records are not
// removed, so indices and counts stay as they were and the passes of Flush have to test for them.
void DeferredCommandQueue::Release(engine3d::Engine3d& engine, const ReleaseRequest& request) {
    using FILE_LOCAL::SameObject;
    switch (request.kind) {
        case ReleaseRequest::kMeshSequence:
            // An effect must never attach to the sequence once it is gone.
            for (size_t i = 0; i < creationCount_; ++i) {
                EffectCreateRequest& c = arrays_->creations[i];
                if (SameObject(c.sequence, request.sequence)) {
                    c.sequence = {};
                    // Clearing the sequence alone would turn the request into a free effect at its
                    // stored position; clearing the flag is what stops CreateEffect.
                    c.valid = false;
                }
            }
            (void)engine.ReleaseMeshSequence(request.sequence);
            break;
        case ReleaseRequest::kEffectPackage:
            // A command of this frame must never reach the package once it is gone.
            for (size_t i = 0; i < commandCount_; ++i) {
                EffectPackageCommand& c = arrays_->commands[i];
                if (SameObject(c.package, request.package)) {
                    c.package = {};
                }
            }
            (void)engine.ReleaseEffectPackage(request.package);
            break;
        case ReleaseRequest::kAnimationSystem:
            // Both poses and animations can name an animation system, so both arrays are searched
            // before it is released.
            for (size_t i = 0; i < poseCount_; ++i) {
                PoseRequest& p = arrays_->poses[i];
                if (SameObject(p.system, request.system)) {
                    p.system = {};
                }
            }
            for (size_t i = 0; i < animationCount_; ++i) {
                AnimationRequest& a = arrays_->animations[i];
                if (SameObject(a.system, request.system)) {
                    // PlayAnimation then looks at the mesh state; if that is null too, it returns
                    // without telling the listener anything.
                    a.system = {};
                }
            }
            (void)engine.ReleaseAnimationSystem(request.system);
            break;
        default:
            break;
    }
}

void DeferredCommandQueue::PlayAnimation(engine3d::Engine3d& engine,
                                         const AnimationRequest& request) {
    bool started = false;
    // The animation system wins when both handles are set; the mesh state is used only when the
    // system is null.
    if (!request.system.IsNull()) {
        if (request.index < 0) {
            if (request.index == AnimationRequest::kByNameAfterRelease) {
                (void)engine.ReleaseAllInfluence(request.system, true);
            }
            // Filled by the by-name call but not needed here; only the returned success counts.
            int32_t second = 0;
            started = engine.TriggerAnimation(request.system, request.name, request.speed,
                                              request.boneTemplate, second);
        } else {
            // The by-index call answers with a number, and anything but 0 counts as started.
            started = engine.TriggerAnimation(request.system, request.index, request.speed,
                                              request.boneTemplate) != 0;
        }
    } else if (!request.meshState.IsNull()) {
        started = engine.TriggerAnimation(request.meshState, request.name, request.playMode);
    } else {
        // Neither form: nothing was asked, so the listener hears nothing.
        return;
    }
    if (request.listener != nullptr) {
        if (started) {
            request.listener->OnAnimationStarted(request.listenerArgument);
        } else {
            request.listener->OnAnimationFailed(request.listenerArgument);
        }
    }
}

void DeferredCommandQueue::CreateEffect(engine3d::Engine3d& engine,
                                        const EffectCreateRequest& request) {
    if (!request.valid) {
        return;
    }
    // The effects live on in the engine; their handles are not kept.
    if (request.useParameters) {
        (void)engine.CreateEffectWithParameters(request.name, request.parameters, &request.position,
                                                request.orientation, request.flags);
    } else {
        (void)engine.CreateEffect(request.name, &request.position, request.orientation,
                                  request.sequence, request.attachment, request.flags);
    }
}

// The order of the passes matters: releases blank the handles that the pose, animation and package
// passes test, and clear the flag that effect creation tests.
void DeferredCommandQueue::Flush(engine3d::Engine3d& engine, SoundSystem* sound) {
    for (size_t i = 0; i < releaseCount_; ++i) {
        Release(engine, arrays_->releases[i]);
    }
    for (size_t i = 0; i < poseCount_; ++i) {
        const PoseRequest& p = arrays_->poses[i];
        if (!p.system.IsNull()) {
            (void)engine.ComputeRefPose(p.system, p.angles[0], p.angles[1]);
        }
    }
    for (size_t i = 0; i < animationCount_; ++i) {
        PlayAnimation(engine, arrays_->animations[i]);
    }
    for (size_t i = 0; i < commandCount_; ++i) {
        const EffectPackageCommand& c = arrays_->commands[i];
        // Either a release earlier in this flush cancelled the command or it was queued without a
        // package.
        if (c.package.IsNull()) {
            continue;
        }
        switch (c.kind) {
            case EffectPackageCommand::kTriggerKey:
                (void)engine.TriggerEffect(c.package, c.key);
                break;
            case EffectPackageCommand::kFadeOutKey:
                (void)engine.FadeOutKey(c.package, c.key, c.time);
                break;
            case EffectPackageCommand::kFadeInKey:
                (void)engine.FadeInKey(c.package, c.key, c.time);
                break;
            case EffectPackageCommand::kFadeInEffect:
                (void)engine.FadeIn(c.package, c.index, c.time);
                break;
            case EffectPackageCommand::kFadeOutEffect:
                (void)engine.FadeOut(c.package, c.index, c.time);
                break;
            default:
                break;
        }
    }
    for (size_t i = 0; i < creationCount_; ++i) {
        CreateEffect(engine, arrays_->creations[i]);
    }
    if (sound != nullptr) {
        for (size_t i = 0; i < soundCount_; ++i) {
            arrays_->sounds[i].Play(*sound);
        }
    }
    // Without this the next flush would perform the same releases and requests again.
    Reset();
}
