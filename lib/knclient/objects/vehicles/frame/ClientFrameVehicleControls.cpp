// The frame driver's keys and control actions: held keys walk it forward
// or back, turn it in place and strafe it; the thrust key makes it jump or
// fly; one action toggles the autorun gait and another crouches or stands.
// The held keys become the walk model's key bits, the steering input and a
// cruise speed; refused actions say why in a centre message.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleWeaponCompatibility.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

using enum FrameControls::Action;
// The input locks of the vehicle (deploying, water, animations, gear).
constexpr uint32_t kLockWater = 9;
constexpr uint32_t kLockThrottle = 17;
constexpr uint32_t kLockGear = 31;
// A held forward without keys (set by other parts of the frame).
constexpr uint32_t kHeldForward = 25;
constexpr uint32_t kMoveKeysHeld = 49;
constexpr uint32_t kNoDriveKey = 34;

}  // namespace FILE_LOCAL
}  // namespace

// Gate for the held keys: a lock drops them silently, a type barred here gets at most one message,
// and the rest goes to the flight or the walk reader by IsFlying(). The lock test comes first, so
// a locked frame shows no refusal.
void ClientFrameVehicle::HandleKeyInput(const DriveKeys& keys) {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kLockWater) || mStateBits.Test(kInputLocked)) {
        return;
    }
    if (!IsTypeAllowed()) {
        // The refusal shows only while one of these keys is held, and the loop stops at the first,
        // so forward and thrust together bring one message per call, not two.
        for (int32_t action : {kCrouchHold, kTurnPlus, kTurnMinus, kStrafeLeft, kStrafeRight, kBack,
                               kForward, kThrust}) {
            if (keys.IsActionActive(action)) {
                ShowZoneRefusal();
                break;
            }
        }
        return;
    }
    if (IsFlying()) {
        HandleFlightInput(keys);
    } else {
        HandleWalkInput(keys);
    }
}

// Rebuilds the walking state from the keys held now. f means a drive direction stands, k that a
// press ends a held forward, s is what ReadStrafeKeys reports. A lock returns before anything is
// cleared, so the flags of the previous pass stay.
void ClientFrameVehicle::HandleWalkInput(const DriveKeys& keys) {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kLockThrottle) || mStateBits.Test(kLockGear) ||
        mStateBits.Test(kLockWater)) {
        return;
    }
    FrameVehicle* frame = GetFrameVehicle();
    if (frame == nullptr) {
        return;
    }
    bool f = false;
    bool k = false;
    bool s = false;
    SetBraking(false);
    ClearDriveKeys(true);
    SetStateWord(kWordTurn5, false);
    SetStateWord(kWordTurn6, false);
    if (IsCrouched()) {
        return;
    }
    // This key outranks walking: it brakes, zeroes the cruise speed and skips forward, back,
    // autorun and strafe. Turn and thrust are still read below.
    if (keys.IsActionActive(kCrouchHold)) {
        SetBraking(true);
        SetCruiseSpeed(0.0f);
        k = true;
    } else if (!mFrameBits.Test(kAirborneLong)) {
        if (keys.IsActionActive(kForward)) {
            mVehicleFlags.Set(kDriveForward);
            f = k = true;
        }
        if (keys.IsActionActive(kBack)) {
            mVehicleFlags.Set(kDriveReverse);
            f = k = true;
        }
        // Forward and back together cancel out. k stays true, so the pair still ends a held
        // forward, while f falls back to false and leaves room for strafing or for autorun to walk
        // on.
        if (mVehicleFlags.Test(kDriveForward) && mVehicleFlags.Test(kDriveReverse)) {
            mVehicleFlags.Clear(kDriveForward);
            mVehicleFlags.Clear(kDriveReverse);
            f = false;
        }
        // With autorun on, a drive key first asks for the stop, and forward is set even if the key
        // was back. Both flags may then stand, and ApplyWalkCruise tests forward first, so the
        // frame goes on forward. A key in a state that is neither on nor stopping cancels autorun
        // at once.
        const int32_t autorun = frame->GetAutorunState();
        if (autorun != kAutorunOff) {
            if (!f) {
                // The frame keeps walking forward on its own.
                mVehicleFlags.Set(kDriveForward);
                f = true;
            } else if (autorun == kAutorunStopping) {
                mVehicleFlags.Set(kDriveForward);
            } else if (autorun == kAutorunOn) {
                frame->SetAutorunState(kAutorunStopping);
                mVehicleFlags.Set(kDriveForward);
                ShowHudKey("@AutorunDisableRequest_BFM");
            } else {
                frame->SetAutorunState(kAutorunOff);
                ShowHudKey("@AutorunCanceled_BFM");
            }
        }
        // An autorun that walks the frame has set f too, so it shuts out strafing just as a held
        // drive key does.
        if (!f) {
            s = mControls.ReadStrafeKeys(keys);
            k = k || s;
        }
    }
    (void)mControls.ReadTurnKeys(keys);
    // Thrust acts in two ways: a frame long in the air goes straight to flight, while another one
    // only files a jump request, which needs a charge above zero and no landing in progress.
    if (keys.IsActionActive(kThrust) && !HasContainer() &&
        frame->TestFrameFlag(FrameVehicle::kFrameHasFlightPack) && IsFlightAllowedHere(false)) {
        mFrameBits.Set(kThrustHeld);
        if (mFrameBits.Test(kAirborneLong)) {
            frame->SetFlightStatus(true);
        } else if (!IsFlying() && mDrive.mFrameState != kStateLanding &&
                   mDrive.mFlightCapacitor > 0.0f) {
            mFrameBits.Set(kJumpRequested);
        }
    }
    // Turning in place is for a frame that neither drives nor strafes; otherwise both turn words
    // stay cleared from the start of the pass.
    if (!IsFlying() && !f && !s) {
        if (mVehicleFlags.Test(kSteerPlusKey)) {
            SetStateWord(kWordTurn5, true);
        } else if (mVehicleFlags.Test(kSteerMinusKey)) {
            SetStateWord(kWordTurn6, true);
        }
    }
    // Without a press the held forward must set its flag again on each pass, because the drive
    // keys were cleared above. f is left alone, so a walk from held forward alone leaves
    // kMoveKeysHeld off.
    if (k) {
        mFrameBits.Clear(kHeldForward);
    } else if (mFrameBits.Test(kHeldForward)) {
        mVehicleFlags.Set(kDriveForward);
    }
    mFrameBits.Set(kMoveKeysHeld, f || s);
}

