// The pilot's controls: the key maps of each frame, the mouse, the control
// actions and the cruise speed the throttle keys step.  They only write the
// targets the flight step reads (yaw and pitch targets, strafe, climb,
// afterburner, cruise speed).
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// The cruise values must stay consecutive. HandleControlAction works out the speed share from the
// distance to kCruiseFirst, 108 giving 0 and 118 giving 1, and tests kCruiseFirst to kCruiseDown
// as one range.
enum Action : int32_t {
    kForward = 0,
    kBackward = 1,
    kStrafeLeft = 4,
    kStrafeRight = 5,
    kActElevate = 20,
    kActLower = 21,
    kBrake = 22,
    kAfterburners = 23,
    kAutorun = 30,
    kExitVehicle = 70,
    kResetControls = 105,
    kVehicleSpecial = 106,
    kCruiseFirst = 108,
    kCruiseLast = 118,
    kCruiseUp = 119,
    kCruiseDown = 120,
};
constexpr int32_t kScrambled = 6;
// One mouse count of the user's sensitivity in turns: 360/16384.
constexpr float kMouseScale = 0.02197265625f;
// Share of the squared mouse movement that one axis must exceed to silence the other. It amounts
// to one axis being more than three times the other.
constexpr float kHorizontalShare = 0.9f;
// Lower limit of the cruise speed as a share of top speed: a top of 40 allows -4.
constexpr float kReverseShare = 0.1f;

}  // namespace FILE_LOCAL
}  // namespace

bool ClientFlightVehicle::AreControlsScrambled() const {
    return GetGameObject()->IsHackedWith(FILE_LOCAL::kScrambled);
}

// The flight controls change the cruise speed through here because the change may also lift
// kGriefShown, which blocks the afterburner key. The flag stays while the controller's equipment
// is locked, unless the throttle is forced.
void ClientFlightVehicle::SetFlightCruiseSpeed(float speed) {
    if (mFlightFlags.Test(kGriefShown) &&
        (!IsControllerEquipLocked() || mStateBits.Test(kThrottleForced))) {
        mFlightFlags.Clear(kGriefShown);
        ShowChatLine("@GriefCanAfterburn");
    }
    SetCruiseSpeed(speed);
}

