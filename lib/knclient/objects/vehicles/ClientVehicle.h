#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/objects/StateBits.h"
#include "knclient/objects/vehicles/ClientVehicleBits.h"
#include "knclient/objects/vehicles/VehicleAutoDrive.h"
#include "knclient/objects/vehicles/VehicleCargoMount.h"
#include "knclient/objects/vehicles/VehicleDeploy.h"
#include "knclient/objects/vehicles/VehicleDropLanding.h"
#include "knclient/objects/vehicles/VehicleEffectsAndSounds.h"
#include "knclient/objects/vehicles/VehicleImpacts.h"
#include "knclient/objects/vehicles/VehicleMeshes.h"
#include "knclient/objects/vehicles/VehicleMovingParts.h"
#include "knclient/objects/vehicles/VehicleOccupants.h"
#include "knclient/objects/vehicles/VehicleSeatArms.h"
#include "knclient/objects/vehicles/VehicleSurfaces.h"
#include "knclient/objects/vehicles/VehicleTurretAim.h"
#include "knclient/objects/vehicles/VehicleTurretPush.h"
#include "knclient/objects/vehicles/VehicleWater.h"
#include "knclient/objects/vehicles/VehicleWheelDrive.h"
#include "knclient/objects/vehicles/VehicleZoneMarkers.h"
#include "knclient/objects/vehicles/behavior/VehicleBehaviorOwner.h"
#include "knclient/objects/vehicles/effects/VehicleBoneOverrides.h"
#include "knclient/objects/vehicles/effects/VehicleContactAccumulator.h"
#include "knclient/objects/vehicles/effects/VehicleDamageEffects.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/ground/ClientWheel.h"
#include "knclient/sound/VehicleSoundManager.h"

namespace engine3d {
class Material;
}
class ClientAvatar;
struct ClientMountPoint;
class ClientWeapon;
class ClientVehicleAvatarMountPointProperties;
class ClientVehicleProperties;
class CloakHandler;
class DriveKeys;
class JoystickReading;
class KorvaneComm;
class ModelPart;
class Vehicle;
class VehicleStateMessage;
class VehicleAvatarMountPoint;
class VehicleEngineSound;
class VehicleWeaponMountPoint;
class Weapon;
struct StaticModelRecord;

