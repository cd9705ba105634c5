#pragma once
#include <cstdint>

#include "core/TimedEvent.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/EngineLink.h"
#include "game_engine/animation/AnimationSystem.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;

namespace engine3d {
class Engine3d;
}  // namespace engine3d

// Plays named animations of an object's animation package on its client
// object's first mesh sequence.  The engine system is made on the first
// play and made again when the object's package changes; an animation the
// package lacks is not started.  It stops watching the object when the
// object goes away.
class ClientAnimationSystem : public GameObjectObserver,
                              public AnimationEventCallback,
                              public engine3d::E3D_AnimationCallback,
                              public TimedEventCallbackInterface {
public:
    static constexpr float kSpeed = 0.5f;

    // The engine the system animates in (null: nothing plays).
    explicit ClientAnimationSystem(engine3d::Engine3d* engine);
    ~ClientAnimationSystem() override;

    // Watches the object's going away (it must outlive this system or say so).
    void Observe(GameObject* object);
    void SetPackageName(StringRef name) { mPackage = name; }
    void SetEnabled(bool on) { mEnabled = on; }

    // Starts the animation; with `finish` it is run to its end at once.
    void PlayAnimation(StringRef name, bool finish);
    // The animation's length in seconds; 0 when unknown.
    float GetDuration(StringRef name) const;

    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnAnimationStarted(int32_t argument) override { (void)argument; }
    void OnAnimationFailed(int32_t argument) override { (void)argument; }
    void AnimationDone(int slot) override { (void)slot; }
    void AnimationEvent(int slot, float time) override { (void)slot, (void)time; }

    GameObject* GetObserved() const { return mObserved; }
    engine3d::E3DHandle GetSystem() const { return mSystem; }
    StringRef GetPackageName() const { return mPackage; }
    StringRef GetLastAnimation() const { return mLast; }

private:
    engine3d::E3DHandle FirstSequence() const;
    void Release();

    engine3d::EngineLink mEngine;
    float mSpeed = kSpeed;
    GameObject* mObserved = nullptr;
    engine3d::E3DHandle mSystem;
    engine3d::E3DHandle mBoneTemplate;
    StringRef mPackage = StringRef::NullName();
    StringRef mLast = StringRef::NullName();
    int32_t mPoseAngles[2] = {0, 0};
    bool mEnabled = false;
};
