#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "core/TimedEvent.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class ClientGameObject;
class GameObject;
class GameObjectMessage;

// Turns the shared object's cloak bit into what the player sees: a gradual
// fade of the object's opacity, weakened by penalties for moving, jumping,
// using objects or firing and being hit, then faded further with the
// viewer's distance and sight zoom.  Every client avatar and vehicle makes
// one in Initialize and steps it from its own update.
class CloakHandler : public GameObjectObserver, public TimedEventCallbackInterface {
public:
    static constexpr uint32_t kOpacityChangedCode = 30;  // GameObject_CloakFadeChanged
    static constexpr size_t kSpeedHistory = 20;

    // The components, in the order the opacity combines them.
    enum Component : size_t { kMovement, kJumping, kUseObject, kDamage, kTransition, kComponents };

    explicit CloakHandler(ClientGameObject* client);
    ~CloakHandler() override;
    CloakHandler(const CloakHandler&) = delete;
    CloakHandler& operator=(const CloakHandler&) = delete;

    void SetEnabled(bool on);
    [[nodiscard]] bool IsEnabled() const { return mEnabled; }
    // The per-frame step, dt in seconds.
    void Update(float dt);
    // Holds the use-object penalty while a seat change runs: the first slot
    // on mounting, the second on dismounting.
    void StartUseHold(float seconds, bool secondSlot);
    void StartSeatTransition(float seconds, bool leaving) { StartUseHold(seconds, leaving); }
    void OnMessage(GameObjectMessage* message);
    // A hit the server reported: a cloaked wearer shows as a loss of health
    // would show him.
    void OnHit();
    void Reset();
    // Pushes the sample into the speed history; the mean of the sample and
    // the valid samples before it.
    float RecordSpeedSample(float sample);

    // The history entry of an empire: 1 reads entry 0, 0 reads entry 1,
    // every other empire entry 2.
    [[nodiscard]] static int32_t EmpireEntry(int32_t empire);

    // A stand-in for the camera's mode (true: third person); without one the
    // session's camera answers, and no camera means first person.
    static void SetThirdPersonQuery(std::function<bool()> query);

    void NotifyObjectChanged(GameObjectMessage* message) override { OnMessage(message); }
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;

    // --- what tests and the owner read -----------------------------------------
    [[nodiscard]] float GetOpacity() const { return mOpacity; }
    [[nodiscard]] float GetValue(Component component) const { return mValues[component]; }
    [[nodiscard]] bool IsActive(Component component) const { return mActive[component]; }
    [[nodiscard]] bool IsCloaked() const { return mCloaked; }
    [[nodiscard]] bool FollowsContainer() const { return mFollowsContainer; }
    [[nodiscard]] bool IsHeldByMounting() const { return mHeldByMounting; }
    [[nodiscard]] bool HasPendingHold(bool secondSlot) const {
        return mHoldEvents[secondSlot ? 1 : 0] != nullptr;
    }
    [[nodiscard]] bool PenaltiesAdditive() const { return mAdditive; }
    [[nodiscard]] float GetMovementRecoveryRate() const { return mMovementRecoveryRate; }
    [[nodiscard]] float GetAlphaFadeMinRange() const { return mMinRange; }
    [[nodiscard]] float GetAlphaFadeMaxRange() const { return mMaxRange; }
    [[nodiscard]] float GetFadeOutRate() const { return mFadeOutRate; }
    // Whether the wearer's continuous-use weapon is firing (its weapon
    // reports each change of its firing state).
    void SetFiring(bool firing) { mFiring = firing; }
    [[nodiscard]] bool IsFiring() const { return mFiring; }

private:
    // The tuning read from the avatar's or vehicle's client record.
    void ReadAvatarTuning(int32_t entry);
    bool ReadVehicleTuning(const ClientGameObject& vehicle, int32_t entry);
    void StepMovement(float dt);
    void StepJumping(float dt);
    void StepUseObject(float dt);
    void StepDamage(float dt);
    void StepTransition(float dt);
    uint32_t ApplyViewerFade(uint32_t byte) const;
    void ShowOnTarget(uint32_t byte, bool stateChanged, bool becameCloaked, bool enteredFollow);
    void HandleOwnMessage(GameObjectMessage* message);
    void OnParentChanged(GameObjectMessage* message);
    void SnapTransitionIfInactive();
    void CancelHold(size_t slot);
    GameObject* Shared() const;
    GameObject* ContainerShared() const;
    ClientGameObject* Target() const;
    bool IsAvatar() const;

    float mOpacity = 1.0f;
    std::array<bool, kComponents> mActive{};
    float mMovementFraction = 0.0f;
    float mJumpingFraction = 0.0f;
    float mUseObjectFraction = 0.0f;
    float mDamageFraction = 0.0f;
    std::array<float, kComponents> mValues{};
    float mMovementHold = 0.0f;
    float mJumpingHold = 0.0f;
    float mUseObjectHold = 0.0f;
    float mDamageHold = 0.0f;
    float mFadeOutRate = 0.0f;
    float mFadeInRate = 0.0f;
    float mMovementRecoveryRate = 0.0f;
    float mSpeedForMaxPenalty = 1.0f;
    float mMovementPostPenaltyFactor = 0.0f;
    float mMovementPenaltyPerSpeed = 0.0f;
    float mJumpingRecoveryTime = 0.0f;
    float mJumpingPostPenalty = 0.0f;
    float mUseObjectRecoveryTime = 0.0f;
    float mUseObjectPostPenalty = 0.0f;
    float mDamageRecoveryTime = 0.0f;
    float mDamagePostPenalty = 0.0f;
    bool mEnabled = false;
    bool mAdditive = false;
    float mMinRange = 900.0f;
    float mMaxRange = 1000.0f;
    float mZoomFactor = 1.0f;
    bool mCloaked = false;
    bool mFiring = false;
    ClientGameObject* mClient;
    bool mFollowsContainer = false;
    std::array<float, kSpeedHistory> mSpeeds{};
    bool mStateChanged = false;
    bool mHeldByMounting = false;
    std::array<TimedEvent*, 2> mHoldEvents{};
    // The container whose code 49 this handler hears (follows-container or
    // container tuning).
    GameObject* mWatchedContainer = nullptr;
    // Whether this handler started a surface effect on its target that is
    // still running (the base keeps no flag of its own for it).
    bool mSurfaceEffectOn = false;
};
