// The vehicle's drive input: the driver's keys and control actions become
// the steering input, the brake flag, the cruise speed and the throttle; a
// type not allowed in the zone is refused, and a deploying vehicle locks its
// input.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/behavior/VehicleBehavior.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/options/Settings.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"

namespace {
namespace FILE_LOCAL {

// Control actions of the key maps.
enum Action : int32_t {
    kForward = 0,
    kBack = 1,
    kSteerPlus = 2,
    kSteerMinus = 3,
    kSteerPlusAlt = 4,
    kSteerMinusAlt = 5,
    kBrake = 22,
    kFullCruise = 30,
    kLeaveCarrier = 33,
    kBail = 104,
    kDeploy = 105,
    kUndeploy = 106,
    kHorn = 107,
    // The cruise actions must stay consecutive: the distance from this value is the speed in
    // tenths of the top, so 108 gives 0, 113 gives 5 tenths and 118 the full speed.
    kCruiseFirst = 108,
    kCruiseLast = 118,
    kCruiseUp = 119,
    kCruiseDown = 120,
};
// A refusal shown at 10000 ms silences repeats up to 11499; at 11500 the text may show again.
constexpr uint32_t kZoneMessageMilliseconds = 1500;
// The driver's view turns back at this many angle units a second.
constexpr int32_t kDriverViewTurnRate = 5461;
// Faster than this backwards (or forwards) the other drive key brakes.
constexpr float kBrakeBySpeed = 0.5f;
// Steering this close to zero counts as centred and resets the hold time.
constexpr float kSteerEpsilon = 0.01f;
// The control virus that halves speeds and steering.
constexpr int32_t kSlowingVirus = 6;
// A capture flag carried by the driver caps the cruise speed at this
// fraction of the top speed when the game has no properties.
constexpr float kFlagCarrierSpeedFactor = 0.1f;
constexpr float kKmhToMs = 0.27778f;
constexpr int32_t kCaptureFlagKind = 1;
// The throttle of a driver with grief time without game properties.
constexpr float kGriefThrottleDefault = 0.1f;

// These actions name an absolute speed. Cruise up and down are left out because they step the
// stored speed instead.
bool IsCruiseAction(int32_t action) {
    return action == kFullCruise || (action >= kCruiseFirst && action <= kCruiseLast);
}

// Decides which actions get the zone text when HandleControlAction drops them; the others are
// dropped silently. The range runs on to kCruiseDown, so both step actions are included.
bool IsZoneRefusedAction(int32_t action) {
    return action == kFullCruise || action == kDeploy || action == kUndeploy ||
           (action >= kCruiseFirst && action <= kCruiseDown);
}

// Should low exceed high, high wins, because the upper bound is applied last.
float Clamp(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

// The text a cap of the cruise speed or throttle shows, by the carried
// object's kind.
const char* SpeedLimitMessage(int32_t kind) {
    switch (kind) {
        case 1:
            return "@VehicleSpeedIsLimitedDueToCaptureFlag";
        case 2:
            return "@VehicleSpeedIsLimitedDueToMonolithUnit";
        case 3:
            return "@VehicleSpeedIsLimitedDueToZureModule";
        default:
            return "@VehicleSpeedIsLimitedDueToBall";
    }
}

// The carried object's speed factor (1 for anything that is no ball).
float CarriedSpeedFactor(const GameObject* carried) {
    const auto* ball = As<const Ball>(carried);
    const BallProperties* record = ball != nullptr ? ball->GetBallProperties() : nullptr;
    // A ball without a record also gives 1, which means no cap: the callers limit only for factors
    // below 1.
    return record != nullptr ? record->maxVehicleThrottle : 1.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::ShowZoneRefusal() {
    const GameClock* clock = GameClock::Get();
    const uint32_t now = clock != nullptr ? clock->now : 0;
    // The flag lets the first text through whatever time is stored. A clock that reads earlier
    // than the stored time also lets the text show, and the interval then starts again from the
    // new reading.
    if (mZoneMessageShown && now >= mZoneMessageTime &&
        now - mZoneMessageTime < FILE_LOCAL::kZoneMessageMilliseconds) {
        return;
    }
    ShowCenterMessage("@Vehicle_MovementOfThisVehicleTypeNotAllowedOnThisZone");
    mZoneMessageShown = true;
    mZoneMessageTime = now;
}

// Turns the keys held now into vehicle flags and the brake; UpdateDriveInput later makes steering
// and throttle from those flags. On an auto drive path or with locked input it returns before
// touching them, so they keep their last values.
void ClientVehicle::HandleKeyInput(const DriveKeys& keys) {
    using namespace FILE_LOCAL;
    if (mAutoDrive.GetAutoDrivePath() >= 0 || mStateBits.Test(kInputLocked)) {
        return;
    }
    const bool raw = mStateBits.Test(kThrottleForced);
    if (!IsTypeAllowed()) {
        // One held drive key is enough to show the refusal, and the brake is applied below whether
        // or not a key is held.
        for (int32_t action :
             {kBrake, kSteerPlus, kSteerMinus, kSteerPlusAlt, kSteerMinusAlt, kBack, kForward}) {
            if (keys.IsActionActive(action)) {
                ShowZoneRefusal();
                break;
            }
        }
        SetBraking(!raw);
        return;
    }
    // The brake and the flags are rebuilt on each pass, so a released key stops counting. With a
    // forced throttle the brake is let go here and the keys do not set it again.
    SetBraking(false);
    if (!raw) {
        mVehicleFlags.Clear(kDriveForward);
        mVehicleFlags.Clear(kDriveReverse);
        SetBraking(keys.IsActionActive(kBrake));
    }
    if (!mStateBits.Test(kSteerForced)) {
        mVehicleFlags.Clear(kSteerPlusKey);
        mVehicleFlags.Clear(kSteerMinusKey);
        if (keys.IsActionActive(kSteerPlus) || keys.IsActionActive(kSteerPlusAlt)) {
            mVehicleFlags.Set(kSteerPlusKey);
            // Idle is set while the key is still down. UpdateDriveInput tests the key flags first,
            // so steering stays at full lock; once the key is up, the idle bit brings it back to
            // 0.
            mStateBits.Set(kSteerIdle);
        } else if (keys.IsActionActive(kSteerMinus) || keys.IsActionActive(kSteerMinusAlt)) {
            mVehicleFlags.Set(kSteerMinusKey);
            mStateBits.Set(kSteerIdle);
        }
    }
    const Vehicle* vehicle = GetVehicle();
    const bool fixed = vehicle != nullptr && vehicle->TestPropertyFlag(VehicleProperties::kFixed);
    // Steering has been taken by now, so a fixed vehicle can still turn but gets no drive flags
    // from its keys.
    if (fixed || raw) {
        return;
    }
    const bool forward = keys.IsActionActive(kForward);
    const bool back = keys.IsActionActive(kBack);
    // The key against the motion brakes instead of driving. At speed 10 with back held, the brake
    // is on and no reverse is set; once the speed is 0.5 or less, back sets kDriveReverse. The
    // brake key's own state is kept by the "or" with IsBraking.
    if (mForwardSpeed < -kBrakeBySpeed) {
        mVehicleFlags.Set(kDriveReverse, back);
        SetBraking(IsBraking() || forward);
    } else if (mForwardSpeed > kBrakeBySpeed) {
        mVehicleFlags.Set(kDriveForward, forward);
        SetBraking(IsBraking() || back);
    } else if (!IsBraking()) {
        // Near standstill forward wins when both keys are held, and a held brake key keeps either
        // from taking effect.
        if (forward) {
            mVehicleFlags.Set(kDriveForward);
        } else if (back) {
            mVehicleFlags.Set(kDriveReverse);
        }
    }
    // Cruise mode has to end here, because UpdateDriveInput looks at it before the drive flags and
    // would otherwise ignore the keys.
    if (forward || back || IsBraking()) {
        mVehicleFlags.Clear(kCruiseMode);
    }
}

// Handles one control action by passing it through a chain of gates: carried vehicle, carrier-only
// state, input lock, bomb camera and zone. The order matters, since an action stopped by an early
// gate shows no zone refusal.
void ClientVehicle::HandleControlAction(int32_t action) {
    using namespace FILE_LOCAL;
    const GameObject* container = GetGameObject()->GetParent();
    if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle) &&
        action != kLeaveCarrier) {
        return;
    }
    if (mStateBits.Test(kCarrierActionsOnly) && action != kLeaveCarrier && action != kBail) {
        return;
    }
    const bool raw = mStateBits.Test(kThrottleForced);
    // Undeploy passes the lock because SetDeployState locks the input of a deployed vehicle, which
    // could otherwise not be folded up by its driver. Any other action on a locked vehicle goes on
    // only when throttle or steering is forced, and then skips the zone check.
    if (!mStateBits.Test(kInputLocked) || action == kUndeploy) {
        if (mVehicleFlags.Test(kBombCamera)) {
            return;
        }
        if (!IsTypeAllowed()) {
            if (IsZoneRefusedAction(action)) {
                ShowZoneRefusal();
            }
            return;
        }
    } else if (!raw && !mStateBits.Test(kSteerForced)) {
        return;
    }
    if (!raw) {
        const float top = GetMaxForwardSpeed();
        const Vehicle* vehicle = GetVehicle();
        // Any deploy state other than 0 counts, so a vehicle still changing state is refused
        // cruise as well as one fully deployed.
        const bool deployed = mVehicleProperties != nullptr &&
                              !mVehicleProperties->deploys.empty() && vehicle != nullptr &&
                              vehicle->GetDeployState() != 0;
        if (IsCruiseAction(action)) {
            // Full cruise is mapped to the last step: 118 - 108 = 10 tenths. Action 111 gives 3
            // tenths, which is 6 for a top speed of 20.
            const int32_t tenths = (action == kFullCruise ? kCruiseLast : action) - kCruiseFirst;
            if (deployed) {
                ShowCenterMessage("@AMSDeployedCannotMove");
            } else {
                SetCruiseSpeed(top * static_cast<float>(tenths) * 0.1f);
                mVehicleFlags.Set(kCruiseMode);
            }
            return;
        }
        if (action == kCruiseUp || action == kCruiseDown) {
            if (deployed) {
                ShowCenterMessage("@AMSDeployedCannotMove");
                return;
            }
            // A step is one hundredth of the top speed, 0.2 for a top of 20. It changes the stored
            // speed without switching cruise mode on.
            const float step = top * 0.01f * (action == kCruiseDown ? -1.0f : 1.0f);
            // The stored speed is halved under the slowing virus; the
            // unhalved one is stepped.
            const GameObject& shared = *GetGameObject();
            // SetCruiseSpeed halves again on storing. With 5 stored, the base is 10, a step of 0.2
            // makes 10.2, and 5.1 is stored. Stepping the halved value directly would store 2.6
            // and nearly halve the speed at each press.
            const float base =
                shared.IsHackedWith(kSlowingVirus) ? mCruiseSpeed / 0.5f : mCruiseSpeed;
            float speed = base + step;
            if (speed > top) {
                speed = mCruiseSpeed < 0.0f ? 1.0f : top;
            }
            SetCruiseSpeed(speed);
            return;
        }
    }
    if (action == kLeaveCarrier) {
        // Only a vehicle carried by an aircraft asks to be set down.
        (void)mCargoMount.RequestCargoDismount();
        return;
    }
    if (action == kUndeploy) {
        // The driver's special key: a type that may be deployed from the
        // driver's seat asks for the change (deployed, the undeploy; folded
        // up, the deploy, with its checks), unless the controls are forced;
        // then the vehicle's ability.
        const Vehicle* vehicle = GetVehicle();
        const VehicleProperties* type =
            vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
        if (!raw && type != nullptr &&
            type->TestVehicleFlag(VehicleProperties::kCanVehicleBeDeployedFromDriverSeat)) {
            RequestDeploy(0);
        }
        (void)UseVehicleAbility();
        return;
    }
    // This action leaves the deploy state alone and turns the driver's view; the change of state
    // is asked for under kUndeploy above.
    if (action == kDeploy) {
        TurnDriverViewForUndeploy();
        return;
    }
    if (action == kHorn) {
        SoundHorn();
        return;
    }
}

// Needs a driver who is a ClientAvatar; with no vehicle, no driver or another kind of occupant
// nothing turns. The turn is started here and runs at kDriverViewTurnRate.
void ClientVehicle::TurnDriverViewForUndeploy() {
    using namespace FILE_LOCAL;
    Vehicle* vehicle = GetVehicle();
    GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    auto* avatar = driver != nullptr ? As<ClientAvatar>(Of(driver)) : nullptr;
    if (avatar == nullptr) {
        return;
    }
    // A driver who works an independent turret looks along the vehicle's
    // heading; any other looks straight ahead of the seat.
    int32_t heading = 0;
    if (const VehicleAvatarMountPoint* seat = vehicle->GetMountPointOfChild(driver)) {
        for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
            const VehicleWeaponMountPointProperties* properties =
                mount != nullptr ? mount->GetProperties() : nullptr;
            if (properties != nullptr &&
                properties->TestMountFlag(
                    VehicleWeaponMountPointProperties::kIsIndependentTurret)) {
                // The first independent turret found on the driver's seat settles the heading, so
                // the remaining mounts need no look.
                heading = GetGameObject()->GetOrientation()[2];
                break;
            }
        }
    }
    avatar->StartViewTurn(kDriverViewTurnRate, 0, 0, heading);
}

void ClientVehicle::HandleJoystickInput(const JoystickReading& reading) {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kInputLocked)) {
        return;
    }
    if (!IsTypeAllowed()) {
        ShowZoneRefusal();
        return;
    }
    const JoystickReading::Mode mode =
        IsVehicleKind7() ? JoystickReading::kModeLightning : JoystickReading::kModeGroundVehicle;
    // A held steering key outranks the stick, so the analog value does not overwrite the steering
    // while either key flag is set.
    if (!mVehicleFlags.Test(kSteerPlusKey) && !mVehicleFlags.Test(kSteerMinusKey)) {
        const JoystickReading::Axis turn =
            reading.GetFunctionAxis(mode, JoystickReading::kFunctionTurn);
        if (turn.present) {
            // The old value must be read before SetSteerInput replaces it, as the sign test below
            // compares the two.
            const float previous = mSteerInput;
            const float steer = GetGameObject()->GetHealth() > 0.0f ? -turn.value : 0.0f;
            SetSteerInput(steer);
            // Without this, UpdateDriveInput would see the idle bit and set the steering back to
            // 0.
            mStateBits.Clear(kSteerIdle);
            // The hold time restarts at the centre or on a change of side: 0.3 to -0.2 resets it,
            // 0.3 to 0.8 does not.
            if (std::fabs(steer) <= kSteerEpsilon || (steer < 0.0f) != (previous < 0.0f)) {
                mSteerHoldTime = 0.0f;
            }
        } else {
            mStateBits.Set(kSteerIdle);
            mSteerHoldTime = 0.0f;
        }
    }
    // Checked after the steering, so a forced throttle still leaves the stick in control of the
    // turn.
    if (mStateBits.Test(kThrottleForced)) {
        return;
    }
    const JoystickReading::Axis throttle =
        reading.GetFunctionAxis(mode, JoystickReading::kFunctionThrottle);
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    // Requiring a change keeps a lever at rest from overwriting a cruise speed set by the keys. A
    // negative reading is scaled by the reverse top: -0.5 with a reverse top of 8 asks for -4.
    if (throttle.present && throttle.changed && record != nullptr) {
        SetCruiseSpeed(throttle.value *
                       (throttle.value < 0.0f ? record->maxReverseSpeed : record->maxForwardSpeed));
        mVehicleFlags.Set(kCruiseMode);
    }
}

