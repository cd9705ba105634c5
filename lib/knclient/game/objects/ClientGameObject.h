#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ClockObserver.h"
#include "core/TimedEvent.h"
#include "core/math/Vector3d.h"
#include "core/text/KorvaneSearch.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/animation/AnimationSystem.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/objects/ObjectPort.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knobjects/shared/avatar/MovementController.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

namespace engine3d {
class Engine3d;
}
class Behavior;
class ClientGameObject;
class DeferredCommandQueue;
class ClientGameObjectManager;
class ClientGameObjectProperties;
class DeconstructEffect;
class GameObject;
class GameObjectMessage;
class KorvaneGame;
class SessionFace;
class Physics_C;
class PlayerStateMessage;
class ProjectileStateMessage;
class VehicleStateMessage;
class FrameVehicleStateMessage;
class PhysicsFactory;
class SoundEmitter;
class BuildingPort;
class TerminalPort;
class ProjectilePort;
class SoldierKitPort;
class SoldierPort;
class VehiclePort;
class WeaponPort;
struct SoundEntry;

inline float SquaredLength(const Vector3d& v) {
    return v.Dot(v);
}

// The draw record the manager's walk hands every active object.
struct ClientRenderContext {
    float dt = 0.0f;
    Vector3d eye;
    ClientGameObject* viewer = nullptr;
    bool allowAttachOffset = false;
    bool cloakRevealTest = false;
};

// Impulses of one physics step against the world or against other objects.
struct ContactSums {
    Vector3d impulseSum;
    Vector3d bestNormal;
    Vector3d strongestPoint;
    float largestImpulse = 0.0f;
};

// The arguments of one motion step.
struct MotionStep {
    float dt = 0.0f;
    float speedFactor = 1.0f;
    float airFactor = 1.0f;
};

// The damage-marks tracker of map objects; the items' map-object layer
// supplies the real one.  Advance answers whether it wants to go on.
class DamageTracker {
public:
    virtual ~DamageTracker() = default;
    virtual bool Advance(float seconds) = 0;
};

// The kinds of motion behaviour a caller asks for by As<T> (each names its
// class, the class's kKind).
enum class BehaviorKind : uint8_t { kLocalPlayer, kVehicle, kNetworkVehicle };

// The motion behaviour a client object owns and steps once a frame.
class Behavior {
public:
    // Whether this is of the kind's class (or one derived from it).
    virtual bool IsOfKind(BehaviorKind kind) const { return (void)kind, false; }
    virtual ~Behavior() = default;
    virtual void Attach(ClientGameObject* owner) { mOwner = owner; }
    virtual void Snapshot() {}
    virtual bool Update(float dt) = 0;
    // The server's state report of the object, handed on typed by the
    // session's handler of that message; a behaviour follows the kinds it
    // knows and lets the others pass.
    virtual void ProcessStatePacket(const PlayerStateMessage& message) { (void)message; }
    virtual void ProcessStatePacket(const VehicleStateMessage& message) { (void)message; }
    virtual void ProcessStatePacket(const FrameVehicleStateMessage& message) { (void)message; }
    virtual void ProcessStatePacket(const ProjectileStateMessage& message) { (void)message; }
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual bool IsLocal() const = 0;

    ClientGameObject* GetOwner() const { return mOwner; }

protected:
    ClientGameObject* mOwner = nullptr;
};

// The client families a caller asks for by As<T> (each names its class, the
// class's kFamily).
enum class ClientFamily : uint8_t {
    kAvatar,
    kVehicle,
    kFlightVehicle,
    kInventoryObject,
    kWeapon,
    kProjectile,
    kTerminal,
    kPainTerminal,
    kBuilding,
    kBarrier,
    kForceDome,
    kWarpgate,
    kFrameVehicle,
    kHoverVehicle,
    kShieldGenerator,
    kOrbitalShuttlePad,
    kBall,
    kAvatarBot,
    kHandGrenade,
    kLazer,
    kCaptureTerminal,
    kMainTerminal,
    kMotionSensor,
    kForceDomeGenerator,
};

