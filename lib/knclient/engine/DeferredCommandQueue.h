#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/RayTraceRequest.h"
#include "knclient/sound/SoundRequest.h"

namespace engine3d {
class Engine3d;
}

// Told whether a queued animation started; the argument is the one queued
// with the request.
class AnimationEventCallback {
public:
    virtual ~AnimationEventCallback() = default;
    virtual void OnAnimationStarted(int32_t argument) = 0;
    virtual void OnAnimationFailed(int32_t argument) = 0;
};

// An animation to start on an animation system, or (without one) on a mesh
// state by name.
struct AnimationRequest {
    // Negative indices play by name; the second first lets go of every
    // influence the system holds.
    static constexpr int32_t kByName = -1, kByNameAfterRelease = -2;
    // Null: the mesh-state form; also what a release of the same frame leaves.
    engine3d::E3DHandle system;
    StringRef name = StringRef::NullName();
    int32_t index = kByName;
    float speed = 1.0f;
    // Optional: limits the animation to the template's bones.
    engine3d::E3DHandle boneTemplate;
    engine3d::E3DHandle meshState;
    int32_t playMode = 13;
    AnimationEventCallback* listener = nullptr;
    int32_t listenerArgument = -1;
};

// An effect to start at the flush: free, attached to a mesh sequence, or
// with its own hit record as the parameter block.
struct EffectCreateRequest {
    EffectCreateRequest() { parameters.bestDistanceSquared = 1.0e9f; }

    StringRef name = StringRef::NullName();
    Vector3d position;
    int32_t orientation[3] = {0, 0, 0};
    // Null for a free effect.
    engine3d::E3DHandle sequence;
    int32_t attachment = 0;
    // The effect mode: 1 finite effects only, 3 any.
    uint32_t flags = 0;
    engine3d::RayTraceRequest parameters;
    bool useParameters = false;
    // Cleared when the sequence it attaches to is released in the same frame.
    bool valid = false;
};

// What client objects ask of their effect packages while they update.
struct EffectPackageCommand {
    enum Kind : uint32_t {
        kTriggerKey = 0,
        kFadeOutKey = 1,
        kFadeInKey = 2,
        kFadeInEffect = 3,
        kFadeOutEffect = 4,
    };
    uint32_t kind = kTriggerKey;
    // Null: cancelled by a release of the same frame.
    engine3d::E3DHandle package;
    // Kinds 0 to 2.
    StringRef key = StringRef::NullName();
    // Kinds 3 and 4.
    int32_t index = 0;
    // Seconds; kinds 1 to 4.
    float time = 0;
};

// Two angles (16,384 units a turn) for a reference-pose computation.
struct PoseRequest {
    // Null: cancelled by a release of the same frame.
    engine3d::E3DHandle system;
    int32_t angles[2] = {0, 0};
};

// An engine object to give back at the flush.
struct ReleaseRequest {
    enum Kind : uint32_t { kMeshSequence = 1, kEffectPackage = 2, kAnimationSystem = 3 };
    uint32_t kind = 0;
    engine3d::E3DHandle sequence;
    engine3d::E3DHandle package;
    engine3d::E3DHandle system;
};

// The engine requests client objects make during a frame, performed once per
// frame at one place in a fixed order: releases first (cancelling this
// frame's requests for what they release), then poses, animations, effect
// package commands, effect creations and sounds.  Fixed arrays: a full array drops further requests
// of its kind silently until the next flush, and producers carry on as if queued.
class DeferredCommandQueue {
public:
    static constexpr size_t kAnimations = 1024, kCommands = 1024, kCreations = 1024, kSounds = 1024,
                            kPoses = 1024, kReleases = 4096;

    DeferredCommandQueue();
    ~DeferredCommandQueue();
    DeferredCommandQueue(const DeferredCommandQueue&) = delete;
    DeferredCommandQueue& operator=(const DeferredCommandQueue&) = delete;

    // Each answers whether the request found room.
    bool QueueAnimationRequest(const AnimationRequest& request);
    bool QueueEffectPackageCommand(const EffectPackageCommand& command);
    // A filled record, attached or not; it is queued valid.
    bool QueueEffectCreateRequest(const EffectCreateRequest& request);
    // A free effect; an absent position or orientation is zero, and the
    // parameter block is used exactly when one is given.
    bool QueueEffectCreate(StringRef name, const engine3d::RayTraceRequest* parameters,
                           const Vector3d* position, const int32_t* orientation, uint32_t flags);
    bool QueueSound(const SoundRequest& request);
    // An attenuated 3D sound (kind 0).
    bool QueueSoundRequest(StringRef name, int32_t loopCount, const Vector3d& position, float range,
                           float volume, uint32_t playFlags);
    bool QueuePoseRequest(const PoseRequest& request);
    bool QueueRelease(const ReleaseRequest& request);
    bool QueueEffectPackageRelease(engine3d::E3DHandle package);
    // Queues the release, or, without room in the queue or without a queue,
    // performs it through the engine at once (this frame's requests for
    // what it names are dropped): a release never falls on the floor while
    // its holder forgets the handle.  False when neither could take it.
    static bool QueueOrRelease(DeferredCommandQueue* queue, engine3d::Engine3d* engine,
                               const ReleaseRequest& request);

    // Performs the frame's requests through the engine facade and the sound
    // system, then Reset.  Without a sound system the sounds are dropped.
    void Flush(engine3d::Engine3d& engine, SoundSystem* sound = nullptr);
    // Empties every array.
    void Reset();
    // The world the requests were made for is gone: the queued releases are
    // still performed (what they name goes back to the engine), everything
    // else is dropped unperformed.
    void Discard(engine3d::Engine3d& engine);

    size_t GetAnimationCount() const { return animationCount_; }
    size_t GetCommandCount() const { return commandCount_; }
    size_t GetCreationCount() const { return creationCount_; }
    size_t GetSoundCount() const { return soundCount_; }
    size_t GetPoseCount() const { return poseCount_; }
    size_t GetReleaseCount() const { return releaseCount_; }
    // The queued records in order (index below the kind's count).
    const AnimationRequest& GetAnimation(size_t index) const { return arrays_->animations[index]; }
    const EffectPackageCommand& GetCommand(size_t index) const { return arrays_->commands[index]; }
    const EffectCreateRequest& GetCreation(size_t index) const { return arrays_->creations[index]; }
    const SoundRequest& GetSound(size_t index) const { return arrays_->sounds[index]; }
    const ReleaseRequest& GetRelease(size_t index) const { return arrays_->releases[index]; }

private:
    // Every record lives here from construction on; nothing is allocated after.
    struct Arrays {
        std::array<AnimationRequest, kAnimations> animations;
        std::array<EffectPackageCommand, kCommands> commands;
        std::array<EffectCreateRequest, kCreations> creations;
        std::array<SoundRequest, kSounds> sounds;
        std::array<PoseRequest, kPoses> poses;
        std::array<ReleaseRequest, kReleases> releases;
    };
    void Release(engine3d::Engine3d& engine, const ReleaseRequest& request);
    void PlayAnimation(engine3d::Engine3d& engine, const AnimationRequest& request);
    void CreateEffect(engine3d::Engine3d& engine, const EffectCreateRequest& request);

    std::unique_ptr<Arrays> arrays_;
    size_t animationCount_ = 0, commandCount_ = 0, creationCount_ = 0, soundCount_ = 0,
           poseCount_ = 0, releaseCount_ = 0;
};
