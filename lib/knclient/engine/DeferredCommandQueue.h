#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/StringRef.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {
class Engine3d;
}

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
// frame's requests for what they release), then poses, then the effect
// package commands.  Fixed arrays: a full array drops further requests of
// its kind silently until the next flush, and producers carry on as if
// queued.
class DeferredCommandQueue {
public:
    static constexpr size_t kCommands = 1024, kPoses = 1024, kReleases = 4096;

    DeferredCommandQueue();
    ~DeferredCommandQueue();
    DeferredCommandQueue(const DeferredCommandQueue&) = delete;
    DeferredCommandQueue& operator=(const DeferredCommandQueue&) = delete;

    // Each answers whether the request found room.
    bool QueueEffectPackageCommand(const EffectPackageCommand& command);
    bool QueuePoseRequest(const PoseRequest& request);
    bool QueueRelease(const ReleaseRequest& request);
    bool QueueEffectPackageRelease(engine3d::E3DHandle package);

    // Performs the frame's requests through the engine facade, then Reset.
    void Flush(engine3d::Engine3d& engine);
    // Empties every array.
    void Reset();

    size_t GetCommandCount() const { return commandCount_; }
    size_t GetPoseCount() const { return poseCount_; }
    size_t GetReleaseCount() const { return releaseCount_; }

private:
    // Every record lives here from construction on; nothing is allocated after.
    struct Arrays {
        std::array<EffectPackageCommand, kCommands> commands;
        std::array<PoseRequest, kPoses> poses;
        std::array<ReleaseRequest, kReleases> releases;
    };
    void Release(engine3d::Engine3d& engine, const ReleaseRequest& request);

    std::unique_ptr<Arrays> arrays_;
    size_t commandCount_ = 0, poseCount_ = 0, releaseCount_ = 0;
};