// Returns false, leaving the reading unused, when the occupant is not in the driver's seat. A true
// result means it was handed on, even if the lock or the zone then stopped it.
bool ClientVehicle::HandleJoystickInputFromOccupant(const JoystickReading& reading,
                                                    ClientGameObject& occupant) {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || !vehicle->IsChildInDriverSeat(occupant.GetGameObject())) {
        return false;
    }
    HandleJoystickInput(reading);
    return true;
}

// Mouse steering adds up: each movement shifts the current steering input rather than replacing
// it. Treaded vehicles are left out, and a held steering key outranks the mouse.
void ClientVehicle::HandleAxisInput(float dx) {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kInputLocked)) {
        return;
    }
    if (!IsTypeAllowed()) {
        ShowZoneRefusal();
        return;
    }
    const SessionFace* game = Session();
    const Settings* options = game != nullptr ? game->GetOptions() : nullptr;
    if (options == nullptr || !options->GetBool("mouse steer") || IsTreaded() ||
        mVehicleFlags.Test(kSteerPlusKey) || mVehicleFlags.Test(kSteerMinusKey)) {
        return;
    }
    // No movement marks the steering idle, so the next UpdateDriveInput that runs straightens the
    // wheels.
    if (dx == 0.0f) {
        mStateBits.Set(kSteerIdle);
        mSteerHoldTime = 0.0f;
        return;
    }
    // The movement over the mouse sensitivity, times the steering
    // sensitivity (none without a mouse sensitivity).
    const OptionValues& values = options->GetCurrent();
    // With a mouse sensitivity of 5 and a steering sensitivity of 0.5, a movement of 2 gives a
    // step of 0.2; steering of 0.1 then becomes -0.1. The test for a positive sensitivity avoids a
    // division by zero.
    const float step = values.mouseSensitivity > 0.0f
                           ? dx / values.mouseSensitivity * values.steeringSensitivity
                           : 0.0f;
    const float previous = mSteerInput;
    float steer = previous - step;
    if (GetGameObject()->GetHealth() > 0.0f) {
        steer = Clamp(steer, -1.0f, 1.0f);
    } else {
        SetThrottle(0.0f);
    }
    const float centre = values.steeringAutoCenter;
    // Inside the centre band the idle bit is set and the wheels straighten; outside it the bit is
    // cleared and the steering holds. For a band of 0.05, 0.03 straightens and 0.2 stays.
    mStateBits.Set(kSteerIdle, steer > -centre && steer < centre);
    SetSteerInput(steer);
    if ((steer < 0.0f) != (previous < 0.0f)) {
        mSteerHoldTime = 0.0f;
    }
}

