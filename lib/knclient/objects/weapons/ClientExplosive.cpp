/*
 * Fades explosives out with distance, and gives the mine its deploy animation, sound and closing
 * effect. Render draws nothing beyond the record's range and lets AlphaAt set the opacity within
 * it. The mine makes its animation system in Initialize, plays the deployment on its first Update,
 * and on a dud or detonate action queues an effect and marks its object destroyed. Both classes
 * cache a typed pointer to their record, which RefreshProperties looks up again.
 */
#include "knclient/objects/weapons/ClientExplosive.h"

#include <algorithm>

#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientExplosiveProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/registry/GameObject.h"

// The cast gives null for a record of another type, and Render then draws without a range.
ClientExplosive::ClientExplosive(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mExplosiveProperties(dynamic_cast<ClientExplosiveProperties*>(properties)) {}

ClientExplosive::~ClientExplosive() = default;

int32_t ClientExplosive::AlphaAt(float d2, float range) {
    // Working with squared distance avoids a square root, and the factor 512 keeps the object
    // opaque for about the first 70% of the range. With range 100, a distance of 50 gives 384,
    // clamped to 255; 80 gives 184; 100 gives 0. The range must not be zero, which Render ensures.
    const float alpha = (1.0f - d2 / (range * range)) * 512.0f;
    return static_cast<int32_t>(std::clamp(alpha, 0.0f, 255.0f));
}

void ClientExplosive::Render(const ClientRenderContext& context) {
    // A missing record counts as -1, which like any range of zero or less turns off both the fade
    // and the cutoff.
    const float range = mExplosiveProperties != nullptr ? mExplosiveProperties->renderRange : -1.0f;
    if (range <= 0.0f) {
        ClientGameObject::Render(context);
        return;
    }
    const float d2 = SquaredLength(mGameObject->GetPosition() - context.eye);
    if (d2 > range * range) {
        // Counted as drawn this frame, so the walk keeps it, but not drawn.
        TouchTimestamp();
        mFlags.Set(Flag::kDrawn);
        return;
    }
    SetAlpha(static_cast<uint32_t>(AlphaAt(d2, range)), 0, 2, 1, false);
    ClientGameObject::Render(context);
}

void ClientExplosive::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    // Without a manager the earlier pointer stays in place.
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mExplosiveProperties = manager->GetClientExplosiveProperties(mGameObject->GetClassName());
    }
}

ClientHEMine::ClientHEMine(GameObject* object, ClientGameObjectProperties* properties)
    : ClientExplosive(object, properties),
      mMineProperties(dynamic_cast<ClientHEMineProperties*>(properties)) {}

ClientHEMine::~ClientHEMine() {
    if (!mAnimationSystem.IsNull()) {
        if (DeferredCommandQueue* queue = Queue()) {
            ReleaseRequest request;
            request.kind = ReleaseRequest::kAnimationSystem;
            request.system = mAnimationSystem;
            // A full queue has it released at once.
            (void)DeferredCommandQueue::QueueOrRelease(queue, Engine(), request);
        }
        mAnimationSystem = engine3d::E3DHandle();
    }
}

bool ClientHEMine::Initialize() {
    const bool result = ClientExplosive::Initialize();
    const engine3d::E3DHandle first = GetMeshSequence(0);
    engine3d::Engine3d* engine = Engine();
    // The null check on the system keeps a second Initialize from making another and losing the
    // first; without a first mesh sequence there is nothing to animate.
    if (!first.IsNull() && mAnimationSystem.IsNull() && engine != nullptr) {
        mAnimationSystem = engine->CreateAnimationSystem(first, GetAnimationPackageName());
    }
    return result;
}

bool ClientHEMine::HandleAction(uint32_t code) {
    if (code != kActionDud && code != kActionDetonate) {
        return ClientExplosive::HandleAction(code);
    }
    StringRef effect = StringRef::NullName();
    if (mMineProperties != nullptr) {
        effect = code == kActionDud ? mMineProperties->dudEffect : mMineProperties->detonateEffect;
    }
    DeferredCommandQueue* queue = Queue();
    if (!effect.IsNull() && !effect.IsEmpty() && queue != nullptr) {
        const Vector3d position = mGameObject->GetPosition();
        const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
        (void)queue->QueueEffectCreate(effect, nullptr, &position, angles.data(), 3);
    }
    // Reached even when no effect was queued, so a mine without a record, effect name or queue is
    // still marked destroyed.
    mGameObject->SetDestroyedSubState(true);
    return true;
}

bool ClientHEMine::Update(float dt) {
    const bool result = ClientExplosive::Update(dt);
    if (mDeployed) {
        return result;
    }
    // Set before the queue is checked, so the animation and sound are tried on the first update
    // only.
    mDeployed = true;
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr) {
        return result;
    }
    if (!mAnimationSystem.IsNull()) {
        AnimationRequest request;
        request.system = mAnimationSystem;
        request.name = InternName("deploy");
        request.index = AnimationRequest::kByName;
        request.speed = 1.0f;
        (void)queue->QueueAnimationRequest(request);
    }
    static const StringRef kDeployed = InternName("deployed");
    const SoundEntry& entry = GetSoundEntry(kDeployed);
    // A record without a deployed sound leaves the entry unnamed, and the mine deploys silently.
    if (!entry.name.IsNull() && !entry.name.IsEmpty()) {
        (void)queue->QueueSound(SoundRequest(entry.name, 1, mGameObject->GetPosition(),
                                             entry.second, entry.first, kDeployedPlayFlags));
    }
    return result;
}

void ClientHEMine::RefreshProperties() {
    ClientExplosive::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        // The base refresh replaces only its own pointer, so the mine's typed one needs a separate
        // lookup.
        mMineProperties = manager->GetClientHEMineProperties(mGameObject->GetClassName());
    }
}

ClientBoomer::~ClientBoomer() = default;
