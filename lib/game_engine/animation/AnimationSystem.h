#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/animation/MeshControl.h"

namespace engine3d {

class AnimationPackageFactory;
class BoneTemplate;
class MeshSequence;
struct AnimationOption;
struct AnimationPackage;

// Told of the end and the event time of one-shots started by slot.
class E3D_AnimationCallback {
public:
    virtual ~E3D_AnimationCallback() = default;
    virtual void AnimationDone(int slot) = 0;
    virtual void AnimationEvent(int slot, float time) = 0;
};

// Asked for footstep and landing sounds: 0 walk, 1 run, 2 land.
class E3D_AudioCallback {
public:
    virtual ~E3D_AudioCallback() = default;
    virtual void OnAnimationAudio(int kind) = 0;
};

// Up to nine controls playing together: a single animation, or a set of
// reference poses blended by a direction.
struct AnimationLoop {
    static constexpr int kPoses = 9;
    enum Mode : uint8_t { kBase = 0, kOverlay = 1 };

    const AnimationOption* option = nullptr;
    std::array<MeshControl*, kPoses> controls{};
    MeshSequence* sequence = nullptr;
    // The first weighting always runs against the system's initial direction.
    int32_t lastX = 4096, lastY = -4096;
    bool multi = false;
    bool ok = false;
    float speed = 1.0f;
    const BoneTemplate* boneTemplate = nullptr;
    Mode mode = kBase;
};

// The animation player of one model instance, bound to one package: a base
// loop (or reference poses), one-shots with a queue, an overlay, a trigger
// rate limit, slots for clients that trigger by index, and the callbacks.
class AnimationSystem : public E3D_ControllerGone {
public:
    static constexpr int kTriggerRing = 4;
    static constexpr float kTriggerWindow = 0.3f;
    static constexpr float kSpeedTolerance = 0.01f;
    static constexpr int32_t kFullDirection = 4096;

    AnimationSystem(MeshSequence& sequence, AnimationPackageFactory& packages,
                    StringRef packageName);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    bool HasPackage() const { return package_ != nullptr; }
    StringRef GetPackageName() const { return packageName_; }

    bool TriggerAnimation(StringRef name, float speed, const BoneTemplate* boneTemplate);
    bool TriggerAnimation(int32_t slot, float speed, const BoneTemplate* boneTemplate);
    bool RestartAnimation(StringRef name, float speed, const BoneTemplate* boneTemplate,
                          float startTime);
    bool HasTrigger(StringRef name) const;
    bool ReserveAnimIndex(int32_t count, E3D_AnimationCallback* callback);
    bool AnimId(int32_t slot, StringRef name);
    void RegisterAudioCallback(E3D_AudioCallback* callback) { audio_ = callback; }
    void ReleaseAllInfluence(bool forgetLoop);
    bool SetAnimationTime(int32_t slot, float time);
    // The time the slot was last posed at; -1 for a slot never posed.
    float GetPosedTime(int32_t slot) const;
    float GetAnimationDuration(StringRef name) const;
    float GetAnimationDuration(int32_t slot) const;
    bool ComputeRefPose(int32_t x, int32_t y);
    // Drops the queued transitions, so the next trigger starts at once.
    void DropQueuedTransitions() { queue_.clear(); }
    // The facade's handle record for this system: emptied when it goes.
    void SetHandle(EngineHandle* handle) { handle_ = handle; }
    EngineHandle* GetHandle() const { return handle_; }
    MeshSequence& GetSequence() const { return sequence_; }

    void ControllerGone(MeshControl* control) override;
    void ControllerCycle(MeshControl* control, bool full) override;
    void ControllerEvent(MeshControl* control, float time) override;

    // What runs, for the facade's callers and tests.
    MeshControl* GetOneShot() const { return oneShot_; }
    const AnimationOption* GetOneShotOption() const { return oneShotOption_; }
    const AnimationLoop* GetLoop() const { return loop_.get(); }
    const AnimationOption* GetLoopOption() const { return loopOption_; }
    const AnimationLoop* GetOverlay() const { return overlay_.get(); }
    size_t GetQueueLength() const { return queue_.size(); }
    bool HasInfluence() const { return influence_; }

private:
    struct Queued {
        const AnimationOption* option;
        float speed;
        const BoneTemplate* boneTemplate;
    };
    struct Trigger {
        StringRef name;
        float time = 0;
    };

    bool AcceptTrigger(StringRef name);
    bool Play(const AnimationOption* option, float speed, const BoneTemplate* boneTemplate);
    bool PlayFrozen(const AnimationOption* option, bool last);
    std::unique_ptr<AnimationLoop> BuildLoop(const AnimationOption* option,
                                             AnimationLoop::Mode mode,
                                             const BoneTemplate* boneTemplate);
    void FreeLoop(std::unique_ptr<AnimationLoop>& loop);
    void ReleaseLoopNow(std::unique_ptr<AnimationLoop>& loop);
    void ReleaseOneShotNow();
    void SetLoopSpeed(AnimationLoop& loop, float speed);
    void Weight(AnimationLoop& loop);
    void ClearInfluence();
    int32_t FindSlot(const AnimationOption* option) const;
    const AnimationOption* Lookup(StringRef name) const;

    MeshSequence& sequence_;
    AnimationPackageFactory& packages_;
    StringRef packageName_;
    AnimationPackage* package_ = nullptr;
    const AnimationOption* oneShotOption_ = nullptr;
    // The last posed time of each slot (SetAnimationTime).
    std::vector<float> posedTimes_;
    MeshControl* oneShot_ = nullptr;
    std::unique_ptr<AnimationLoop> loop_;
    const AnimationOption* loopOption_ = nullptr;
    std::unique_ptr<AnimationLoop> overlay_;
    const AnimationOption* overlayOption_ = nullptr;
    std::vector<Queued> queue_;
    int32_t directionX_ = -kFullDirection, directionY_ = kFullDirection;
    std::vector<const AnimationOption*> slotOptions_;
    std::vector<StringRef> slotNames_;
    E3D_AnimationCallback* callback_ = nullptr;
    E3D_AudioCallback* audio_ = nullptr;
    bool influence_ = false;
    int32_t ringPosition_ = 0;
    std::array<Trigger, kTriggerRing> ring_{};
    EngineHandle* handle_ = nullptr;
};

}  // namespace engine3d