bool ClientVehicle::HandleAxisInputFromOccupant(float dx, ClientGameObject& occupant) {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || !vehicle->IsChildInDriverSeat(occupant.GetGameObject())) {
        return false;
    }
    HandleAxisInput(dx);
    return true;
}

// Inside another vehicle neither driving nor firing is handled. Otherwise the drive keys count
// just for the driver, and not under the bomb camera, while the weapon call is made for whichever
// occupant is passed in.
void ClientVehicle::UpdateSeatWeaponFire(const DriveKeys& keys, ClientGameObject& occupant) {
    const GameObject* container = GetGameObject()->GetParent();
    if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle)) {
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    if (vehicle != nullptr && vehicle->IsChildInDriverSeat(occupant.GetGameObject()) &&
        !mVehicleFlags.Test(kBombCamera)) {
        HandleKeyInput(keys);
    }
    mSeatArms.FireSeatWeapons(keys, occupant);
}

// Sets all three inputs directly. Steering and throttle are clamped to -1..1 first; SetThrottle
// may then lower the throttle further for grief time or a carried object.
void ClientVehicle::SetDriveInput(float steer, float throttle, bool brake) {
    SetSteerInput(FILE_LOCAL::Clamp(steer, -1.0f, 1.0f));
    SetBraking(brake);
    SetThrottle(FILE_LOCAL::Clamp(throttle, -1.0f, 1.0f));
}

