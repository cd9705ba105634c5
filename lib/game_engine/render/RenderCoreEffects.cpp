// The render core's effect services: the deferred queues and the camera
// shakes, whose work lives in their own classes.
#include "game_engine/JoltCamera.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {

int RenderCore::FlushRenderQueues() {
    return queues_->FlushRenderQueues();
}

// Hands the late queue to the same object as FlushRenderQueues, but reports no count or status
// back.
void RenderCore::FlushLateQueue() {
    queues_->FlushLateQueue();
}

void RenderCore::FlushMeshLists() {
    links_.meshList->FlushMeshQueues();
    links_.meshList->FlushLateMeshQueue();
}

bool RenderCore::LoadCameraShake(const char* name) {
    // Dropping the old set first means a failed load leaves no shakes at all, not the previous
    // ones.
    shakes_.reset();
    AnimationFactory* animations = AnimationFactory::Instance();
    if (animations == nullptr || name == nullptr) {
        return false;
    }
    auto set = std::make_unique<JoltCamera>(*animations, InternName(name));
    // An empty set is discarded, so a non-null shakes_ marks a set with content and doubles as the
    // result.
    if (!set->IsEmpty()) {
        shakes_ = std::move(set);
    }
    return shakes_ != nullptr;
}

// Passes eye_ along with the shake's position; with no set loaded it returns false.
bool RenderCore::StartCameraShake(StringRef name, const Vector3d& position, float radius,
                                  float intensity, float speed) {
    return shakes_ != nullptr && shakes_->Start(name, eye_, position, radius, intensity, speed);
}

bool RenderCore::GetCameraShake(float frameTime, Vector3d& offset, int32_t angles[3]) {
    // Without a set, the short circuit leaves offset and angles untouched.
    return shakes_ != nullptr && shakes_->Get(frameTime, offset, angles);
}

}  // namespace engine3d