// Unlike walking, flight reads strafe along with forward and back and knows neither autorun nor
// the crouch key. Opposite keys cancel and a held forward ends by the same rules.
void ClientFrameVehicle::HandleFlightInput(const DriveKeys& keys) {
    using namespace FILE_LOCAL;
    SetBraking(false);
    ClearDriveKeys(true);
    bool k = false;
    if (keys.IsActionActive(kForward)) {
        mVehicleFlags.Set(kDriveForward);
        k = true;
    }
    if (keys.IsActionActive(kBack)) {
        mVehicleFlags.Set(kDriveReverse);
        k = true;
    }
    if (mVehicleFlags.Test(kDriveForward) && mVehicleFlags.Test(kDriveReverse)) {
        mVehicleFlags.Clear(kDriveForward);
        mVehicleFlags.Clear(kDriveReverse);
    }
    (void)mControls.ReadStrafeKeys(keys);
    (void)mControls.ReadTurnKeys(keys);
    if (keys.IsActionActive(kThrust) && IsFlightAllowedHere(true)) {
        mFrameBits.Set(kThrustHeld);
    }
    if (k) {
        mFrameBits.Clear(kHeldForward);
    } else if (mFrameBits.Test(kHeldForward)) {
        mVehicleFlags.Set(kDriveForward);
    }
}