// Stores the speed after the caps, and halved under the slowing virus. Callers must pass the
// unhalved speed, or it is halved twice. A forced throttle bypasses both and stores the value as
// given.
void ClientVehicle::SetCruiseSpeed(float speed) {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kThrottleForced)) {
        mCruiseSpeed = speed;
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    // The caps scale the type's top speed: an aircraft's flight top speed
    // (km/h), any other vehicle's maxforward.
    float top = vehicle != nullptr ? vehicle->GetMaxForwardSpeed() : 0.0f;
    if (GetGameObject()->IsKindOf(ObjectClassId::FlightVehicle)) {
        // 360 km/h becomes about 100 m/s, the unit the caps below work in.
        top = mVehicleProperties != nullptr ? mVehicleProperties->flightMaxSpeed * kKmhToMs : 0.0f;
    }
    const auto* controller = As<const Avatar>(ControllingObject());
    // The flag's cap comes before that of a carried object and shows no text. With a factor of 0.1
    // and a top of 30 the speed is held within -3..3.
    if (controller != nullptr && controller->GetCarriedBallType() == kCaptureFlagKind) {
        ClientGameObjectManager* manager = GetClientManager();
        const GameProperties* properties =
            manager != nullptr ? manager->GetGameProperties() : nullptr;
        const float factor =
            properties != nullptr ? properties->flagCarrierSpeedFactor : kFlagCarrierSpeedFactor;
        const float cap = factor * top;
        speed = Clamp(speed, -cap, cap);
    } else if (vehicle != nullptr && vehicle->GetCarriedObject() != nullptr) {
        const float factor = CarriedSpeedFactor(vehicle->GetCarriedObject());
        const float cap = factor * top;
        // The text shows when the speed is really cut; a request exactly at the cap passes
        // silently.
        if (factor < 1.0f && (speed > cap || speed < -cap)) {
            speed = Clamp(speed, -cap, cap);
            ShowCenterMessage(SpeedLimitMessage(vehicle->GetCarriedBallType()));
        }
    }
    // Halving comes last, so it also applies to a capped speed: a cap of 3 is stored as 1.5.
    mCruiseSpeed = GetGameObject()->IsHackedWith(kSlowingVirus) ? speed * 0.5f : speed;
}

