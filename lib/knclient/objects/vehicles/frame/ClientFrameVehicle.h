#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/world/SpherePack.h"
#include "knclient/objects/StateBits.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/frame/FrameAnimation.h"
#include "knclient/objects/vehicles/frame/FrameArms.h"
#include "knclient/objects/vehicles/frame/FrameContacts.h"
#include "knclient/objects/vehicles/frame/FrameControls.h"
#include "knclient/objects/vehicles/frame/FrameDrive.h"
#include "knclient/objects/vehicles/frame/FrameFootfalls.h"
#include "knclient/objects/vehicles/frame/FrameHitSpheres.h"
#include "knclient/objects/vehicles/frame/FrameJets.h"
#include "knclient/objects/vehicles/frame/FrameLegs.h"
#include "knclient/objects/vehicles/frame/FrameSteps.h"
#include "knclient/objects/vehicles/frame/FrameView.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knobjects/shared/registry/MyThunk.h"

class Avatar;
class ClientFrameVehicleProperties;
class ClientVehicleWeaponMountPoint;
class ClientWeapon;
class ModelPart;
class SoundEmitter;
struct RayTraceHit;
struct SoundEntry;
class FrameVehicle;
class StrideTracker;
class ThrusterEffectController;
class VehicleWeaponMountPoint;
struct TimedEvent;