void ClientFlightVehicle::HandleKeyInput(const DriveKeys& keys) {
    using namespace FILE_LOCAL;
    FlightVehicle* flight = GetFlightVehicle();
    if (flight == nullptr) {
        return;
    }
    // Comes before the zone check, so the bomb view can be switched even where flying this type is
    // refused.
    HandleBombCamera(&keys, kActionAfterburner);
    if (!IsTypeAllowed()) {
        // Stops at the first held key, so several keys together bring one refusal per call.
        for (int32_t action : {kBrake, kAfterburners, kStrafeLeft, kStrafeRight, kBackward,
                               kForward, kActElevate, kActLower}) {
            if (keys.IsActionActive(action)) {
                ShowZoneRefusal();
                break;
            }
        }
        return;
    }
    mVehicleFlags.Clear(kRequestStatus5);
    mVehicleFlags.Clear(kRequestStatus6);
    SetBraking(false);
    // A forced throttle keeps the drive flags it has; the keys below would otherwise overwrite
    // them in each frame.
    if (!mStateBits.Test(kThrottleForced)) {
        mVehicleFlags.Clear(kDriveForward);
        mVehicleFlags.Clear(kDriveReverse);
        mFlightFlags.Clear(kAfterburnerRequested);
        if (keys.IsActionActive(kBrake)) {
            SetBraking(true);
            SetFlightCruiseSpeed(0.0f);
            // Cruise mode has to end here, since UpdateDriveInput returns early under it and would
            // not step the speed or write the throttle.
            mVehicleFlags.Clear(kCruiseMode);
        }
        if (keys.IsActionActive(kAfterburners) && mFlightFlags.Test(kHasAfterburners) &&
            !mFlightFlags.Test(kUnderWater) && !mFlightFlags.Test(kWaterDisabled) &&
            !mFlightFlags.Test(kGriefShown)) {
            if (!AreControlsScrambled()) {
                mFlightFlags.Set(kAfterburnerRequested);
            } else if (keys.IsNewPress(kAfterburners)) {
                // Shown on a new press only, or holding the key would repeat the text in every
                // frame.
                ShowFlightMessage("@Vehicle_ScrambledControls");
            }
        }
        if (!flight->TestPropertyFlag(VehicleProperties::kFixed)) {
            if (keys.IsActionActive(kForward)) {
                mVehicleFlags.Clear(kCruiseMode);
                mVehicleFlags.Set(kDriveForward);
            } else if (keys.IsActionActive(kBackward)) {
                mVehicleFlags.Clear(kCruiseMode);
                mVehicleFlags.Set(kDriveReverse);
            }
        }
    }
    if (!mStateBits.Test(kSteerForced)) {
        mVehicleFlags.Clear(kSteerPlusKey);
        mVehicleFlags.Clear(kSteerMinusKey);
    }
    if (!mStateBits.Test(kGearForced)) {
        // Keys win over the stick: either strafe key sets full strength and clears
        // kJoystickStrafe. With no key held the flags are cleared only if the stick did not set
        // them, or its strafe would be lost at the next key map.
        if (keys.IsActionActive(kStrafeLeft)) {
            mVehicleFlags.Set(kStrafePlus);
            mVehicleFlags.Clear(kStrafeMinus);
            mTurnAmount = 1.0f;
            mFlightFlags.Clear(kJoystickStrafe);
        } else if (keys.IsActionActive(kStrafeRight)) {
            mVehicleFlags.Set(kStrafeMinus);
            mVehicleFlags.Clear(kStrafePlus);
            mTurnAmount = 1.0f;
            mFlightFlags.Clear(kJoystickStrafe);
        } else if (!mFlightFlags.Test(kJoystickStrafe)) {
            mVehicleFlags.Clear(kStrafePlus);
            mVehicleFlags.Clear(kStrafeMinus);
        }
    }
    if (!mVehicleFlags.Test(kBrakeForced)) {
        mVehicleFlags.Clear(kElevate);
        mVehicleFlags.Clear(kLower);
        // A forced descent cannot be climbed out of; the ground cannot be
        // lowered into.
        if (keys.IsActionActive(kActElevate) && !mFlightFlags.Test(kWaterDisabled) &&
            !mFlightFlags.Test(kForcedDescent)) {
            mVehicleFlags.Set(kElevate);
        } else if (keys.IsActionActive(kActLower) && !mFlightFlags.Test(kWaterDisabled) &&
                   !mFlightFlags.Test(kOnGround)) {
            mVehicleFlags.Set(kLower);
        }
    }
}

// Each axis is handled only if present, so a stick without a throttle, for example, leaves the
// cruise speed to the keys. Forced steering stops the whole method, while a forced throttle stops
// just the last part.
void ClientFlightVehicle::HandleJoystickInput(const JoystickReading& reading) {
    using namespace FILE_LOCAL;
    if (IsDropPod() || mStateBits.Test(kSteerForced) || mStateBits.Test(kInputLocked)) {
        return;
    }
    if (!IsTypeAllowed()) {
        ShowZoneRefusal();
        return;
    }
    constexpr JoystickReading::Mode kMode = JoystickReading::kModeFlightVehicle;
    const JoystickReading::Axis yaw = reading.GetFunctionAxis(kMode, JoystickReading::kFunctionYaw);
    if (yaw.present) {
        mYawTarget = -yaw.value;
        // Tells HandleAxisInput that the targets now come from the stick, so the next mouse
        // movement starts from the actual input instead.
        mFlightFlags.Set(kMouseAfterJoystick);
    }
    const JoystickReading::Axis pitch =
        reading.GetFunctionAxis(kMode, JoystickReading::kFunctionPitch);
    if (pitch.present) {
        constexpr float kPitchEpsilon = 0.00001f;
        if (pitch.value < -kPitchEpsilon) {
            // The stick's deflection sets the rate and not the target: -0.4 aims at -1 with a rate
            // of 0.4. A centred stick takes the present pitch input as target with rate 0, which
            // holds the attitude.
            mPitchTarget = -1.0f;
            mPitchRate = -pitch.value;
        } else if (pitch.value > kPitchEpsilon) {
            mPitchTarget = 1.0f;
            mPitchRate = pitch.value;
        } else {
            mPitchTarget = mPitchInput;
            mPitchRate = 0.0f;
        }
        mFlightFlags.Set(kMouseAfterJoystick);
    }
    const JoystickReading::Axis strafe =
        reading.GetFunctionAxis(kMode, JoystickReading::kFunctionStrafe);
    if (strafe.present) {
        if (strafe.deflected) {
            mVehicleFlags.Set(kStrafePlus, strafe.value > 0.0f);
            mVehicleFlags.Set(kStrafeMinus, strafe.value < 0.0f);
            mTurnAmount = std::fabs(strafe.value);
            mFlightFlags.Set(kJoystickStrafe);
        } else {
            mVehicleFlags.Clear(kStrafePlus);
            mVehicleFlags.Clear(kStrafeMinus);
            mFlightFlags.Clear(kJoystickStrafe);
        }
    }
    if (mStateBits.Test(kThrottleForced) || mProperties == nullptr) {
        return;
    }
    const JoystickReading::Axis throttle =
        reading.GetFunctionAxis(kMode, JoystickReading::kFunctionThrottle);
    if (throttle.present) {
        // Backwards runs at a tenth of the stick.
        const float share = throttle.value < 0.0f ? throttle.value * 0.1f : throttle.value;
        // Full backward stick with a maximum of 200 km/h asks for -20 km/h, converted to m/s.
        // Cruise mode is then set so that UpdateDriveInput does not step this speed away.
        SetFlightCruiseSpeed(mProperties->flightMaxSpeed * kKmhToMs * share);
        mVehicleFlags.Set(kCruiseMode);
    }
}