void ClientVehicle::SetThrottle(float throttle) {
    using namespace FILE_LOCAL;
    // Taken on each call, forced or not, so after two calls in a row it holds the value set by the
    // first.
    mPreviousThrottle = mThrottle;
    if (mStateBits.Test(kThrottleForced)) {
        mThrottle = throttle;
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    // Grief time replaces the carried object's cap rather than adding to it, and shows no text.
    // With a limit of 0.1, a throttle of 0.8 becomes 0.1 and -0.5 becomes -0.1.
    if (IsControllerEquipLocked()) {
        const SessionFace* game = Session();
        const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
        const float limit =
            properties != nullptr ? properties->griefThrottleMax : kGriefThrottleDefault;
        throttle = Clamp(throttle, -limit, limit);
    } else if (vehicle != nullptr && vehicle->GetCarriedObject() != nullptr) {
        const float factor = CarriedSpeedFactor(vehicle->GetCarriedObject());
        // This also catches reverse, where the cruise cap may not bite because it is measured
        // against the forward top. With a factor of 0.5, a forward top of 20 and a reverse top of
        // 8, -8 lies within the cap of 10, yet its throttle of -1 is cut to -0.5.
        if (factor < 1.0f && (throttle > factor || throttle < -factor)) {
            throttle = Clamp(throttle, -factor, factor);
            ShowCenterMessage(SpeedLimitMessage(vehicle->GetCarriedBallType()));
        }
    }
    mThrottle = throttle;
}

GameObject* ClientVehicle::ControllingObject() const {
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return nullptr;
    }
    // The driver seat makes its occupant the controller; a vehicle inside
    // another keeps none, and then its driver counts.
    GameObject* controller = vehicle->GetController();
    return controller != nullptr ? controller : vehicle->GetDriver();
}