// The client object of a battle frame: a two-legged vehicle that walks,
// runs and strafes, turns in place, jumps, and flies on a flight pack whose
// capacitor drains while it thrusts.  While this client drives it, each
// physics step turns the walk model's speeds into a velocity correction
// force, an orientation target and axis constraints; a frame driven
// elsewhere follows the velocity its network behaviour predicts.
//
// Split by topic: ClientFrameVehicle.cpp (the object, its physics model,
// what the remote prediction reads), ClientFrameVehicleModel.cpp (the walk
// and flight model: turning, speeds, flight velocity, capacitor, slope,
// speed samples, autorun timer, flight permission under water),
// ClientFrameVehicleJets.cpp (the jet effect levels),
// ClientFrameVehicleSteps.cpp (the four movement steps, their entries and
// the per-frame update), ClientFrameVehicleControls.cpp (drive keys,
// control actions, autorun requests, the walking cruise speed),
// ClientFrameVehicleNotify.cpp (notifications, timed events, damage
// warnings, the wreck), ClientFrameVehicleAnimation.cpp (the state animation
// of each tick, stride sounds, the jet loop) and
// ClientFrameVehiclePostures.cpp (crouching, standing, dismounting, resets
// and the binding of the state animations), ClientFrameVehicleContacts.cpp
// (what the physics tells of the frame's contacts, the friction of its feet,
// the landing and footfall sound tables) and ClientFrameVehicleGround.cpp
// (the body's lean to the ground, sliding along obstacles, landing, freeing
// a pinched frame, the collision box, a remote frame's way to its network
// position), ClientFrameVehicleFootfalls.cpp (strides, footfalls and the
// feet in liquid) and ClientFrameVehicleView.cpp (the pilot's and the
// gunner's eye pose, the raised body, bailing, the seats' animations and the
// chase camera), ClientFrameVehicleAim.cpp (the arm weapons' aim),
// ClientFrameVehicleWings.cpp (the flight pack's wings, the attached meshes'
// animation and alpha), ClientFrameVehicleLegs.cpp (the leg joints that
// follow the animated skeleton) and ClientFrameVehicleHitSpheres.cpp (what
// the world's ray traces meet of the frame: its shield and hit spheres).
//
// Parts the frame owns by value, each handed the frame at construction:
// FrameDrive (the walk and flight state and the model's helpers),
// FrameSteps (the four movement steps), FrameAnimation (the state animation
// of each tick, stride sounds, jet loop, wings), FrameControls (the keys as
// the frame reads them, the arm weapons armed), FrameArms (the arm weapons'
// aim), FrameJets (the jet effect sets), FrameHitSpheres (the hit-sphere
// sets and the shield's answer to a trace), FrameFootfalls (strides,
// footfalls, feet in liquid), FrameLegs (the leg joints' bone tables),
// FrameView (eye pitch, raised body, gunner weapons) and FrameContacts
// (contact normals, step height, landing sounds, the sound tables).  The
// overridable steps and hooks stay on the frame and drive them.
class ClientFrameVehicle : public ClientVehicle,
                           public engine3d::E3D_SpherePackRaytraceCallback,
                           public ::E3D_RayTraceCallback {
    friend class FrameAnimation;
    friend class FrameArms;
    friend class FrameContacts;
    friend class FrameControls;
    friend class FrameDrive;
    friend class FrameFootfalls;
    friend class FrameHitSpheres;
    friend class FrameJets;
    friend class FrameLegs;
    friend class FrameSteps;
    friend class FrameView;

public:
    // The session's battle-frame rows (ClientVehiclePort.cpp).
    bool GetVehicleReadout(VehicleReadout& out) override;
    bool IsFrameAirborne() override { return IsAirborne(); }
    // As<ClientFrameVehicle> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kFrameVehicle;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientVehicle::IsOfFamily(family);
    }
    // mFrameBits (the number is the bit).
    enum FrameBit : uint32_t {
        kLeftFootUp = 4,
        kTiltUpdated = 6,
        kRightFootUp = 5,
        kAirborneLong = 7,
        kSlipContact = 8,
        kWalkSlowed = 13,
        kJumpRequested = 14,
        kThrustHeld = 15,
        kThrustLifted = 16,
        kTouchedDown = 17,
        kStandingUp = 19,
        kCrouched = 20,
        kNoGround = 21,
        kWreckHandled = 22,
        kViewSmoothingReset = 23,
        kIdleTimerRunning = 24,
        kKeepWalking = 25,
        kWingsOpen = 26,
        kConstructed27 = 27,
        kWingsClosed = 27,
        kTurningInPlace = 28,
        kLiquidIsLava = 29,
        kLandingSoundDue = 30,
        kShieldOfflineShown = 31,
        kShieldActiveShown = 32,
        kShieldHitSounded = 33,
        kWreckCleared = 35,
        kNearOrLocal = 36,
        kRemoteHeadingTaken = 37,
        kDismountRequested = 38,
        kGroundContactWindow = 39,
        kNoRecharge = 41,
        kFullResRefresh = 42,
        kGunnerWeaponsHidden = 44,
        kGunnerView = 45,
        kAutorunCutShort = 46,
        kCollisionSlowed = 43,
        kPhysicsBuilt = 47,
        kContactWindow = 48,
        kFarFromTilt = 50,
        kMountAnimation = 51,
        kEquipLocked = 52,
        kLeftFootInAir = 53,
        kRightFootInAir = 54,
        kLeftContact = 55,
        kRightContact = 56,
        kShakeOnLanding = 57,
        kFootfallForced = 58,
        kAtNetworkPosition = 59,
        kPinched = 60,
        kFlightMessageAllowed = 63,
    };
    // The client's frame state word: bit 0 crouched, bits 3 and 4 side
    // thrust left and right, bits 5 and 6 the turn flags of the network.
    enum StateWordBit : uint32_t {
        kWordCrouched = 0,
        kWordSideLeft = 3,
        kWordSideRight = 4,
        kWordTurn5 = 5,
        kWordTurn6 = 6,
    };
    // Strafe keys in mVehicleFlags on top of the drive's.
    enum KeyBit : uint32_t { kStrafeLeftKey = 8, kStrafeRightKey = 9 };
    // State animation indices.
    enum State : int32_t {
        kStateIdle = 0,
        kStateWalkForward = 1,
        kStateWalkBack = 2,
        kStateRunForward = 3,
        kStateRunBack = 4,
        kStateStrafeLeft = 5,
        kStateStrafeRight = 6,
        kStateCrouchDown = 9,
        kStateCrouchIdle = 10,
        kStateCrouchDeath = 11,
        kStateCrouchUp = 12,
        kStateJump = 13,
        kStateHang = 14,
        kStateLanding = 15,
        kStateHangForward = 16,
        kStateHangBack = 17,
        kStateHangLeft = 18,
        kStateHangRight = 19,
        kStateMounting = 20,
        kStateDismounting = 21,
        kStateNone = 22,
    };
    // The number of state animation indices reserved.
    static constexpr int32_t kStateAnimationCount = 23;
    // The autorun states of the shared frame.
    enum Autorun : int32_t {
        kAutorunOff = 0,
        kAutorunRequested = 1,
        kAutorunOn = 2,
        kAutorunStopping = 3
    };
    // The frame's timed events.
    static constexpr int32_t kEventMountOver = 25;
    static constexpr int32_t kEventFootfallMute = 26;
    static constexpr int32_t kEventCrouchOver = 27;
    static constexpr int32_t kEventStandUpOver = 28;
    static constexpr int32_t kEventAutorunEngage = 29;
    static constexpr int32_t kEventLandingOver = 30;
    static constexpr int32_t kEventHeightReset = 31;
    static constexpr int32_t kEventWreckExplosion = 32;
    static constexpr int32_t kEventShieldPulse = 33;
    static constexpr int32_t kEventGroundContact = 34;
    static constexpr int32_t kEventFlightMessage = 35;
    // Frame components the frame reacts to.
    enum Component : int32_t {
        kComponentFlightPack = 5,
        kComponentFlightPackB = 7,
        kComponentLegServos = 9,
        kComponentBackDrive = 10,
        kComponentForwardDrive = 11,
        kComponentTurnDrive = 12,
        kComponentStrafeDrive = 13,
        kComponentShieldGenerator = 22,
        kComponentShieldEmitter = 23,
    };
    static constexpr float kKmhToMs = 0.27778f;
    static constexpr float kUnitsPerDegree = 45.511112f;
    static constexpr size_t kMaxSpeedSamples = 75;
    // The window after a contact in which the steps slide and slow (ms).
    static constexpr uint32_t kContactWindowMs = 330;

    ClientFrameVehicle(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientFrameVehicle() override;

    // --- the object (ClientFrameVehicle.cpp) --------------------------------------------
    [[nodiscard]] bool Initialize() override;
    FrameVehicle* GetFrameVehicle() const;
    const ClientFrameVehicleProperties* GetFrameProperties() const { return mFrameProperties; }
    void RefreshProperties() override;
    StringRef GetPhysicsModelName() const override;
    void CreatePhysics() override;
    void DestroyPhysics() override;
    void DropLocalBehavior() override;
    void DropNetworkBehavior() override;
    bool SetAttribute(uint32_t id, int32_t value) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void OnOrientationChanged() override;
    // maxforward, already in m/s.
    float GetMaxSpeed() const;
    bool IsFlying() const;
    // Frame flag bit 2 of the shared frame, whatever the destroyed state.
    bool IsAirborne() const;
    // The shared frame's crouched flag (its ready flag: a crouched frame
    // can be mounted).
    bool IsCrouched() const;
    // The frame's own traces (sight, ground, height) pass through dropped
    // items: an identifier of 0 or less is a hit, else the object it names
    // is one unless it is an inventory object.
    bool IsRayTraceHitAccepted(int32_t objectId) const;
    bool FilterHit(uint32_t objectId, const Vector3d& position) override;
    // The frame queues no traces of its own.
    void OnRayTraceResult(bool hit, const RayTraceHit& record) override { (void)hit, (void)record; }
    // A frame's speed-dependent arcs of fire always stand at their full
    // reach.
    float GetSpeedRatio() const override { return 1.0f; }
    bool TestStateWord(uint32_t bit) const { return (mStateWord >> bit & 1u) != 0; }
    void SetStateWord(uint32_t bit, bool on);
    uint32_t GetStateWord() const { return mStateWord; }
    // The network behaviour's values of a walking frame, and its heading.
    FrameMotion GetFrameMotion() const override;
    float GetReferenceSpeed() const override { return GetMaxSpeed(); }
    void SetBodyYaw(int32_t yaw) override { SetFlightHeading(yaw); }
    void SetFlightHeading(int32_t angle) { mFlightHeading = angle; }
    int32_t GetFlightHeading() const { return mFlightHeading; }
    // The orientation the frame's behaviour holds: a network behaviour's
    // blended angles, else the shared pitch and roll with the heading.
    std::array<int32_t, 3> GetBehaviorOrientation() const;

    // --- the movement model (ClientFrameVehicleModel.cpp) ------------------------------
    float GetMaxForwardSpeed() const override;
    virtual void TurnOnGround(float dt, std::array<int32_t, 3>& orientation);
    virtual void TurnInFlight(float dt, std::array<int32_t, 3>& orientation);
    virtual int32_t TurnTowardOnGround(float dt, std::array<int32_t, 3>& orientation,
                                       const std::array<int32_t, 3>& target);
    virtual void TurnTowardInFlight(float dt, std::array<int32_t, 3>& orientation);
    virtual void UpdateGroundSpeed(float dt);
    virtual void UpdateRemoteGroundSpeed(float dt);
    virtual void UpdateFlightVelocity(float dt, const Vector3d& velocity, Vector3d& change);
    virtual void UpdateRemoteFlightVelocity(float dt, const Vector3d& velocity, Vector3d& change);
    virtual void UpdateSlopeFactor(const Vector3d& velocity);
    virtual void AddSpeedSample(const Vector3d& velocity);
    virtual void ClearSpeedSamples();
    float GetAverageSpeed() const;
    float GetFlightCapacitorFraction() const;
    void ClearDriveKeys(bool keepHeld);
    bool IsFlightAllowedHere(bool continuing);

    // --- drive keys and control actions (ClientFrameVehicleControls.cpp) -----------------
    void HandleKeyInput(const DriveKeys& keys) override;
    virtual void HandleWalkInput(const DriveKeys& keys);
    virtual void HandleFlightInput(const DriveKeys& keys);
    // The joystick's turn and strafe axes (each only while its axis is
    // mapped and active); a value under 0.025 counts as none.
    void HandleJoystickInput(float turnAxis, bool turnActive, float strafeAxis, bool strafeActive);
    // The driver's controller: the battle frame mode's turn and strafe axes.
    void HandleJoystickInput(const JoystickReading& reading) override;
    void HandleControlAction(int32_t action) override;
    // The keys as the frame reads them (FrameControls).
    FrameControls& GetControls() { return mControls; }
    // Actions 155..158: arms or disarms the weapon of that mount of the
    // player's seat.  The last armed weapon stays armed; arming one disarms
    // those that may not be armed with it.
    static constexpr int32_t kFirstArmToggleAction = 155;
    static constexpr int32_t kLastArmToggleAction = 158;
    void UpdateDriveInput() override;
    virtual void ApplyWalkCruise();
    // Crouching and standing up (the posture animations come with them).

    // --- notifications and timed events (ClientFrameVehicleNotify.cpp) -----------------
    void Notify(GameObjectMessage* message) override;
    bool HandleAction(uint32_t code) override;
    // Starts a frame event (25..35) after the seconds, cancelling a running
    // one of the same type; other types are scheduled plainly.
    TimedEvent* StartTimedEvent(int32_t type, float seconds, int32_t data);
    using ClientGameObject::CancelTimedEvent;
    void CancelFrameEvent(int32_t type);
    // The wreck's effects start when the frame is destroyed; they and the
    // attached meshes are dropped when the wreck is cleared.
    void UpdateDestroyedState() override;
    void RebuildShieldGeneratorMesh();
    // The shield switched on or off: the "active" effects fade in or out,
    // the switch plays its effect key and sound, and the shield pulses run
    // while it is on.
    void OnShieldToggled();
    void RebuildFlightPackMesh();
    // The attached meshes follow the frame's body: made again whenever the
    // body mesh is.
    void ResolveBones();
    // The vehicle's paint, then the flight pack's: the black-ops package
    // while the frame is privileged, else its empire's (none when neutral).
    void RefreshTextureSet() override;
    // The autorun is asked to stop (running) or dropped (requested).
    void StopAutorun();
    // The key of the shield level among the rising thresholds (the first
    // key below the first threshold); null without keys.
    static StringRef ShieldLevelKey(const std::vector<uint32_t>& thresholds,
                                    const std::vector<StringRef>& keys, uint32_t level);
    bool IsTimedEventRunning(int32_t type) const;
    const std::vector<int32_t>& GetDeathExplosionBones() const { return mDeathExplosionBones; }

    // --- state animation (ClientFrameVehicleAnimation.cpp) --------------------------------
    // The clock's second pass picks the state animation (FrameAnimation).
    void OnLateClock(int value) override;
    FrameAnimation& GetAnimation() { return mAnimation; }
    const FrameAnimation& GetAnimation() const { return mAnimation; }
    // An audio trigger of the walk animations: a stride sound.
    void OnAnimationAudio(int kind) override;
    // The engine's state animation duration (s), its speed factor and the
    // stand-up's fast-forward; tests script them.
    virtual float GetStateAnimationDuration(int32_t state) const;
    virtual void AdjustStateAnimationSpeed(float factor);
    virtual float GetStateAnimationSpeed() const;
    virtual void ReleaseAnimationInfluence();

    // --- postures (ClientFrameVehiclePostures.cpp) ------------------------------------------
    // Crouching and standing up (the posture animations come with them).
    virtual void CrouchDown();
    virtual void SettleCrouched();
    virtual void StandUp(bool immediate);
    // The driver asks to leave: true when the frame crouches first (the
    // end of the crouch hands him out), false when he may leave at once.
    bool BeginDismount() override;
    void MarkGroundContact();
    void StopFlying();
    // The player rides here as a gunner (bit 45).
    void BecomeGunnerView();
    // The base's reset, then the frame's walking and strafing keys.
    void ResetDriveControls() override;
    // Moved from outside (a warp gate's transfer): every key, the autorun,
    // the walking and strafing speeds and the cruise speed drop, and the
    // frame stands idle.
    void ResetMovementState() override;
    // The inputs drop when the frame turns translucent.
    void SetTranslucent(bool on) override;
    // Game code walks or strafes the frame for its driver: only the throttle
    // and the strafe kind (2 left, 3 right) count; steering, the
    // announcement and the brake are a wheeled vehicle's.
    void SetForcedControls(bool forceThrottle, float throttle, bool forceSteering, float steering,
                           bool announce, int32_t brakeKind, int32_t strafeKind) override;
    // A remote frame's state message: it reports itself crouched (A), or
    // that it no longer flies (B).
    void RunFrameStateA() override { CrouchDown(); }
    void RunFrameStateB() override { StopFlying(); }
    void OnFrameParentChanged(GameObject* newParent);
    void OnChildAdded(GameObject* child, uint32_t slot) override;
    void OnChildRemoved(GameObject* child, uint32_t slot) override;
    // Binds the state animation names; true when the six walking
    // animations exist with a length.
    bool SetUpAnimations();
    // Whether the animation system has an animation of the name, and binds
    // one to a state index; tests script them.
    virtual bool HasStateAnimation(StringRef name) const;
    virtual void BindStateAnimation(int32_t state, StringRef name);

    // --- jets (FrameJets; the packages in ClientFrameVehicleJets.cpp) ----------------------
    // An attached mesh named in `child_effect_mesh_seq_names` gets an effect
    // package of its name and a jet effect set on it; its removal gives the
    // set's package back and drops the set.
    void OnEffectPackageAdded(StringRef name, E3DHandle mesh) override;
    void OnEffectPackageRemoved(E3DHandle mesh) override;
    const FrameJets& GetJets() const { return mJets; }
    E3DHandle GetFlightPackMesh() const { return mFlightPackMesh; }
    E3DHandle GetShieldGeneratorMesh() const { return mShieldGeneratorMesh; }
    E3DHandle GetWreckEffect() const { return mWreckEffect; }
    E3DHandle GetShieldEffectPackage() const { return mShieldEffectPackage; }

    // --- the movement steps (ClientFrameVehicleSteps.cpp) -------------------------------
    // The four steps themselves (FrameSteps).
    FrameSteps& GetSteps() { return mSteps; }
    void PhysicsStep(float dt) override;
    void PhysicsStepPassive(float dt) override;
    void UpdateWheels(float dt) override;
    void MotionStep(float dt, float scale, int32_t mode) override;
    // Every frame: the equipment lock, nearness to the player, the autorun
    // timer and the time the driven frame has been off the ground.
    bool Update(float dt) override;
    virtual void UpdateWaterDepthLimit();
    // The legs drive their joints (ClientFrameVehicleLegs.cpp).
    // UpdateStridePhase: the footfalls (ClientFrameVehicleFootfalls.cpp).
    // A frame farther than 40 m from the player (no physics or traces tell
    // its feet): while it walks or runs, the foot ahead along its gait
    // counts as the planted one (bit 1 right, bit 0 left).
    virtual void UpdateFootContactSide();
    // ComputeBodyTilt, SlideAlongContacts and FreePinchedFrame: the ground
    // (ClientFrameVehicleGround.cpp).
    // TraceFeet: the footfalls (ClientFrameVehicleFootfalls.cpp).
    // The velocity toward the network position a point order holds, its
    // height carried by the ground under the feet (ClientFrameVehicleGround.cpp);
    // other orders are followed as the motion controller asks, without
    // gravity.
    virtual void ComputeRemoteVelocity(Vector3d& velocity, float dt);
    // The state animation; false without an animation system.
    virtual bool PlayStateAnimation(int32_t state, float rate);

    // --- contacts (ClientFrameVehicleContacts.cpp) ----------------------------------------
    // The contact flags the physics passes with a foot's contact: bit 0 the
    // contact carries an impulse, bit 2 the right foot, bit 3 a grip contact.
    enum ContactFlag : int32_t { kContactImpulse = 1, kContactRight = 4, kContactGrip = 8 };
    // The friction, slip and softness of a foot's contact; false keeps the
    // material's.
    bool GetContactFriction(int32_t flags, const Vector3d& normal,
                            PhysicsVehicleRole::GroundContact& params) override;
    // While the game holds the throttle of a frame this client moves, its
    // own kind-14 contacts stay; the rest is the vehicle's rule.
    bool FilterPhysicsContact(const Vector3d& point, int32_t kind, float value) override;
    // The surface under a contact point: the liquid under the feet first,
    // else the terrain's kind there.
    virtual int32_t GetContactSurface(const Vector3d& point) const;
    // The physics' view of the frame.
    using ClientGameObject::OnWorldContact;
    void OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                        const Vector3d& velocity1, const Vector3d& velocity2,
                        const Vector3d& normal, const Vector3d& position, int32_t user) override;
    // A frame's stride is slow: every significant touch of a soldier counts,
    // with no run-over speed, lock-out or mowing report.
    void OnAvatarContact(const Vector3d& impulse, const Vector3d& point,
                         ClientGameObject& other) override;
    // A walking frame shrugs off a blow: only while it flies, or after
    // 0.75 s off the ground, does the player feel it.
    void ApplyCollisionKick(const Vector3d& velocity, const Vector3d& position) override;
    bool HasRunOverRules() const override { return false; }
    // Walking into another frame slows this one until the next step.
    void OnTouchedVehicle(const GameObject& touched) override;
    // Only the frame driven here meets objects.  A vehicle it touches is
    // tracked only when it has a "Driver" seat, the frame's touching part
    // is none its type ignores and the other's part is no dirt.
    using ClientVehicle::OnObjectContact;
    void OnObjectContact(PhysicsOwner* other, bool firstOfGroup, const Vector3d& velocity,
                         const Vector3d& normal, const Vector3d& position, int32_t ownMaterial,
                         int32_t otherMaterial, StringRef ownCookie, StringRef otherCookie,
                         int32_t ownAggregate, int32_t otherAggregate) override;
    bool TracksTouchedVehicle(bool driverSeat) const override;
    void AddContactPush(const Vector3d& direction) override {
        (void)mContacts.AddContactNormal(direction);
    }
    void NoteLodestarPlatform() override { MarkGroundContact(); }
    void NotePenetration(float sum) override { mContacts.RaisePeakContactImpulse(sum); }
    bool GetGroundContactParams(StringRef cookie, int32_t partCode, const Vector3d& normal,
                                GroundContact& params) override;
    float GetTargetSpeed() override { return mCruiseSpeed; }
    void SetThrottle(float throttle) override { ClientVehicle::SetThrottle(throttle); }

    // --- wings (ClientFrameVehicleWings.cpp; their opening in FrameAnimation) ---------------
    // The flight pack's animations advance with the body's; the attached
    // meshes (shield generator, flight pack) take the body's alpha.
    void AdvanceAnimation(float step) override;
    void SetAlpha(uint32_t alpha, int32_t fadeA, int32_t fadeB, int32_t fadeC, bool immediate,
                  int32_t spare = 0) override;

    // --- the occupants' view (ClientFrameVehicleView.cpp) ---------------------------------
    // The pilot's eye pose, its pitch the mean of the last steps, raised
    // with the body.
    void GetChildEyePose(const ClientGameObject* child, Vector3d& position,
                         std::array<int32_t, 3>& orientation) const override;
    void Render(const ClientRenderContext& context) override;
    // The physics debug draw shows what shots meet of the frame.
    void DrawPhysicsDebug(uint32_t flags) override;
    // A standing driver may not bail; a flying one, a passenger or cargo may.
    bool RequestBail() override;
    // The eye pitch, the raised body and the gunner's weapons (FrameView).
    FrameView& GetView() { return mView; }
    const FrameView& GetView() const { return mView; }
    // Seats: the mount animation holds the frame in the mounting state for
    // its length and a quarter second more (event 25); one put in place
    // without an animation takes the frame's posture at once; dismounting
    // mutes the footfalls (event 26).
    bool PlayMountAnimation(StringRef seatName, void* data, bool skip, int32_t seat) override;
    // The player took the pilot's seat: the chase camera keeps to the
    // frame's distances (a frame never drives out of a pad).
    void OnLocalPlayerEntered() override;
    bool PlayDismountAnimation(StringRef seatName, int32_t seat, bool death, bool skip,
                               bool bail) override;
    virtual float GetSeatAnimationDuration(StringRef name) const;
    // A seat's state word: its mount animation runs (its arm is not aimed),
    // and the bit cleared with it.
    static constexpr uint32_t kSeatMountAnimating = 0x2u;
    static constexpr uint32_t kSeatMountSettling = 0x4u;
    static constexpr float kSeatAnimationLinger = 0.25f;

    // --- arm weapon aim (ClientFrameVehicleAim.cpp) ---------------------------------------
    // The arms of the player's seat turn toward what the pilot's sight line
    // meets (never nearer than 5 m); armed weapons run their fire step.
    void UpdateWeaponAim(float dt) override;
    // A mount that is not aimed this frame: an independent turret with an
    // occupant faces the body's way, and an occupant waiting to leave goes
    // once his turret's heading is home.
    void AlignArmTurret(VehicleWeaponMountPoint& mount, ClientVehicleWeaponMountPoint& client,
                        GameObject* occupant);
    static constexpr int32_t kAlignedTurretTolerance = 91;
    // The sight line's first hit, the frame itself ignored.
    virtual bool TraceSight(const Vector3d& start, const Vector3d& end, RayTraceHit& hit) const;
    // As any vehicle, but each pitch and yaw bone comes from the source
    // its mount names for the pair (the pair's entry of the source list,
    // else its last, else 0): 0 the frame's mesh by the mount's bone name,
    // 1 the mounted weapon's mesh by the weapon's own pitch or yaw bone
    // name. The source is kept beside the bone.
    void BindTurretBones() override;
    // The frame carries a seat's occupant on its own bone of its class's
    // name (not "<class>_body").
    void AttachPassengerBody(ClientGameObject& passenger, uint32_t slot) override;
    static constexpr int32_t kBoneInFrameMesh = 0;
    static constexpr int32_t kBoneInWeaponMesh = 1;
    // The point the arms of the controller's seat aim at; false before
    // they have aimed or for one not seated here.
    bool GetArmTarget(const GameObject& controller, Vector3d& point) const override;

    // --- footfalls (ClientFrameVehicleFootfalls.cpp) --------------------------------------
    // Footfall bits of mFrameBits.
    enum FootfallBit : uint32_t {
        kRightArmed = 9,
        kRightLanded = 10,
        kLeftArmed = 11,
        kLeftLanded = 12,
        // Both feet count as down for one more frame after the body rested.
        kBodyRested = 18,
    };
    // The end of the contact frame of a frame this client moves: a foot
    // that touched this frame was on the ground, one that did not was in
    // the air; a resting body stands on both.  (A frame the network moves
    // rolls its feet over in its own pre-motion step.)
    void EndContactFrame() override;
    // Arms a foot's stride when its leg swings past the shake angle; the
    // driven frame's walk waits for a late foot.
    virtual void UpdateStridePhase(float dt);
    // A frame driven elsewhere and near the player traces under its feet
    // each tick; a hit is a traced foot impact.
    virtual void TraceFeet();
    virtual bool GetRootPosition(Vector3d& root) const;
    // The view and map state the footfall effects ask; tests script them.
    virtual bool IsThirdPersonView() const;
    virtual bool IsMapViewShowing() const;
    // The strides, footfalls and feet in liquid (FrameFootfalls).
    FrameFootfalls& GetFootfalls() { return mFootfalls; }
    const FrameFootfalls& GetFootfalls() const { return mFootfalls; }

    // --- ground contact and body tilt (ClientFrameVehicleGround.cpp) ----------------------
    // The contact normals, step height and landing sounds (FrameContacts).
    FrameContacts& GetContacts() { return mContacts; }
    const FrameContacts& GetContacts() const { return mContacts; }
    virtual void ComputeBodyTilt(float dt, const std::array<int32_t, 3>& orientation, int32_t& t1,
                                 int32_t& t2);
    virtual void SlideAlongContacts(Vector3d& velocity);
    void UpdateImpactTracking(float dt) override;
    // Collision damage: a soldier run into takes the ramming multiple (none
    // when of the frame's own empire); a frame high enough above the ground
    // crushes what it lands on; height adds damage per interval.
    bool IsReportableImpact(ObjectContactRecord* record) const override;
    virtual void FreePinchedFrame();
    void GetCollisionZoneRegion(ZoneRegion& region) override;
    // The world positions of the two foot bones; false when the mesh lacks
    // either.  Tests script them.
    virtual bool GetFootPositions(Vector3d& left, Vector3d& right) const;
    // A trace down from start to end against the world: the hit point and
    // its surface normal.  Tests script the ground.
    virtual bool ProbeGround(const Vector3d& start, const Vector3d& end, uint32_t traceClass,
                             Vector3d& hit, Vector3d& normal) const;

    // --- leg constraints (ClientFrameVehicleLegs.cpp) ---------------------------------------
    // The joint tables (FrameLegs).
    FrameLegs& GetLegs() { return mLegs; }
    // Each step of the driven frame: every joint's motor target from the
    // animated bones; slack while jumping and flying.
    virtual void DrivePhysicsConstraints(float dt);
    // The frame's part of a mesh switch: the idle jets go out, the joint tables
    // and state animations bind again (the joints of a physics instance
    // already made are found again), a crouched frame crouches again on
    // it, the stride tracker is made on the
    // first mesh with both feet, and a shield that is on shows at once.
    void SwitchDeployState() override;
    // The skeleton the legs follow (mesh sequence 0); tests script it.  The
    // bone count is -1 without the mesh; a bone the mesh lacks is -1.
    virtual int32_t GetLegBoneCount() const;
    virtual int32_t FindLegBone(StringRef name) const;
    virtual bool GetLegBoneQuat(int32_t bone, Quaternion& out) const;
    virtual bool GetLegBonePos(int32_t bone, Vector3d& out) const;

    // --- shield and hit spheres (FrameHitSpheres; ClientFrameVehicleHitSpheres.cpp) -------
    using HitSphereSet = FrameHitSpheres::HitSphereSet;
    using HitSphere = FrameHitSpheres::HitSphere;
    using HitSpherePair = FrameHitSpheres::HitSpherePair;
    // The trace flags that ask for the shields of empires 0..3, the one
    // that takes a start inside a shield as the hit, and where a hit writes
    // the sphere's identifier (wordC) and the set's mark (bit 27 of wordD).
    static constexpr uint32_t kShieldRayFlags[4] = {1u << 23, 1u << 24, 1u << 25, 1u << 29};
    static constexpr uint32_t kRayHitInsideShield = 1u << 26;
    static constexpr uint32_t kRayHitMarkedSet = 1u << 27;
    // The engine's trace meets the frame's sphere pack (FrameHitSpheres
    // answers).
    bool RayTrace(engine3d::RayTraceTask& request, const Vector3d& start, const Vector3d& direction,
                  float length, uint32_t valueA, uint32_t valueB, bool& bareSphere) override;
    // A sphere's world centre: its offset carried by its bone's pose in the
    // mesh; false when the mesh lacks the bone.
    virtual bool GetHitSphereCentre(const HitSphere& sphere, E3DHandle mesh,
                                    Vector3d& centre) const;
    // The old pack stops asking the frame; the new one asks it.
    void SetSpherePack(E3DHandle pack) override;
    const FrameHitSpheres& GetHitSphereSets() const { return mSpheres; }

    // --- state ---------------------------------------------------------------------------
    // The walk and flight state and its helpers (FrameDrive).
    FrameDrive& GetDrive() { return mDrive; }
    const FrameDrive& GetDrive() const { return mDrive; }
    FrameStateBits& FrameBits() { return mFrameBits; }
    const FrameStateBits& GetFrameBits() const { return mFrameBits; }
    void SetStrideTracker(std::unique_ptr<StrideTracker> tracker);
    const StrideTracker* GetStrideTracker() const { return mBipedalTracker.get(); }

