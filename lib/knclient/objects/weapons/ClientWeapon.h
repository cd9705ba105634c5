#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/effects/E3D_EffectRaytraceCallback.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/objects/StateBits.h"
#include "knclient/objects/items/ClientInventoryObject.h"

class ClientWeaponFireMode;
class DeferredCommandQueue;
class ClientWeaponProperties;
class ProjectileProperties;
class SoundEmitter;
class SoundSystem;
class Weapon;
struct SoundEntry;

// The client object of every shared weapon: held, carried, lying or mounted
// on a vehicle.  It never decides whether a shot happens; it answers the
// shared weapon's notices with muzzle flashes, fire animations, sounds,
// recoil, looping and charged fire, beams, dry fire, reloads and equip
// sequences, seek and lock tones, aim-target reports, zoom levels and the
// ballistic range check.
//
// Split by topic: ClientWeapon.cpp (object, meshes, accessors),
// ClientWeaponShots.cpp (notices and the shot display),
// ClientWeaponActions.cpp (reload, draw, holster, timed events, targeting)
// and ClientWeaponZoom.cpp (zoom, ballistic range, drop sounds).
class ClientWeapon : public ClientInventoryObject,
                     public engine3d::E3D_EffectRaytraceCallback,
                     public WeaponPort {
public:
    // The session's port (ClientWeaponPort.cpp; the muzzle effect, the
    // reload test and the tool choice are the weapon's own operations).
    WeaponPort* GetWeaponPort() override { return this; }
    void FireWeapon(float charge, bool local, bool delayed) override;
    bool GetLastFireHintTime(uint32_t& time) override;
    void SetLastFireHintTime(uint32_t time) override;
    bool AdvanceFireMesh() override;
    bool GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) override;
    int32_t TakeMuzzleBarrel() override;
    bool GetBarrelMuzzlePose(int32_t barrel, Vector3d& position,
                             std::array<int32_t, 3>& angles) override;
    // A flag of the current fire mode's record (the session's question; the
    // other form asks a mode's flags by mode number).
    bool IsFireModeFlagged(uint32_t flag) const override;
    bool RunFireAction() override;
    GameObject* GetWeaponTarget(uint32_t& hitLocation) override;
    void ClearWeaponTarget() override;
    void SetWeaponTarget(GameObject* target) override;
    bool GetWeaponAimPoint(Vector3d& point) override;
    // An OICW's grenade sight is up while it is zoomed.
    int32_t GetAlternateModeValue() override;
    std::string GetLockSound(bool locked) override;
    void DropFirstPersonState() override;
    bool DescribeFirstPersonWeapon(GameObject& avatar, FirstPersonWeapon& out) override;
    // As<ClientWeapon> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kWeapon;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientInventoryObject::IsOfFamily(family);
    }
    // weaponFlags, by number.
    enum WeaponFlag : uint32_t {
        kLoopingSound = 0,
        kLoopingFire = 1,
        kRecoiling = 2,
        kDelayedFire = 4,
        kStopFiringRequested = 6,
        kModelComet = 7,
        kModelQuasar = 8,
        kModelStarfire = 9,
        kActiveEffect = 10,
        kInfiniteEffect = 11,
        kOffline = 12,
        kDryFireLocked = 13,
        kLazerBeam = 14,
        kChargingUp = 15,
        kHudDirty = 16,
        kGunnerMeshes = 17,
        kSoundEmitBone = 18,
        kTargetingDue = 19,
        kTrackedPoint = 20,
        kChargeMotion = 21,
    };
    // Timed events of the weapon.
    enum TimedEventType : int32_t {
        kEventDryFireUnlock = 6,
        kEventFireIdle = 7,
        kEventFireEnd = 8,
        kEventReloadEnd = 9,
        kEventAmmoSwap = 10,
        kEventDeploy = 11,
    };
    // Play flags of the weapon's sounds: the holder is the player / another.
    struct PlayFlags {
        uint32_t player;
        uint32_t other;
    };
    // Aim-target report kinds.
    static constexpr int32_t kReportPlain = 1, kReportWasp = 2, kReportRek = 3;
    static constexpr float kAimReportPeriod = 2.5f;
    static constexpr uint32_t kDryFireLockMs = 500;

    // The last hit of a beam's ray traces.
    struct BeamHitRecord {
        uint16_t guid = 0;
        Vector3d point;
        uint32_t extra = 0;
    };
    struct TrackedPoint {
        uint32_t value = 0;
        Vector3d point;
        uint32_t extra = 0;
    };
    // The result of the ballistic range check.
    enum class BallisticOutcome { kNoZoom, kCleared, kTooFar, kTooClose, kSet };

    ClientWeapon(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientWeapon() override;

    // --- the object (virtual slots) ------------------------------------------------
    void Notify(GameObjectMessage* message) override;
    [[nodiscard]] bool Initialize() override;
    bool SetAttribute(uint32_t id, int32_t value) override;
    bool HandleAction(uint32_t code) override;
    void GetEyePose(Vector3d& position, std::array<int32_t, 3>& orientation) const override;
    void GetCenter(Vector3d& position) const override;
    bool Update(float dt) override;
    // Unlike the other items, every weapon is ticked: its fire steps run in
    // its Update, and a held weapon must fire frame after frame while its
    // trigger is held.
    bool IsAlwaysTicked() const override { return true; }
    void RefreshVisibility(bool visible) override;
    void Render(const ClientRenderContext& context) override;  // SyncMeshToGameObject
    bool IsDestroyed() const override;
    void RefreshProperties() override;
    // The client record's bone lists, the attach bones and the sound bone.
    void ResolveBones();
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    bool OnEffectRaytraceHit(engine3d::RayTraceTask& hit) override;

    // The inventory object's five slots.
    uint32_t GetBasePose() const override;
    void ResetZoom() override;
    void NextZoomLevel() override;
    void UpdateZoom() override;
    StringRef GetDropSoundName(int32_t surface) const override;

    // --- the shared weapon and its record --------------------------------------------
    Weapon* GetWeapon() const;
    ClientWeaponProperties* GetWeaponRecord() const { return mWeaponProperties; }
    uint32_t CurrentMode() const;
    const ClientWeaponFireMode* ClientMode(int32_t mode = -1) const;
    bool TestWeaponFlag(uint32_t bit) const { return mWeaponFlags.Test(bit); }
    const WeaponStateBits& GetWeaponFlags() const { return mWeaponFlags; }

    // --- meshes, muzzles, counters (18.120) ---------------------------------------------
    int32_t SumFireMeshCounts(int32_t n) const;
    // [first, end) of the current mode's fire meshes, cut to the systems.
    std::pair<size_t, size_t> GetFireMeshRange() const;
    int32_t GetFireMeshIndex(int32_t mode) const;
    void SetFireMeshEntry(int32_t value, int32_t mode);
    int32_t GetMuzzleBone() const;
    int32_t GetNextMuzzleBone() const;
    StringRef GetMuzzleBoneName() const;
    void AdvanceShotCounter();
    uint32_t GetShotCounter(int32_t mode) const;
    bool GetMuzzlePosition(Vector3d& out, int32_t mode) const;
    bool GetMuzzleTransform(Vector3d& position, Vector3d& axis, int32_t mode) const;
    bool GetAttachBonePosition(Vector3d& out, size_t mesh) const;
    engine3d::E3DHandle GetAnimationSystem(size_t index) const;
    size_t GetAnimationSystemCount() const { return mAnimationSystems.size(); }
    int32_t GetSoundEmitBone() const { return mSoundEmitBone; }
    const std::vector<int32_t>& GetAttachBoneIndices() const { return mAttachBoneIndices; }

    // --- accessors other parts call ------------------------------------------------------
    float GetReloadClipHideTime() const;
    float GetReloadClipShowTime() const;
    // The magazine of the current mode on the first mesh: its materials
    // leave and come back with the holder's reload.
    void HideClipMaterials();
    void ShowClipMaterials();
    int32_t GetAvatarReloadAnimation() const;
    StringRef GetCrosshairName() const;
    StringRef GetFirstPersonMeshName() const;
    // The first-person model of a shared weapon's client weapon (the empty
    // name without one): what the first-person view draws.
    static StringRef FirstPersonModelOf(const Weapon& weapon);
    int32_t GetFireAnimState() const;
    bool HasChargeTime() const;
    bool IsKnife() const;
    int32_t GetFireModeMeshCount() const;
    uint32_t GetParentPermissionFlags(int32_t mode) const;
    bool IsFireModeFlagged(int32_t mode) const;
    float GetMaxRange() const override;
    void SetHudDirty(bool on) { mWeaponFlags.Set(kHudDirty, on); }
    // The weapon launched a shot the player steers: its next step stops
    // the firing, so a held trigger launches no second one.
    void MarkGuidedShot() { mWeaponFlags.Set(kStopFiringRequested); }
    bool IsHudDirty() const { return mWeaponFlags.Test(kHudDirty); }
    void SetTrackedPoint(const Vector3d& point, uint32_t value, uint32_t extra);
    Vector3d GetTrackedPoint() const;
    uint32_t GetTrackedPointValue() const;
    GameObject* GetBeamHitObject() const;
    Vector3d GetBeamHitPoint() const;
    uint32_t GetBeamHitExtra() const;
    void ClearBeamHit();
    int32_t GetSelectedHackEffect() const { return mSelectedHackEffect; }

    // --- notices and the shot display (18.121) -------------------------------------------
    void ShowShot();
    // The muzzle flash and eject keys of the current shot alone.
    void PlayMuzzleEffect() override;
    void StartLoopingFire();
    void StopLoopingFire();
    void StopInfiniteFireEffect();
    void StartChargeUp();
    void EndChargeUp();
    void StartChargeEffect();
    void StartBeam();
    void StopBeam();
    void BeginDelayedFire();
    void EndDelayedFire();
    void OnFiringStateChanged();
    void OnChargeDrain();
    void ShutDown();
    void UpdateRecoil(float dt);
    float GetRecoilOffset() const { return mRecoilOffset; }
    float GetRecoilSpeed() const { return mRecoilSpeed; }
    int32_t GetRecoilBone() const { return mRecoilBone; }
    engine3d::E3DHandle GetBeamEffect() const { return mBeamEffect; }
    // The beam's collision flags for a holder of the empire (0 when the
    // loaded projectile permeates shields).
    static uint32_t BeamCollisionFlags(int32_t empire, const ProjectileProperties* projectile);
    // The projectile type of the rounds loaded now; null without rounds.
    const ProjectileProperties* LoadedProjectile();
    // The session's local shot (after its fire delay when `delayed`).
    void OnSessionShot(bool local, bool delayed);
    uint32_t GetLastFireHint(bool& known) const {
        known = mFireHintKnown;
        return mLastFireHint;
    }
    void SetLastFireHint(uint32_t time) {
        mLastFireHint = time;
        mFireHintKnown = true;
    }

    // --- reload, draw, holster, timed events, targeting (18.127) -------------------------
    void StartReload();
    // Whether a reload may start now: no shot, no reload and no busy time
    // under way.
    bool MayReloadNow() const override;
    void PlayReloadSound(int32_t which);
    void OnDrawn(bool silent);
    void OnHolstered();
    void OnFireModeChanged(uint32_t mode);
    void PlayEquipSound();
    void PlayDryFireSound();
    void StartLoopingSound();
    void StopLoopingSound();
    void ShowActiveEffect();
    void HideActiveEffect(float seconds);
    void UpdateLoopSounds();
    void StartChargeMotion(const Vector3d& start, const std::array<int32_t, 3>& target);
    void UpdateChargeMotion(float dt);
    void UpdateTargetingState();
    void SetTargetingState(bool on);
    void SetAimTarget(GameObject* object);
    void ApplyAimTargetState(GameObject* object);
    GameObject* GetAimTarget() const { return mAimTarget; }
    int32_t GetBallisticPitch() const;
    // The kind an aim-target report carries for this weapon.
    int32_t AimReportKind() const;

    // --- zoom, ballistic range, drop sounds (18.122) -----------------------------------
    uint32_t GetZoomCount() const;
    float GetZoomLevelFactor(uint32_t level) const;
    void ZoomIn();
    void ZoomOut();
    BallisticOutcome UpdateBallisticTarget();
    // The check itself over a distance (GetAimDistance's), for the tests too.
    BallisticOutcome CheckBallisticTarget(float distance);
    // Seconds a projectile needs for the distance: v initial speed, a
    // acceleration until T seconds; false when it never gets there.
    [[nodiscard]] static bool FlightTime(float v, float a, float until, float distance,
                                         float& seconds);
    float GetBallisticFlightTime() const { return mBallisticFlightTime; }
    float GetBallisticTargetDistance() const { return mBallisticTargetDistance; }
    // A vehicle gun's aim as a share of its elevation arc (its turret sets it).
    void SetBallisticTargetDistance(float distance) { mBallisticTargetDistance = distance; }
    void SetBallisticAimPoint(const Vector3d& point) { mBallisticAimPoint = point; }
    const Vector3d& GetBallisticAimPoint() const { return mBallisticAimPoint; }
    // A vehicle gun's launch velocity, worked out by its vehicle each frame.
    void SetBallisticAimVector(const Vector3d& velocity) { mBallisticAimVector = velocity; }
    const Vector3d& GetBallisticAimVector() const { return mBallisticAimVector; }
    // Where the full-power arc lands for a gun others steer, and the pitch
    // from the muzzle to it (0..16383): the highest its turret may aim.
    void SetBallisticFarPoint(const Vector3d& point, int32_t pitch) {
        mBallisticFarPoint = point;
        mBallisticElevationLimit = pitch;
        mHasBallisticElevationLimit = true;
    }
    const Vector3d& GetBallisticFarPoint() const { return mBallisticFarPoint; }
    bool GetBallisticElevationLimit(int32_t& pitch) const {
        pitch = mBallisticElevationLimit;
        return mHasBallisticElevationLimit;
    }
    void UpdateTargetDistanceDisplay();
    float GetAimDistance() const;
    bool OpenToolWindow();
    // The tool's own fire action: a kit or dispenser aimed at what needs a
    // choice first opens its choice window; false when it has none to open.
    bool RunToolAction();
    // The tool's own shot, in place of an ordinary one: the siphons look for
    // what to draw from; every other weapon declines (false).
    virtual bool FireSpecial() { return false; }
    // The choice made in the tool's window (a virus, a turret upgrade), kept
    // for the use it starts; -1 until one is made.
    void SetToolChoice(int32_t choice) override { mToolChoice = choice; }
    int32_t GetToolChoice() const { return mToolChoice; }
    static StringRef DropSoundName(int32_t surface, uint32_t sizeClass);
    // The zoom's click, in or out (the soldier's own zoom plays it too).
    static void PlayZoomSound(DeferredCommandQueue* queue, bool forward);

protected:
    // What the weapon's sounds and effects run through.
    bool SoundOff() const;
    SoundSystem* Sound() const;
    uint32_t PickFlags(PlayFlags flags) const;
    bool IsOnShow() const;
    engine3d::E3DHandle Package(size_t index = 0) const;
    void PlayWeaponSound(const SoundEntry& entry, PlayFlags flags);
    void EffectCommand(uint32_t kind, StringRef key, float seconds, size_t package = 0,
                       int32_t index = 0);
    void PlayOnRange(StringRef name, float speed, bool restart);
    void PlayOn(engine3d::E3DHandle system, StringRef name, float speed, bool restart);
    StringRef FireEffectKey(uint32_t index) const;
    StringRef ActiveEffectKey() const;
    bool IsOICW() const;
    bool IsMelee() const;
    GameObject* Holder() const;
    void Watch(GameObject* object, uint32_t code, bool on);
    // The holder's child and held-object notices reach the weapon.
    void WatchParent(GameObject* parent);
    void ReleaseEffect(engine3d::E3DHandle& effect);
    void SetClipMaterialsShown(bool shown);
    void ApplyAmmoSwap();
    void ReportAimTarget();
    // The fire mesh of mode `mode` and the muzzle bone of its next shot; false without a mesh or
    // engine.
    bool FindMuzzleBone(int32_t mode, engine3d::E3DHandle& mesh, int32_t& bone) const;

    // One animation system per mesh sequence, in mesh order; the release
    // goes through the frame queue and empties the list.
    void CreateAnimationSystems();
    void ReleaseAnimationSystems();

    ClientWeaponProperties* mWeaponProperties;
    WeaponStateBits mWeaponFlags;
    engine3d::E3DHandle mBeamEffect;
    std::unique_ptr<SoundEmitter> mLoopingSound;
    std::unique_ptr<SoundEmitter> mFireLoopSound;
    std::unique_ptr<SoundEmitter> mSpinDownSound;
    GameObject* mWatchedObject = nullptr;
    GameObject* mWatchedParent = nullptr;
    uint32_t mFireModeAux = 0;
    engine3d::E3DHandle mChargeEffect;
    GameObject* mAimTarget = nullptr;
    float mAimTargetTimer = 0.0f;
    std::array<uint32_t, 6> mShotCounters{};
    std::vector<int32_t> mFireMeshEntries;
    std::vector<engine3d::E3DHandle> mAnimationSystems;
    int32_t mRecoilBone = 0;
    float mRecoilSpeed = 0.0f;
    float mRecoilOffset = 0.0f;
    float mRecoilDistance = 0.0f;
    Vector3d mBallisticAimPoint;
    Vector3d mBallisticAimVector;
    Vector3d mBallisticFarPoint;
    int32_t mBallisticElevationLimit = 0;
    bool mHasBallisticElevationLimit = false;
    float mBallisticTargetDistance = 0.0f;
    // The flight time the ballistic check worked out (seconds).
    float mBallisticFlightTime = 0.0f;
    std::unique_ptr<BeamHitRecord> mBeamHit;
    std::unique_ptr<TrackedPoint> mTrackedPoint;
    std::vector<int32_t> mAttachBoneIndices;
    int32_t mSoundEmitBone = -1;
    TimedEvent* mFireIdleEvent = nullptr;
    TimedEvent* mFireEndEvent = nullptr;
    TimedEvent* mReloadEndEvent = nullptr;
    TimedEvent* mSpinDownEvent = nullptr;
    TimedEvent* mDryFireEvent = nullptr;
    Vector3d mChargeStart;
    std::array<int32_t, 3> mChargeTarget{};
    int32_t mSelectedHackEffect = 0;
    int32_t mToolChoice = -1;
    uint32_t mLastFireHint = 0;
    bool mFireHintKnown = false;
};