void ClientFlightVehicle::HandleAxisInput(int32_t dx, int32_t dy, const MouseSettings& mouse) {
    using namespace FILE_LOCAL;
    if (IsDropPod() || mStateBits.Test(kSteerForced) || mStateBits.Test(kInputLocked) ||
        (dx == 0 && dy == 0) || mProperties == nullptr) {
        return;
    }
    if (!IsTypeAllowed()) {
        ShowZoneRefusal();
        return;
    }
    float y0 = mYawTarget;
    float p0 = mPitchTarget;
    // After the stick the old targets may be full deflection, such as a pitch target of 1. Adding
    // mouse counts to them would make the aircraft lurch, so the mouse goes on from where the
    // controls really are.
    if (mFlightFlags.Test(kMouseAfterJoystick)) {
        y0 = mYawInput;
        p0 = mPitchInput;
        mFlightFlags.Clear(kMouseAfterJoystick);
    }
    const float yawUnits = mProperties->maxYawSpeed * kUnitsPerDegree;
    // A sensitivity or a yaw speed of 0 gives no steering (no division by 0).
    if (!(mouse.sensitivity != 0.0f) || !(yawUnits != 0.0f)) {
        return;
    }
    const float s = mouse.steeringSensitivity / mouse.sensitivity * kMouseScale;
    // The units per degree cancel out, so sideways movement is weighted by maximum pitch over
    // maximum yaw speed: with 30 and 60 a sideways count weighs half as much as a vertical one.
    float x =
        static_cast<float>(dx) / yawUnits * s * (mProperties->maxPitchAtMaxSpeed * kUnitsPerDegree);
    float y = s * static_cast<float>(dy);
    // Straightens nearly straight movements. For x 0.4 and y 0.1 the limit is 0.153 and x squared
    // is 0.16, so y is dropped; for x 0.3 and y 0.2 the limit is 0.117 and both stay.
    const float c = kHorizontalShare * (x * x + y * y);
    if (x * x > c) {
        y = 0.0f;
    } else if (y * y > c) {
        x = 0.0f;
    }
    mYawTarget = std::clamp(y0 - x, -1.0f, 1.0f);
    mPitchTarget = std::clamp(mouse.reversePilot ? p0 + y : p0 - y, -1.0f, 1.0f);
    // The stick may have left a smaller rate, even 0, with which the new pitch target would not be
    // followed at mouse speed.
    mPitchRate = 1.0f;
}