// The client companion of one shared vehicle: its seats and seat
// animations, the occupants' eye pose, the free motion of a vehicle no
// physics moves, its timed events and the entry markers it shows a player on
// foot, and the motion behaviour that moves it (LocalVehicleBehavior while
// this client drives it, NetworkVehicleBehavior otherwise).
//
// The class is split by topic: ClientVehicle.cpp (object, kind, collision
// thresholds, the behaviours' side), ClientVehicleNotify.cpp (the shared
// vehicle's notifications), ClientVehicleSeats.cpp (seat animations, arcs,
// aim fractions, cargo requests), ClientVehicleUpdate.cpp (the frame, the
// eye pose, free motion, the end of a physics step),
// ClientVehicleEvents.cpp (timed events, entry markers, permission groups)
// and ClientVehicleWater.cpp (air under water, the drive's water factor, the
// water line, the wheels' water effects).
class ClientVehicle : public ClientGameObject,
                      public engine3d::E3D_AnimationCallback,
                      public VehicleBehaviorOwner,
                      public EngineSoundVehicle,
                      public PhysicsVehicleRole,
                      public VehiclePort {
    // The vehicle's parts reach its engine and physics factory as it does.
    friend class VehicleMovingParts;
    friend class VehicleImpacts;
    friend class VehicleSurfaces;
    friend class VehicleWater;
    friend class VehicleDropLanding;
    friend class VehicleAutoDrive;
    friend class VehicleZoneMarkers;
    friend class VehicleTurretPush;
    friend class VehicleTurretAim;
    friend class VehicleWheelDrive;
    friend class VehicleCargoMount;
    friend class VehicleOccupants;
    friend class VehicleDeploy;
    friend class VehicleSeatArms;
    friend class VehicleEffectsAndSounds;
    friend class VehicleMeshes;

public:
    // The session's port (ClientVehiclePort.cpp; the body, mount and flight
    // rows are the vehicle's own operations below).
    VehiclePort* GetVehiclePort() override { return this; }
    // A hit on one of the vehicle's sides lights its hit indicator; damage
    // no weapon dealt jolts the view of the player aboard.
    void VehicleHit(int32_t side, float damage, bool react) override;
    void VehicleDetached() override { mCargoMount.ApplyPendingImpulse(); }
    int32_t GetVehicleKind() override { return GetKind(); }
    // The speed and cruise readouts; the aircraft and the battle frame add
    // their own.
    bool GetVehicleReadout(VehicleReadout& out) override;
    bool RefusesEquipmentAccess(GameObject& avatar) override {
        return !mZoneMarkers.MayUseEquipmentZone(&avatar);
    }
    // A wreck (its wreck visuals built) offers no use hint.
    bool HidesUseHint() override;
    // A vehicle of another empire lets soldiers in while it is hacked.
    bool VehicleAcceptsEmpire(int32_t empire) override;
    bool AllowsExternalView() override { return AllowsThirdPersonToggle(); }
    void ApplyServerOverride(const ServerVehicleOverrideMsg& message) override;
    // As<ClientVehicle> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kVehicle;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientGameObject::IsOfFamily(family);
    }
    // The player's one-shot action: use is the vehicle's own (going aboard
    // a carrier), the others drive it.
    void DoObjectAction(int32_t action) override;
    // Milliseconds since the vehicle's network behaviour took its last state.
    uint32_t GetStateAge() const override;
    using enum ClientVehicleBits::VehicleFlag;
    using enum ClientVehicleBits::StateBit;
    using enum ClientVehicleBits::AuxFlag;
    using enum ClientVehicleBits::Event;
    // The kind code of a type name no table row knows.
    static constexpr int32_t kUnknownKind = 53;
    // Speeds up to this much still show the entry markers (m/s).
    static constexpr float kMarkerSpeed = 2.0f;

    ClientVehicle(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientVehicle() override;

    // --- the object -------------------------------------------------------------------
    Vehicle* GetVehicle() const;
    ClientVehicleProperties* GetVehicleProperties() const { return mVehicleProperties; }
    ClientVehicleProperties* GetDestroyedProperties() const { return mDestroyedProperties; }
    // The type's record lets the occupants toggle an external view (so does
    // a vehicle without a record).
    bool AllowsThirdPersonToggle() const;
    // The kind code of a type name (case ignored): 0..52 for the known names,
    // kUnknownKind for any other.
    static int32_t KindOf(StringRef typeName);
    int32_t GetKind() const { return mKind; }
    // 60 x mass x the speed of a fall from the height at 9.81 m/s²; a
    // missing (negative) height gives a threshold no impact reaches.
    static float CollisionHeightThreshold(float height, float mass);
    [[nodiscard]] bool Initialize() override;
    void AttachMountZones();
    void RefreshProperties() override;
    bool WantsPhysics() const override;
    void DropLocalBehavior() override;
    void DropNetworkBehavior() override;
    void AnimationDone(int slot) override { OnAnimationEvent(slot); }
    void AnimationEvent(int slot, float time) override {
        (void)time;
        OnAnimationEvent(slot);
    }
    virtual void OnAnimationEvent(int32_t slot);
    bool HasEngineSound() const { return mEngineSound != nullptr; }
    CloakHandler* GetCloakHandler() const { return mCloakHandler.get(); }
    float GetCollisionHeightSpeed(size_t i) const { return mCollisionHeightSpeed.at(i); }
    float GetCollisionHeightDamage(size_t i) const { return mCollisionHeightDamage.at(i); }
    float GetCollisionThrottleSpeed(size_t i) const { return mCollisionThrottleSpeed.at(i); }
    float GetCollisionThrottleDamage(size_t i) const { return mCollisionThrottleDamage.at(i); }
    // The vehicle in water: the air's gauge, the drive's water factor, the
    // water line and the wheels' water effects (VehicleWater).
    VehicleWater& GetWater() { return mWater; }
    const VehicleWater& GetWater() const { return mWater; }
    // The server's oxygen report resets the underwater timer.
    void SetOxygen(float level, bool warning) override {
        mWater.ResetUnderwaterTimer(level, warning);
    }
    // The air ran out under water: the engine fails (state bit 9) and the
    // player is told once. True when this call disabled the vehicle.
    virtual bool DisableForWater();
    // A vehicle let go of by its carrier falls and is set down
    // (VehicleDropLanding).
    VehicleDropLanding& GetDropLanding() { return mDropLanding; }
    const VehicleDropLanding& GetDropLanding() const { return mDropLanding; }

    // Accessors of the vehicle's own state.
    int32_t GetPhysicsBodyIndex() const { return mPhysicsBodyIndex; }
    // The physics instance's body index, asked for once and kept.
    void EnsurePhysicsBodyIndex();
    // The physics instance's joint of the name, and its index; null and 0
    // without a name or an instance.
    ModelPart* FindPhysicsJoint(StringRef name) const;
    int32_t FindPhysicsJointIndex(StringRef name) const;
    void SetSpeedFraction(float fraction) { mSpeedFraction = fraction; }
    float GetSpeedFraction() const { return mSpeedFraction; }
    E3DHandle GetMainMeshSequence() const { return GetMeshSequence(0); }
    size_t GetPhysicsPartCount() const { return mPhysicsParts.size(); }
    StaticModelRecord* GetPhysicsPart(size_t i) const {
        return i < mPhysicsParts.size() ? mPhysicsParts[i] : nullptr;
    }
    // Once a frame, after the last physics steps' contacts were reported.
    virtual void EndContactFrame() { mVehicleFlags.Clear(kContactFrame); }
    bool IsVehicleFlag27Set() const { return mVehicleFlags.Test(kFlag27); }
    bool IsAuxFlag2Set() const { return (mAuxFlags & kAuxEvent12Pending) != 0; }
    bool HasCockpitView() const;
    bool IsTreaded() const;
    bool CanFly() const;
    bool UsesRaytraceForHacking() const;
    bool IsTypeAllowed() const;
    // The type is fixed, or the vehicle is held frozen.
    bool IsPhysicsFrozen() const;
    bool IsFixedOrFrozen() const { return IsPhysicsFrozen(); }
    // While the session reports this vehicle its wheels are locked (an
    // aircraft's too while it carries or sets down cargo).
    virtual bool IsCarryingOrCarried() const { return GetSubStateCountdown() > 0.0f; }
    // While the session reports this vehicle it neither drives nor is driven.
    bool IsMovementBlocked() const { return GetSubStateCountdown() > 0.0f; }
    float GetSteerInput() const { return mSteerInput; }
    void SetSteerInput(float steer);
    float GetForwardSpeed() const { return mForwardSpeed; }
    void SetForwardSpeed(float speed) { mForwardSpeed = speed; }
    int32_t GetSteeringAngle() const { return mSteeringAngle; }
    void SetSteeringAngle(int32_t angle) { mSteeringAngle = angle; }
    // The session's drive timer of this vehicle: seconds left while this
    // client reports it after setting it in motion, -1 otherwise.
    float GetSubStateCountdown() const;
    float GetContactHoldTime() const { return mContactHoldTime; }
    void SetContactHoldTime(float seconds) { mContactHoldTime = seconds; }
    virtual float GetEyeHeightOffset() const { return 0.0f; }
    virtual bool DrivesOutOfPad() const { return true; }
    bool IsOnVehicleCreationPad() const;
    // This client drives the vehicle (its behaviour is the local one).
    bool IsControlledLocally() const;
    VehicleStateBits& GetVehicleFlags() { return mVehicleFlags; }
    const VehicleStateBits& GetVehicleFlags() const { return mVehicleFlags; }
    VehicleExtraStateBits& GetStateBits() { return mStateBits; }
    const VehicleExtraStateBits& GetStateBits() const { return mStateBits; }
    // The session's reads and writes of the vehicle's bits go to this table.
    bool TestClientStateBit(uint32_t bit) const override { return mStateBits.Test(bit); }
    void SetClientStateBit(uint32_t bit, bool on) override { mStateBits.Set(bit, on); }
    uint32_t GetAuxFlags() const { return mAuxFlags; }

    // --- bones, extra meshes, seat animation systems (ClientVehicleBones.cpp) ------------
    // The bone of a name in mesh 0; -1 without the mesh, the name or the bone.
    int32_t BoneOf(StringRef name) const;
    // What a change of the active or deploy state rebuilds: bones, extra
    // meshes, the seat animation systems and the effect controllers.
    virtual void SwitchDeployState();
    // --- effect controllers (ClientVehicleEffects.cpp) ---------------------------------
    // The animation systems, then the effect set and damage effects made
    // again on effect package 0 (its glow started); the mount zones look
    // their marker effects up in the new package.
    void RebuildEffectPackages();
    // The mount zones' marker effects in effect package 0; they reach the
    // package through the shared vehicle's link, which exists only once the
    // vehicle is created (OnCreated), so creation asks again.
    void ResolveZoneEffects();
    void OnCreated() override { ResolveZoneEffects(); }
    VehicleEffectSet* GetVehicleEffects() const { return mVehicleEffects.get(); }
    VehicleDamageEffects* GetDamageEffects() const { return mDamageEffects.get(); }
    void BindBones();
    // Each weapon mount's turning, attach and elevation bones from mesh 0.
    virtual void BindTurretBones();
    void BindSeatViewBones();
    // The extra meshes and their animation systems, their release, the low
    // forms and the paint packages swapped on the meshes (VehicleMeshes).
    VehicleMeshes& GetMeshes() { return mMeshes; }
    const VehicleMeshes& GetMeshes() const { return mMeshes; }
    // Hangs a mounted weapon's meshes on its mount's bones; false when the
    // weapon is on no mount of this vehicle or names no bones.
    bool OnWeaponAttached(ClientGameObject& weapon);
    // Where the mount that carries the weapon has its bone on mesh 0 (its
    // first bound attach bone, else its first yaw bone, else the root); false
    // when no mount carries it or there is no mesh.
    bool GetWeaponMountPosition(const GameObject& weapon, Vector3d& position) const override;
    // The first weapon of the occupant's seat that is armed (the weapon's
    // own state bit 3); null without one.
    Weapon* GetSeatWeapon(const GameObject& occupant) const;
    E3DHandle GetAnimationSystem() const { return mAnimationSystem; }
    int32_t GetSteeringWheelBone() const { return mSteeringWheelBone; }
    int32_t GetChaseCameraBone() const { return mChaseCameraBone; }
    int32_t GetFreeCameraBone() const { return mFreeCameraBone; }

    // --- the engine sounds' view (ClientVehicleClock.cpp) ----------------------------------
    using ClientGameObject::GetCenter;
    GameObject* GetSharedObject() override { return GetGameObject(); }
    Vector3d GetCenter() override;
    float GetCurrentThrottle() override { return mThrottle; }
    // The engine sound exists and a driver sits in the vehicle or the
    // engine still sounds.
    bool IsEngineRunning() override;
    VehicleEngineSound* GetEngineSound() override { return mEngineSound.get(); }
    // Not destroyed and not hidden from sound (client state bit 21).
    bool IsAudible() override;

    // --- the clock tick (ClientVehicleClock.cpp) -----------------------------------------
    // The object clock's second pass is the vehicle's tick.
    void OnLateClock(int value) override {
        (void)value;
        OnClockTick();
    }
    virtual void OnClockTick();
    // The clock tick's running effects: exhaust and cloak off without power,
    // under water or unseen; no tail lights while deployed; else tail lights
    // with the brake, and headlights and the idling exhaust while a driver
    // sits aboard.
    virtual void UpdateEngineEffects();
    // The client alpha and its three factors round to nothing.
    bool IsShownTransparent() const;
    // The steering wheel bone's rotation: the full turn of the side steered
    // to, scaled by the steering angle over the type's largest angle at a
    // stand (a largest angle of 0 leaves the wheel straight).
    static std::array<int32_t, 3> SteeringWheelRotation(int32_t steeringAngle, int32_t maxAngle,
                                                        const int32_t left[3],
                                                        const int32_t right[3]);
    // This vehicle's steering wheel turn for the tick (the hover vehicle's
    // follows its turn value).
    virtual std::array<int32_t, 3> GetSteeringWheelTurn() const;
    // The mounts' angles into their bones (ClientVehicleTurrets.cpp): a
    // two-bone turret's pitch and yaw bones, on the vehicle's mesh or the
    // weapon's, else each bone a weapon hangs from; a raising mount's bone
    // slides up by its height.  Under auto-targeting the turret's aim
    // becomes the mounts' angles here (code 190 when one changed).
    virtual void ApplyTurretBones();
    // A mount that names its deployed yaw joint turns that joint of the
    // physics body to the rotation's heading.
    void SetTurretJointYaw(const VehicleWeaponMountPoint& mount,
                           const std::array<int32_t, 3>& rotation);
    // The bone sums gathered since the last tick, each changed bone once,
    // onto mesh 0; from the clock tick.
    void ApplyBoneOverrides();
    // The bone sums of the kinds that gather them (flail, router,
    // switchblade); null for the others.
    VehicleBoneOverrides* GetBoneRotationAccumulator() const {
        return mBoneRotationAccumulator.get();
    }

    // --- notification reactions other parts of the vehicle fill (neutral here) ---------
    // The player took the driver's seat (or arrived in it): a vehicle at its
    // last critical health is out of his control at once, one on a bay's
    // pad drives out, and the chase camera keeps the type's distances.
    virtual void OnLocalPlayerEntered();
    // The vehicle itself destroyed (code 44) or going (code 58): its
    // force-field hit effect and timer end (ClientVehicleDamage.cpp).
    virtual void OnWatchedObjectDestroyed(GameObject* object);
    virtual void OnWatchedObjectGoingAway(GameObject* object);

    // --- the carried ball's effect (VehicleEffectsAndSounds) ----------------------------
    // The carried ball's effect for vehicles (else for soldiers); null
    // without a ball.
    StringRef GetCarrierEffectName() const;
    // The effect controllers let go, the effects that follow the vehicle
    // each frame, the carried ball's effect, the deferred deploy and cloak
    // sounds, and the sounds let go (VehicleEffectsAndSounds).
    VehicleEffectsAndSounds& GetEffectsAndSounds() { return mEffectsAndSounds; }
    const VehicleEffectsAndSounds& GetEffectsAndSounds() const { return mEffectsAndSounds; }

    // --- looks: the wreck, paint packages and decal (ClientVehicleLooks.cpp) -------------
    // Destroyed with a model of its own (code 44): the wreck's looks.
    void OnDestroyedWithModel() override;
    // A turret kept in its building darkens and smokes; any other vehicle
    // gives up its live meshes, wheels, effects and body for the destroyed
    // type's mesh and package.  Both burst (effect 0x200000).
    virtual void UpdateDestroyedState();
    // A kept turret's repair (health fraction): the smoke clears from 0.15,
    // 0.3 and 0.5, where it is repainted.
    void UpdateRepairStages(float fraction);
    bool IsWreckKeptInPlace() const;
    // The owner's decal on every mesh, or hidden when the owner has none.
    virtual void UpdateOwnerDecal();
    StringRef GetOwnerDecal() const;
    // The paint package: black-ops for a privileged vehicle whose meshes all
    // have it, else the empire's ("gen" for the neutral empire or a wreck),
    // with "_low" in low resolution; then the decal.
    virtual void RefreshTextureSet();

    // --- damage stages, power and states (ClientVehicleDamage.cpp) ---------------------
    // The health changed (code 49): a destroyed vehicle ends its force-field
    // effect and engine sound, any other finds its damage stage.
    virtual void OnHealthChanged(float previousHealth);
    // The stage (0..4) of the health against the type's critical values;
    // stage 4 takes the vehicle from the local driver, a repair above the
    // last percentage gives it back.
    void UpdateDamageState(float previousHealth);
    int32_t GetDamageState() const { return mDamageState; }
    // The power level (code 189) told to the player at the wheel; level 3
    // takes control away.
    virtual void OnPowerStateChanged(int32_t level);
    // A state came or went (code 62): the targeted warning, the control
    // virus that halves the cruise speed.
    virtual void OnObjectStateChanged(int32_t kind, bool added);
    // A hit on a side (0..3) lights the damage effects of the stage there.
    void ShowHitIndicator(int32_t side);
    // The server reports a hit (object action 20): a type naming a hit
    // highlight material flashes it over the vehicle's meshes.
    void OnActionHook() override { OnDamaged(); }
    void OnDamaged();
    // The damage effect flags of a hit: 12 for a type with a hit highlight,
    // else 8.
    uint32_t GetDamageEffectFlags() const;
    // The collision box (in the vehicle's own frame) that splash damage aims
    // at: the fixed body's while deploying or deployed, else the moving
    // body's; a model the physics factory does not know gives an empty box
    // at the centre.
    void GetCollisionBounds(Vector3d& boxMin, Vector3d& boxMax) const;
    // The name of the fixed (deployed) body: the deployed model for the
    // harvester and the flail, else the type's name with "_fixed".
    StringRef GetFixedPhysicsModelName() const;
    // The harvester and the flail take their deployed model while deploying
    // or deployed; every other vehicle, and those two otherwise or without a
    // deployed model, the object's own.
    StringRef GetPhysicsModelName() const override;
    // The vehicle's alpha, then the same shown alpha for what it carries:
    // every child but a soldier, and a soldier only in stealth armour while
    // the vehicle cloaks him with it.
    void SetAlpha(uint32_t alpha, int32_t fadeA, int32_t fadeB, int32_t fadeC, bool immediate,
                  int32_t spare = 0) override;
    // A surface effect change reaches every mesh of the vehicle, its extra
    // meshes and the child meshes its moving parts turn.
    void StartSurfaceEffect(StringRef material, uint32_t colour, float a, float b, float c,
                            int32_t spare = 0) override;
    // The object's animations, then those of every extra mesh.
    void AdvanceAnimation(float step) override;
    // The cloak handler's opacity in 0..255 (truncated); 0 without one.
    uint32_t GetCloakOpacity() const override;
    // Once, on the vehicle's first frame: the seat weapons that aim by
    // bones; with an animation system, the automated guns' wreck visuals
    // counted as built and the type's animation of its creation played once;
    // a cloaking gun that is not being built cloaks at once.
    void FirstUpdate();
    // The fixed body (the "_fixed" model at the vehicle's pose) that stands
    // in for the vehicle while it is deployed or carries cargo; made anew
    // each time, released last part first.
    virtual void CreateDeployedPhysics();
    virtual void DestroyDeployedPhysics();
    // Moves the fixed body's parts to the shared pose.
    void MoveDeployedPhysics();
    // The deployed spawn vehicle's field stands: its visibility sphere is
    // registered, no force-field effect is kept or shown, not destroyed.
    bool IsForceFieldUp() const override;
    // A deployed body goes with its parts; the moving body goes too (a
    // carrier has both).
    void DestroyPhysics() override;
    uint32_t GetHitSides() const { return mHitSides; }
    E3DHandle GetJammerEffect() const { return mJammerEffect; }
    // How long the force-field hit effect stays for the hit points: a line
    // from (minimum hit points, minimum time) to (maximum, maximum time).
    static float ForceFieldEffectTime(float hitPoints, float minTime, float maxTime,
                                      float minHitPoints, float maxHitPoints);
    // The router's glow: the effect pair of its empire fades in while it
    // stands deployed, out otherwise; the pair of the empire it had before
    // (3: none) goes.
    void SetRouterActiveEffect(bool on, int32_t previousEmpire);
    // The spawn vehicle's field (on when deployed): the engine's sphere
    // keyed by the vehicle, 12 m round it, and a floor of 1 on its alpha;
    // its shimmer (channel 0x800000) shows while the field stands and the
    // vehicle is drawn (at once when instant), else it and the sphere rest.
    void SetAmsVisibilitySphere(bool on);
    void UpdateAmsSphereEffect(bool off = false, bool instant = false);
    // A mesh attached to the vehicle (named) comes with its own effects, and
    // goes again; kinds that drive effects on attached meshes take them here.
    virtual void OnEffectPackageAdded(StringRef name, E3DHandle mesh) { (void)name, (void)mesh; }
    virtual void OnEffectPackageRemoved(E3DHandle mesh) { (void)mesh; }
    // The force-field damage effect while it runs (null otherwise).
    E3DHandle GetForceFieldEffect() const { return mForceFieldEffect; }
    void EndForceFieldEffect();

    // --- the ClientGameObject defaults every client class inherits ---------------------
    void SetFlag2Bit5(bool on) {
        mClientFlags2 = on ? (mClientFlags2 | 32u) : (mClientFlags2 & ~32u);
    }
    bool IsFlag2Bit0Set() const { return (mClientFlags2 & 1u) != 0; }
    bool IsFlag2Bit1Set() const { return (mClientFlags2 & 2u) != 0; }
    void SetFlag2Bit1(bool on) {
        mClientFlags2 = on ? (mClientFlags2 | 2u) : (mClientFlags2 & ~2u);
    }
    bool IsFlag2Bit5Set() const { return (mClientFlags2 & 32u) != 0; }
    bool HasLinkedObject() const;
    bool IsCloakedOrHidden() const;
    bool IsSettleTimerRunning() const { return TestFlag(Flag::kSettling); }
    // The velocity hook: the network behaviour hands a remote vehicle's
    // current velocity here each update.
    virtual void SetReferencePoint(const Vector3d& point) { mReferencePoint = point; }
    const Vector3d& GetReferencePoint() const { return mReferencePoint; }

    // --- notifications -------------------------------------------------------------------
    void Notify(GameObjectMessage* message) override;
    // A stand-in for the camera's mode (true: third person); without one the
    // session's camera answers, and no camera means first person.
    static void SetThirdPersonQuery(std::function<bool()> query);

    // --- seats, mounting and dismounting -------------------------------------------------
    // "%s_mount" of the seat name in lower case, with the variant's letter
    // (1 "a", 2 "b" …) appended; at most 255 characters.
    static std::string MountAnimationName(const std::string& seat, int32_t variant);
    // The death, bail or dismount name of a seat; pick draws the digit of a
    // type with more than one death animation (1..count).
    static std::string DismountAnimationName(const std::string& seat, bool death, bool bail,
                                             int32_t variant, int32_t deathAnimations,
                                             const std::function<int32_t(int32_t)>& pick);
    virtual bool PlayMountAnimation(StringRef seatName, void* data, bool skip, int32_t seat);
    virtual bool PlayDismountAnimation(StringRef seatName, int32_t seat, bool death, bool skip,
                                       bool bail);
    VehicleAvatarMountPoint* GetOccupantSeat(const ClientGameObject& occupant) const;
    // The soldier's seating tells the vehicle once he sits (the occupants'
    // handling fills these); a seat low enough to leave uses the seat's
    // alternate look.
    // The seat hand-over's end: the player's own driver gets the gravity
    // boost; the player looks out from inside in a first-person seat.
    virtual void OnDriverSeated(ClientAvatar& avatar);
    // Then the occupant rides on his seat (AttachOccupantToSeat).
    virtual void OnOccupantSeated(ClientAvatar& avatar);
    // A seat whose record names a bone to ride on carries its occupant: his
    // "bip01" bone hangs from that bone, his animations no longer turn his
    // root and his seat pose starts over.  Nothing for a seat that names no
    // bone.
    virtual void AttachOccupantToSeat(ClientAvatar& avatar,
                                      const ClientVehicleAvatarMountPointProperties& seat);
    // A seat whose record names a bone to ride on carries its occupant's
    // body: his "bip01" bone hangs from the vehicle's "<class>_body" bone
    // (a battle frame's bone of its class name).  Nothing for a slot that
    // is no seat or a seat that names no bone.
    virtual void AttachPassengerBody(ClientGameObject& passenger, uint32_t slot);
    virtual bool IsSeatLowEnoughToLeave(const ClientAvatar& avatar) const {
        return (void)avatar, false;
    }
    struct Arcs {
        int32_t up = 4096, down = 4096, left = 4096, right = 4096;
    };
    Arcs GetArcsOfFire(const ClientGameObject& occupant) const;
    Arcs GetSeatViewLimits(const ClientGameObject& occupant) const {
        return GetArcsOfFire(occupant);
    }
    void GetSeatAimFractions(const ClientGameObject& occupant, int32_t& first,
                             int32_t& second) const;
    // The aim fraction of an angle against two reference poses (0 for a
    // reference of 0).
    static int32_t AimFraction(int32_t angle, int32_t below, int32_t above);
    StringRef GetSeatAnimationName(const char* prefix, const ClientGameObject& occupant,
                                   const char* suffix) const;
    bool IsUsableSeatIndex(const GameObject* object, uint32_t seat) const;
    // The places the vehicle shows: its slots up to the trunk (seats, gun
    // mounts, cargo and equipment mounts); the trunk's items are not seen.
    uint32_t GetSeatCount() const;
    // A child on the vehicle is shown: the gun on its mount, the cargo in
    // its bay, a soldier in an open seat; a soldier in an enclosed seat is
    // seen until he has sat down, an item in the trunk never.
    bool ShowsChildInSlot(const GameObject* child, uint32_t slot) const override {
        return IsUsableSeatIndex(child, slot);
    }
    uint32_t GetVisibleChildCount() const override { return GetSeatCount(); }
    bool HandleObjectAction(uint32_t action);
    // Riding as cargo in a carrier aircraft: going aboard, its refusals,
    // and getting out (VehicleCargoMount).
    using CargoRefusal = VehicleCargoMount::CargoRefusal;
    VehicleCargoMount& GetCargoMount() { return mCargoMount; }
    const VehicleCargoMount& GetCargoMount() const { return mCargoMount; }

    // --- the frame, the eye pose and motion ---------------------------------------------
    bool Update(float dt) override;
    void GetOccupantEyePose(const ClientGameObject* occupant, Vector3d& position,
                            std::array<int32_t, 3>& orientation);
    void GetChildEyePose(const ClientGameObject* child, Vector3d& position,
                         std::array<int32_t, 3>& orientation) const override;
    // The motion step of a vehicle another client drives: the movement
    // controller's change of velocity, handed to the physics or moving the
    // shared object.
    virtual void UpdateMotion(float dt);
    // The end of each physics step: with or without world contact.
    virtual void OnPhysicsSettled(bool hadContacts);
    // SyncMeshToGameObject: a vehicle the player looks out of from inside
    // counts as drawn without being drawn (unless it stands on a pad).
    void Render(const ClientRenderContext& context) override;
    void SyncMeshToGameObject(const ClientRenderContext& context) { Render(context); }
    // Shown or hidden: the base's opacity, then the field sphere of a
    // deployed AMS and the ball carrier's effect follow.
    void RefreshVisibility(bool visible) override;
    // The physics debug draw: the box of the body's model at the vehicle's
    // pose (the fixed model's while a vehicle with moving parts deploys or
    // stands deployed), and each part of its fixed body and each piece.
    void DrawPhysicsDebug(uint32_t flags) override;
    // The vehicle's own loop at its centre while it harvests, unloads or
    // sounds its cloak ("unload" while unloading, else "special_mode"); the
    // loop ends with those states.
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;
    const SoundEmitter* GetModeSound() const { return mSoundEmitter.get(); }
    // Carried aboard an aircraft whose cargo door is shut (at its start
    // angle), by a bay that does not show what it carries: not drawn.
    bool IsHiddenInCarrier() const;
    // The session's record of the mount point (seat, weapon, cargo or
    // equipment mount) that holds the object; null when none does.
    ClientMountPoint* GetMountPointOf(const GameObject& object) const override;
    // The neutral step hooks the ground drive, turrets and collisions fill.
    virtual void UpdateSteering(float dt);
    // Turret aiming (ClientVehicleTurrets.cpp): the occupants' aims into
    // their mounts, then each turret stepped toward its target within its
    // arcs at its tracking speed; code 190 when any turned.
    virtual void UpdateTurrets(float dt);
    virtual void UpdateWeaponAim(float dt);
    // The guns' aid to their gunners: the ballistic landing point and the
    // flail's reticules, the aiming pose, the guns' cooling, the occupant
    // waiting for his turret to come home, the guns' own turning bones
    // (VehicleTurretAim).
    VehicleTurretAim& GetTurretAim() { return mTurretAim; }
    const VehicleTurretAim& GetTurretAim() const { return mTurretAim; }
    virtual void PhysicsStepPassive(float dt);
    virtual void UpdateWheels(float dt);
    virtual void ComputeForwardSpeed(float dt);
    virtual void UpdateImpactTracking(float dt);
    virtual void UpdateDriveInput();

    // --- the behaviours' hooks (by their slot names) -------------------------------------
    virtual void PreStep(float dt) {
        UpdateSteering(dt);
        UpdateTurrets(dt);
    }
    virtual void LocalDriveStep(float dt) { PhysicsStepPassive(dt); }
    virtual void NetworkPreMotion(float dt) { UpdateWheels(dt); }
    virtual void MotionStep(float dt, float scale, int32_t mode) {
        (void)scale, (void)mode;
        UpdateMotion(dt);
        ComputeForwardSpeed(dt);
    }
    virtual void PostMotion(float dt) { UpdateImpactTracking(dt); }
    virtual void OnPlaced() {}
    // The top speed (the remote prediction's reference, and the speed past
    // a tenth of which a leaving soldier falls out): maxforward, the
    // hover's with its strafe, the aircraft's and the battle frame's own.
    virtual float GetReferenceSpeed() const { return GetMaxForwardSpeed(); }
    virtual float GetMaxForwardSpeed() const;
    int32_t GetFlightState() const override { return 0; }
    struct FlightTurn {
        float maxFlightSpeed = 0.0f;  // m/s
        float lowSpeedRate = 0.0f;    // angle units a second
        float highSpeedRate = 0.0f;
        float pitchFactor = 0.0f;
    };
    virtual FlightTurn GetFlightTurn() const { return FlightTurn(); }
    // What a walking battle frame's remote prediction reads (speeds in km/h,
    // turn rates in degrees a second); the frame class answers it.
    struct FrameMotion {
        uint32_t stance = 0;
        bool airborne = false;
        bool strafingPositive = false;
        bool strafingNegative = false;
        bool gravityOff = false;     // client flag 0x8000
        bool turnScalesOff = false;  // frame flags 0x60
        float forwardSpeed = 0.0f;
        float reverseSpeed = 0.0f;
        float strafeSpeed = 0.0f;
        float strafeFactorA = 1.0f;
        float strafeFactorB = 1.0f;
        float airborneSpeed = 0.0f;
        float speedFactor = 1.0f;
        float forwardFactor = 1.0f;
        float turnRate = 0.0f;
        float turnFactor = 1.0f;
        float stance2TurnScale = 1.0f;
        float normalTurnScale = 1.0f;
    };
    virtual FrameMotion GetFrameMotion() const { return FrameMotion(); }
    // The frame's strafe flags (3 positive, 4 negative) and direction.
    virtual void SetFrameStrafe(int32_t direction) { mFrameStrafe = direction; }
    int32_t GetFrameStrafe() const { return mFrameStrafe; }
    // A battle frame stores its body yaw in place of the shared orientation.
    virtual void SetBodyYaw(int32_t yaw) { mBodyYaw = yaw; }
    int32_t GetBodyYaw() const { return mBodyYaw; }
    virtual float GetTurnValue() const { return mTurnValue; }
    void SetTurnValue(float value) {
        mPreviousTurnValue = mTurnValue;
        mTurnValue = value;
    }
    float GetPreviousTurnValue() const { return mPreviousTurnValue; }
    float GetCurrentSpeed() const { return mCurrentSpeed; }
    float GetFlightSpeed() const { return mFlightSpeed; }

    // --- contacts, impacts and collision reports (ClientVehicleImpacts.cpp) ---------------
    // The blows the vehicle takes: the step's sums, the impact under way,
    // the soldiers and vehicles touched, the collision tables' damage, the
    // under-terrain check and the jolt (VehicleImpacts).
    using ImpactTracker = VehicleImpactTracker;
    using ObjectContactRecord = VehicleContactRecord;
    VehicleImpacts& GetImpacts() { return mImpacts; }
    const VehicleImpacts& GetImpacts() const { return mImpacts; }
    // One step's contact impulse, estimated as every client object does.
    static Vector3d ContactImpulse(const Vector3d& velocity, const Vector3d& normal, float mass) {
        return EstimateContactImpulse(velocity, normal, mass);
    }
    // Each physics step starts with clear contact sums and keeps the
    // velocity the step starts from.
    void BeforePhysicsStep() override;
    void ResetCollisionImpulses() override;
    using ClientGameObject::OnObjectContact;
    using ClientGameObject::OnWorldContact;
    void OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                        const Vector3d& velocity1, const Vector3d& velocity2,
                        const Vector3d& normal, const Vector3d& position, int32_t user) override;
    void OnObjectContact(PhysicsOwner* other, bool firstOfGroup, const Vector3d& velocity,
                         const Vector3d& normal, const Vector3d& position, int32_t ownMaterial,
                         int32_t otherMaterial, StringRef ownCookie, StringRef otherCookie,
                         int32_t ownAggregate, int32_t otherAggregate) override;
    // A contact with the world: flags bit 0 marks a ground part (a wheel),
    // whose push is not an impact.
    // The first contact of a step that names a material sets the step's
    // contact surface; every contact keeps the wheels' dust loops by its
    // speed (mm/s).
    void OnWorldCollision(int32_t flags, bool significant, const Vector3d& impulse,
                          const Vector3d& normal, const Vector3d& point,
                          const engine3d::Material* material = nullptr, float contactSpeed = 0.0f,
                          StringRef part = StringRef::NullName());
    // A contact with another object: objects destroyed by contact are
    // reported, soldiers run over, vehicles told, and each touch tracked.
    void OnObjectCollision(ClientGameObject& other, bool significant, const Vector3d& impulse,
                           const Vector3d& normal, const Vector3d& point);
    // The step's strongest world-contact normal, of length 1 (zero without
    // a contact).
    Vector3d GetContactNormal() const;
    // A record of a touched object; world impacts have none.
    void ReportCollision(const ObjectContactRecord* record);
    // Whether a touched object's impact is reported; a kind may rescale the
    // record's values (what the report carries) on the way.
    virtual bool IsReportableImpact(ObjectContactRecord* record) const;
    // The felt blow of a reported impact: the hit direction and its sound.
    virtual void ApplyCollisionKick(const Vector3d& velocity, const Vector3d& position);
    // A significant contact with a tracked soldier (or vehicle) while the
    // vehicle drives here faster than the run-over speed: its record starts
    // and takes the impulse.
    virtual void OnAvatarContact(const Vector3d& impulse, const Vector3d& point,
                                 ClientGameObject& other);
    // Whether soldiers are met by the run-over rules: a minimum speed, the
    // lock-out timer and the mowing report.
    virtual bool HasRunOverRules() const { return true; }
    // This vehicle's body touched another vehicle.
    virtual void OnTouchedVehicle(const GameObject& touched) { (void)touched; }
    // Whether a touched vehicle (one with a "Driver" seat or not) is
    // tracked as an impact after it was told of the touch.
    virtual bool TracksTouchedVehicle(bool driverSeat) const { return (void)driverSeat, true; }
    // One impact sound per 1.5 s: head-on for a horizontal blow, else a
    // bounce, louder the harder.
    void PlayImpactSound(const Vector3d& velocity, const Vector3d& position);
    // The side of the strongest contact lights its hit indicator.
    void ShowHitDirection(bool world);
    // The camera looks from behind (false without a camera).
    bool IsCameraThirdPerson() const;

    // --- the kit's contact questions (ClientVehicleContacts.cpp) ---------------------------
    PhysicsVehicleRole* AsPhysicsVehicle() override { return this; }
    // While the session pushes the vehicle (its drive timer runs) the
    // far-release pass keeps its physics.
    float GetSettleValue() override { return GetSubStateCountdown(); }
    // Contacts with special fixed models: true drives through (the kit
    // drops the contact), false keeps it.  A vehicle another player or an
    // automatic drive moves passes every volume but a force dome's shell.
    bool OnStaticContact(const Vector3d& position, int32_t kind, float penetration) override;
    virtual bool FilterPhysicsContact(const Vector3d& point, int32_t kind, float value);
    // A ground part's friction and slip: a wheel against a wall along the
    // vehicle slides, steep ground gives little grip, and a vehicle moved
    // from elsewhere grips moderately.  False keeps the material's values.
    bool GetGroundContactParams(StringRef cookie, int32_t partCode, const Vector3d& normal,
                                GroundContact& params) override;
    virtual bool GetContactFriction(int32_t flags, const Vector3d& normal, GroundContact& params);
    // The nearest building (null without one within reach).
    GameObject* FindNearestBuilding() const;
    // A blocking force dome's core touched by a vehicle this client
    // moves: the vehicle is wrecked and the world told.
    void StrikeForceDome();
    int32_t GetBarrierContactCount() const { return mBarrierContactCount; }

    // --- how the vehicle stands (ClientVehicleTilt.cpp) ------------------------------------
    // Tilted from the vertical by at least the angle (16384 a turn).
    static bool IsTiltedAtLeast(const std::array<int32_t, 3>& orientation, int32_t angle);
    bool IsVehicleTiltedAtLeast(int32_t angle) const;
    bool IsTiltedAtLeast(int32_t angle) override { return IsVehicleTiltedAtLeast(angle); }
    // The ground normal under a corner wheel (right, rear), from the kit.
    void SetWheelContactNormal(bool right, bool rear, const Vector3d& normal);
    void SetTrackContactNormal(bool right, bool rear, const Vector3d& normal) override {
        SetWheelContactNormal(right, rear, normal);
    }
    // Per frame for the light tank: its corner wheels' bones lean onto the
    // ground normals (measured from the vehicle's x axis); without physics
    // they stand level, once.
    void TiltWheelBones();
    void ResetWheelBones();
    // A type that wants water floats while whole, powered, not drowned and
    // not critically damaged; aircraft and battle frames never do.
    bool FloatsOnWater() const;
    bool WantsWater() override { return FloatsOnWater(); }

    // --- the ground: forbidden structure, the step's contact surface (VehicleSurfaces) --
    VehicleSurfaces& GetSurfaces() { return mSurfaces; }
    const VehicleSurfaces& GetSurfaces() const { return mSurfaces; }
    // The soldier asks to leave before the terrain checks are armed.
    void CheckSurfaceBeforeDismount() { mSurfaces.CheckSurfaceBeforeDismount(); }

    // --- the ground under the contacts (ClientVehicleSurfaces.cpp) ---------------------
    using enum ClientVehicleBits::SurfaceClass;
    // Each kit step starts without a contact surface; a carrier that let
    // the vehicle go before either had physics is kept out of its body now.
    void OnPhysicsStepBegin() override;
    // A step spent on structure the vehicle may not stand on tells the
    // world once; leaving it clears the report.
    void OnPhysicsStepEnd() override;
    // The class of a contact's material (none without one).
    int32_t GetSurfaceType(const engine3d::Material* material) const;

    // --- timed events, markers and permission groups ------------------------------------
    void StartTimedEvent(int32_t event, float seconds, int32_t data = 0);
    void CancelTimedEvent(int32_t event);
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    bool HasPendingEvent(int32_t event) const;
    // The entry markers shown a player beside the vehicle, and the
    // permission groups (VehicleZoneMarkers).
    using MarkerView = VehicleZoneMarkers::MarkerView;
    using MarkerKind = VehicleZoneMarkers::MarkerKind;
    using Relation = VehicleZoneMarkers::Relation;
    VehicleZoneMarkers& GetZoneMarkers() { return mZoneMarkers; }
    const VehicleZoneMarkers& GetZoneMarkers() const { return mZoneMarkers; }
    // The autofire tuning of the vehicle's type from the game-object records
    // onto its auto-targeting state; the sphere pack takes the record's
    // "radius". True when the record gives an accuracy.
    virtual bool ReadResourceTuning();
    // Objects entering (1001) and leaving (1002) the autofire range.
    int OnSpherePackMessage(int32_t message, int32_t value, int32_t guid) override;
    // The object becomes the target when it stands in this vehicle's zone (or
    // the vehicle reaches every zone); otherwise the target is cleared.
    void SetAutofireTarget(int32_t guid);
    // A type with an autofire range hears who enters and leaves it.
    void SetSpherePack(E3DHandle pack) override;
    // Physics suspension: the instance goes, and comes back after the time.
    void SuspendPhysics(float seconds);

    // --- the behaviours' side (VehicleBehaviorOwner) --------------------------------------
    // Sets or clears the flag through SetRemoteFlag or ClearRemoteFlag.
    void SetMotionBit(uint32_t bit, bool on) override;
    bool TestMotionBit(uint32_t bit) const { return mVehicleFlags.Test(bit); }
    // The remote driver's keys that a network behaviour replays: flags that
    // only a vehicle moved by a behaviour that is not local sets, clears and
    // answers; otherwise nothing changes and the test answers false.
    void SetRemoteFlag(uint32_t bit);
    void ClearRemoteFlag(uint32_t bit);
    bool TestRemoteFlag(uint32_t bit) const;
    bool TestVehicleFlag(uint32_t bit) const override;
    void ResetMotion() override;
    void FireMountTrigger(int32_t mount) override { (void)mount; }
    void SetCurrentSpeed(float speed) override { mCurrentSpeed = speed; }
    void SetFlightSpeed(float speed) override { mFlightSpeed = speed; }
    void SetFlightValue(uint32_t value) override { mFlightValue = value; }
    void SetStateIndex(int32_t index) override { mStateIndex = index; }
    void ClearMountFiredMarks() override {}
    uint32_t GetSequence() const override { return mSequence; }
    void SetSequence(uint32_t sequence) override { mSequence = sequence; }
    void SetThrottle(float throttle) override;
    float GetThrottle() const { return mThrottle; }
    bool TestStateBit(uint32_t bit) const override;
    void SetStateBit(uint32_t bit, bool on) override;
    void SetDriveValue(float drive) override { mDriveValue = drive; }
    void SetStance(uint32_t stance) override { (void)stance; }
    void SetFrameStateA(bool on) override { (void)on; }
    void SetFrameStateB(bool on) override { (void)on; }
    void SetFrameControlBit(uint32_t bit, bool on) override { (void)bit, (void)on; }
    bool TestFrameSecondFlag(uint32_t bit) const override { return (void)bit, false; }
    float GetFrameTenths() const override { return 0.0f; }
    void SetFrameTenths(float value) override { (void)value; }
    void SetFrameValueE(float value) override { (void)value; }
    void RunFrameStateA() override {}
    void RunFrameStateB() override {}

    // --- the session's driven-vehicle list -------------------------------------------------
    bool WakeVehicleBody() override;
    float GetVehicleMass() const override;
    void ApplyVehicleForce(const Vector3d& force) override;
    bool IsVehicleBodyAtRest() const override;
    void FreezeVehicleBody() override;
    uint32_t TakeContactMask() override;
    void SetContactMask(uint32_t mask) { mContactMask = mask; }

    // --- drive input, throttle and forced controls (ClientVehicleDrive.cpp,
    // ClientVehicleThrottle.cpp) ---------------------------------------------------------
    using enum ClientVehicleBits::DriveFlag;
    using enum ClientVehicleBits::DriveStateBit;
    // The movement refusal of a type not allowed in the zone: at most once
    // per 1.5 s of game clock, or at once when the clock went back.
    void ShowZoneRefusal();
    // The driver's keys, every frame while the player drives.
    virtual void HandleKeyInput(const DriveKeys& keys);
    // A control action of the player; the occupant's forwarder hands the
    // driver's actions on and takes the seat's own: the next fire mode (67)
    // and the reload (71) of the seat's weapons.
    virtual void HandleControlAction(int32_t action);
    void HandleControlActionFromOccupant(int32_t action, ClientGameObject& occupant);
    // The weapons of an occupant's seat: their next fire mode, their reload
    // and the fire key with its refusals (VehicleSeatArms).
    VehicleSeatArms& GetSeatArms() { return mSeatArms; }
    const VehicleSeatArms& GetSeatArms() const { return mSeatArms; }
    // The driver's controller axes, as they change: the ground vehicle mode's
    // (the lightning's) turn axis steers, its throttle axis sets the cruise
    // speed.  The occupant's forwarder hands on only the driver's (true when
    // it did).
    virtual void HandleJoystickInput(const JoystickReading& reading);
    bool HandleJoystickInputFromOccupant(const JoystickReading& reading,
                                         ClientGameObject& occupant);
    // The driver's sideways mouse movement steers a wheeled vehicle while
    // his "mouse steer" option is on; inside the auto-centre region the
    // steering returns to the middle.  The occupant's forwarder hands on
    // only the driver's (true when it did).
    void HandleAxisInput(float dx);
    bool HandleAxisInputFromOccupant(float dx, ClientGameObject& occupant);
    // The keys of a frame while the occupant sits in the vehicle: the
    // driver's drive keys, then the fire key for the seat's weapons.
    void UpdateSeatWeaponFire(const DriveKeys& keys, ClientGameObject& occupant);
    // Whether a weapon that needs its parent's permission may fire now: the
    // vehicle always lets it; aircraft test their attitude.
    virtual bool CheckWeaponArc(const ClientWeapon& weapon) const {
        (void)weapon;
        return true;
    }
    void SetDriveInput(float steer, float throttle, bool brake);
    void SetCruiseSpeed(float speed);
    void SetTargetSpeed(float speed) { SetCruiseSpeed(speed); }
    float GetCruiseSpeed() const { return mCruiseSpeed; }
    // The brake flag is the shared vehicle's: the state reports carry it and
    // a remote vehicle's tail lights follow it.
    bool IsBraking() const;
    void SetBraking(bool on);
    // The server's deploy state: locks the input while deploying or
    // deployed; returns the shared vehicle's answer (whether it changed).
    bool SetDeployState(int32_t state, bool announce, bool local);
    // The server's deploy state, taken as this client's own.
    void TakeDeployState(int32_t state, bool own) override {
        (void)SetDeployState(state, own, true);
    }
    // The vehicle's controller (its driver when none is set).
    GameObject* ControllingObject() const;
    // The driver's throttle is held low while the controller has grief time.
    bool IsControllerEquipLocked() const;
    // The share of its speed the vehicle may use: the game's grief limit
    // while the controller has grief time, else a carried ball's limit when
    // it is below 1, else 1.
    float GetHeldSpeedFactor() const;
    // How much the throttle level may move this step, and the power factor
    // of a steep climb.
    float GetThrottleStep(float dt, float level) const;
    float GetInclineFactor(float dt, float level);
    float GetInclineTime() const { return mInclineTime; }
    virtual float GetSpeedRatio() const;
    // The velocity a vehicle driven elsewhere is taken to have (its speed
    // ratio reads it): the client object's.
    virtual Vector3d GetRemoteVelocity() const { return mVelocity; }
    virtual void ScaleSpeedLimit(float factor);
    // The vehicle ran into a soldier: its speed is cut (stopped dead by a
    // head-on hit when it is not heavier than the soldier).
    void OnAvatarMowed(const GameObject& avatar);
    // Game code takes throttle, steering, brake or gear away from the
    // player; clearing the last one gives control back.
    virtual void SetForcedControls(bool forceThrottle, float throttle, bool forceSteering,
                                   float steering, bool announce, int32_t brakeKind,
                                   int32_t gearKind);
    // Lets go of the drive keys, throttle and steering not imposed.
    virtual void ResetDriveControls();
    // Translucent (a spawn or a warp), the player's vehicle drops its
    // controls and takes none, and its body stands still outside the
    // world's collisions until it is solid again.
    void SetTranslucent(bool on) override;
    // A fresh vehicle's drive out of its bay (VehicleAutoDrive).
    VehicleAutoDrive& GetAutoDrive() { return mAutoDrive; }
    const VehicleAutoDrive& GetAutoDrive() const { return mAutoDrive; }

    // --- wheels and the drive step (ClientVehicleWheels.cpp) -----------------------------
    // The wheel list's building and binding, the steering limit, the treads'
    // scroll and the wheel joints' drive step (VehicleWheelDrive).
    VehicleWheelDrive& GetWheelDrive() { return mWheelDrive; }
    const VehicleWheelDrive& GetWheelDrive() const { return mWheelDrive; }
    // The ground the physics gathers round the vehicle: its radius across,
    // 3 m above and below its centre (past the model's floor and roof for
    // the carriers and tanks), with the water's surface while it floats.
    void GetCollisionZoneRegion(ZoneRegion& region) override;
    const std::vector<std::unique_ptr<ClientWheel>>& GetWheels() const { return mWheels; }
    // Each physics step of a vehicle this client drives: the joints get
    // their desired speeds and powers.
    bool StepsDuringPhysics() override { return true; }
    void PhysicsStep(float dt) override;
    void OnPhysicsCreated() override;
    // Every weapon on the vehicle's weapon mounts stops firing (loaded as
    // cargo).
    void StopAllWeapons();
    // Once per frame while the vehicle came from a creation pad: it lets the
    // pad go when it has driven clear of it on its own.
    void UpdateCreationPadRelease();
    // A wreck or a type without a name tag shows none.
    bool IsNameVisible() const override;
    // The name tag floats at the type's offset above the vehicle.
    bool GetNameTagOffset(Vector3d& offset) const override;
    Vector3d GetNameFloatPosition() const;
    // The height step of the passengers' names under the vehicle's tag.
    float GetPassengerFloatOffset() const;
    // The weapon whose driver sees its ballistic aim (null without one).
    ClientGameObject* GetPrimaryWeapon() const;
    // The control virus (hack 6) holds the vehicle.
    bool IsControlVirusActive() const;

    // --- kind tests -------------------------------------------------------------------
    bool IsVehicleKind0() const { return mKind == 0; }
    bool IsVehicleKind7() const { return mKind == 7; }
    bool IsVehicleKind9() const { return mKind == 9; }
    bool IsVehicleKind14() const { return mKind == 14; }
    bool IsVehicleKind15() const { return mKind == 15; }
    bool IsVehicleKind23() const { return mKind == 23; }
    bool IsVehicleKind24() const { return mKind == 24; }
    bool IsVehicleKind27() const { return mKind == 27; }
    bool IsVehicleKind35() const { return mKind == 35; }
    bool IsVehicleKind36() const { return mKind == 36; }
    bool IsVehicleKind38() const { return mKind == 38; }
    bool IsVehicleKind39() const { return mKind == 39; }
    bool IsSpitfireKind() const { return mKind == 17 || mKind == 37 || mKind == 38; }

    // The world session the vehicle's requests go to (null without one).
    KorvaneComm* WorldSession() const;

    // --- attributes, actions and the ability key (ClientVehicleAttributes.cpp) ---------
    // The server's attribute and action messages; the ids and characters the
    // vehicle does not know go to the client object's table.
    bool SetAttribute(uint32_t id, int32_t value) override;
    bool HandleAction(uint32_t code) override;
    // The driver's ability key: the cloak, then the APC kinds' special
    // ability when charged; true when that request was handed to the session.
    bool UseVehicleAbility();
    // The ability key's cloak: the vehicle's own, or the vehicle and its
    // driver together for a type that cloaks with its driver.
    void ToggleDriverCloak();
    // The driver's view turns back to the front (control action 105): to
    // the vehicle's heading when the driver's seat works an independent
    // turret, else straight ahead of the seat.
    void TurnDriverViewForUndeploy();
    // The player's own driver sounds the type's "horn" (control action 107):
    // each press tells the world (object action 54); a horn still sounding
    // is not started again.  The sound plays through the sound system and
    // is kept until the sample's length has passed (timed event 24).
    void SoundHorn();
    // The sounding horn's play id; 0 while none sounds.
    int32_t GetHornSound() const { return mHornSound; }
    // The charge of the vehicle's capacitor (attribute 113), kept by the
    // shared vehicle.
    int32_t GetAbilityCharge() const;

    // --- occupants (ClientVehicleOccupants.cpp) -------------------------------------------
    // A child came aboard (code 34) or left (code 37) at the slot: weapons,
    // soldiers with their chat lines, driver timers and controls, cargo.
    void OnChildAdded(GameObject* child, uint32_t slot) override;
    void OnChildRemoved(GameObject* child, uint32_t slot) override;
    // The chat lines about those who come and go, their seat's weapon
    // mounts, mounted equipment, the chase camera's distances, the view from
    // inside, the controls a leaving driver takes along and the creation
    // pad's door (VehicleOccupants).
    VehicleOccupants& GetOccupants() { return mOccupants; }
    const VehicleOccupants& GetOccupants() const { return mOccupants; }
    // The player asks to get out (the bail action): a slow vehicle is simply
    // left, a driver may be forbidden to bail; false when nothing was asked.
    virtual bool RequestBail();
    // The driver asks to leave: true when the vehicle makes him wait (a
    // battle frame crouches first), false when he may leave at once.
    virtual bool BeginDismount() { return false; }
    // The vehicle changed its container (code 55): the drive is stopped; a
    // creation pad keeps a fresh vehicle hidden until it lets it go.
    void OnParentChanged(GameObject* oldParent, GameObject* newParent, uint32_t oldSlot = 0);
    // Where a soldier near `position` enters the seat of the index: the
    // nearest mount zone that reaches it (false when none does).
    bool FindSeatZonePosition(const Vector3d& position, int32_t seat, Vector3d& out) const;
    uint16_t GetCreationPadGuid() const { return mCreationPadGuid; }
    // Occupants of enclosed seats (the seat record hides its avatar) are
    // kept out of sight; after the seats were refreshed.
    void HideEnclosedOccupants();
    // A driver below this speed (m/s) dismounts instead of bailing.
    static constexpr float kBailSpeed = 2.0f;

    // --- deploying (ClientVehicleDeploy.cpp; the moving parts: VehicleMovingParts) --------
    // The driver asks for the opposite of the deploy state; every refusal
    // shows its message and nothing is sent.
    void RequestDeploy(int32_t useCode);
    // The server's new deploy state (code 181), with the one before it.
    void OnDeployStateChanged(int32_t state, int32_t previous);
    // The deploy's checks (the spawn tubes, the water), the weapons usable
    // in the state, the extra meshes that stop shots folded up, the refusal
    // to drive deployed, the deployed effect and the harvester before its
    // silo (VehicleDeploy).
    VehicleDeploy& GetDeploy() { return mDeploy; }
    const VehicleDeploy& GetDeploy() const { return mDeploy; }
    // Deployed faster than this (m/s) is refused.
    static constexpr float kDeploySpeed = 2.0f;
    // mStateBits bit 34: the deployed pose of the rotating parts.
    static constexpr uint32_t kDeployedPose = 34;
    // The speed reported for the vehicle (m/s).
    void SetReportedSpeed(float speed) { mSpeed = speed; }
    // What moves as the vehicle deploys: the parts on its bones, their
    // physics part names, the sliding fixed models, the turning parts and
    // the energy gun.
    VehicleMovingParts& GetMovingParts() { return mMovingParts; }
    const VehicleMovingParts& GetMovingParts() const { return mMovingParts; }
    // A moving part touched something while deploying: the deploy is taken
    // back (once a second), told in the chat when playing alone, else asked
    // of the server.
    void OnDeployPartContact(StringRef part, const Vector3d& point);

    // --- turret pushes (VehicleTurretPush) ----------------------------------------------
    using TurretPart = VehicleTurretPush::TurretPart;
    using TurretContact = VehicleTurretPush::TurretContact;
    VehicleTurretPush& GetTurretPush() { return mTurretPush; }
    const VehicleTurretPush& GetTurretPush() const { return mTurretPush; }
    // Every bone the deploy parts, the weapon mounts, the steering wheel,
    // the wheels and the turning parts use gets its entry in the bone sums.
    void RegisterOverrideBones();
    // The moving body in state 0; the fixed (deployed) body for the kinds
    // that stand fixed and for the spawn vehicle and the router while their
    // deploy state is not 0.
    void CreatePhysics() override;

