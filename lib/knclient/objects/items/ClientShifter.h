#pragma once
#include <array>
#include <cstdint>

#include "core/text/StringRef.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"

class ClientShifterProperties;

// A wild shifter: a random size within its type's limits, its 25 named
// animations (idles and turns it picks itself while seen, pain, death),
// footstep, pain and death sounds, its noise report, and its posed neck.
class ClientShifter : public ClientGameObject,
                      public engine3d::E3D_AnimationCallback,
                      public AnimationEventCallback {
public:
    // The animation slots, in the package's binding order.
    enum Slot : int32_t {
        kIdle1 = 0,
        kIdle2,
        kScent,
        kSniffingAir,
        kScratchingDirt,
        kWalk,
        kJog,
        kRun,
        kTurningLeft,
        kTurningRight,
        kBackingUp,
        kAttack1,
        kAttack2,
        kAttack3,
        kAttack4,
        kAttack5,
        kHowl,
        kDeath1,
        kDeath2,
        kDeath3,
        kPain1,
        kPain2,
        kShieldStart,
        kShieldIdle,
        kShieldEnd,
        kSlotCount
    };
    // Bits of the animation state.
    enum StateBit : uint32_t {
        kAnimating = 0x1,
        kIdleReplaceable = 0x2,
        kNeckPosing = 0x4,
        kNeckApplied = 0x8,
    };
    static constexpr float kIdleSeconds = 3.0f;
    static constexpr int32_t kTurnStep = 2048;
    static constexpr float kSilenceSeconds = 0.4f;
    static constexpr float kUnseenDeathSeconds = 60.0f;
    static constexpr int32_t kContactImpulseLimit = 2048;

    ClientShifter(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientShifter() override;

    static const char* SlotName(int32_t slot);

    void Notify(GameObjectMessage* message) override;
    [[nodiscard]] bool Initialize() override;
    bool Update(float dt) override;
    bool WantsPhysics() const override { return true; }
    void RefreshProperties() override;
    // Action 20: the pain reaction.
    void OnActionHook() override;
    // The base's sounds, then the noise report while unseen and silent.
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;
    // The animation's footsteps: 0 walking, 1 running.
    void OnAnimationAudio(int kind) override;
    void OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                        const Vector3d& velocity1, const Vector3d& velocity2,
                        const Vector3d& normal, const Vector3d& position, int32_t user) override;
    void OnObjectContact(PhysicsOwner* other, bool firstOfGroup, const Vector3d& velocity,
                         const Vector3d& normal, const Vector3d& position, int32_t ownMaterial,
                         int32_t otherMaterial, StringRef ownCookie, StringRef otherCookie,
                         int32_t ownAggregate, int32_t otherAggregate) override;
    // After each physics step: the step's contact sums are resolved when
    // there are any.
    void OnPhysicsStepEnd() override;

    // E3D_AnimationCallback and AnimationEventCallback.
    void AnimationDone(int slot) override { OnAnimationEvent(slot); }
    void AnimationEvent(int slot, float time) override { (void)slot, (void)time; }
    void OnAnimationEvent(int32_t slot);
    void OnAnimationStarted(int32_t argument) override { (void)argument; }
    void OnAnimationFailed(int32_t argument) override;

    bool PlayAnimation(int32_t index, float speed, int32_t mode);
    // The idle chooser: -1 keeps the current animation.
    int32_t ChooseIdle(float dt);
    void PlayFootstep(bool loud, bool walking);
    void PlayPainReaction();
    // 0 reports noise, 1 quiet; other values are ignored.
    void NoiseHook(int32_t value);

    int32_t GetCurrentAnimation() const { return mCurrent; }
    uint32_t GetAnimationState() const { return mState; }
    engine3d::E3DHandle GetAnimationSystem() const { return mSystem; }
    int32_t GetNeckBone() const { return mNeckBone; }
    int32_t GetEyeBone() const { return mEyeBone; }
    float GetNextPainTime() const { return mNextPainTime; }
    // How many noise reports went to the session, and the last value.
    int32_t GetNoiseReports() const { return mNoiseReports; }
    int32_t GetLastNoise() const { return mLastNoise; }
    ClientShifterProperties* GetShifterProperties() const { return mShifterProperties; }

private:
    void Die();
    void ApplyNeck(bool zero);
    void ReportNoise(int32_t value);
    void QueueSound(StringRef name, float range, float volume, uint32_t flags);
    bool IsSeen() const { return mFlags.Test(Flag::kDrawn); }
    float NowSeconds() const { return static_cast<float>(NowMilliseconds()) * 0.001f; }

    uint32_t mState = kNeckPosing;
    ClientShifterProperties* mShifterProperties;
    engine3d::E3DHandle mSystem;
    int32_t mCurrent = -1;
    int32_t mEyeBone = -1;
    int32_t mNeckBone = -1;
    std::array<int32_t, 3> mNeckOffset{0, 0, 0};
    float mIdleTimer = 0.0f;
    float mNextPainTime = 0.0f;
    float mFootstepSilence = 0.0f;
    int32_t mNoiseReports = 0;
    int32_t mLastNoise = -1;
};