// An active axis takes over from the keys: its two flags and its value are cleared first, so a
// centred stick stops a turn or strafe that keys had set. An inactive axis leaves the present
// state alone.
void ClientFrameVehicle::HandleJoystickInput(float turnAxis, bool turnActive, float strafeAxis,
                                             bool strafeActive) {
    if (!IsTypeAllowed()) {
        ShowZoneRefusal();
        return;
    }
    if (mStateBits.Test(kInputLocked) || mStateBits.Test(FILE_LOCAL::kLockWater) || IsCrouched()) {
        return;
    }
    constexpr float kDeadZone = 0.025f;
    if (turnActive) {
        mFrameBits.Set(61);
        mVehicleFlags.Clear(kSteerPlusKey);
        mVehicleFlags.Clear(kSteerMinusKey);
        mControls.SetSteering(0.0f);
        // A turn axis of 0.5 becomes -0.5, sets the minus flag and steers by -0.5. One of 0.02
        // lies in the dead zone and leaves the steering at 0.
        if (!(std::fabs(turnAxis) < kDeadZone)) {
            // The axis runs the other way round from the steering input.
            const float f = -turnAxis;
            if (f > 0.001f) {
                mVehicleFlags.Set(kSteerPlusKey);
                mControls.SetSteering(f);
            } else if (f < -0.001f) {
                mVehicleFlags.Set(kSteerMinusKey);
                mControls.SetSteering(f);
            }
        }
    }
    if (strafeActive) {
        mFrameBits.Set(62);
        const float a = std::fabs(strafeAxis) < kDeadZone ? 0.0f : strafeAxis;
        mVehicleFlags.Clear(kStrafeLeftKey);
        mVehicleFlags.Clear(kStrafeRightKey);
        mDrive.mStrafeDirection = 0.0f;
        // Strafe keeps the sign of its axis, unlike the turn: 0.5 is left, -0.5 is right.
        if (a > 0.001f) {
            mVehicleFlags.Set(kStrafeLeftKey);
            mDrive.mStrafeDirection = a;
        } else if (a < -0.001f) {
            mVehicleFlags.Set(kStrafeRightKey);
            mDrive.mStrafeDirection = a;
        }
    }
}

void ClientFrameVehicle::HandleJoystickInput(const JoystickReading& reading) {
    float turn = 0.0f;
    float strafe = 0.0f;
    const bool turnActive =
        reading.GetFunctionValue(JoystickReading::kModeFrame, JoystickReading::kFunctionTurn, turn);
    const bool strafeActive = reading.GetFunctionValue(JoystickReading::kModeFrame,
                                                       JoystickReading::kFunctionStrafe, strafe);
    HandleJoystickInput(turn, turnActive, strafe, strafeActive);
}

void ClientFrameVehicle::HandleControlAction(int32_t action) {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kLockWater) || mStateBits.Test(kInputLocked)) {
        return;
    }
    if (!IsTypeAllowed()) {
        // The range includes both ends. Any other action of a barred type is dropped without a
        // message.
        if ((action >= 108 && action <= 120) || action == kAutorunToggle ||
            action == kUndeployTurn) {
            ShowZoneRefusal();
        }
        return;
    }
    switch (action) {
        case kAutorunToggle:
            mControls.ToggleAutorun();
            break;
        case kCrouchToggle:
            mControls.ToggleCrouch();
            break;
        case kUndeployTurn:
            ClientVehicle::HandleControlAction(action);
            break;
        default:
            if (action >= kFirstArmToggleAction && action <= kLastArmToggleAction) {
                // The arm index counts from zero: kFirstArmToggleAction gives 0, the next action
                // 1.
                mControls.ToggleArmWeapon(action - kFirstArmToggleAction);
            }
            break;
    }
}

// A lock stops the drive update unless throttle, steering, gear or brake is forced; then the drive
// flags must still become a speed.
void ClientFrameVehicle::UpdateDriveInput() {
    const bool unlocked =
        !mStateBits.Test(FILE_LOCAL::kLockWater) && !mStateBits.Test(kInputLocked);
    if (unlocked || mStateBits.Test(kThrottleForced) || mStateBits.Test(kSteerForced) ||
        mStateBits.Test(kGearForced) || mVehicleFlags.Test(kBrakeForced)) {
        if (!IsFlying()) {
            ApplyWalkCruise();
        }
    }
}

// Turns the drive flags into the cruise speed and the shown throttle. Without health or a property
// record it returns early, and the speed set before stays.
void ClientFrameVehicle::ApplyWalkCruise() {
    if (!(GetGameObject()->GetHealth() > 0.0f)) {
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr) {
        return;
    }
    float c = 0.0f;
    // maxReverseSpeed is a positive size, so it is negated here. With 20 forward and 10 reverse,
    // back gives -10 and a throttle of -0.5, since the throttle is a share of the forward speed in
    // both directions.
    if (mVehicleFlags.Test(kDriveForward)) {
        c = record->maxForwardSpeed;
    } else if (mVehicleFlags.Test(kDriveReverse)) {
        c = -record->maxReverseSpeed;
    }
    mFrameBits.Set(FILE_LOCAL::kNoDriveKey,
                   !mVehicleFlags.Test(kDriveForward) && !mVehicleFlags.Test(kDriveReverse));
    SetCruiseSpeed(c);
    // A type without a top speed has no throttle to show.
    SetThrottle(record->maxForwardSpeed > 0.0f ? c / record->maxForwardSpeed : 0.0f);
}