private:
    // The jets warm (a driver aboard) or cool (the driver gone); autorun and
    // the walk that goes on by itself end either way.
    void SetDriverJets(FrameVehicle& frame, bool warm);
    // The frame as the filter of its own immediate traces (the engine asks
    // it without changing it).
    ::E3D_RayTraceCallback* TraceFilter() const { return const_cast<ClientFrameVehicle*>(this); }
    // The landing from a flight: the animation, the flight's end, the
    // events that close it and the autorun it may resume.
    void Land();
    void ShowHudKey(const char* key) const;
    void PrintChatKey(const char* key) const;

    void QueuePackageCommand(E3DHandle package, uint32_t kind, const char* key, float seconds);
    void QueueFrameSound(const SoundEntry& entry);
    void OnComponentChanged(int32_t component);
    void OnShieldPulse();
    // The next shield pulse after the interval and its random part.
    void ScheduleShieldPulse();
    void OnWreckExplosion();
    bool IsShownHere() const;
    void ReleaseAttachedMeshes();
    TimedEvent** EventHolder(int32_t type);

    FrameStateBits mFrameBits;
    ClientFrameVehicleProperties* mFrameProperties = nullptr;
    TimedEvent* mFootfallMute = nullptr;
    TimedEvent* mDismountEvent = nullptr;
    TimedEvent* mSmallExplosionEvent = nullptr;
    TimedEvent* mShieldPulseEvent = nullptr;
    E3DHandle mWreckEffect;
    std::vector<int32_t> mDeathExplosionBones;
    E3DHandle mShieldGeneratorMesh;
    E3DHandle mShieldEffectPackage;
    E3DHandle mFlightPackMesh;
    E3DHandle mFlightPackAnimation;
    uint32_t mStateWord = 0;
    // Whether the object contact being handled is tracked (its parts).
    bool mTracksContact = true;
    FrameDrive mDrive{*this};
    FrameAnimation mAnimation{*this};
    FrameControls mControls{*this};
    FrameArms mArms{*this};
    FrameSteps mSteps{*this};
    int32_t mFlightHeading = 0;
    std::unique_ptr<StrideTracker> mBipedalTracker;
    TimedEvent* mAutorunEngageEvent = nullptr;
    TimedEvent* mFlightMessageEvent = nullptr;
    FrameJets mJets{*this};
    // Contacts and ground.
    FrameContacts mContacts{*this};
    FrameView mView{*this};
    FrameFootfalls mFootfalls{*this};
    // Hit spheres: the frame mesh's set and those of its child meshes.
    FrameHitSpheres mSpheres{*this};
    // Leg joints.
    FrameLegs mLegs{*this};
};
