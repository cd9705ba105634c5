#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/MyThunk.h"

class BitStream;
class ProjectileProperties;
class Weapon;

// An object the projectile recorded as passed through.
struct ProjectilePassRecord {
    uint32_t value = 0;  // the caller's
    Vector3d position;   // the passed object's, when recorded
    uint16_t guid = 0;
    uint32_t word = 0;
};

// A shot in flight.  Moves itself in fixed sub-steps under gravity and
// thrust, may home on a target or fly to a guide point, checks the path it
// flew with the engine's ray traces (only with kFlagChecksPath), applies the
// impact actions of its record and announces each ending.  Slaves spawned at
// launch fly beside it and report their detonations through it.
class Projectile : public GameObjectKind<GameObject, ObjectClassId::Projectile>,
                   public E3D_RayTraceCallback {
public:
    // Bits of mProjectileFlags.
    enum ProjectileFlag : uint32_t {
        kFlagResetTraceStart = 0,
        kFlagTraceOutstanding = 1,
        kFlagAuthoritative = 2,
        kFlagFinished = 3,
        kFlagDetonated = 4,
        kFlagDud = 5,
        kFlagHitWater = 6,
        kFlagAccelerating = 7,
        kFlagGuidePoint = 8,
        kFlagStuck = 9,
        kFlagLocalPlayer = 10,
        kFlagChecksPath = 11,
        kFlagSlave = 12,
    };
    static constexpr uint32_t kProjectileFlagCount = 13;

    // Impact flags.
    static constexpr uint32_t kImpactForceDome = 2;
    static constexpr uint32_t kImpactWater = 4;
    static constexpr uint32_t kImpactPassOn = 8;

    // Longest simulated step, seconds.
    static constexpr float kStepSeconds = 0.033333335f;
    // Longest segment handed to one path check.
    static constexpr float kMaxTraceLength = 500.0f;
    // Deepest nesting of path-check results before the program stops.
    static constexpr uint32_t kMaxNestedResults = 50;
    static constexpr uint32_t kInitialCollisionFlags = 0x10000;

    Projectile(ProjectileProperties* properties, uint16_t guid);
    ~Projectile() override;

    // --- GameObject -----------------------------------------------------------
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool PostCreate() override;
    void Update() override;
    bool AcceptsPropertiesReload() const override { return false; }
    void SetEmpire(int32_t empire) override;
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    // --- E3D_RayTraceCallback -------------------------------------------------
    void OnRayTraceResult(bool hit, const RayTraceHit& record) override;
    bool FilterHit(uint32_t objectId, const Vector3d& position) override;

    // --- flight ---------------------------------------------------------------
    // Starts the flight: Projectile_Fired, the firer from the weapon upwards, slaves.
    void Launch(Weapon* weapon);
    // Ages the projectile and updates its velocity; the seconds advanced.
    float Advance(float dt);
    void ComputeCollisionFlags();

    // --- impacts and endings --------------------------------------------------
    // Applies one impact; true when the flight goes on through the hit.
    bool OnImpact(GameObject* hitObject, const Vector3d& hitPoint, const Vector3d& surfaceNormal,
                  uint32_t hitValue, uint32_t impactFlags);
    int32_t ChooseImpactAction(GameObject* hitObject) const;
    void BackOffFromHit(const Vector3d& hitPoint, const Vector3d& surfaceNormal);
    void Detonate(GameObject* hitObject, uint32_t hitValue, const Vector3d* surfaceNormal,
                  bool secondary, uint32_t impactFlags);
    void Expire();
    void Remove();
    void OnUserInput();

    // --- set by the game session and the client layer --------------------------
    void SetDamageScale(float scale) { mDamageScale = scale; }
    float GetDamageScale() const { return mDamageScale; }
    void SetLifespanScale(float scale);
    void AddPassRecord(GameObject* passed, uint32_t value);
    const std::vector<std::unique_ptr<ProjectilePassRecord>>& GetPassRecords() const {
        return mPassRecords;
    }
    // The splash targets are the pass records: the client's splash check
    // marks the points its rays reached in each one's value and hands them on.
    void AddSplashTarget(GameObject* target, uint32_t mask) { AddPassRecord(target, mask); }
    std::vector<std::unique_ptr<ProjectilePassRecord>>& GetSplashTargets() { return mPassRecords; }
    void ClearGuidanceTarget();
    void GetSecondaryProjectileOrientation(uint32_t index, std::array<int32_t, 3>& out) const;
    float GetSecondaryProjectileDistance(uint32_t index) const;
    void SetGuidePoint(const Vector3d& point) { mGuidePoint = point; }
    const Vector3d& GetGuidePoint() const { return mGuidePoint; }
    void SetParentStageGuid(uint16_t guid) { mParentStageGuid = guid; }
    uint16_t GetParentStageGuid() const { return mParentStageGuid; }
    void SetPendingStages(int32_t count) { mPendingStages = count; }
    int32_t GetPendingStages() const { return mPendingStages; }
    uint32_t GetStateCounter() const { return mStateCounter; }
    uint32_t IncrementStateCounter() { return ++mStateCounter; }

    // --- flags (a bit of 13 or more throws std::out_of_range) ------------------
    bool TestProjectileFlag(uint32_t bit) const;
    void AssignProjectileFlag(uint32_t bit, bool on);
    uint32_t GetProjectileFlags() const { return mProjectileFlags; }

    // --- state ------------------------------------------------------------------
    ProjectileProperties* GetProjectileProperties() const { return mProjectileProperties; }
    uint32_t GetCollisionFlags() const { return mCollisionFlags; }
    uint32_t GetHitCount() const { return mHitCount; }
    float GetLifespan() const { return mLifespan; }
    float GetAge() const { return mAge; }
    float GetTimeAccumulator() const { return mTimeAccumulator; }
    const Vector3d& GetTraceStart() const { return mTraceStart; }
    uint16_t GetWeaponGuid() const { return mWeaponGuid; }
    uint16_t GetFirerGuid() const { return mFirerGuid; }
    GameObject* GetFirer() const { return mFirer; }
    const std::set<uint16_t>& GetIgnoreGuids() const { return mIgnoreGuids; }

    // --- record queries ---------------------------------------------------------
    bool IsLasherProjectile() const;
    bool IsFlakProjectile() const;
    bool IsMeleeProjectile() const;
    bool IsVirusProjectile() const;
    bool IsGrenadeProjectile() const;
    bool IsAddParentVelocity() const;
    bool IsExistsOnRemoteClients() const;
    bool IsHasgravity() const;
    bool IsPlayerGuided() const;
    bool IsPlayerGuidedPlayerView() const;
    bool IsAutolock() const;
    bool IsAutolockDumbfireWithoutLock() const;
    bool IsAutolockFireAndForgetProjectile() const;
    bool IsAdditionalEffect() const;
    bool IsMultiStage() const;
    bool IsBallisticBomb() const;
    bool IsMaelstromGrenade() const;
    bool IsRadiatorGrenade() const;
    bool IsServerSideSplash() const;
    bool IsLongRangeProjectile() const;
    bool IsMeteor() const;
    bool IsMultiStageSpawnServerSide() const;
    bool IsDamageProxyFloorOnly() const;
    float GetInitialVelocity() const;
    float GetGravity() const;
    float GetLashRadius() const;
    float GetMinimumDetonationDistance() const;
    float GetMinimumProximityTriggerDistance() const;
    float GetDamageProxyFloorMaxDist() const;
    int32_t GetBounceCount() const;
    int32_t GetDamageTypeSecondary() const;
    uint32_t GetNumSecondStageProjectiles() const;
    StringRef GetSecondaryProjectileName() const;
    // Whole milliseconds, truncated.
    uint32_t GetLashInterval() const;
    uint32_t GetLashDelay() const;

    // Nesting depth of path-check results in progress (all projectiles).
    static uint32_t GetResultNesting() { return sResultNesting; }

private:
    // Queues a path check of the segment; true when the engine took it.
    bool QueueTrace(const Vector3d& start, const Vector3d& end);
    void SpawnSlaves(Weapon* weapon);
    // Homing for this frame; true with the aim point when one was computed.
    bool Steer(Vector3d& aimPoint);
    // One sub-step of flight.
    void SubStep(float step, bool aimed, const Vector3d& aimPoint);
    void ApplyRayTraceResult(const RayTraceHit& record);
    // Objects every projectile flies through: radiation clouds, open doors
    // and, for a second stage, its multi-stage parent and siblings.
    bool PassesThrough(GameObject* hitObject) const;
    static bool IsOpenDoor(const GameObject* object);
    void Bounce(GameObject* hitObject, const Vector3d& hitPoint, const Vector3d& surfaceNormal);
    // Detonates for the detonating actions (secondarily for the secondary
    // one); false for any other action.
    bool DetonateForAction(int32_t action);
    // Projectile_Finished, then the object goes to the manager for destruction.
    void Finish();
    void ForgetFirer();

    static uint32_t sResultNesting;

    ProjectileProperties* mProjectileProperties;
    uint32_t mProjectileFlags = 1u << kFlagResetTraceStart;
    Vector3d mTraceStart;
    Vector3d mMoveCarry;
    uint16_t mWeaponGuid = 0;
    uint16_t mFirerGuid = 0;
    std::set<uint16_t> mIgnoreGuids;
    uint32_t mCollisionFlags = kInitialCollisionFlags;
    uint32_t mStateCounter = 0;
    uint32_t mHitCount = 0;
    float mLifespan = 0.0f;
    float mAge = 0.0f;
    float mAgeCarry = 0.0f;
    float mDamageScale = 1.0f;
    GameObject* mFirer = nullptr;
    float mTimeAccumulator = 0.0f;
    std::vector<std::unique_ptr<ProjectilePassRecord>> mPassRecords;
    int32_t mPendingStages = 0;
    Vector3d mGuidePoint;
    uint16_t mParentStageGuid = 0;
};
