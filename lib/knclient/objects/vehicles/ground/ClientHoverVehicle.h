#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/objects/vehicles/ClientVehicle.h"

class SoundEmitter;

// The client object of a hover vehicle: a vehicle that floats on pads.  Its
// physics instance has one body per pad; the contact handling asks it for
// the surface velocity the pads push along (GetDesiredVelocity plus the
// strafe drive of GetPadDrive), it turns by rotating its orientation
// constraint about the vertical axis, and its thrust fades while every pad
// floats on deep water.  Boarding lowers the body until the pending mounts
// and dismounts complete; an idle vehicle bobs on its pads.
//
// Split by topic: ClientHoverVehicle.cpp (object, notifications, timed
// events, queries, the contact handling's role), ClientHoverVehicleDrive.cpp
// (the drive step, strafe, throttle ramp, steering, water) and
// ClientHoverVehicleControls.cpp (keys, control actions, lowering, bobbing,
// pending mounts, the thruster sound), ClientHoverVehicleSeats.cpp (seat
// animations, meshes, drawing) and ClientHoverVehicleLooks.cpp (the clock
// tick's steering wheel and effects).
class ClientHoverVehicle : public ClientVehicle {
public:
    // As<ClientHoverVehicle> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kHoverVehicle;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientVehicle::IsOfFamily(family);
    }
    // mHoverFlags.
    enum HoverFlag : uint32_t {
        kStrafing = 1u << 0,
        kOnDeepWater = 1u << 1,
        kMayRise = 1u << 2,
        kTrainingLook = 1u << 3,
        kDriverSeatFilled = 1u << 4,
        kJoystickStrafe = 1u << 5,
        kHasThrusterSound = 1u << 6,
    };
    // mVehicleFlags of the strafe keys.
    enum StrafeBit : uint32_t {
        kStrafePlus = 8,
        kStrafeMinus = 9,
    };
    // The hover's own timed events.
    enum HoverEvent : int32_t {
        kEventMountAnimation = 26,
        kEventDismountAnimation = 27,
        kEventRecovery = 28,
    };
    // mAuxFlags: the vehicle is disabled (drowned or shut down).
    static constexpr uint32_t kAuxDisabled = 1u << 9;
    // km/h to m/s.
    static constexpr float kKmhToMs = 0.27778f;
    // Pad contacts between these angles (units) from the forward axis take
    // the strafe drive: 65° to 115°.
    static constexpr int32_t kPadAngleLow = 2958;
    static constexpr int32_t kPadAngleHigh = 5233;
    // A climb steeper than this (units) while the thrust is weak gives up.
    static constexpr int32_t kRecoveryClimb = 226;
    static constexpr float kRecoverySeconds = 0.5f;

    ClientHoverVehicle(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientHoverVehicle() override;

    // --- the object (ClientHoverVehicle.cpp) ----------------------------------------------
    bool Update(float dt) override;
    void Notify(GameObjectMessage* message) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    // data: the seat of a mount or dismount animation's event.
    void StartHoverEvent(int32_t event, float seconds, int32_t data = 0);
    void CancelHoverEvent(int32_t event);
    bool IsHoverEventPending(int32_t event) const;
    std::vector<StringRef> GetMeshNames() const override;
    // maxforward plus the strafe speed, in m/s.
    float GetMaxSpeed() const;
    float GetReferenceSpeed() const override { return GetMaxSpeed(); }
    // The occupants' eyes sink with the body while it is lowered.
    float GetEyeHeightOffset() const override { return mLoweringOffset; }
    void SetTranslucent(bool on) override;
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;

    // --- the contact handling's role ----------------------------------------------------
    Vector3d GetDesiredVelocity() override { return mDesiredVelocity; }
    Vector3d GetPadDriveVector() override { return mPadDrive; }
    // mPadDrive for a contact normal 65° to 115° from the forward axis,
    // else nothing.
    Vector3d GetPadDrive(const Vector3d& normal) override;
    void SetThrottleTarget(float value) override { mThrottleTarget = value; }
    float GetThrottleTarget() const { return mThrottleTarget; }
    void SetThrottle(float throttle) override { ClientVehicle::SetThrottle(throttle); }
    void SetSpeedOverride(float value) override { mCruiseSpeed = value; }
    int32_t GetStateIndex() override { return mStateIndex; }
    // While it recovers from a climb (event 28) its pads slide without grip;
    // otherwise the pads keep their material's friction.
    bool GetContactFriction(int32_t flags, const Vector3d& normal, GroundContact& params) override;

    // --- the drive (ClientHoverVehicleDrive.cpp) ------------------------------------------
    // The fixed physics step drives; the frame's local step measures.
    void PhysicsStep(float dt) override { HoverDrive(dt, true); }
    void LocalDriveStep(float dt) override { HoverDrive(dt, false); }
    void NetworkPreMotion(float dt) override;
    void HoverDrive(float dt, bool fixedStep);
    // The strafe part of the pad drive (mPadDrive) for the engine level.
    void UpdateStrafeDrive(float dt, float level);
    // The current throttle approaching mThrottleTarget; stored and returned.
    float RampThrottle(float dt);
    // The pads' water test; true when all of them float on deep water.
    bool PadsOnDeepWater();
    void UpdateWaterState(bool allOnDeepWater, float dt);
    // Out of air on deep water: the land model stops colliding as a drivable
    // body (zone state 199) and the vehicle is disabled (aux flag 0x200).
    bool DisableForWater() override;
    float GetWaterFactor() const;
    void UpdateDriveInput() override;
    void ResetHoverControls();
    // A cut of the speed (a soldier run into) also cuts the throttle, the
    // pads' push and the strafe.
    void ScaleSpeedLimit(float factor) override;
    // Controls taken away: a forced turn drops the player's steering, a
    // forced strafe (gear kinds 2 and 3) strafes at full deflection, and
    // with neither throttle nor strafe forced the strafe, steering and
    // throttle target start from rest.
    void SetForcedControls(bool forceThrottle, float throttle, bool forceSteering, float steering,
                           bool announce, int32_t brakeKind, int32_t gearKind) override;
    bool IsDisabled() const { return (mAuxFlags & kAuxDisabled) != 0; }
    void OnPhysicsCreated() override;

    // --- controls, lowering and bobbing (ClientHoverVehicleControls.cpp) -------------------
    void HandleKeyInput(const DriveKeys& keys) override;
    void HandleControlAction(int32_t action) override;
    // dx: the horizontal mouse movement; ratio: the user's steering ratio.
    void HandleMouseSteer(float dx, float ratio);
    // The hover mode's axes: turn steers, strafe strafes (the keys take over
    // once it is centred), throttle sets the throttle speed.
    void HandleJoystickInput(const JoystickReading& reading) override;
    void UpdateLowering(float dt);
    void UpdateBobbing(float dt);
    // Rider entry and exit wait for the body to sink; false when no entry
    // was made (the caller completes at once).
    bool AddPendingMount(GameObject* avatar, int32_t seat, const Vector3d& position);
    bool AddPendingDismount(GameObject* avatar, int32_t seat);
    void CompletePendingMounts();
    bool HasPendingMounts() const { return !mPendingMounts.empty() || !mPendingDismounts.empty(); }
    // What completes a rider's entry into this vehicle's seat (mount true)
    // or his exit from it; the seating family installs it.
    using RiderCompletion = void (*)(GameObject* avatar, GameObject* vehicle, int32_t seat,
                                     bool mount);
    static void SetRiderCompletion(RiderCompletion completion);
    // low + |strafe| × (high − low).
    float GetThrusterVolume() const;
    void UpdateThrusterSound();
    // The name of the seat's mount animation ("%s_mount" plus the variant's
    // letter).
    static std::string HoverMountAnimationName(const std::string& seat, int32_t variants);

    // --- seats, meshes and drawing (ClientHoverVehicleSeats.cpp) ---------------------------
    // The seat's "_mount" animation; instant: played through at once and
    // the body risen, else timed by event 26 while the seat animates.
    bool PlayMountAnimation(StringRef seatName, void* data, bool skip, int32_t seat) override;
    // "_death" for a bail or a wreck, else "_dismount"; timed by event 27.
    bool PlayDismountAnimation(StringRef seatName, int32_t seat, bool death, bool skip,
                               bool bail) override;
    // Mesh 1 of a two-mesh type while riders board or leave or the body is
    // lowered, else mesh 0.
    size_t GetActiveMeshIndex() const;
    // After the vehicle's switch the animation system is made again on the
    // active mesh.
    void SwitchDeployState() override;
    // A two-mesh type is drawn lowered by the boarding offset while its
    // second mesh is active.
    void Render(const ClientRenderContext& context) override;
    // While the body is drawn lowered its seats sink with it; a rider
    // waiting to board is drawn at his entry, one waiting to leave where he
    // stood until the body reaches the depth.
    void RenderChild(ClientGameObject& child, const ClientRenderContext& context) override;
    // A two-mesh type drawn below its place while it boards.
    bool DrawsLowered() const;

    // --- the clock tick's looks (ClientHoverVehicleLooks.cpp) ------------------------------
    // The steering wheel turns by the turn value: the left stop's angles
    // for a positive turn, the right stop's otherwise, times |turn|.
    std::array<int32_t, 3> GetSteeringWheelTurn() const override;
    // Brake lights with the brake; while a driver sits in it and it stands
    // free, lights, thrust and the spray of the surface under the pads;
    // thrust and cloak off without power, disabled or unseen.
    void UpdateEngineEffects() override;

    // --- state ---------------------------------------------------------------------------
    uint32_t GetHoverFlags() const { return mHoverFlags; }
    bool TestHoverFlag(uint32_t flag) const { return (mHoverFlags & flag) != 0; }
    const Vector3d& GetPadDriveValue() const { return mPadDrive; }
    float GetSteering() const { return mSteering; }
    float GetStrafe() const { return mStrafe; }
    float GetStrafeTarget() const { return mStrafeTarget; }
    float GetTurnRate() const { return mTurnRate; }
    float GetWaterTime() const { return mWaterTime; }
    float GetLoweringOffset() const { return mLoweringOffset; }
    float GetBobOffset() const { return mBobOffset; }
    float GetBobPhase() const { return mBobPhase; }
    const Vector3d& GetForwardAxis() const { return mForwardAxis; }
    void SetForwardAxis(const Vector3d& axis) { mForwardAxis = axis; }
    SoundEmitter* GetThrusterSound() const { return mThrusterSound.get(); }

private:
    struct PendingMount {
        GameObject* avatar;
        int32_t seat;
        Vector3d position;
    };
    struct PendingDismount {
        GameObject* avatar;
        int32_t seat;
    };
    void Watch(GameObject* avatar, bool on);
    void DropPending(GameObject* avatar);
    void ZeroDrive();
    bool DriverPending() const;
    void ShowHoverZoneRefusal();
    // The seat's animation flags, cleared when its animation event ends.
    void SetSeatAnimating(int32_t seat, bool mounting, bool on);
    // Plays a seat's mount or dismount animation on the body: at once
    // (skip) or timed by event 26 or 27, which carries the seat.
    bool PlaySeatAnimation(const std::string& name, int32_t seat, bool mounting, bool skip);
    bool UsesTwoMeshes() const { return !mMeshNames.empty(); }
    // Where a soldier's mesh stands while the lowered body is drawn, when
    // not where his seat placed it (placed); the caller has checked that the
    // body is drawn lowered and the child is a soldier.
    bool GetRiderDrawPosition(const GameObject& child, const Vector3d& placed, Vector3d& out) const;

    uint32_t mHoverFlags = 0;
    Vector3d mPadDrive;
    float mLastSteerDirection = 0.0f;
    float mSteering = 0.0f;
    float mStrafe = 0.0f;
    float mStrafeTarget = 0.0f;
    float mStrafeMagnitude = 1.0f;
    Vector3d mDesiredVelocity;
    float mTurnRate = 0.0f;
    std::unique_ptr<SoundEmitter> mThrusterSound;
    float mThrusterVolumeLow = 0.0f;
    float mThrusterVolumeHigh = 0.0f;
    float mWaterTime = 0.0f;
    std::vector<PendingMount> mPendingMounts;
    std::vector<PendingDismount> mPendingDismounts;
    float mLoweringOffset = 0.0f;
    std::vector<StringRef> mMeshNames;
    TimedEvent* mMountAnimEvent = nullptr;
    TimedEvent* mRecoveryEvent = nullptr;
    float mBobOffset = 0.0f;
    float mBobPhase = 0.0f;
    Vector3d mForwardAxis{1.0f, 0.0f, 0.0f};
    float mThrottleTarget = 0.0f;
    std::vector<float> mPadRestRadii;
};
