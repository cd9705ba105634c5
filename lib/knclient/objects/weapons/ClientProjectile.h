#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ProjectilePort.h"
#include "knclient/objects/weapons/ClientProjectileState.h"
#include "knclient/objects/weapons/EffectHolder.h"

class ClientProjectileProperties;
class Projectile;
class ProjectileDetonatedMessage;
class SoundEmitter;
class Weapon;

// The visible and audible side of a shot in flight: its projectile and tail
// effects, the flight or fly-by sound, impact, dud, splash and water effects,
// and the client's share of the special kinds (the lasher's lashes, the flak's
// proximity detonation, the detonation altitude, guided steering, second
// stages and the report of hits on the local player).  The server decides
// what reports do; the client only reports.
class ClientProjectile : public ClientGameObject,
                         public ClientProjectileState,
                         public ProjectilePort {
public:
    // The session's port: the projectile answers its own rows.
    ProjectilePort* GetProjectilePort() override { return this; }
    // Before the first move nothing was recorded unless the session set it.
    bool GetLaunchPosition(Vector3d& position) override {
        if (!HasLaunchPosition()) {
            return false;
        }
        position = GetLaunchPosition();
        return true;
    }
    void MarkMeleeProjectile() override { MarkMeleeStrike(); }
    // As<ClientProjectile> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kProjectile;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientGameObject::IsOfFamily(family);
    }
    enum StateBit : uint32_t {
        kFirstMovePending = 0,
        // A melee strike of a soldier whose swing is boosted.
        kMeleeStrike = 1,
        kEffectsEnded = 2,
        kNoFlyBy = 3,
        kLashSoundPlayed = 6,
        kFlyByStartValid = 7,
    };
    // At most this many objects are lashed by one lash.
    static constexpr int32_t kMaxLashesPerCall = 3;
    static constexpr uint32_t kLashTraceMask = 0x100007;
    // The fired-time fly-by test hears a passing shot this many of its own
    // radii beyond its sound range.
    static constexpr float kFlyByRadii = 10.0f;
    // Play flags of the queued fly-by sound (kind 3).
    static constexpr uint32_t kFlyByPlayFlags = 66;
    // The fired-time fly-by test looks this far along the flight.
    static constexpr float kFlyByLookAhead = 500.0f;
    // The hit effect of a boosted melee strike.
    static constexpr const char* kBoostedKnifeHitEffect = "knife_hit_effect_boosted";
    // An avatar in this armour takes the heavy hit effect.
    static constexpr int32_t kHeavyArmorType = 2;

    ClientProjectile(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientProjectile() override;

    // --- ClientGameObject ------------------------------------------------------
    void Notify(GameObjectMessage* message) override;
    void OnPositionChanged() override;
    void OnOrientationChanged() override;
    [[nodiscard]] bool Initialize() override;
    bool Update(float dt) override;
    void DropLocalBehavior() override;
    bool ShowsWhenActivated() const override { return true; }
    // A shot flies through the force fields unhidden.
    bool IsAffectedByForceFields() const override { return false; }
    // The flight sound follows the projectile; a passing shot queues its
    // fly-by once (the client object's voice-position step).
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;
    void UpdateVoicePositions(float elapsed, const Vector3d& listener) {
        UpdateStatusSounds(elapsed, listener);
    }

    // --- ClientProjectileState ------------------------------------------------------
    bool IsHoming() const override { return TestFlag(kHomingFlag); }
    uint16_t GetHomingTargetGuid() const override;
    Vector3d GetHomingTargetPoint() const override;
    void ShowSplashHitFeedback(GameObject& target) override;
    Projectile* GetProjectile() const override;

    // --- the session's and the framework's operations --------------------------------
    // Marks the shared projectile as the local player's and, for a plain
    // projectile, silences its fly-by.
    void MarkSlave();
    bool IsSlave() const;
    bool WantsFlyBy() const;
    // The swing that made this strike was boosted: its hit shows the
    // boosted knife effect.
    void MarkMeleeStrike() { SetState(kMeleeStrike, true); }
    // The projectile follows the weapon's lock: its target losing the lock
    // ends the projectile's homing, a held lock aims it at the locked object.
    void FollowWeaponLock(Weapon& weapon) override;
    GameObject* GetLockSource() const { return mLockSource; }
    // Second stages this projectile watches until they detonate.
    const std::vector<GameObject*>& GetWatchedStages() const { return mWatchedStages; }
    void AddSteering(float dx, float dy);
    void SetSteeringRates(float a, float b);
    // The player took control of this shot: it starts with no steering.
    void TakeSteering();
    bool IsSteered() const { return mSteering != nullptr; }
    // The launch position: recorded at the first move, or set by the session.
    void SetLaunchPosition(const Vector3d& position) override;
    const Vector3d& GetLaunchPosition() const { return mLaunchPosition; }
    bool HasLaunched() const { return !TestState(kFirstMovePending); }
    bool HasLaunchPosition() const { return mLaunchSet || HasLaunched(); }
    // How many second stages the session spawned from this one.
    int32_t GetSpawnedStageCount() const override { return mSpawnedStages; }
    void SetSpawnedStageCount(int32_t count) override { mSpawnedStages = count; }

    // Orientation (0, pitch, heading) in 16,384 units a turn of a direction;
    // a zero vector gives (0, 0, 0).
    static std::array<int32_t, 3> DirectionToAngles(const Vector3d& direction);
    // The strength of the hit feedback: the shot's damage scale, kept
    // within these bounds.
    static constexpr float kMinHitFeedback = 0.2f, kMaxHitFeedback = 1.5f;
    // A vehicle farther than this from the shooter gives no hit feedback.
    static constexpr float kVehicleFeedbackRange = 25.0f;
    // The local damage a hit applies when the developer switch is on.
    float GetHitFeedbackScale(const GameObject* object) const;

    // --- steps, public for the special kinds and their tests ---------------------------------
    void UpdateLasher();
    void Lash();
    void UpdateFlak();
    void CheckDetonationAltitude();
    void Steer(float dt);
    void ReportHit(GameObject* hit, uint32_t value);
    void PlayDudEffect(const Vector3d& normal);
    void PlayImpactEffects(GameObject* hit, bool alternate);
    void StartEffects();
    void EndEffects();
    void SpawnSecondStage();

    bool TestState(uint32_t bit) const { return ((mState >> bit) & 1u) != 0; }
    ClientProjectileProperties* GetProjectileRecord() const { return mRecord; }
    const EffectHolder* GetProjectileEffect() const { return mProjectileEffect.get(); }
    const EffectHolder* GetTailEffect() const { return mTailEffect.get(); }
    const SoundEmitter* GetFlightSound() const { return mFlightSound.get(); }
    uint32_t GetLaunchTime() const { return mLaunchTime; }
    uint16_t GetExcludedGuid() const { return mExcludedGuid; }
    GameObject* GetFlakTarget() const { return mFlakTarget; }
    int32_t GetLashCount() const { return mLashCount; }

private:
    // Client flag bit 4: the projectile homes on its target.
    static constexpr uint32_t kHomingFlag = 4;

    void SetState(uint32_t bit, bool on) {
        mState = on ? (mState | (1u << bit)) : (mState & ~(1u << bit));
    }
    void OnFired();
    void OnActivated();
    void OnDetonated(const ProjectileDetonatedMessage& message);
    void DecideFlyBy();
    void RegisterRangeSearch();
    void PlayLashEffect(const Vector3d& from, const Vector3d& to);
    void QueueEffect(StringRef name, const Vector3d& position,
                     const std::array<int32_t, 3>& angles) const;
    void SetFlakTarget(GameObject* target);
    void SetLockSource(GameObject* source);
    // 62 and 64 of the weapon whose lock the projectile follows.
    void OnLockChanged(const GameObjectMessage& message);
    // A watched second stage's 213: a detonation ends the watch.
    void OnStageDetonated(const ProjectileDetonatedMessage& message);
    void WatchStage(GameObject* stage, bool on);
    // The effect of the hit object's kind: heavy armour, soft body, vehicle.
    StringRef KindHitEffect(const GameObject& hit) const;
    void StopFlightSound();
    GameObject* Shooter() const;
    // The session's hit feedback for a hit the player's shot made.
    void RecordHitFeedback(GameObject& hit, const GameObject* shooter) const;
    // The first avatar among the shooter's children (0: none).
    uint16_t FirstAvatarChildOfShooter() const;

    uint32_t mState = 1u << kFirstMovePending;
    uint16_t mGuid = 0;
    ClientProjectileProperties* mRecord = nullptr;
    std::unique_ptr<EffectHolder> mProjectileEffect;
    std::unique_ptr<EffectHolder> mTailEffect;
    uint16_t mExcludedGuid = 0;
    uint32_t mLaunchTime = 0;
    uint32_t mLashClock = 0;
    bool mLashStarted = false;
    int32_t mLashCount = 0;
    Vector3d mLaunchPosition;
    bool mLaunchSet = false;
    int32_t mSpawnedStages = 0;
    GameObject* mFlakTarget = nullptr;
    GameObject* mLockSource = nullptr;
    std::vector<GameObject*> mWatchedStages;
    float mFlakDistance = 0.0f;
    std::unique_ptr<SoundEmitter> mFlightSound;
    Vector3d mFlyByStart;
    std::unique_ptr<std::array<float, 4>> mSteering;
};