// Goes from the widest conditions to the narrowest, and the order decides which actions work when:
// leaving a carrier, closing the bomb view, the vehicle ability, and last the cruise and reset
// actions, which need an aircraft off the ground with a free throttle.
void ClientFlightVehicle::HandleControlAction(int32_t action) {
    using namespace FILE_LOCAL;
    const GameObject* container = GetGameObject()->GetParent();
    // Inside another vehicle the controls do nothing, except that the exit action asks to be let
    // out of a flying carrier.
    if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle)) {
        if (action == kExitVehicle && container->IsKindOf(ObjectClassId::FlightVehicle)) {
            (void)mCargoMount.RequestCargoDismount();
        }
        return;
    }
    if (action == kActionThirdPerson) {
        HandleBombCamera(nullptr, action);
    }
    // Tested after the third person action has had its chance to close the view, so that action is
    // not swallowed here.
    if (mVehicleFlags.Test(kBombCamera)) {
        return;
    }
    const bool cruiseAction = action == kAutorun || action == kResetControls ||
                              action == kVehicleSpecial ||
                              (action >= kCruiseFirst && action <= kCruiseDown);
    if (!IsTypeAllowed()) {
        if (cruiseAction) {
            ShowZoneRefusal();
        }
        return;
    }
    // Placed before the flight state check, so the ability can also be used on the ground or with
    // a forced throttle.
    if (action == kVehicleSpecial) {
        (void)UseVehicleAbility();
        return;
    }
    const int32_t status = GetFlightStateCode();
    if (status == kLanded || status == kPodFalling || mStateBits.Test(kThrottleForced)) {
        return;
    }
    const float top = GetMaxForwardSpeed();
    const bool cruiseChange = (action >= kCruiseFirst && action <= kCruiseLast) ||
                              action == kAutorun || action == kCruiseUp || action == kCruiseDown;
    // A deployed aircraft keeps its cruise speed and says why.
    if (cruiseChange && !GetDeploy().CheckDeployedMove()) {
        return;
    }
    if ((action >= kCruiseFirst && action <= kCruiseLast) || action == kAutorun) {
        // Action 113 gives (113 - 108) * 0.1 = 0.5, so a top speed of 40 is set to 20. Autorun
        // asks for full speed.
        const float share =
            action == kAutorun ? 1.0f : static_cast<float>(action - kCruiseFirst) * 0.1f;
        SetFlightCruiseSpeed(top * share);
        mVehicleFlags.Set(kCruiseMode);
    } else if (action == kResetControls) {
        mYawTarget = 0.0f;
        mPitchTarget = 0.0f;
        mPitchRate = 1.0f;
    } else if (action == kCruiseUp || action == kCruiseDown) {
        const float step = top * (action == kCruiseUp ? 0.01f : -0.01f);
        // Under scrambled controls the stored speed counts double before the step. A stored 10
        // with a top speed of 40 counts as 20, and one step up asks for 20.4. Without this,
        // repeated steps would start from the reduced value.
        float v = (AreControlsScrambled() ? mCruiseSpeed / 0.5f : mCruiseSpeed) + step;
        v = v <= top ? std::max(v, -kReverseShare * top) : top;
        SetFlightCruiseSpeed(v);
    }
}

// Turns the drive flags left by HandleKeyInput into a flight state, a cruise speed and a throttle,
// so it has to run after the keys to use their current state.
void ClientFlightVehicle::UpdateDriveInput() {
    using namespace FILE_LOCAL;
    // Locked input stops the update only if nothing is forced, since forced controls work through
    // the same flags and must still take effect.
    if (mStateBits.Test(kInputLocked) && !mStateBits.Test(kThrottleForced) &&
        !mStateBits.Test(kSteerForced) && !mStateBits.Test(kGearForced) &&
        !mVehicleFlags.Test(kBrakeForced)) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const bool dead = shared.GetHealth() <= 0.0f;
    if (dead) {
        SetThrottle(0.0f);
    } else if (mVehicleFlags.Test(kSteerPlusKey)) {
        SetSteerInput(1.0f);
    } else if (mVehicleFlags.Test(kSteerMinusKey)) {
        SetSteerInput(-1.0f);
    } else if (mStateBits.Test(kSteerIdle)) {
        SetSteerInput(0.0f);
    }
    const int32_t status = GetFlightStateCode();
    // Landed, landing, wrecked, falling and states 10 to 15 are left alone. Any other state is
    // rewritten in each call, and with both requests set the one for state 6 wins.
    if (status != kLanded && status != kLanding && status != kWrecked && status != kPodFalling &&
        !(status >= 10 && status <= 15)) {
        SetFlightStatus(mVehicleFlags.Test(kRequestStatus6)   ? kFlyingMode6
                        : mVehicleFlags.Test(kRequestStatus5) ? kFlyingMode5
                                                              : kFlying);
    }
    if (dead) {
        SetThrottle(0.0f);
        return;
    }
    // In cruise mode the speed stays as it was set, and the throttle is not written here either.
    if (mVehicleFlags.Test(kCruiseMode) || mProperties == nullptr) {
        return;
    }
    // The speed falls by default, so letting go of the keys slows the aircraft down. The forward
    // flag turns the step round, and braking without it makes the fall five times as fast. No
    // frame time enters, so the pace follows how often this is called.
    float step = mProperties->throttleDown * -kKmhToMs;
    const float c = AreControlsScrambled() ? mCruiseSpeed / 0.5f : mCruiseSpeed;
    if (mVehicleFlags.Test(kDriveForward)) {
        step = -step;
    } else if (IsBraking()) {
        step *= 5.0f;
    }
    const float top = GetMaxForwardSpeed();
    float v = c + step;
    if (v > top) {
        v = top;
    } else {
        // Reverse only moves the lower limit: with a top of 40 the speed may sink to -4 while the
        // flag is set and to 0 otherwise. An aircraft at -3 therefore returns to 0 in one call
        // once the key is released.
        v = std::max(v, mVehicleFlags.Test(kDriveReverse) ? -kReverseShare * top : 0.0f);
    }
    SetFlightCruiseSpeed(v);
    // A top speed of 0 gives a throttle of 0 (no division by 0).
    SetThrottle(top > 0.0f ? v / top : 0.0f);
}

