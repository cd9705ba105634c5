#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/objects/StateBits.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/flight/FlightCargoShield.h"
#include "knclient/objects/vehicles/flight/FlightDropPod.h"
#include "knclient/objects/vehicles/flight/FlightMovingParts.h"
#include "knclient/objects/vehicles/flight/FlightShuttle.h"
#include "knclient/physics/PhysicsOwner.h"

class ClientFlightVehicleProperties;
class DropPodSoundState;
struct OrbitalShuttleInfo;
struct ShuttleTiming;
class FlightVehicle;
struct GameHud;
class SoundEmitter;
class ClientWeapon;
struct ClientMountPoint;

// The client object of an aircraft.  While the local player flies it, a
// flight model on the client moves it: keys, mouse and control actions
// become yaw and pitch targets, strafe, climb and a cruise speed, and each
// physics step turns them into an attitude, a target velocity and forces
// under the flight ceiling.  The afterburner adds a forward force that
// drains a capacitor.  It lands on ground its skids may touch (at once on a
// landing pad), lifts off again when the pilot climbs and keeps its
// occupants from bailing where they may not.
//
// Split by topic: ClientFlightVehicle.cpp (object, notifications, flight
// status, queries, bailing), ClientFlightVehicleControls.cpp (keys, mouse,
// control actions, the cruise speed), ClientFlightVehicleStep.cpp (the
// flight model step), ClientFlightVehicleAfterburner.cpp (afterburner,
// its capacitor, sounds and the grief lock) and
// ClientFlightVehicleLanding.cpp (the landing check, skid contacts, the
// landing site, the frame's height and velocity samples),
// ClientFlightVehicleShuttle.cpp (the orbital shuttle's lift-off and
// landing, its hold, far clip, fade and sounds), ClientFlightVehicleDropPod.cpp
// (the drop pod's launch, descent, touchdown and dismount),
// ClientFlightVehicleCargo.cpp (the cargo bay, its link and the carried
// cargo), ClientFlightVehicleContacts.cpp (contact filtering, weapon
// limits, the bomb camera and the water spray) and
// ClientFlightVehicleMotion.cpp (a remote aircraft's motion, the physics
// step's end, translucency and the felt blows).
class ClientFlightVehicle : public ClientVehicle {
    // The aircraft's parts reach its own state as it does.
    friend class FlightShuttle;
    friend class FlightDropPod;
    friend class FlightCargoShield;
    friend class FlightMovingParts;

public:
    // The session's aircraft rows (ClientVehiclePort.cpp).
    bool GetVehicleReadout(VehicleReadout& out) override;
    void SetIncomingCargo(GameObject* vehicle) override { SetCargoVehicle(vehicle); }
    void SetOutgoingCargo(GameObject* vehicle) override { SetReleasedCargo(vehicle); }
    void RefreshCargo() override { ResetCargo(); }
    ClientMountPoint* GetCarrierMountPoint(int32_t number) override {
        return GetCargoMountRecord(number);
    }
    ClientMountPoint* FindCarrierMountPointOf(const GameObject& occupant) override {
        return FindCargoMountRecordOf(occupant);
    }
    bool HasCargoInTransit() override;
    // A drop pod's free fall from the message's blocks.
    void StartFreeFall(const DroppodFreefallingMessage& message) override;
    // As<ClientFlightVehicle> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kFlightVehicle;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientVehicle::IsOfFamily(family);
    }
    // mFlightFlags (the number is the bit).
    enum FlightFlag : uint32_t {
        kLiftOff = 0,
        kStrafeActive = 1,
        kElevateEffect = 2,
        kDustNamed = 3,
        kDropPodCamera = 4,
        kHasAfterburners = 5,
        kLoopNamed = 6,
        kAfterburnerRequested = 7,
        kAfterburnerAvailable = 8,
        kAfterburnerBurning = 9,
        kLoopPlaying = 10,
        kLowAndSlow = 11,
        kSkidsRetracted = 12,
        kBadGround = 13,
        kUnderWater = 14,
        kAboveCeiling = 15,
        kWaterDisabled = 16,
        kForcedDescent = 17,
        kOnGround = 18,
        kPitchHeld = 19,
        kCarryingCargo = 21,
        kGriefShown = 22,
        kGroundContactA = 23,
        kGroundContactB = 24,
        kShieldRendered = 27,
        kRecheckHeight = 28,
        kMouseAfterJoystick = 29,
        kJoystickStrafe = 30,
        kInitialised = 31,
    };
    // mVehicleFlags the flight controls use on top of the drive's.
    enum FlightKeyBit : uint32_t {
        kRequestStatus5 = 5,
        kRequestStatus6 = 6,
        kStrafePlus = 8,
        kStrafeMinus = 9,
        kElevate = 10,
        kLower = 14,
    };
    // Flight status values of the shared flight vehicle.
    enum Status : int32_t {
        kLanded = 0,
        kLanding = 4,
        kFlyingMode5 = 5,
        kFlyingMode6 = 6,
        kFlying = 7,
        kWrecked = 8,
        kPodFalling = 9,
    };
    // Vehicle kinds this class tests.
    enum Kind : int32_t {
        kKindDropPod = 3,
        kKindDropship = 4,
        kKindLiberator = 5,
        kKindOrbitalShuttle = 12,
        kKindAirliftGunship = 31,
        kKindLodestar = 34,
        kKindWasp = 43,
    };
    // mShuttleFlags (the number is the bit).
    enum ShuttleFlag : uint32_t {
        kShuttleLiftingOff = 0,
        kShuttleLanding = 1,
        kShuttleClipHandling = 2,
        kShuttlePlayerAboard = 3,
        kShuttleLandingSound = 4,
        kShuttleTakeoffSound = 5,
        kShuttleCustomClip = 6,
        kShuttleCameraHeld = 7,
    };
    // The orbital shuttle's statuses and the codes that start its flights.
    enum ShuttleStatus : int32_t {
        kShuttleDocked = 10,
        kShuttleWarmUp = 11,
        kShuttleLiftOff = 12,
        kShuttleComingDown = 13,
        kShuttleResting = 15,
    };
    static constexpr uint32_t kCodeShuttleLiftoff = 225, kCodeShuttleLanding = 226;
    static constexpr float kShuttleFarClip = 2750.0f;
    static constexpr float kShuttleClipLow = 300.0f, kShuttleClipHigh = 800.0f;
    static constexpr float kShuttleNearRange = 1024.0f;
    static constexpr float kShuttleFadeFraction = 0.8f;
    // The frame's own timed event: recheck the height above ground.
    static constexpr int32_t kEventHeightCheck = 25;
    static constexpr float kKmhToMs = 0.27778f;
    static constexpr float kUnitsPerDegree = 45.511112f;
    static constexpr float kGravity = 9.81f;
    static constexpr size_t kMomentumSteps = 30;
    static constexpr size_t kVelocitySamples = 100;
    // Velocity samples older than this do not count in the average (ms).
    static constexpr uint32_t kVelocityWindowMs = 2000;
    // A seat may be left this high above the ground (m).
    static constexpr float kSeatLeaveHeight = 2.0f;
    // The damping a landing on a pad hands the physics.
    static constexpr float kPadDamping = 40000.0f;
    static constexpr float kLandingDampingStart = 80.0f;

    // "flying": 5, 6, 7, 11 to 14.
    static bool IsFlyingStatus(int32_t status);

    // The thrust effect band of a speed fraction (of the top speed): none
    // below -0.2, low below 0.31, middle below 0.51, else high, or the
    // afterburner's when it burns past the top speed.
    enum ThrustBandKind : int32_t { kBandNone, kBandLow, kBandMiddle, kBandHigh, kBandAfterburner };
    static int32_t ThrustBand(float fraction, bool afterburner);
    // The aircraft's running effects on the clock tick (no drop pod): idle,
    // brake and engine lights, lift jets, thrust bands, contrail.
    void UpdateEngineEffects() override;

    // --- moving parts (FlightMovingParts) -----------------------------------------------
    // The engine bones turn at this frame time whatever the frame's length.
    static constexpr float kEngineBoneFrameSeconds = 0.016667f;
    // The engines, tail, skids and wings turned once a frame.
    FlightMovingParts& GetFlightParts() { return mFlightParts; }
    const FlightMovingParts& GetFlightParts() const { return mFlightParts; }
    // The aircraft's clock tick (ClientFlightVehicleClock.cpp): the mounts'
    // bones, the running effects, the bones named after mount points turned
    // to their current angles, the seated soldiers' own animations restored
    // and the gathered bone turns written.
    void OnClockTick() override;
    // Each seat or cargo mount whose name is a bone of mesh 0 turns that
    // bone about its second axis by the mount's current angle.
    void TurnMountPointBones();
    // A soldier seated where the seat record asks for it has his body's
    // animations turn his bones again.
    void RestoreSeatedAnimations();
    // The region the physics gathers collision in: the model's largest
    // reach plus a frame's travel at top speed; without a model the radius.
    void GetCollisionZoneRegion(ZoneRegion& region) override;
    // The region from a model's bounds (null: none) at a top speed.
    static ZoneRegion FlightCollisionRegion(const Vector3d* low, const Vector3d* high,
                                            float maxSpeed, float radius);

    ClientFlightVehicle(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientFlightVehicle() override;

    // --- the object (ClientFlightVehicle.cpp) -----------------------------------------
    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    FlightVehicle* GetFlightVehicle() const;
    const ClientFlightVehicleProperties* GetFlightProperties() const { return mProperties; }
    void RefreshProperties() override;
    // Hands the status to the shared flight vehicle, which announces a change.
    void SetFlightStatus(int32_t status);
    int32_t GetFlightStateCode() const;
    int32_t GetFlightState() const override { return GetFlightStateCode(); }
    FlightTurn GetFlightTurn() const override;
    float GetMaxHeight() const;
    bool IsDropPod() const { return mKind == kKindDropPod; }
    // A drop pod's descent sounds, whose flags the pod's flight sets; null
    // for every other aircraft.
    DropPodSoundState* GetDropPod() const { return mDropPod.get(); }
    bool IsDropship() const { return mKind == kKindDropship; }
    bool IsOrbitalShuttle() const { return mKind == kKindOrbitalShuttle; }
    bool IsLodestar() const { return mKind == kKindLodestar; }
    bool IsWasp() const { return mKind == kKindWasp; }
    float GetMaxSpeed() const { return mMaxSpeed; }
    // flightmaxspeed in m/s.
    float GetMaxForwardSpeed() const override;
    // mFlightSpeed over the top speed (0 for a top speed of 0).
    float GetFlightSpeedFraction() const;
    bool WantsPhysics() const override;
    // The code-188 handling: sounds of take-off and landing, the bomb view.
    void OnFlightStatusChanged(int32_t newStatus, int32_t oldStatus);
    // The local player's bail request; false when it was refused here.
    bool RequestBail() override;
    bool HandleAction(uint32_t code) override;
    bool IsSeatLowEnoughToLeave(const ClientAvatar& avatar) const override;
    bool HasActiveDriver() const;

    // --- controls (ClientFlightVehicleControls.cpp) -----------------------------------
    void HandleKeyInput(const DriveKeys& keys) override;
    // The player's mouse settings as the flight controls read them.
    struct MouseSettings {
        float sensitivity = 1.0f;
        float steeringSensitivity = 1.0f;
        bool reversePilot = false;
    };
    void HandleAxisInput(int32_t dx, int32_t dy, const MouseSettings& mouse);
    // The pilot's controller: the flight mode's yaw and pitch axes set the
    // steering targets (until the mouse moves again), its strafe axis the
    // side thrust, its throttle axis the cruise speed (reverse at a tenth).
    void HandleJoystickInput(const JoystickReading& reading) override;
    void HandleControlAction(int32_t action) override;
    void UpdateDriveInput() override;
    void ResetFlightControls();
    // Lets go of the pilot's inputs not imposed: cruise, steering targets,
    // strafe, climb and the afterburner.
    void ResetDriveControls() override { ResetFlightControls(); }
    // The imposed throttle is a share of the top speed in percent, the
    // imposed steering the yaw target, the strafe kind a side (2 left, 3
    // right); with nothing imposed any more the pilot starts level and
    // still.
    void SetForcedControls(bool forceThrottle, float throttle, bool forceSteering, float steering,
                           bool announce, int32_t brakeKind, int32_t strafeKind) override;
    // Held back (a soldier run over, an order), the flight and strafe speed
    // shrink by the factor and the afterburner goes out.
    void ScaleSpeedLimit(float factor) override;
    // The flight speed over the top speed when flown here, the averaged
    // velocity's when flown elsewhere, 1 with no one flying it.
    float GetSpeedRatio() const override;
    // Also while it carries cargo or sets it down.
    bool IsCarryingOrCarried() const override {
        return ClientVehicle::IsCarryingOrCarried() || mCargoVehicle != nullptr ||
               mCargoReleased != nullptr;
    }
    // The cruise speed, releasing the grief lock first.
    void SetFlightCruiseSpeed(float speed);
    bool AreControlsScrambled() const;

    // --- the flight step (ClientFlightVehicleStep.cpp) ----------------------------------
    void PhysicsStep(float dt) override;
    void PhysicsStepPassive(float dt) override;
    void UpdateFlight(float dt, bool local);
    // Whether the map's ground comes from the engine (no height map): no
    // ceiling, and every terrain probe counts as a bump.
    virtual bool GroundFromEngine() const;
    // Angular and linear damping handed to the physics in the last step.
    float GetAngularDamping() const { return mAngularDamping; }
    float GetLinearDamping() const { return mLinearDamping; }

    // --- afterburner (ClientFlightVehicleAfterburner.cpp) -------------------------------
    Vector3d UpdateAfterburner(float dt);
    void RechargeAfterburner(float dt);
    void UpdateAfterburnerSound(float dt);
    float GetAfterburnerFraction() const;
    void StopAfterburnerLoop();
    // The wreck: the afterburner's loop stops before the vehicle's own steps.
    void UpdateDestroyedState() override;
    void UpdateWheels(float dt) override;
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;
    // The pilot's grief lock (code 123 of a watched avatar, or a boarding).
    void CheckGriefLock(GameObject* avatar);
    // The camera shake the afterburner added in its last step.
    float GetLastShake() const { return mLastShake; }
    float GetShakeAmplitude() const { return mShakeAmplitude; }

    // --- landing, the frame (ClientFlightVehicleLanding.cpp) ----------------------------
    // A skid's contact from the physics step; landable: the geometry may be
    // landed on.  Always false.
    bool OnLandingContact(bool landable, const Vector3d& point) override;
    // The contact handling's role: the aircraft's contact rules read its
    // flight status.
    int32_t GetVehicleTypeCode() override { return GetFlightStateCode(); }
    bool IsTiltedAtLeast(int32_t angle) override { return IsTilted(angle); }
    void SetThrottle(float throttle) override { ClientVehicle::SetThrottle(throttle); }
    void SetSpeedOverride(float value) override { mCruiseSpeed = value; }
    int32_t GetStateIndex() override { return mStateIndex; }
    bool IsLandingSiteClear(const Vector3d& point, bool& onPad, bool footprint);
    // The check made while the pilot lowers the aircraft.
    void CheckLanding();
    bool Update(float dt) override;
    // The height above the ground and whether it is low and slow enough to
    // land: every frame while flown here, else each half second near the
    // player.
    void UpdateHeightAboveGround();
    // Flown here: the player's seat, when its record delays the dismount,
    // holds its arm weapon still (the seat's mount-animating bit) while the
    // aircraft is within 2 m of the ground.
    void UpdatePlayerSeatNearGround();
    // One velocity sample (time in ms) and the average of those younger than
    // kVelocityWindowMs; with none the last velocity stays.
    void AddVelocitySample(uint32_t timeMs, const Vector3d& velocity);
    Vector3d GetAverageVelocity(uint32_t nowMs) const;
    // The network behaviour's velocity of an aircraft flown elsewhere,
    // kept as a sample at the game clock's time.
    void SetReferencePoint(const Vector3d& velocity) override;
    // A remote aircraft's velocity: the average of its last two seconds
    // rather than its last, jumpy sample.
    Vector3d GetRemoteVelocity() const override;

    // --- the orbital shuttle (ClientFlightVehicleShuttle.cpp) ---------------------------
    // The base's rebuild; an orbital shuttle then rests on its pad and sets
    // up its two animations and its effect sequencer.
    void SwitchDeployState() override;
    // The shuttle itself (FlightShuttle).
    FlightShuttle& GetShuttle() { return mShuttle; }
    const FlightShuttle& GetShuttle() const { return mShuttle; }
    void GetChildEyePose(const ClientGameObject* child, Vector3d& position,
                         std::array<int32_t, 3>& orientation) const override;
    void OnAnimationEvent(int32_t slot) override;
    // The session's countdown offset reaches an orbital shuttle once.
    void AddShuttleOffset(float seconds) override {
        if (IsOrbitalShuttle() && seconds > 0.0f) {
            mShuttle.SetShuttleAnimTime(seconds);
        }
    }
    // The shuttle with a mesh: the place of bone 0 of mesh 0 (sounds and
    // the shuttle's other users aim there); other aircraft the object's.
    using ClientVehicle::GetCenter;
    void GetCenter(Vector3d& position) const override;
    // Drawing: nothing without `flightrender`, nor for a shuttle resting
    // (status 15) outside any container; a shuttle lifting off is drawn
    // with its fade's alpha, and opaque once the fade has stopped.
    void Render(const ClientRenderContext& context) override;

    // --- the drop pod (ClientFlightVehicleDropPod.cpp) ------------------------------------
    // Bits of the pod record's flag word this file sets.
    static constexpr uint32_t kPodLaunched = 1, kPodTouchdown = 4, kPodNearGround = 5,
                              kPodFallingBit = 9, kPodApplyStart = 10;
    // Effect channels of the pod's descent.
    static constexpr uint32_t kChannelHigh = 16, kChannelFreeFall = 32, kChannelThrust = 4,
                              kChannelImpactGround = 128, kChannelImpactObject = 256,
                              kChannelImpactSnow = 512, kChannelLastStretch = 131072,
                              kChannelMiddle = 262144, kChannelFast = 524288;
    static constexpr float kPodHighLevel = 525.0f;
    static constexpr int32_t kPodRampFrames = 27;
    // The pod's descent, touchdown and camera (FlightDropPod).
    using DropPodLaunch = FlightDropPod::DropPodLaunch;
    FlightDropPod& GetDropPodFlight() { return mDropPodFlight; }
    const FlightDropPod& GetDropPodFlight() const { return mDropPodFlight; }
    // What a pod lands on, traced straight down: 1 an object (or nothing
    // found), 6 terrain of snow or ice, 0 other terrain.
    virtual int32_t GetPodLandingSurface();
    // A world contact: no blow while landing or resting on bad ground; a
    // falling pod touches down; a locally flown aircraft keeps what it flew
    // into for the bump damping.
    void OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                        const Vector3d& velocity1, const Vector3d& velocity2,
                        const Vector3d& normal, const Vector3d& position, int32_t user) override;
    // An aircraft's impacts follow rules of their own: tilted also at its
    // ceiling, no vertical blow while landed or landing, its thrust and
    // lateral velocity soften blows against them, only faster than 2.2 m/s.
    void UpdateImpactTracking(float dt) override;
    // One impulse component v softened by a motion `against` it: moved
    // toward 0 by `by`, not past 0, when both are beyond ±0.01 and opposed.
    static float SoftenImpulse(float v, float against, float by);

    // --- cargo (ClientFlightVehicleCargo.cpp) ---------------------------------------------
    // The bay doors and their states, every frame.
    void UpdateCargoBay(float dt);
    void SetCargoVehicle(GameObject* vehicle);
    void SetReleasedCargo(GameObject* vehicle);
    void ResetCargo();
    // Cargo in state 3 rides with the aircraft while it flies.
    void UpdateCarriedObjects();
    // The hull's fixed parts follow the aircraft, every frame while it
    // carries cargo.
    void UpdateCargoPhysics();
    // The vehicle being loaded or set down: the only body the hull's fixed
    // parts hold up.
    bool Carries(PhysicsOwner* object) override;
    bool IsPointInCargoBox(const Vector3d& point) const;
    GameObject* GetCargoVehicle() const { return mCargoVehicle; }
    GameObject* GetReleasedCargo() const { return mCargoReleased; }
    // The session's record of cargo mount point `number`, or of the one
    // holding `occupant`; null when there is none.
    ClientMountPoint* GetCargoMountRecord(int32_t number) const;
    ClientMountPoint* FindCargoMountRecordOf(const GameObject& occupant) const;

    // --- children aboard (ClientFlightVehicleBoarding.cpp) ------------------------------
    // Code 34 and 37 of the aircraft: a soldier or a vehicle came aboard
    // (into a seat or a cargo bay) or left the given slot.
    void OnChildBoarded(GameObject* child);
    void OnChildLeft(GameObject* child, uint32_t slot);
    // The seat's leaving animation: "<seat>_death" for a dead occupant or a
    // wreck, "<seat>_bail" for a bail, else "<seat>_dismount" ("deploy" out
    // of a landed drop pod); the seat's letter ('a' for 1) is appended.
    static std::string DismountAnimationName(const std::string& seat, bool death, bool bail,
                                             bool landedDropPod, int32_t letter);
    bool PlayDismountAnimation(StringRef seatName, int32_t seat, bool death, bool skip,
                               bool bail) override;

    // --- contacts, weapons, bomb camera, spray (ClientFlightVehicleContacts.cpp) ----------
    // Whether a physics contact of a kind with the object stays.
    using ClientVehicle::FilterPhysicsContact;
    bool FilterPhysicsContact(int32_t kind, GameObject* other);
    // A force dome's shell touched (kind 11) while the local player rides
    // aboard: a raised hostile dome pushes the aircraft out to its radius
    // (event 20 for 1 s); a friendly or lowered one lets it through and
    // holds the player's fire.  `kept` is the answer so far.
    bool CheckForceDome(bool kept);
    // Whether the weapon's attitude limits let it fire now.
    bool CheckWeaponArc(const ClientWeapon& weapon) const override;
    // Action 23 in flight toggles the bomb view; action 92 ends it.
    void HandleBombCamera(const DriveKeys* keys, int32_t action);
    // Low over water: the water state, and behind the tail the rooster
    // tail at speed or the surface spray when slow.
    void UpdateWaterSpray(float dt);
    E3DHandle GetRoosterTail() const { return mRoosterTailEffect; }
    // A locally flown aircraft in water (level above it): the drag that
    // brakes it along its nose and pulls it down, and once deeper than its
    // drag depth the aircraft is disabled for good.
    void UpdateWaterState(float waterLevel);
    // How far along the heading the spray sits behind the tail at speed
    // share x (d the tail's root distance, p the spray share).
    static float SprayOffset(float x, float d, float p, float tailLength);
    // Contacts with fixed models: true throws the contact away.
    bool OnStaticContact(const Vector3d& position, int32_t kind, float penetration) override;
    static constexpr int32_t kActionAfterburner = 23, kActionThirdPerson = 92;

    // --- motion, settling, translucency (ClientFlightVehicleMotion.cpp) ---------------------
    // Another client's aircraft: its movement controller's change of
    // velocity (quicker than a ground vehicle's) aims the physics, which
    // holds still only on the ground; without an enabled body the shared
    // object moves.  Below 0.1 m/s it stops.
    void UpdateMotion(float dt) override;
    // The end of a physics step: awake (it touched the world) or asleep,
    // when a pending invalid-terrain report is withdrawn and a lift-off
    // may end.
    void OnPhysicsSettled(bool awake) override;
    int32_t GetPhysicsAwake() const { return mPhysicsAwake; }
    // Translucent (spawning, warping) the aircraft stands still and ignores
    // its pilot; solid again it wakes and, once recharged, may afterburn.
    void SetTranslucent(bool on) override;
    // A blow is felt by the player only when he flies the aircraft.
    void ApplyCollisionKick(const Vector3d& velocity, const Vector3d& position) override;

    // --- state ---------------------------------------------------------------------------
    const StateBits<32>& GetFlightFlags() const { return mFlightFlags; }
    // The water's drag the flight step adds as a force.
    const Vector3d& GetImpulseDecay() const { return mImpulseDecay; }
    StateBits<32>& FlightFlags() { return mFlightFlags; }
    float GetFlightSpeedValue() const { return mFlightSpeed; }
    void SetFlightSpeedValue(float speed) { mFlightSpeed = speed; }
    float GetYawInput() const { return mYawInput; }
    float GetYawTarget() const { return mYawTarget; }
    float GetPitchInput() const { return mPitchInput; }
    float GetPitchTarget() const { return mPitchTarget; }
    float GetPitchRate() const { return mPitchRate; }
    void SetYawTarget(float value) { mYawTarget = value; }
    void SetYawInput(float value) { mYawInput = value; }
    float GetStrafeSpeed() const { return mStrafeSpeed; }
    float GetBumpTimer() const { return mBumpTimer; }
    Vector3d GetLateralVelocity() const { return {mLateralVelocityX, mLateralVelocityY, 0.0f}; }
    void SetStrafeSpeed(float value) { mStrafeSpeed = value; }
    float GetTurnAmount() const { return mTurnAmount; }
    float GetCeilingFactor() const { return mCeilingFactor; }
    int32_t GetLastPitchLimit() const { return mLastPitchLimit; }
    const Vector3d& GetLastMomentum() const { return mLastMomentum; }
    const Vector3d& GetThrust() const { return mThrust; }
    float GetElevationSpeed() const { return mElevationSpeed; }
    float GetAfterburnerForce() const { return mAfterburnerForce; }
    float GetAfterburnerCapacitor() const { return mAfterburnerCapacitor; }
    float GetRechargeDelayTime() const { return mRechargeDelayTime; }
    uint32_t GetFireCooldownMs() const { return mAfterburnerFireCooldownMs; }
    uint32_t GetFadeInMs() const { return mAfterburnerFadeInMs; }
    uint32_t GetFadeOutMs() const { return mAfterburnerFadeOutMs; }
    SoundEmitter* GetAfterburnerLoop() const { return mAfterburnerLoop.get(); }
    SoundEmitter* GetTakeoffSound() const { return mTakeoffSound.get(); }
    SoundEmitter* GetLandingSound() const { return mLandingSound.get(); }
    float GetHeightAboveGround() const { return mHeightAboveGround; }
    void SetHeightAboveGround(float height) { mHeightAboveGround = height; }
    float GetLandingDamping() const { return mLandingDamping; }
    const std::vector<Vector3d>& GetCollisionNormals() const { return mCollisionNormals; }
    size_t GetMomentumHistorySize() const { return mMomentumHistory.size(); }
    uint32_t GetControlTimeMs() const { return mControlTimeMs; }

