#include "knclient/engine/DeferredCommandQueue.h"

#include "game_engine/Engine3d.h"

namespace {
namespace FILE_LOCAL {

bool SameObject(const engine3d::E3DHandle& a, const engine3d::E3DHandle& b) {
    return !a.IsNull() && a.record == b.record && a.generation == b.generation;
}

}  // namespace FILE_LOCAL
}  // namespace

DeferredCommandQueue::DeferredCommandQueue() : arrays_(std::make_unique<Arrays>()) {
    Reset();
}

DeferredCommandQueue::~DeferredCommandQueue() = default;

bool DeferredCommandQueue::QueueEffectPackageCommand(const EffectPackageCommand& command) {
    if (commandCount_ >= kCommands) {
        return false;
    }
    arrays_->commands[commandCount_++] = command;
    return true;
}

bool DeferredCommandQueue::QueuePoseRequest(const PoseRequest& request) {
    if (poseCount_ >= kPoses) {
        return false;
    }
    arrays_->poses[poseCount_++] = request;
    return true;
}

bool DeferredCommandQueue::QueueRelease(const ReleaseRequest& request) {
    if (releaseCount_ >= kReleases) {
        return false;
    }
    arrays_->releases[releaseCount_++] = request;
    return true;
}

bool DeferredCommandQueue::QueueEffectPackageRelease(engine3d::E3DHandle package) {
    ReleaseRequest request;
    request.kind = ReleaseRequest::kEffectPackage;
    request.package = package;
    return QueueRelease(request);
}

void DeferredCommandQueue::Reset() {
    commandCount_ = poseCount_ = releaseCount_ = 0;
}

void DeferredCommandQueue::Release(engine3d::Engine3d& engine, const ReleaseRequest& request) {
    using FILE_LOCAL::SameObject;
    switch (request.kind) {
        case ReleaseRequest::kMeshSequence:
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
            for (size_t i = 0; i < poseCount_; ++i) {
                PoseRequest& p = arrays_->poses[i];
                if (SameObject(p.system, request.system)) {
                    p.system = {};
                }
            }
            (void)engine.ReleaseAnimationSystem(request.system);
            break;
        default:
            break;
    }
}

void DeferredCommandQueue::Flush(engine3d::Engine3d& engine) {
    for (size_t i = 0; i < releaseCount_; ++i) {
        Release(engine, arrays_->releases[i]);
    }
    for (size_t i = 0; i < poseCount_; ++i) {
        const PoseRequest& p = arrays_->poses[i];
        if (!p.system.IsNull()) {
            (void)engine.ComputeRefPose(p.system, p.angles[0], p.angles[1]);
        }
    }
    for (size_t i = 0; i < commandCount_; ++i) {
        const EffectPackageCommand& c = arrays_->commands[i];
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
    Reset();
}
