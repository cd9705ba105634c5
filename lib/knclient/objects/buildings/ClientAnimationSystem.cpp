/*
 * Plays named animations on the first mesh sequence of an observed object, through an engine
 * animation system created on demand. Observe must supply an object and the system must be enabled
 * before PlayAnimation does anything. Later plays compare the object's package with the stored one
 * and rebuild the engine system when they differ. The deleting notice clears the observed pointer,
 * after which plays return early.
 */
#include "knclient/objects/buildings/ClientAnimationSystem.h"

#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

ClientAnimationSystem::ClientAnimationSystem(engine3d::Engine3d* engine) : mEngine(engine) {}

ClientAnimationSystem::~ClientAnimationSystem() {
    if (mObserved != nullptr) {
        mObserved->RemoveObserver(this, GameObject_Deleting);
    }
    Release();
}

// The old registration is dropped first, so one object at a time reports here; null just stops the
// watching.
void ClientAnimationSystem::Observe(GameObject* object) {
    if (mObserved != nullptr) {
        mObserved->RemoveObserver(this, GameObject_Deleting);
    }
    mObserved = object;
    if (mObserved != nullptr) {
        (void)mObserved->AddObserver(this, GameObject_Deleting);
    }
}

void ClientAnimationSystem::NotifyObjectChanged(GameObjectMessage* message) {
    // Notices about another object are ignored, so they cannot clear the current pointer.
    if (message == nullptr || message->mSubject != mObserved || mObserved == nullptr) {
        return;
    }
    mObserved->RemoveObserver(this, GameObject_Deleting);
    mObserved = nullptr;
}

engine3d::E3DHandle ClientAnimationSystem::FirstSequence() const {
    const ClientGameObject* client = ClientGameObject::Of(mObserved);
    return client != nullptr ? client->GetMeshSequence(0) : engine3d::E3DHandle();
}

void ClientAnimationSystem::Release() {
    engine3d::Engine3d* engine = mEngine.Engine();
    if (!mSystem.IsNull() && engine != nullptr) {
        (void)engine->ReleaseAnimationSystem(mSystem);
    }
    // Cleared even without an engine, because a null handle is what makes PlayAnimation create a
    // system.
    mSystem = engine3d::E3DHandle();
}

void ClientAnimationSystem::PlayAnimation(StringRef name, bool finish) {
    engine3d::Engine3d* engine = mEngine.Engine();
    const ClientGameObject* client = ClientGameObject::Of(mObserved);
    if (!mEnabled || engine == nullptr || client == nullptr) {
        return;
    }
    const StringRef package = client->GetAnimationPackageName();
    const engine3d::E3DHandle sequence = FirstSequence();
    if (mSystem.IsNull()) {
        if (sequence.IsNull()) {
            return;
        }
        mSystem = engine->CreateAnimationSystem(sequence, package);
        if (mSystem.IsNull()) {
            return;
        }
        mPackage = package;
        (void)engine->ReserveAnimIndex(mSystem, 0, this);
        (void)engine->ComputeRefPose(mSystem, mPoseAngles[0], mPoseAngles[1]);
    }
    if (package != mPackage) {
        Release();
        mPackage = package;
        mSystem = engine->CreateAnimationSystem(sequence, package);
        if (mSystem.IsNull()) {
            return;
        }
    }
    // A name without a trigger leaves before any influence is released, and mLast keeps its value.
    if (engine->HasTrigger(mSystem, name) == 0) {
        return;
    }
    mLast = name;
    (void)engine->ReleaseAllInfluence(mSystem, true);
    int32_t second = 0;
    (void)engine->TriggerAnimation(mSystem, name, mSpeed, mBoneTemplate, second);
    // Advances the sequence by the animation's full duration within this call instead of over
    // several frames.
    if (finish) {
        (void)engine->ProcessAnims(sequence, engine->GetAnimationDuration(mSystem, name));
    }
}

float ClientAnimationSystem::GetDuration(StringRef name) const {
    engine3d::Engine3d* engine = mEngine.Engine();
    if (mSystem.IsNull() || engine == nullptr) {
        return 0.0f;
    }
    return engine->GetAnimationDuration(mSystem, name);
}