// Each group is reset only if it is not forced, so a forced throttle, steering or strafe survives.
// Vertical motion and the afterburner are cleared in every case.
void ClientFlightVehicle::ResetFlightControls() {
    if (!mStateBits.Test(kThrottleForced)) {
        mVehicleFlags.Clear(kDriveForward);
        mVehicleFlags.Clear(kDriveReverse);
        mVehicleFlags.Clear(kCruiseMode);
        mSpeedFraction = 0.0f;
        SetFlightCruiseSpeed(0.0f);
        mFlightSpeed = 0.0f;
    }
    if (!mStateBits.Test(kSteerForced)) {
        mYawInput = mYawTarget = mPitchInput = mPitchTarget = 0.0f;
    }
    if (!mStateBits.Test(kGearForced)) {
        mVehicleFlags.Clear(kStrafePlus);
        mVehicleFlags.Clear(kStrafeMinus);
        mStrafeTarget = mStrafeSpeed = mLateralVelocityX = mLateralVelocityY = 0.0f;
    }
    mVerticalVelocity = mElevationSpeed = mAfterburnerForce = mForceAtCutoff = 0.0f;
    mFlightFlags.Clear(kAfterburnerAvailable);
    StopAfterburnerLoop();
}

// Extends the base method with the values the flight model uses: cruise speed, yaw target and
// strafe flags.
void ClientFlightVehicle::SetForcedControls(bool forceThrottle, float throttle, bool forceSteering,
                                            float steering, bool announce, int32_t brakeKind,
                                            int32_t strafeKind) {
    // The forced bits tested at the end are not written in this override, so the base call has to
    // come before that test.
    ClientVehicle::SetForcedControls(forceThrottle, throttle, forceSteering, steering, announce,
                                     brakeKind, strafeKind);
    if (forceThrottle) {
        // The throttle arrives in percent: 50 with a top speed of 40 gives 20.
        SetFlightCruiseSpeed(throttle * GetMaxForwardSpeed() * 0.01f);
    }
    if (forceSteering) {
        mYawTarget = steering;
    }
    // Kind 0 leaves the strafe as it is, 2 and 3 force one direction, and any other value clears
    // both and so forces none.
    if (strafeKind != 0) {
        mVehicleFlags.Clear(kStrafePlus);
        mVehicleFlags.Clear(kStrafeMinus);
        if (strafeKind == 2) {
            mVehicleFlags.Set(kStrafePlus);
        } else if (strafeKind == 3) {
            mVehicleFlags.Set(kStrafeMinus);
        }
        mTurnAmount = 1.0f;
    }
    // With nothing forced any more the call is a release. Targets and inputs go to 0 together, so
    // no forced turn or speed carries on once the pilot has control.
    if (mStateBits.Test(kThrottleForced) || mStateBits.Test(kSteerForced) ||
        mStateBits.Test(kGearForced) || mVehicleFlags.Test(kBrakeForced)) {
        return;
    }
    mYawTarget = mYawInput = mPitchTarget = mPitchInput = 0.0f;
    mStrafeTarget = mStrafeSpeed = 0.0f;
    SetFlightCruiseSpeed(0.0f);
}