private:
    // The flight step's sub-steps (ClientFlightVehicleStep.cpp).
    struct StepAngles {
        int32_t pitchLimit = 0;
        int32_t rollMax = 0;
        int32_t rollStep = 0;
        float ratio = 0.0f;
    };
    void UpdateAttitude(const Vector3d& position, std::array<int32_t, 3>& o,
                        const StepAngles& angles, float dt);
    void UpdateCeiling(float height);
    void RampYawInput(float dt);
    void RampPitchInput(float dt);
    bool UpdateElevation(float ratio, float dt);
    Vector3d UpdateStrafe(float ratio, float dt);
    Vector3d AddMomentumForce(const Vector3d& velocity, float a, float b, float c);
    void ClampAccelCommand();
    void ApplyBumpDamping(Vector3d& force);
    // The rooster tail's effect ends (and is forgotten).
    void EndRoosterTail();
    void ApplyDamping(float linear, float angular, const Vector3d& velocity, float mass, float dt);
    void HoldWheelsIdle(Physics_C& physics);
    void ShowFlightMessage(const char* key) const;
    // The HUD's side of the session, for the notices with numbers; null
    // without one.
    const GameHud* FlightHud() const;
    void PlayStatusSound(std::unique_ptr<SoundEmitter>& emitter, const SoundEntry& entry);
    void ResetAircraftSounds();
    void WatchAvatar(GameObject* avatar, bool on);
    bool IsTilted(int32_t angle) const;
    void UnlinkCargo();
    void LinkCargo(GameObject* vehicle);

    ClientFlightVehicleProperties* mProperties = nullptr;
    StateBits<32> mFlightFlags;
    uint32_t mControlTimeMs = 0;
    Vector3d mThrust;
    float mAccelCommand = 0.0f;
    float mAccelCommandPrev = 0.0f;
    int32_t mRollTrim = 0;
    float mYawInput = 0.0f;
    float mYawTarget = 0.0f;
    float mPitchInput = 0.0f;
    float mPitchTarget = 0.0f;
    float mPitchRate = 0.0f;
    std::vector<Vector3d> mMomentumHistory;
    float mControlLockTimer = 0.0f;
    float mHeightAboveGround = 0.0f;
    float mDustCreationHeight = 0.0f;
    float mDustCreationOffset = 0.0f;
    StringRef mDustEffectName = StringRef::NullName();
    float mElevationSpeed = 0.0f;
    float mVerticalVelocity = 0.0f;
    float mStrafeSpeed = 0.0f;
    float mStrafeTarget = 0.0f;
    float mTurnAmount = 0.0f;
    float mLateralVelocityX = 0.0f;
    float mLateralVelocityY = 0.0f;
    float mMaxSpeed = 20.0f;
    float mAfterburnerForce = 0.0f;
    float mAfterburnerRamp = 0.0f;
    float mTurbulenceTime = 0.0f;
    float mAfterburnerCapacitor = 0.0f;
    float mRechargeDelayTime = 0.0f;
    float mForceAtCutoff = 0.0f;
    int32_t mPhysicsAwake = 0;
    Vector3d mImpulseDecay;
    float mImpulseDecayFraction = 1.0f;
    std::unique_ptr<SoundEmitter> mTakeoffSound;
    std::unique_ptr<SoundEmitter> mLandingSound;
    std::unique_ptr<SoundEmitter> mAfterburnerLoop;
    std::unique_ptr<DropPodSoundState> mDropPod;
    uint32_t mAfterburnerFadeInMs = 0;
    uint32_t mAfterburnerFadeOutMs = 0;
    uint32_t mAfterburnerFireCooldownMs = 0;
    float mCeilingFactor = 1.0f;
    float mBumpTimer = 0.0f;
    Vector3d mBumpNormal;
    std::vector<Vector3d> mCollisionNormals;
    struct VelocitySample {
        uint32_t timeMs = 0;
        Vector3d velocity;
    };
    std::vector<VelocitySample> mVelocityHistory;
    uint32_t mVelocityHistoryCount = 0;
    uint32_t mVelocityHistoryNext = 0;
    Vector3d mLastVelocitySample;
    float mLandingDamping = kLandingDampingStart;
    // What the last step handed the physics, and what tests read of it.
    float mAngularDamping = 0.0f;
    float mLinearDamping = 0.0f;
    int32_t mLastPitchLimit = 0;
    Vector3d mLastMomentum;
    float mLastShake = 0.0f;
    float mShakeAmplitude = 0.0f;
    GameObject* mWatchedAvatar = nullptr;
    GameObject* mCargoVehicle = nullptr;
    GameObject* mCargoReleased = nullptr;
    E3DHandle mRoosterTailEffect;
    uint32_t mBarrierMessageMs = 0;
    int32_t mTailBone = -1;
    float mTailLength = 0.0f;
    TimedEvent* mHeightEvent = nullptr;
    FlightShuttle mShuttle{*this};
    FlightDropPod mDropPodFlight{*this};
    FlightMovingParts mFlightParts{*this};
    // The lodestar's shield round its cargo (FlightCargoShield.cpp).
    FlightCargoShield mCargoShield{*this};
};