// True while the controlling avatar has grief time left; no controller, or one that is no avatar,
// gives false.
bool ClientVehicle::IsControllerEquipLocked() const {
    const auto* controller = As<const Avatar>(ControllingObject());
    return controller != nullptr && controller->GetGriefTimeRemaining() > 0.0f;
}

// Gives the same limit SetThrottle applies, in the same order: grief time first, then the carried
// object.
float ClientVehicle::GetHeldSpeedFactor() const {
    using namespace FILE_LOCAL;
    if (IsControllerEquipLocked()) {
        const SessionFace* game = Session();
        const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
        return properties != nullptr ? properties->griefThrottleMax : kGriefThrottleDefault;
    }
    const Vehicle* vehicle = GetVehicle();
    const float factor =
        vehicle != nullptr ? CarriedSpeedFactor(vehicle->GetCarriedObject()) : 1.0f;
    // A record above 1 does not speed the vehicle up: 1.5 comes out as 1.
    return std::min(factor, 1.0f);
}

// Turns the flags, the idle bit and the cruise speed into the actual steering and throttle, so it
// belongs after the input handlers. A locked vehicle is still updated when its throttle or
// steering is forced.
void ClientVehicle::UpdateDriveInput() {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kImmobile) ||
        (mStateBits.Test(kInputLocked) && !mStateBits.Test(kThrottleForced) &&
         !mStateBits.Test(kSteerForced))) {
        return;
    }
    const float input = mSteerInput;
    const bool alive = GetGameObject()->GetHealth() > 0.0f;
    float steering = input;
    // The order sets the priority: a dead vehicle gets 0, then a key gives full lock, then idle
    // centres, and otherwise the analog input stands.
    if (!alive) {
        SetThrottle(0.0f);
        steering = 0.0f;
    } else if (mVehicleFlags.Test(kSteerPlusKey)) {
        steering = 1.0f;
    } else if (mVehicleFlags.Test(kSteerMinusKey)) {
        steering = -1.0f;
    } else if (mStateBits.Test(kSteerIdle)) {
        steering = 0.0f;
    }
    SetSteerInput(steering);
    if (std::fabs(steering) <= kSteerEpsilon || (steering < 0.0f) != (input < 0.0f)) {
        mSteerHoldTime = 0.0f;
    }
    // A dead vehicle has had throttle and steering zeroed above; going on could set a throttle
    // again from leftover flags.
    if (!alive) {
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    const float top = record != nullptr ? record->maxForwardSpeed : 0.0f;
    const float reverse = record != nullptr ? record->maxReverseSpeed : 0.0f;
    // A top speed of 0 gives throttle 0 rather than a division by zero.
    auto fraction = [](float speed, float limit) { return limit > 0.0f ? speed / limit : 0.0f; };
    const bool deployed = mVehicleProperties != nullptr && !mVehicleProperties->deploys.empty() &&
                          vehicle != nullptr && vehicle->GetDeployState() != 0;
    float throttle = 0.0f;
    if (mVehicleFlags.Test(kCruiseMode)) {
        // A negative speed is measured against the reverse top: -4 with a reverse top of 8 gives
        // -0.5, while 10 with a forward top of 20 gives 0.5.
        throttle =
            mCruiseSpeed >= 0.0f ? fraction(mCruiseSpeed, top) : fraction(mCruiseSpeed, reverse);
    } else if (mVehicleFlags.Test(kDriveForward) || mVehicleFlags.Test(kDriveReverse)) {
        if (deployed) {
            ShowCenterMessage("@AMSDeployedCannotMove");
            return;
        }
        if (mVehicleFlags.Test(kDriveForward)) {
            // Going through SetCruiseSpeed applies the caps and the virus to the keys as well, so
            // the stored result is read back. Under the virus a top of 20 is stored as 10 and the
            // throttle is 0.5.
            SetCruiseSpeed(top);
            throttle = fraction(mCruiseSpeed, top);
        } else {
            SetCruiseSpeed(-reverse);
            throttle = fraction(mCruiseSpeed, reverse);
        }
    }
    SetThrottle(throttle);
}