// The client presenter of one shared object and the base of every client
// class: meshes, effects, alpha, sounds, physics, motion, timers.  Built only
// by ClientGameObjectManager in the second half of the object's pool block.
//
// Virtual operations are declared in the order of the class's table.  Where
// other parts of the client call a slot by another name, the alias is noted
// beside it (and, for the few that are called, declared as a forwarder):
//   SyncMeshToGameObject -> Render, ProcessAnimations -> AdvanceAnimation,
//   WantsClockUpdates -> IsAlwaysTicked, SubclassHook1 -> OnPhysicsStepBegin,
//   SubclassHook2 -> OnPhysicsStepEnd.
// The physics owner role is the first base, so that the opaque owner of a
// fixed model (a client object's address) is also its PhysicsOwner.
class ClientGameObject : public PhysicsOwner,
                         public GameObjectObserver,
                         public ClockObserver,
                         public KorvaneSearch,
                         public TimedEventCallbackInterface,
                         public engine3d::E3D_AudioCallback,
                         public ObjectPort {
public:
    using Flag = ClientObjectFlags::Bit;
    using E3DHandle = engine3d::E3DHandle;

    // Timed event types of the base.
    enum TimedEventType : int32_t {
        kEventFirstTimeMarker = 0,
        kEventRangeMarker = 1,
        kEventDamageMarks = 2,
        kEventSettle = 3,
    };

    ClientGameObject(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientGameObject() override;
    ClientGameObject(const ClientGameObject&) = delete;
    ClientGameObject& operator=(const ClientGameObject&) = delete;

    // --- the virtual table --------------------------------------------------
    virtual void Notify(GameObjectMessage* message);
    virtual void OnPositionChanged();
    virtual void OnOrientationChanged();
    [[nodiscard]] virtual bool Initialize();
    virtual bool IsAlwaysTicked() const { return true; }  // alias WantsClockUpdates
    virtual void OnCreated() {}
    virtual std::string GetDisplayName() const;
    virtual std::string GetTypeDisplayName() const;
    virtual bool SetAttribute(uint32_t id, int32_t value);
    bool HandleAction(uint32_t code) override;
    virtual void OnPropertiesReloaded() {}
    virtual const Vector3d& GetPositionRef() const;
    virtual bool GetViewPose(Vector3d& position, std::array<int32_t, 3>& orientation) const;
    virtual void GetEyePose(Vector3d& position, std::array<int32_t, 3>& orientation) const;
    virtual void GetChildEyePose(const ClientGameObject* child, Vector3d& position,
                                 std::array<int32_t, 3>& orientation) const;
    virtual void GetCenter(Vector3d& position) const;
    virtual void GetViewLimits(const ClientGameObject* object, int32_t& a, int32_t& b, int32_t& c,
                               int32_t& d) const;
    virtual void GetViewAngleOffsets(const ClientGameObject* object, int32_t& a, int32_t& b) const;
    virtual StringRef GetMountAnimationName(const ClientGameObject* object, StringRef prefix,
                                            StringRef suffix) const;
    virtual void SetSpherePack(E3DHandle pack);
    virtual void SetPosition(const Vector3d& position);
    virtual void SetOrientation(const std::array<int32_t, 3>& angles);
    virtual void SetBonePositions(const std::vector<int32_t>& bones,
                                  const std::vector<Vector3d>& positions,
                                  const std::vector<int32_t>& rotationBones,
                                  const std::vector<std::array<float, 4>>& rotations);
    virtual void OnPhysicsStepBegin() {}  // SubclassHook1
    virtual void OnPhysicsStepEnd() {}    // SubclassHook2
    virtual void StopMotion() { mMotion.Stop(); }
    virtual void HoldMotion() { mMotion.MoveInDirection(Vector3d(), 0.0f); }
    virtual void MoveAlong(const Vector3d& direction, float speed) {
        mMotion.MoveInDirection(direction, speed);
    }
    virtual void MoveTo(const Vector3d& point, float startSpeed, float maxSpeed,
                        float arrivalSpeed) {
        mMotion.MoveToPoint(point, startSpeed, maxSpeed, arrivalSpeed);
    }
    virtual void StepMotion(const MotionStep& step);
    virtual float GetAcceleration() const { return 45.0f; }
    virtual float GetMinDeceleration() const { return 100.0f; }
    virtual void SubclassHook3() {}
    virtual bool Update(float dt);
    virtual int32_t SubclassHook4() { return 0; }
    virtual void ControlInput1(int32_t value) { (void)value; }
    virtual void ControlInput2(int32_t value) { (void)value; }
    virtual void ControlInput3(const void* mouseRecord) { (void)mouseRecord; }
    virtual void ControlInput4(int32_t value) { (void)value; }
    virtual void ControlInput5(int32_t a, int32_t b) { (void)a, (void)b; }
    virtual void ControlInput6(int32_t a, int32_t b) { (void)a, (void)b; }
    virtual void ControlInput7(int32_t a, int32_t b) { (void)a, (void)b; }
    virtual void ControlInput8(int32_t a, int32_t b) { (void)a, (void)b; }
    virtual void ResetControls() {}
    virtual void OnWorldContact() {}
    virtual void OnObjectContact() {}
    virtual void OnContactsDone(bool flag) { (void)flag; }
    virtual void SetFullDetail(bool on);
    virtual void RefreshVisibility(bool on);
    virtual void AdvanceAnimation(float step);  // alias ProcessAnimations
    virtual bool ShowsChildInSlot(const GameObject* child, uint32_t slot) const {
        (void)child, (void)slot;
        return false;
    }
    virtual uint32_t GetVisibleChildCount() const;
    virtual const Vector3d& GetMarkerOffset() const;
    virtual void Render(const ClientRenderContext& context);  // alias SyncMeshToGameObject
    // Draws one visible child after the body; a body drawn away from its
    // place moves the children that do not follow its mesh by themselves.
    virtual void RenderChild(ClientGameObject& child, const ClientRenderContext& context) {
        child.Render(context);
    }
    virtual void DebugDraw(const ClientRenderContext& context);
    virtual void SubclassHook5(int32_t value) { (void)value; }
    virtual void OnGroundContact(int32_t a, int32_t b) { (void)a, (void)b; }
    virtual void CreatePhysics();
    virtual void DestroyPhysics();
    virtual StringRef GetPhysicsModelName() const;
    virtual bool HasDestroyedPhysicsModel() const;
    virtual void OnPhysicsCreated() {}
    virtual bool CanCreatePhysics() const { return true; }
    virtual bool WantsPhysics() const;
    virtual void SubclassHook6(int32_t value) { (void)value; }
    virtual void DropLocalBehavior();
    virtual void DropNetworkBehavior();
    virtual StringRef GetAnimationPackageName() const;
    virtual void SetAlpha(uint32_t alpha, int32_t fadeA, int32_t fadeB, int32_t fadeC,
                          bool immediate, int32_t spare = 0);
    virtual void StartSurfaceEffect(StringRef material, uint32_t colour, float a, float b, float c,
                                    int32_t spare = 0);
    virtual float GetDamageScale() const { return 1.0f; }
    virtual Physics_C* GetPhysics() const { return mPhysics; }
    virtual bool StaysIndexedWhenAttached() const { return false; }
    virtual float GetMaxRange() const { return 3.4028235e38f; }
    virtual void OnActionHook() {}
    virtual uint32_t GetDrawFlags() const { return 0; }
    virtual void SubclassHook7() {}
    virtual void OnDestroyedWithModel();
    virtual bool IsDestroyed() const;
    virtual void SubclassHook8(int32_t value) { (void)value; }
    virtual uint32_t GetCloakOpacity() const { return 0; }
    virtual void SetBurnState(int32_t value);
    virtual StringRef GetOverlayName() const;
    virtual StringRef GetAmbientSound() const;
    virtual void SetForceFieldId(int16_t id);
    virtual void SetSeesThroughFields(bool on) { mFlags.Set(Flag::kSeesThroughFields, on); }
    virtual bool HasSpecificType() const;
    virtual bool IsNameVisible() const;
    // The support icons the name display shows above a friend: bits 1
    // medical, 2 hack, 4 armour repair, 8 equipment repair, 0x10 an active
    // deployable, 0x20 uplink (the kinds of the held tool); 0 for others.
    virtual uint32_t GetSupportFlags() const { return 0; }
    // Where the name display puts the object's name tag, from its position;
    // false: the display's own rule (above the head, or the top of a vehicle).
    bool GetNameTagOffset(Vector3d& offset) const override {
        (void)offset;
        return false;
    }
    virtual bool IsCloakedForDraw() const;
    virtual void SetTranslucent(bool on);
    virtual float GetMarkerRadius() const { return 10.0f; }
    virtual bool KeepsStepVelocity() const { return true; }
    virtual void GetRestConstraint(float& a, float& b) const { a = b = 0.03f; }
    virtual bool IsSettling() const { return mFlags.Test(Flag::kSettling); }
    virtual void StartSettleTimer(bool on);
    virtual void SetNetworkPosition(const Vector3d& position) { mNetworkPosition = position; }
    virtual Vector3d GetReportedPosition() const;
    virtual void SubclassHook9(int32_t value) { (void)value; }
    // Whether the force fields may hide the object (the field manager's
    // test skips it otherwise); map objects and shots answer false.
    virtual bool IsAffectedByForceFields() const { return true; }
    bool ShowsMarker() const { return IsAffectedByForceFields(); }
    virtual bool ShowsWhenActivated() const { return false; }
    virtual bool WantsGroundSnap() const { return false; }
    virtual void OnSeatHook(GameObject* object, uint32_t flags) { (void)object, (void)flags; }
    virtual int32_t GetLocationId() const;
    virtual void GetBounds(Vector3d& boxMin, Vector3d& boxMax, float& a, float& b, float& c,
                           float& d) const;
    // The body takes the velocity the network gave the object; the base
    // has none to hand on.
    virtual void ApplyNetworkVelocity() {}
    virtual void DetachMeshes();
    virtual bool GetSkipDraw() const { return mFlags.Test(Flag::kSkipDraw); }
    virtual bool IsNetworkVisible() const { return true; }
    virtual void RefreshProperties();
    virtual void UpdateTargetPosition();
    virtual void ApplySkins();
    virtual void OnChildAdded(GameObject* child, uint32_t slot);
    virtual void OnChildRemoved(GameObject* child, uint32_t slot);
    virtual const std::vector<StringRef>& GetSecondaryPhysicsNames() const;
    virtual void RegisterMeshes();
    virtual std::vector<StringRef> GetMeshNames() const;
    virtual bool HasMeshNames() const;
    // Made ready for a front-end character view (the soldiers' preview
    // pose); other objects are shown as they are.
    virtual void ShowInCharacterView() {}
    virtual void UpdateStatusSounds(float elapsed, const Vector3d& listener);
    virtual void SubclassHook11(int32_t a, int32_t b, int32_t c) { (void)a, (void)b, (void)c; }
    virtual bool GetAttachOffset(Vector3d& offset) const;
    virtual void UpdateOpacityFade(float dt);
    virtual bool SkipsMotionController() const { return false; }
    virtual void SetDrawMeshes(bool on) { mFlags.Set(Flag::kDrawMeshes, on); }
    virtual bool GetDrawMeshes() const { return mFlags.Test(Flag::kDrawMeshes); }
    // The physics debug draw of the world pass, with the client's debug draw
    // options; the base draws nothing of its own.
    virtual void DrawPhysicsDebug(uint32_t flags) { (void)flags; }
    // The object's own numbered state bits, as its class's table numbers
    // them: the soldier and the vehicle answer theirs, the base its 39
    // flags (a number past them is no bit of the base: false, and setting
    // it does nothing).  The session reaches a soldier's bit 9 here, never
    // the base's flag 9.
    bool TestClientStateBit(uint32_t bit) const override;
    void SetClientStateBit(uint32_t bit, bool on) override;

    // --- the physics owner role (what the object physics reads and tells) ---------
    Kind GetPhysicsOwnerKind() const override;
    const char* GetPhysicsOwnerClassName() const override;
    bool GetSharedPosition(Vector3d& out) const override;
    bool GetSharedOrientation(int32_t out[3]) const override;
    void SetOrientation(const int32_t angles[3]) override;
    void SetBonePositions(const std::vector<int32_t>& positionBones,
                          const std::vector<Vector3d>& positions,
                          const std::vector<int32_t>& rotationBones,
                          const std::vector<Quaternion>& rotations) override;
    bool IsLocallyDriven() override;
    Physics_C* GetOwnPhysics() override { return mPhysics; }
    void CreateOwnPhysics() override { CreatePhysics(); }
    PhysicsOwner* GetRootOwner() override;
    PhysicsOwner* GetContainerOwner() override;
    bool HasNoPhysicsFlag() override { return !WantsPhysics(); }
    float GetPhysicsRadius() override;
    float GetPropertiesRadius() override;
    Vector3d GetSphereOffset() override;
    bool HandlesContacts() override { return WantsPhysics(); }
    void BeforePhysicsStep() override { OnPhysicsStepBegin(); }
    void AfterPhysicsStep() override { OnPhysicsStepEnd(); }
    void ResetCollisionImpulses() override { ZeroContactSums(); }
    // The region the physics zone gathers is the object's collision box
    // (GetBounds): the box, the two sizes, the water flag and the mode.
    void GetCollisionZoneRegion(ZoneRegion& region) override;
    void OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                        const Vector3d& velocity1, const Vector3d& velocity2,
                        const Vector3d& normal, const Vector3d& position, int32_t user) override;
    void OnObjectContact(PhysicsOwner* other, bool firstOfGroup, const Vector3d& velocity,
                         const Vector3d& normal, const Vector3d& position, int32_t ownMaterial,
                         int32_t otherMaterial, StringRef ownCookie, StringRef otherCookie,
                         int32_t ownAggregate, int32_t otherAggregate) override;
    bool IsSettling() override { return mFlags.Test(Flag::kSettling); }
    Vector3d GetCollisionImpulseSum() override { return mWorldContact.impulseSum; }
    bool TestClientFlag(int32_t bit) override {
        return bit >= 0 && mFlags.Test(static_cast<uint32_t>(bit));
    }
    bool IsExpired() override;

    // --- what the session asks of any object (ClientGameObjectPort.cpp) ----------
    // The base fades out over the engine's surface fade; the classes with
    // death animations play them instead.
    void StartDeath() override;
    void EndDeconstructionLook() override;
    void StartFadeOut(float seconds) override;
    bool ApplyAttribute(uint32_t attribute, uint32_t value) override;
    void SetClientFlags(uint32_t mask, bool on) override;
    bool TestClientFlags(uint32_t mask) const override;
    bool GetInspectInfo(std::string& name, float& range) override;
    bool RefusesInspection() override { return !IsNetworkVisible(); }
    uint16_t GetDomeGuid() const override;
    bool RemoveFromSpatialWorld() override;
    void PlayEnterWorldEffect() override;
    void PlayAttachedEffect(const std::string& name, uint32_t first, uint32_t second) override;
    void TakeLocalControl() override;
    void ReleaseLocalControl() override { DropLocalBehavior(); }
    void DropLocalMotion() override { DropLocalBehavior(); }
    void DropNetworkMotion() override { DropNetworkBehavior(); }
    void SetMotionVelocity(const Vector3d& velocity) override { SetVelocityVector(velocity); }
    void SettleAfterShift(const Vector3d& velocity) override;
    void ResyncMotion() override {
        if (mBehavior != nullptr) {
            mBehavior->Snapshot();
        }
    }
    // The base's two timed operations: the first-time marker against the
    // player's soldier and the range marker against the player's object.
    void RunTimedOperation(int32_t which, uint32_t now) override;

    // --- interface subobjects ---------------------------------------------------
    void NotifyObjectChanged(GameObjectMessage* message) override { Notify(message); }
    void OnClock(GameClock* clock) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void OnAnimationAudio(int kind) override { (void)kind; }

    // --- non-virtual operations ---------------------------------------------------
    GameObject* GetGameObject() const { return mGameObject; }
    ClientGameObjectProperties* GetProperties() const { return mProperties; }
    ClientGameObjectManager* GetClientManager() const;
    // The game session whose manager made this object.
    SessionFace* Session() const;
    ClientObjectFlags& GetFlags() { return mFlags; }
    const ClientObjectFlags& GetFlags() const { return mFlags; }
    bool TestFlag(uint32_t bit) const { return mFlags.Test(bit); }
    void SetFlag(uint32_t bit, bool on) { mFlags.Set(bit, on); }

    // The client object of an object's client-object link; null without one.
    static ClientGameObject* Of(const GameObject* object);
    ClientGameObject* AsClientObject() override { return this; }
    // Whether this is of the family's class (or one derived from it); each
    // family's class answers for itself.
    virtual bool IsOfFamily(ClientFamily family) const { return (void)family, false; }
    // The session's port to this object's family; null for the families
    // that answer none (the session then takes the port's defaults).
    virtual TerminalPort* GetTerminalPort() { return nullptr; }
    virtual BuildingPort* GetBuildingPort() { return nullptr; }
    virtual VehiclePort* GetVehiclePort() { return nullptr; }
    virtual WeaponPort* GetWeaponPort() { return nullptr; }
    virtual ProjectilePort* GetProjectilePort() { return nullptr; }
    virtual SoldierPort* GetSoldierPort() { return nullptr; }
    virtual SoldierKitPort* GetSoldierKitPort() { return nullptr; }
    // The map loader links a map object to the engine mesh state of the
    // building part that shows it (doors, locks, damage keys); an object
    // without a client object keeps nothing.
    void SetMapMeshState(E3DHandle state) { mMapMeshState = state; }
    E3DHandle GetMapMeshState() const { return mMapMeshState; }
    static void BindMapMeshState(GameObject& object, E3DHandle state);
    ClientGameObject* GetContainerObject() const;
    bool HasContainer() const;
    ClientGameObject* GetRootContainer();
    bool IsWithin(const ClientGameObject* other) const;

    void SetBusyTime(float seconds) override;
    void ClearBusyTime();
    float GetBusyTime() const { return mBusyTime; }
    void SetBehavior(std::unique_ptr<Behavior> behavior);
    Behavior* GetBehavior() const { return mBehavior.get(); }
    void SetPlayerFlag(bool on) { mFlags.Set(Flag::kPlayerFlag, on); }
    void SetGameFlag15(bool on) { mFlags.Set(Flag::kGameFlag15, on); }
    void SetGameFlag16(bool on) { mFlags.Set(Flag::kGameFlag16, on); }
    void SetGameFlag17(bool on) { mFlags.Set(Flag::kGameFlag17, on); }
    void SetRemoteDriven(bool on) { mFlags.Set(Flag::kRemoteDriven, on); }
    // The fly flag is the remote-driven bit: the motion step then moves the
    // object freely, and the player's soldier steers along his view.
    void SetFlying(bool on) { SetRemoteDriven(on); }
    void SetNoOwnMeshes() { mFlags.Set(Flag::kNoOwnMeshes); }
    void SetVehicleFlag(bool on) { mFlags.Set(Flag::kVehicleFlag, on); }
    void StartFlash();
    void SetMeshYawOffset(int32_t angle) { mMeshYawOffset = angle; }
    static float GetMotionSpeedLimit() { return 160.0f; }
    void TouchTimestamp();
    bool AreChildrenAtBaseDetail() const;
    void GetVelocityVector(Vector3d& out) const;
    void SetVelocityVector(const Vector3d& velocity);
    bool IsOutside() const override;
    void HideMeshState();
    const SoundEntry& GetSoundEntry(StringRef key) const;
    void SetLocalDamage(float amount);
    static const char* GetEmpireColor(int32_t empire);
    static std::string GetEmpireDisplayName(int32_t empire);
    void RequestDeconstruct(int32_t mode);
    bool GetShieldState() const;
    // The radar's name: the covering shield generator gives radar.
    bool HasGeneratorRadar() const { return GetShieldState(); }
    static float GetCloakRevealRange();
    static void SetCloakRevealRange(float range);

    // Clock registration in the category of the object's class.
    void RegisterClockObserver();
    void UnregisterClockObserver();
    // The category a shared object's class and vehicle kind select.
    static int32_t ClockCategoryOf(const GameObject& object);

    // Meshes, effects, alpha and visibility.
    [[nodiscard]] bool InitializeMeshSequence();
    void DestroyMeshes();
    E3DHandle GetMeshSequence(size_t index) const;
    size_t GetMeshSequenceCount() const { return mMeshSequences.size(); }
    void AttachMeshToParent(StringRef parentBone, StringRef childBone, size_t index);
    void ReattachChildren();
    void AttachChildObject(GameObject* child, StringRef parentBone, StringRef childBone,
                           size_t index);
    void RegisterSearch();
    void MarkVisible() override;
    void MarkHidden() override;
    void SetShown(bool shown) override;
    void InitializeEffectPackages();
    void DestroyEffectPackages();
    E3DHandle GetEffectPackage(size_t index) const;
    void FadeEffect(StringRef name, uint32_t milliseconds, bool fadeIn, size_t index);
    bool PlayEffectKey(StringRef key);
    bool FadeOutEffectKey(StringRef key, float time);
    bool FadeInEffectKey(StringRef key, float time);
    void SetAlphaScale(float factor);
    void SetAlphaScale2(float factor);
    void SetOpacity(float factor);
    int32_t ApplyAlphaFade(uint32_t alpha, float time, int32_t fadeA, int32_t fadeB, int32_t fadeC,
                           bool immediate);
    void CancelSurfaceEffects(bool flag);
    void SetMinAlpha(uint16_t alpha) { mMinAlpha = alpha; }
    uint32_t GetAlpha() const { return mAlpha; }
    float GetAlphaScale() const { return mAlphaScale; }
    float GetAlphaScale2() const { return mAlphaScale2; }
    float GetOpacity() const { return mOpacity; }
    int16_t GetForceFieldId() const { return mForceFieldId; }
    // The alpha SetAlpha last worked out (what reaches the engine once drawn).
    int32_t GetAppliedAlpha() const { return mAppliedAlpha; }
    E3DHandle GetSpherePack() const { return mSpherePack; }
    int32_t GetTargetBone() const { return mTargetBone; }
    float GetCountdown() const { return mCountdown; }
    uint32_t GetLastTouched() const { return mLastTouched; }
    // The animation step of the last draw (after the catch-up).
    float GetLastDrawStep() const { return mLastDrawStep; }

    // Notifications.
    StringRef GetDestructionEffectName(const ClientGameObject* killer) const;
    void StartBuildUp();
    void FinishTakeApart();
    void SetModuleTrigger(bool on);
    DeconstructEffect* GetDeconstructEffect() const { return mDeconstructEffect.get(); }

    // Timers, physics, motion and sounds.
    TimedEvent* ScheduleTimedEvent(int32_t type, uint32_t delay, uint32_t interval,
                                   int32_t repeatCount, int32_t data);
    bool CancelTimedEvent(TimedEvent*& holder);
    void UpdateDamageTracker();
    void SetDamageTracker(std::unique_ptr<DamageTracker> tracker);
    void UpdateFirstTimeMarker(ClientGameObject* avatar);
    void UpdateRangeMarker(ClientGameObject* player);
    E3DHandle GetFirstTimeMarker() const { return mFirstTimeMarker; }
    E3DHandle GetRangeMarker() const { return mRangeMarker; }
    void TerminateMarkers();
    void ResetPhysicsToObject();
    void AddCollisionImpulse(const Vector3d& impulse, const Vector3d& normal, const Vector3d& point,
                             bool world);
    // The kit reports contacts without their impulse: the impulse of one
    // 1/60 s step is the part of the velocity (with that step's gravity)
    // the contact stops along its normal, times the mass and 60, as the
    // collision tables count it.  Either sense of the normal gives the same;
    // no mass or no normal is no impulse.
    static Vector3d EstimateContactImpulse(const Vector3d& velocity, const Vector3d& normal,
                                           float mass);
    [[nodiscard]] bool ResolveCollisionImpulses();
    [[nodiscard]] bool TestLanding(const Vector3d& contactNormal, int32_t angle);
    float GetGroundHeight(const Vector3d& position, bool useTerrain);
    // The height of the body's ground record under the point, asked again
    // when the point moved by more than 0.1 on an axis; 0 without a record.
    float GroundHeightFromRecord(const Vector3d& position);
    float GetTerrainHeightBelow(const Vector3d& position) const;
    static int32_t GetSurfaceKind(E3DHandle material, const Vector3d& position, bool inWater,
                                  bool deep);
    const Vector3d& GetWorldNormal() const { return mWorldNormal; }
    const Vector3d& GetObjectNormal() const { return mObjectNormal; }
    void ZeroContactSums();
    float GetSpeed() const { return mSpeed; }
    // The motion step keeps the speed; a scripted step in tests sets it.
    void SetSpeed(float speed) { mSpeed = speed; }
    MovementController& GetMotion() { return mMotion; }
    SoundEmitter* GetJammedSound() const { return mJammedSound.get(); }
    SoundEmitter* GetBurnSound() const { return mBurnSound.get(); }

    // The manager's active-list node (Part of the manager's bookkeeping).
    void* GetActiveNode() const { return mActiveNode; }
    void SetActiveNode(void* node) { mActiveNode = node; }
    // The engine of the object's manager (null without one or without a
    // manager); subclasses and their parts reach it through this.
    engine3d::Engine3d* Engine() const;

protected:
    // The frame's deferred queue (null without a world).
    DeferredCommandQueue* Queue() const;
    uint32_t NowMilliseconds() const;
    void ApplyChildVisibility(GameObject* child, bool show);
    void HandleChildMessage(GameObjectMessage* message);
    void StartTakeApart(uint32_t mode);
    void StartDeconstructEffect(bool buildUp, StringRef effectName);
    void OnDestroyedNotice();
    bool IsHiddenByField() const;
    void ApplyVrEffect(E3DHandle sequence);
    bool RunSettleTest();
    PhysicsFactory* Physics() const;
    // The engine mesh state of a map object whose mesh belongs to the map.
    E3DHandle MeshState() const;

    ClientObjectFlags mFlags;
    Physics_C* mPhysics = nullptr;
    Vector3d mVelocity;
    GameObject* mGameObject;
    ClientGameObjectProperties* mProperties;
    E3DHandle mMapMeshState;
    E3DHandle mSpherePack;
    std::vector<E3DHandle> mMeshSequences;
    int32_t mMeshYawOffset = 0;
    std::vector<E3DHandle> mEffectPackages;
    bool mHasEffectPackages = false;
    int32_t mTargetBone = -1;
    std::unique_ptr<Behavior> mBehavior;
    void* mActiveNode = nullptr;
    float mBusyTime = 0.0f;
    std::vector<StringRef> mParentBones;
    std::vector<StringRef> mChildBones;
    float mStatusSoundTimer = 0.0f;
    uint32_t mLastTouched = 0;
    MovementController mMotion;
    ContactSums mWorldContact;
    ContactSums mObjectContact;
    Vector3d mWorldNormal;
    Vector3d mObjectNormal;
    float mSpeed = 0.0f;
    Vector3d mLastProbe;
    std::unique_ptr<DamageTracker> mDamageTracker;
    std::unique_ptr<DeconstructEffect> mDeconstructEffect;
    float mFlashTime = 0.0f;
    std::unique_ptr<SoundEmitter> mJammedSound;
    std::unique_ptr<SoundEmitter> mBurnSound;
    E3DHandle mFirstTimeMarker;
    E3DHandle mRangeMarker;
    float mCountdown = -1.0f;
    int16_t mForceFieldId = 0;
    uint16_t mMinAlpha = 0;
    int16_t mModuleType = 0;
    TimedEvent* mSettleEvent = nullptr;
    TimedEvent* mDamageEvent = nullptr;
    Vector3d mNetworkPosition;
    uint32_t mSavedAlpha = 0;
    uint16_t mAlpha = 255;
    float mAlphaScale = 1.0f;
    float mOpacity = 1.0f;
    float mAlphaScale2 = 1.0f;
    int32_t mAppliedAlpha = 255;
    float mLastDrawStep = 0.0f;
};

// The client object as its family's class, or null (also for null): the
// typed accessor for a caller that knows which family it asks for.
template <class T>
T* As(ClientGameObject* client) {
    return client != nullptr && client->IsOfFamily(T::kFamily) ? static_cast<T*>(client) : nullptr;
}
template <class T>
const T* As(const ClientGameObject* client) {
    return client != nullptr && client->IsOfFamily(T::kFamily) ? static_cast<const T*>(client)
                                                               : nullptr;
}

// The behaviour as its kind's class, or null (also for null).
template <class T>
T* As(Behavior* behavior) {
    return behavior != nullptr && behavior->IsOfKind(T::kKind) ? static_cast<T*>(behavior)
                                                               : nullptr;
}