protected:
    // A state report's motion: the vehicle's guid, place, velocity, angles,
    // steering and brake.
    void FillMotionState(VehicleStateMessage& message) const;
    // The free motion's two halves, shared with the aircraft: the movement
    // controller's change of velocity under gravity (a dead stop below
    // 0.1 m/s, else the body woken), giving the speed; then the body aimed
    // where the velocity leads (held fully when `holdFully`, held in place
    // on its ground when nearly at rest in mode 1), or, without an active
    // body (`active` as it was before the wake), the shared object moved.
    float StepMotionController(float dt, int32_t mode, float acceleration, float minDeceleration);
    void FollowMotion(float dt, int32_t mode, float speed, bool active, bool holdFully);
    // The client seat record of a seat; null without one.
    static const ClientVehicleAvatarMountPointProperties* SeatRecord(
        const VehicleAvatarMountPoint* seat);
    void ShowCenterMessage(const char* key) const;
    // A localized system chat line.
    void ShowChatLine(const char* key, const std::vector<std::string>& args = {}) const;
    bool IsPlayerVehicle() const;
    // The local player sits in the driver's seat.
    bool IsDrivenByPlayer() const;
    void TakeControlFromDriver();
    void StartDamageFlicker(int32_t stage, int32_t effects);
    void ShowForceFieldHit(float hitPoints);
    void EndForceFieldHit();
    // The contact filter's parts.
    bool IsDrivenElsewhere() const;
    bool PassesWarpgate(const Vector3d& point);
    bool PassesBuildingBarrier(float value);
    void ShowBarrierRefusal();
    // A force dome's shell: `passing` is the answer so far.
    bool ForceDomeContact(bool passing);
    void PushOutOfForceDome(const GameObject& dome);

    VehicleStateBits mVehicleFlags;
    VehicleExtraStateBits mStateBits;
    uint32_t mAuxFlags = 0;
    uint32_t mClientFlags2 = 0;
    int32_t mKind = kUnknownKind;
    ClientVehicleProperties* mVehicleProperties = nullptr;
    ClientVehicleProperties* mDestroyedProperties = nullptr;
    E3DHandle mAnimationSystem;
    E3DHandle mForceFieldEffect;
    E3DHandle mJammerEffect;
    int32_t mHornSound = 0;
    int32_t mDamageState = 0;
    uint32_t mHitSides = 0;
    bool mControlVirus = false;
    void* mAnimationCallbackData = nullptr;
    float mSpeedFraction = 0.0f;
    float mThrottle = 0.0f;
    float mPreviousThrottle = 0.0f;
    float mSteerInput = 0.0f;
    float mPreviousSteerInput = 0.0f;
    int32_t mSteeringWheelBone = -1;
    int32_t mSteeringAngle = 0;
    float mForwardSpeed = 0.0f;
    float mCruiseSpeed = 0.0f;
    float mSteerHoldTime = 0.0f;
    std::unique_ptr<VehicleEngineSound> mEngineSound;
    std::unique_ptr<SoundEmitter> mSoundEmitter;
    std::unique_ptr<CloakHandler> mCloakHandler;
    std::unique_ptr<VehicleEffectSet> mVehicleEffects;
    std::unique_ptr<VehicleDamageEffects> mDamageEffects;
    float mUnderwaterTimeLeft = 0.0f;
    float mContactHoldTime = -0.1f;
    int32_t mPhysicsBodyIndex = -1;
    std::vector<StaticModelRecord*> mPhysicsParts;
    int32_t mChaseCameraBone = -1;
    int32_t mFreeCameraBone = -1;
    std::array<float, 5> mCollisionHeightSpeed{};
    std::array<float, 5> mCollisionHeightDamage{};
    std::array<float, 5> mCollisionThrottleSpeed{};
    std::array<float, 5> mCollisionThrottleDamage{};
    std::unique_ptr<VehicleBoneOverrides> mBoneRotationAccumulator;
    // The handles of events 6, 7, 9, 12, 13, 16, 17, 19, 20 and 15.
    // (On the heap: the vehicle and its parts share one pool block.)
    std::vector<TimedEvent*> mEvents = std::vector<TimedEvent*>(32, nullptr);
    Vector3d mEyePosition;
    std::array<int32_t, 3> mEyeOrientation{};
    Vector3d mReferencePoint;
    GameObject* mWatchedOwner = nullptr;
    // Building barriers touched, and when the next barrier refusal may show
    // (game clock, 0 none).
    int32_t mBarrierContactCount = 0;
    // The step touched a forbidden-terrain volume: its standing report is
    // not cleared at the step's end.
    bool mForbiddenContactInStep = false;
    // A world contact reached the vehicle in the running physics step.
    bool mWorldContactInStep = false;
    uint32_t mNextBarrierEffectTime = 0;
    uint32_t mContactMask = 0;
    // What the state messages keep of the shared vehicle.
    uint32_t mSequence = 0;
    int32_t mStateIndex = -1;
    uint32_t mSharedState = 0;
    uint32_t mFlightValue = 0;
    float mCurrentSpeed = 0.0f;
    float mFlightSpeed = 0.0f;
    float mDriveValue = 0.0f;
    float mTurnValue = 0.0f;
    float mPreviousTurnValue = 0.0f;
    int32_t mFrameStrafe = 0;
    int32_t mBodyYaw = 0;
    // The drive: the auto-drive path (-1 none), the zone refusal's last time,
    // the incline penalty's clock and the cruise speed an automatic drive
    // hands over.
    bool mZoneMessageShown = false;
    uint32_t mZoneMessageTime = 0;
    float mInclineTime = 0.0f;
    std::vector<std::unique_ptr<ClientWheel>> mWheels;
    std::vector<GameObject*> mWeaponChildren;
    GameObject* mPrimaryWeapon = nullptr;
    uint16_t mCreationPadGuid = 0;
    VehicleMovingParts mMovingParts{*this};
    VehicleImpacts mImpacts{*this};
    VehicleSurfaces mSurfaces{*this};
    VehicleWater mWater{*this};
    VehicleDropLanding mDropLanding{*this};
    VehicleAutoDrive mAutoDrive{*this};
    VehicleZoneMarkers mZoneMarkers{*this};
    VehicleTurretPush mTurretPush{*this};
    VehicleTurretAim mTurretAim{*this};
    VehicleWheelDrive mWheelDrive{*this};
    VehicleCargoMount mCargoMount{*this};
    VehicleOccupants mOccupants{*this};
    VehicleDeploy mDeploy{*this};
    VehicleSeatArms mSeatArms{*this};
    VehicleEffectsAndSounds mEffectsAndSounds{*this};
    VehicleMeshes mMeshes{*this};
};