// Locks or unlocks the input to suit the new state, then passes the state on to the vehicle. The
// result tells whether the vehicle's state really changed, so setting the state it already has
// returns false.
bool ClientVehicle::SetDeployState(int32_t state, bool announce, bool local) {
    Vehicle* vehicle = GetVehicle();
    if (announce && local) {
        if (state == Vehicle::kDeployed) {
            ShowCenterMessage("@VehicleDeployed");
        } else if (state == 0) {
            ShowCenterMessage("@VehicleUndeployed");
        }
    }
    const bool lock = state == 2 || state == Vehicle::kDeployed;
    if (!lock) {
        const VehicleProperties* record =
            vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
        const float critical = vehicle != nullptr && record != nullptr
                                   ? vehicle->GetMaxHealth() * record->criticalHealthLastPercentage
                                   : 0.0f;
        // At or below critical health the lock stays, so folding up does not give a badly damaged
        // vehicle its controls back. Without a vehicle or its properties the threshold is 0 and
        // any positive health unlocks.
        if (GetGameObject()->GetHealth() > critical) {
            mStateBits.Clear(kInputLocked);
        }
    } else {
        SetSteerInput(0.0f);
        mSpeedFraction = 0.0f;
        SetThrottle(0.0f);
        // The flags are cleared along with the inputs, because a cruise or key flag left set would
        // drive the vehicle off once the lock is lifted.
        mVehicleFlags.Clear(kDriveForward);
        mVehicleFlags.Clear(kDriveReverse);
        mVehicleFlags.Clear(kCruiseMode);
        SetBraking(false);
        mStateBits.Set(kInputLocked);
    }
    if (vehicle == nullptr) {
        return false;
    }
    const int32_t before = vehicle->GetDeployState();
    vehicle->SetDeployState(state);
    return vehicle->GetDeployState() != before;
}

void ClientVehicle::DoObjectAction(int32_t action) {
    // The use action is the vehicle's own one-shot action (going aboard a
    // carrier); the others drive it.
    constexpr int32_t kUseAction = 33;
    // kLeaveCarrier has the same number, 33, so that action does not reach HandleControlAction
    // from here.
    if (action == kUseAction) {
        (void)HandleObjectAction(static_cast<uint32_t>(action));
    } else {
        HandleControlAction(action);
    }
}

// The time since the behavior's packet time, on the game clock, or 0 when the vehicle has no
// VehicleBehavior.
uint32_t ClientVehicle::GetStateAge() const {
    const auto* behavior = As<const VehicleBehavior>(GetBehavior());
    return behavior != nullptr ? GameClock::Get()->now - behavior->GetPacketTime() : 0;
}
